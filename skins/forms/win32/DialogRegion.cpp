// The skinned dialog's window region, cut from its skin's border items, and the clipping of the children
// that paint their whole rectangle out of its background.
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/BorderHoleRects.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/RegionWithHoles.h"
#include "toolkit/controls/MessageGate.h"

namespace tk {

namespace {

// A static control that takes the focus is a link or a label the user reaches: it stays painted over.
constexpr LONG kTabStopStatic = WS_TABSTOP;
// Group boxes (BS_GROUPBOX) stay painted over: the background shows through them.
constexpr LONG kGroupBoxBits = 0x7;

struct TExcludedChildren {
  HWND Parent;
  HDC DC;
  int OffsetX, OffsetY;
};

bool IsStaticWindow(HWND wnd) {
  wchar_t name[16]{};
  GetClassNameW(wnd, name, 16);
  return lstrcmpiW(name, L"Static") == 0;
}

// A child a skin handler serves paints its whole rectangle over what lies behind it. One left to the system
// may paint only part of it (a frame, or nothing of a button kind the classic buttons do not draw): the
// face goes under it, or the screen's black would show through the rest. A dialog without WS_CLIPCHILDREN
// has such a child invalidated with it, and it paints over the face after it.
bool PaintsItsWholeRect(HWND child) {
  const TskMainWnd* handler = GetWndHandler(child);
  return handler && !handler->Detached;
}

BOOL CALLBACK ExcludeDialogChild(HWND child, LPARAM param) {
  auto& what = *reinterpret_cast<TExcludedChildren*>(param);
  if (GetParent(child) != what.Parent) return TRUE;
  const LONG style = LONG(GetWindowLongW(child, GWL_STYLE));
  if (!(style & WS_VISIBLE) || !PaintsItsWholeRect(child)) return TRUE;
  if (IsStaticWindow(child) && (style & kTabStopStatic)) return TRUE;
  if ((style & kGroupBoxBits) == kGroupBoxBits) return TRUE;
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, what.Parent, reinterpret_cast<POINT*>(&r), 2);
  ExcludeClipRect(what.DC, r.left + what.OffsetX, r.top + what.OffsetY, r.right + what.OffsetX,
                  r.bottom + what.OffsetY);
  return TRUE;
}

}  // namespace

void TskDialogWnd::ExcludeChildRects(HDC DC, HWND Wnd, int OffsetX, int OffsetY) {
  TExcludedChildren what{Wnd, DC, OffsetX, OffsetY};
  EnumChildWindows(Wnd, &ExcludeDialogChild, reinterpret_cast<LPARAM>(&what));
}

void TskDialogWnd::BuildRegionParts() {
  RegionParts.clear();
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return;
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (const TsMaskData* border = SkinData->BorderMask()) {
    AddBorderHoleRects(RegionParts, w, *border, /*bottom=*/false, 0);
    AddBorderHoleRects(RegionParts, w, *border, /*bottom=*/true, h - border->BorderBottom);
  }
  const TsSkinModel& model = manager->Model();
  if (!model.IsValidSectionIndex(TitleSkinIndex)) return;
  const int titleMask = model.GetMaskIndexInherited(TitleSkinIndex, TitleSkinSection, "BORDERSMASK");
  if (const TsMaskData* mask = model.MaskOrNil(titleMask))
    AddBorderHoleRects(RegionParts, w, *mask, /*bottom=*/false, 0);
}

void TskDialogWnd::ApplyRegion(bool Redraw) {
  if (FBorderKind == DialogBorderKind::dbkNone && !IsIconic(HandledWnd)) return;
  if (SendPrivateMessage(HandledWnd, kRegionOwnerQuery, kRegionOwnerAnswer, 0) == LRESULT(kRegionOwnerAnswer))
    return;
  DialogRegionUpdating = true;
  HRGN region;
  if (BorderWindow) {
    // The border window draws the frame and the caption.
    RECT wr{};
    GetWindowRect(HandledWnd, &wr);
    const int f = GetFrameWidth(HandledWnd, BorderWindow.get(), false, SkinData->GetSkinManager());
    region = CreateRectRgn(f, f + CaptionHeight(false), wr.right - wr.left - f, wr.bottom - wr.top - f);
  } else {
    region = MakeRegion(0, 0);
  }
  SetWindowRgn(HandledWnd, region, Redraw);
}

HRGN TskDialogWnd::MakeRegion(int X, int Y) {
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  return RegionWithHoles(X, Y, wr.right - wr.left, wr.bottom - wr.top, RegionParts);
}

}  // namespace tk
