// Painting control trees and graphic children off screen.
#include "skins/core/win32/ControlTreePainting.h"

#include <algorithm>
#include <vector>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

bool PaintingGraphicChildren = false;

namespace {

void MoveOrigin(HDC dc, int dx, int dy) { OffsetViewportOrgEx(dc, dx, dy, nullptr); }

// A graphic control prints itself onto its parent's DC: it is told that DC is its print target.
void PrintGraphicControl(HDC dc, TControl* control) {
  control->Perform(SkinCommandMessage, SkinCommandParam(CmdSetPrintTarget), LPARAM(dc));
  control->Perform(WM_PRINT, WPARAM(dc), 0);
  control->Perform(SkinCommandMessage, SkinCommandParam(CmdSetPrintTarget), 0);
}

void PrintWindowedControl(HDC dc, TWinControl* control) {
  if (QueryControlSkinCommand(control, CmdIsHandled) != 1) {
    control->PaintTo(dc, 0, 0);
    return;
  }
  const HWND wnd = control->Handle();
  SendSkinCommand(wnd, CmdSetPrintTarget, LPARAM(dc));
  SendMessageW(wnd, WM_PRINT, WPARAM(dc), 0);
  SendSkinCommand(wnd, CmdSetPrintTarget, 0);
}

// A child painted at its place: `moveOrigin` moves the DC's origin there first.
void PaintChildInto(TBitmap* bitmap, HDC dc, TWinControl* child, bool moveOrigin) {
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  if (moveOrigin) MoveOrigin(dc, child->Left(), child->Top());
  PaintControlToBitmap(bitmap, child, child->Left(), child->Top(), nullptr);
}

// What lies behind a hidden control, from its parent: the parent's picture of the control's area, or the
// parent's colour.
void PaintParentBackground(TBitmap* bitmap, TControl* control, int x, int y) {
  TsBackgroundInfo info;
  GetControlBackgroundInfo(info, control->Parent(), false);
  HDC dc = bitmap->Canvas()->Handle();
  const TRect area{x, y, x + control->Width(), y + control->Height()};
  if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap) {
    BitBlt(dc, x, y, control->Width(), control->Height(), info.Bitmap->Canvas()->Handle(),
           info.OffsetX + control->Left(), info.OffsetY + control->Top(), SRCCOPY);
  } else {
    FillRectSolid(dc, area, info.Color);
  }
}

}  // namespace

void PaintControlToBitmap(TBitmap* bitmap, TControl* control, int x, int y, TsSkinProvider* provider) {
  if (!bitmap || !control) return;
  if (!provider && control->Parent() && !control->Visible()) {
    PaintParentBackground(bitmap, control, x, y);
    return;
  }
  TPoint clientOffset{0, 0};
  const auto borderWindow = SkinRoutineServices().ProviderBorderWindow;
  const bool bordered = provider && borderWindow && borderWindow(provider, clientOffset);

  HDC dc = bitmap->Canvas()->Handle();
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  // The border window's picture is larger than the form: nothing of it is cut.
  if (!bordered) IntersectClipRect(dc, 0, 0, control->Width(), control->Height());

  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) {
    PrintGraphicControl(dc, control);
    return;
  }
  // A border width (a tab sheet's among them) lies inside the window, the children placed within it by
  // the alignment: the picture needs no shift for it.
  PrintWindowedControl(dc, windowed);
  // A skinned form prints its frame around its client area: its children lie at the client's place.
  if (provider && !bordered) {
    const LRESULT clientOffset = SendSkinCommand(windowed->Handle(), CmdGetClientOffset, 0);
    MoveOrigin(dc, short(LOWORD(clientOffset)), short(HIWORD(clientOffset)));
  }
  // An MDI frame's child forms lie over its client area: painted before the frame, they would be covered.
  if (auto* form = dynamic_cast<TCustomForm*>(control); form && form->FormStyle() == fsMDIForm) {
    for (int i = 0; i < form->MDIChildCount(); ++i) PaintChildInto(bitmap, dc, form->MDIChildren(i), true);
  }
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(windowed->Controls(i));
    if (!child || !child->Visible()) continue;
    auto* form = dynamic_cast<TCustomForm*>(child);
    PaintChildInto(bitmap, dc, child, !form || form->Parent());
  }
  if (bordered) {
    TRect client = windowed->ClientRect();
    OffsetRect(client, clientOffset.X, clientOffset.Y);
    client.Bottom = std::min(client.Bottom, bitmap->Height() - 1);
    SetRectAlpha(bitmap, client, 255, clNone);
  }
}

namespace {

// A graphic child that is painted with its siblings: shown, not empty, not being destroyed, not a tool
// button drawn by its bar, and where the DC shows something.
bool PaintsWithSiblings(HDC dc, TControl* child, TPoint offset) {
  if (dynamic_cast<TWinControl*>(child)) return false;
  const TComponentState state = child->ComponentState();
  if (!child->Visible() && !state.Contains(csDesigning)) return false;
  if (child->Width() <= 0 || child->Height() <= 0) return false;
  if (child->ControlStyle().Contains(csNoDesignVisible) || state.Contains(csDestroying)) return false;
  if (auto* button = dynamic_cast<TToolButton*>(child)) {
    const TToolButtonStyle style = button->Style();
    if (style == tbsButton || style == tbsCheck || style == tbsDropDown) return false;
  }
  TRect bounds = child->BoundsRect();
  OffsetRect(bounds, offset.X, offset.Y);
  const RECT r{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
  return RectVisible(dc, &r);
}

// An off-screen picture of the control's size, its children's places prepared with what lies behind each.
class TChildrenPicture {
 public:
  TChildrenPicture(TControl* control, const std::vector<TControl*>& children,
                   const TsBackgroundInfo& behind) {
    HDC screen = GetDC(nullptr);
    FDC = CreateCompatibleDC(screen);
    FBitmap = CreateCompatibleBitmap(screen, control->Width(), control->Height());
    ReleaseDC(nullptr, screen);
    FOld = SelectObject(FDC, FBitmap);
    for (TControl* child : children) {
      const TRect bounds = child->BoundsRect();
      if (child->ControlStyle().Contains(csOpaque)) {
        FillRectSolid(FDC, bounds, GetControlBgColor(child));
      } else if (behind.Kind == TsBackgroundKind::Bitmap && behind.Bitmap) {
        BitBlt(FDC, bounds.Left, bounds.Top, child->Width(), child->Height(),
               behind.Bitmap->Canvas()->Handle(), behind.OffsetX + bounds.Left, behind.OffsetY + bounds.Top,
               SRCCOPY);
      } else {
        FillRectSolid(FDC, bounds, behind.Color);
      }
    }
  }
  ~TChildrenPicture() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  TChildrenPicture(const TChildrenPicture&) = delete;
  TChildrenPicture& operator=(const TChildrenPicture&) = delete;

  HDC DC() const { return FDC; }

 private:
  HDC FDC = nullptr;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOld = nullptr;
};

void PaintChild(HDC dc, TControl* child, bool asCopy) {
  const int saved = SaveDC(dc);
  MoveOrigin(dc, child->Left(), child->Top());
  IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
  const TControlState before = child->ControlState();
  if (asCopy) {
    TControlState copying = before;
    copying.Include(csPaintCopy);
    child->SetControlState(copying);
  }
  ScopeGuard restore([&] {
    if (asCopy) child->SetControlState(before);
    RestoreDC(dc, saved);
  });
  // One child failing to paint leaves its place as prepared; its siblings still paint.
  try {
    child->Perform(WM_PAINT, WPARAM(dc), 0);
  } catch (...) {
  }
}

}  // namespace

void PaintGraphicControls(HDC dc, TWinControl* control, bool checkVisible, TPoint offset) {
  if (PaintingGraphicChildren || !control) return;
  PaintingGraphicChildren = true;
  ScopeGuard clear([] { PaintingGraphicChildren = false; });
  const bool designing = control->ComponentState().Contains(csDesigning);
  if ((checkVisible && !control->Visible() && !designing) || control->ControlCount() == 0) return;
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION || IsRectEmpty(&clip)) {
    SendSkinCommandToControl(control, CmdSetPartlyVisible, 0);
    return;
  }
  TsBackgroundInfo behind;
  GetControlBackgroundInfo(behind, control, false);

  std::vector<TControl*> children;
  for (int i = 0; i < control->ControlCount(); ++i)
    if (TControl* child = control->Controls(i); PaintsWithSiblings(dc, child, offset))
      children.push_back(child);
  if (children.empty()) return;

  auto* form = dynamic_cast<TCustomForm*>(control);
  const bool mdiParent = form && form->FormStyle() == fsMDIForm;
  for (TControl* child : children)
    if (mdiParent && child->Align() != alNone)
      child->Perform(SkinCommandMessage, SkinCommandParam(CmdRepaintFrame), 0);

  TChildrenPicture picture(control, children, behind);
  const bool asCopy = control->ControlState().Contains(csPaintCopy);
  for (TControl* child : children) PaintChild(picture.DC(), child, asCopy);
  for (TControl* child : children) {
    if (GetPixel(picture.DC(), child->Left(), child->Top()) == COLORREF(clFuchsia)) continue;
    BitBlt(dc, child->Left() + offset.X, child->Top() + offset.Y, child->Width(), child->Height(),
           picture.DC(), child->Left(), child->Top(), SRCCOPY);
  }
}

}  // namespace tk
