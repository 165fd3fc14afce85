// While a menu of an MDI frame is open over its maximized child, the system repaints the menu line with
// its own child buttons; a small window of the library shows the skinned ones over them until the menu
// loop ends.
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/NonClientHeights.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

constexpr int kMdiIconsWidth = 60;

int MdiIconsHeight() { return SystemNonClientHeight(SM_CYMENU) + 3; }

}  // namespace

void TsSkinProvider::PaintMdiIcons(TObject* Sender) {
  (void)Sender;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  if (!MdiIconsWindow || !cache) return;
  const TRect shadow = GetShadowMargins();
  BitBlt(MdiIconsWindow->Canvas()->Handle(), 0, 0, kMdiIconsWidth, MdiIconsHeight(),
         cache->Canvas()->Handle(), GetFrameWidth(true) + OwnerForm->Width() - shadow.Right - kMdiIconsWidth,
         CaptionHeight(true) + shadow.Top, SRCCOPY);
}

void TsSkinProvider::EnterMenuLoop() {
  if (MenuTracking || OwnerForm->FormStyle() != fsMDIForm) return;
  TCustomForm* child = OwnerForm->ActiveMDIChild();
  if (!child || child->WindowState() != wsMaximized) return;
  MenuTracking = true;
  if (!MdiIconsWindow) {
    MdiIconsWindow = Create<TForm>(Application, CreateNew);
    MdiIconsWindow->SetBorderStyle(bsNone);
    MdiIconsWindow->SetTag(kLibraryWindowTag);
    MdiIconsWindow->SetName("skMDIIcons");
  }
  MdiIconsWindow->OnPaint = TNotifyEvent(this, &TsSkinProvider::PaintMdiIcons);
  const int x = OwnerForm->Left() + OwnerForm->Width() - GetFrameWidth(false) - kMdiIconsWidth;
  const int y = OwnerForm->Top() + GetFrameWidth(false) + SysCaptionHeight();
  SetWindowPos(MdiIconsWindow->Handle(), HWND_TOP, x, y, kMdiIconsWidth, MdiIconsHeight(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TsSkinProvider::ExitMenuLoop() {
  MenuTracking = false;
  delete MdiIconsWindow;
  MdiIconsWindow = nullptr;
}

}  // namespace tk
