// The tree-view handler: the tree's background in the skin's colour.
#include "skins/controls/win32/TreeWnd.h"

#include "skins/controls/win32/WindowFace.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/platform/win32/Win32.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {

TK_IMPLEMENT_CLASS(TskTreeViewWnd, TskEditWnd)

TColor TskTreeViewWnd::SkinBackground() {
  if (InDialogMode) return clWindow;
  const TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager || !manager->Model().IsValidSectionIndex(SkinData->SectionIndex)) return clNone;
  const TsGeneralData& section = manager->Model().GeneralData()[size_t(SkinData->SectionIndex)];
  return section.States > 1 && SkinData->IsHot() ? section.Props[1].Color : section.Props[0].Color;
}

void TskTreeViewWnd::ApplySkinLook() {
  // The edit's colours are not wanted here: the tree takes only its background and font colour.
  TskMainWnd::ApplySkinLook();
  const TColor color = SkinBackground();
  if (color == clNone) return;
  TControl* tree = SkinData->OwnerControl;
  if (tree && !InDialogMode && !SkinData->CustomFont()) {
    const TsGeneralData& section =
        SkinData->GetSkinManager()->Model().GeneralData()[size_t(SkinData->SectionIndex)];
    const bool hot = section.States > 1 && SkinData->IsHot();
    const TColor font = section.Props[hot ? 1 : 0].FontColor[0];
    if (tree->Font()->Color() != font) tree->Font()->SetColor(font);
  }
  if (SkinData->CustomColor() || (tree && tree->Color() == color)) return;
  SendMessageW(HandledWnd, TVM_SETBKCOLOR, 0, ColorToRGB(color));
}

void TskTreeViewWnd::RestoreNativeLook() {
  TskEditWnd::RestoreNativeLook();
  if (!IsWindowVisible(HandledWnd)) return;
  // A toolkit tree shows its own Color again; a foreign one the system's default.
  const LPARAM color = SkinData->OwnerControl ? LPARAM(ColorToRGB(SkinData->OwnerControl->Color())) : -1;
  SendMessageW(HandledWnd, TVM_SETBKCOLOR, 0, color);
}

void TskTreeViewWnd::WndProc(TMessage& Message) {
  if (Detached || !SkinData->IsSkinned()) {
    TskEditWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == WM_ERASEBKGND) {
    EraseBackground(Message);
    return;
  }
  TskEditWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_LBUTTONUP:
      ReleaseCapture();
      return;
    case WM_PAINT:
      // A tree sets its scroll bars as it paints (its first paint lays its items out), where the system
      // draws its own bars over ours whether or not the information changed.
      RefreshScrollInfo(true);
      return;
  }
}

void TskTreeViewWnd::EraseBackground(TMessage& Message) {
  Message.Result = 0;
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  if (SkinData->BackgroundChanged) PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  const TColor color = SkinBackground();
  if (color == clNone) return;
  RECT client{};
  GetClientRect(HandledWnd, &client);
  HDC dc = Message.WParam ? HDC(Message.WParam) : GetDC(HandledWnd);
  FillRectSolid(dc, Rect(0, 0, client.right, client.bottom), color);
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
}

}  // namespace tk
