// A table's or cell's background picture, held in a TRPBackground.
#include "richtext/tables/TableBackground.h"

#include "richtext/model/RPFGraphics.h"
#include "richtext/model/win32/Background.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/base/Endian.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Keeps an optional background holder that exists while a style or a picture needs it. The setters
// create it on demand and finish by dropping it once it reports itself empty, so readers must
// expect null. The style is also kept in FStyle, outside the holder, and is given again to a
// holder made later for a picture.
TRPBackground* TRPItemBackground::Get() const { return static_cast<TRPBackground*>(FBackground.get()); }

TGraphic* TRPItemBackground::GetImage() const { return Get() ? Get()->GetImage() : nullptr; }

bool TRPItemBackground::HasPicture() const { return GetImage() && !GetImage()->Empty(); }

bool TRPItemBackground::SetStyle(TRPItemBackgroundStyle value) {
  if (value == FStyle) return false;
  FStyle = value;
  if (!Get() && value != rpbsColor) FBackground.reset(Create<TRPBackground>());
  if (Get()) Get()->SetItemBackStyle(value);
  DropWhenEmpty();
  return true;
}

bool TRPItemBackground::AssignImage(TGraphic* picture, bool copy) {
  if (picture == GetImage()) return false;
  if (!Get()) {
    // Nothing to hold, so no holder is made; a picture handed over with copy false is still this
    // method's to free.
    if (!picture || picture->Empty()) {
      if (picture && !copy) Free(picture);
      return false;
    }
    FBackground.reset(Create<TRPBackground>());
    Get()->SetItemBackStyle(FStyle);
  }
  Get()->AssignImage(picture, rppaDoNothing, nullptr, copy);
  DropWhenEmpty();
  return true;
}

void TRPItemBackground::ExchangeImage(TOwned<TObject>& picture) {
  TOwned<TObject> had;
  // Detached before the new picture goes in, so the old one survives the replacement and can go
  // back to the caller.
  if (Get()) had = Get()->DetachImage();
  TGraphic* incoming = As<TGraphic>(picture.get());
  AssignImage(incoming, /*copy=*/false);
  // With copy false the picture has been taken over or freed by now; letting go here prevents a
  // second free.
  picture.release();
  DropWhenEmpty();
  picture = std::move(had);
}

// Layout: name length as four little-endian bytes, the name, then the picture block. TBitmap
// starts with 07 00 00 00. Without a picture nothing is written.
void TRPItemBackground::WriteImage(TStream* stream) {
  TGraphic* picture = GetImage();
  if (!picture) return;
  const AnsiString className(picture->ClassName());
  Byte length[4];
  StoreU32LE(length, static_cast<Cardinal>(className.size()));
  stream->WriteBuffer(length, 4);
  stream->WriteBuffer(className.data(), static_cast<Longint>(className.size()));
  WriteGraphicBlock(stream, picture);
}

// False means only that no class is registered under the name.
bool TRPItemBackground::LoadImage(const AnsiString& className, std::string_view data) {
  TGraphicClass cls = FindGraphicClassByName(className);
  if (!cls) return false;
  TOwned<TGraphic> picture(CreateGraphicOfClass(cls));
  // A picture its decoder refused is left out; the rest of the stream is still good.
  if (LoadGraphicFromString(data, picture.get())) AssignImage(picture.release(), /*copy=*/false);
  return true;
}

void TRPItemBackground::DropWhenEmpty() {
  if (Get() && Get()->IsEmpty()) FBackground.reset();
}

}  // namespace tk
