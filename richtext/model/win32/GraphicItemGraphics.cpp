// Pictures in the Windows build: the toolkit's graphic classes, their registry by class name and their
// stored forms.
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

namespace {

// The propId values that SetGraphicIntProperty and GetGraphicIntProperty answer to. Callers pass
// them as plain integers, so the numbers must stay as they are.
enum TTransparencyProperty : int { tpTransparent = 5, tpMode = 6, tpColor = 7 };

}  // namespace

// Graphics are toolkit objects and are released through Free, not through a plain delete.
void TRPGraphicDeleter::operator()(TGraphic* graphic) const { Free(graphic); }

Longint GraphicWidth(const TGraphic* graphic) { return graphic ? graphic->Width() : 0; }
Longint GraphicHeight(const TGraphic* graphic) { return graphic ? graphic->Height() : 0; }
// The three class tests look at the object's runtime class, so descendants count as well, and a
// null graphic answers false to each.
bool GraphicIsIcon(const TGraphic* graphic) { return dynamic_cast<const TIcon*>(graphic) != nullptr; }
bool GraphicIsMetafile(const TGraphic* graphic) { return dynamic_cast<const TMetafile*>(graphic) != nullptr; }
bool GraphicIsBitmap(const TGraphic* graphic) { return dynamic_cast<const TBitmap*>(graphic) != nullptr; }

AnsiString GraphicClassName(const TGraphic* graphic) {
  return graphic ? AnsiString(graphic->ClassName()) : AnsiString();
}

// The object is made through the CreateGraphicOfClass hook, so a replacement installed there also
// applies here. An unregistered name gives null.
TGraphic* CreateGraphicByClassName(std::string_view name) {
  const TGraphicClass cls = FindGraphicClassByName(name);
  return cls ? CreateGraphicOfClass(cls) : nullptr;
}

TGraphic* CopyGraphic(TGraphic* graphic) {
  if (!graphic) return nullptr;
  // The copy gets the runtime class of the source, so a descendant is not reduced to its base. The
  // owning pointer frees it if Assign throws.
  TRPOwnedGraphic copy(CreateGraphicOfClass(static_cast<TGraphicClass>(graphic->ClassType())));
  copy->Assign(graphic);
  return copy.release();
}

// The graphic must not be null. The bytes are just what its class writes to a stream, with no
// class name added; whoever stores them has to keep GraphicClassName beside them to create the
// right object before LoadGraphicFromString.
AnsiString SaveGraphicToBytes(TGraphic* graphic) {
  TMemoryStream data;
  graphic->SaveToStream(&data);
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(data).Memory()),
          static_cast<size_t>(data.Size())};
}

bool LoadGraphicFromString(std::string_view bytes, TGraphic* graphic) {
  TMemoryStream data;
  data.Write(bytes.data(), static_cast<Longint>(bytes.size()));
  // Writing leaves the position at the end of the stream; without going back the graphic would
  // find nothing to read.
  data.SetPosition(0);
  try {
    graphic->LoadFromStream(&data);
  } catch (const Exception&) {
    // Data the class rejects with a toolkit exception is reported as false; an exception of
    // another type still goes up to the caller.
    return false;
  }
  // A plain metafile that does not say its resolution is in twips.
  if (auto* m = dynamic_cast<TMetafile*>(graphic); m && !m->Enhanced() && m->Inch() == 0) m->SetInch(1440);
  return true;
}

// Falls back step by step: no style, no picture in the style or no graphic in the picture all end
// in a new empty bitmap. The caller owns the result in either case, and the style's own picture is
// never handed out.
TGraphic* CopyInvalidPicture(TRPStyle* style) {
  TPicture* picture = style ? style->GetInvalidPicture() : nullptr;
  TGraphic* graphic = picture ? picture->Graphic() : nullptr;
  if (graphic) return CopyGraphic(graphic);
  return Create<TBitmap>();
}

bool SetGraphicIntProperty(TGraphic* graphic, int propId, Longint value) {
  auto* bitmap = dynamic_cast<TBitmap*>(graphic);
  if (!bitmap) return false;
  switch (propId) {
    case tpTransparent:
      bitmap->SetTransparent(value != 0);
      return true;
    case tpMode:
      // Every value other than tmFixed is taken as tmAuto, so a stray number cannot become the
      // property's value.
      bitmap->SetTransparentMode(value == tmFixed ? tmFixed : tmAuto);
      return true;
    case tpColor:
      bitmap->SetTransparentColor(static_cast<TColor>(value));
      return true;
    default:
      return false;
  }
}

// When the result is false, for a graphic that is not a bitmap or an unknown propId, value is left
// untouched. The const_cast serves only to call the getters; nothing is changed.
bool GetGraphicIntProperty(const TGraphic* graphic, int propId, Longint& value) {
  auto* bitmap = const_cast<TBitmap*>(dynamic_cast<const TBitmap*>(graphic));
  if (!bitmap) return false;
  switch (propId) {
    case tpTransparent:
      value = bitmap->Transparent() ? 1 : 0;
      return true;
    case tpMode:
      value = bitmap->TransparentMode();
      return true;
    case tpColor:
      value = static_cast<Longint>(bitmap->TransparentColor());
      return true;
    default:
      return false;
  }
}

}  // namespace tk
