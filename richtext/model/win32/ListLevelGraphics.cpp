// The picture of a list level and the image list's tag: the Windows build's pictures and image lists.
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/StyleIni.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/classes/CustomIniFile.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

namespace {

// Keeps the picture of a list level and its reference to an image list, and stores the picture in
// an INI file as a class name and hex data. The picture object is created on demand, so a missing
// object and one without a graphic both count as no picture; queries go through this helper, which
// creates nothing. Setting and assigning both end in SetPicture, while loading builds a graphic of
// the stored class and hands it to the picture object directly. The cast relies on the stored
// object being a TPicture.
TGraphic* GraphicOf(const TPersistent* picture) {
  return picture ? static_cast<const TPicture*>(picture)->Graphic() : nullptr;
}

}  // namespace

// Creates the object on first use, so the result is never null but its graphic may be. The level
// owns it, and SetPicture or a load may free it; use HasPicture to ask whether there is a picture.
TPicture* TRPListLevel::Picture() {
  if (!FPicture) FPicture.reset(Create<TPicture>());
  return static_cast<TPicture*>(FPicture.get());
}

void TRPListLevel::SetPicture(TPicture* value) {
  // A null picture and one without a graphic both clear the level's picture.
  if (!value || !value->Graphic()) {
    FPicture.reset();
    return;
  }
  // The level's own picture, as handed out by Picture(), may come back here; there is then nothing
  // to assign.
  if (value == FPicture.get()) return;
  Picture()->Assign(value);
  // Applied to the level's own graphic after the assignment, so the picture lets the background
  // show where its class supports that.
  Picture()->Graphic()->SetTransparent(true);
}

bool TRPListLevel::HasPicture() const { return GraphicOf(FPicture.get()) != nullptr; }
TGraphic* TRPListLevel::PictureGraphic() const { return GraphicOf(FPicture.get()); }

bool TRPListLevel::PicturesEqual(const TRPListLevel& value) const {
  TGraphic* a = GraphicOf(FPicture.get());
  TGraphic* b = GraphicOf(value.FPicture.get());
  // Two levels without pictures are equal; one with and one without are not.
  if (!a || !b) return !a && !b;
  // The cheap comparisons come first. Only pictures of the same class and size are saved to bytes
  // and compared by content.
  return a->ClassType() == b->ClassType() && a->Width() == b->Width() && a->Height() == b->Height() &&
         SaveGraphicToBytes(a) == SaveGraphicToBytes(b);
}

// A source without a picture clears this level's picture, and assigning a level to itself changes
// nothing.
void TRPListLevel::AssignPicture(const TRPListLevel& source) {
  SetPicture(static_cast<TPicture*>(source.FPicture.get()));
}

void TRPListLevel::SavePictureToINI(TCustomIniFile* ini, const AnsiString& section,
                                    const AnsiString& keyFormat) {
  TGraphic* graphic = GraphicOf(FPicture.get());
  // No key is written for a level without a picture; LoadPictureFromINI takes a missing class name
  // as no picture.
  if (!graphic) return;
  ini->WriteString(section, IniKey(keyFormat, "GraphicClass"), AnsiString(graphic->ClassName()));
  IniWriteLongString(ini, section, IniKey(keyFormat, "Picture"), GraphicToHex(graphic));
}

void TRPListLevel::LoadPictureFromINI(TCustomIniFile* ini, const AnsiString& section,
                                      const AnsiString& keyFormat) {
  // Cleared first, so that each early return below leaves the level without a picture instead of
  // with its former one.
  FPicture.reset();
  const AnsiString className = ini->ReadString(section, IniKey(keyFormat, "GraphicClass"), "");
  // The class must be registered under the stored name; an unknown name ends the load like a
  // missing one.
  TGraphicClass cls = className.empty() ? nullptr : FindGraphicClassByName(className);
  if (!cls) return;
  TMemoryStream stream;
  if (!HexToMemoryStream(IniReadLongString(ini, section, IniKey(keyFormat, "Picture")), &stream)) return;
  TOwned<TGraphic> graphic(CreateGraphicOfClass(cls));
  // The data is read into a separate graphic, so a half-read one never reaches the level.
  try {
    graphic->LoadFromStream(&stream);
  } catch (const Exception&) {
    return;  // damaged picture data: the level stays without picture
  }
  Picture()->SetGraphic(graphic.get());
}

Longint TRPListLevel::ImageListTag() const { return ImageList ? ImageList->Tag() : 0; }
bool TRPListLevel::RefersToImageList(const TComponent* component) const {
  // A level without an image list matches nothing, not even a null component.
  return ImageList && ImageList == component;
}

TPersistent* TRPListLevel::GetPictureObject() { return Picture(); }
// An object that is not a TPicture becomes null in the cast and so clears the picture.
void TRPListLevel::SetPictureObject(TPersistent* value) { SetPicture(dynamic_cast<TPicture*>(value)); }
TComponent* TRPListLevel::GetImageListComponent() const { return ImageList; }
void TRPListLevel::SetImageListComponent(TComponent* value) {
  // A component of another class leaves the level without an image list. The level only refers to
  // the list and does not free it in this code.
  ImageList = dynamic_cast<TCustomImageList*>(value);
}

}  // namespace tk
