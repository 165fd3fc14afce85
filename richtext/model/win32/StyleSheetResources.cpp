// The style sheet's resources: the jump and line-selection cursors in the screen's table, and the picture
// shown for pictures that cannot be loaded.
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

void TRPStyle::RegisterCursors() {
  // Loading the cursors cost a start about a fifth of a millisecond before its window showed, and nothing
  // points at a link before the start is over: they wait for it (at once when no start is under way).
  RunAfterStartup(nullptr, [] {
    if (!Screen) return;  // before the controls' unit started: nothing can show a cursor yet
    HCURSOR hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND
    if (!hand) hand = LoadCursorW(platform::win32::ToModule(HInstance()), L"RP_JUMP_CURSOR");
    if (hand) Screen->SetCursors(crJump, hand);
    if (HCURSOR flip = LoadCursorW(platform::win32::ToModule(HInstance()), L"RP_FLIPARROW_CURSOR"))
      Screen->SetCursors(106, flip);
  });
}

TPicture* TRPStyle::GetInvalidPicture() {
  if (!FInvalidPicture) {
    auto picture = Own(Create<TPicture>());
    if (FindResourceW(platform::win32::ToModule(HInstance()), L"RP_BAD_PICTURE",
                      reinterpret_cast<LPCWSTR>(RT_BITMAP)))
      picture->Bitmap()->LoadFromResourceName(HInstance(), "RP_BAD_PICTURE");
    FInvalidPicture = std::move(picture);
  }
  return static_cast<TPicture*>(FInvalidPicture.get());
}

void TRPStyle::SetInvalidPicture(TPicture* value) {
  if (!value) {
    FInvalidPicture.reset();
  } else if (value != FInvalidPicture.get()) {
    GetInvalidPicture()->Assign(value);
  }
}

TPersistent* TRPStyle::GetInvalidPictureObject() { return GetInvalidPicture(); }
void TRPStyle::SetInvalidPictureObject(TPersistent* value) {
  SetInvalidPicture(dynamic_cast<TPicture*>(value));
}

}  // namespace tk
