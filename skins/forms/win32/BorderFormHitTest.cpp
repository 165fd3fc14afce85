// What lies under the mouse on the border window: a title button, a sizing edge, the caption, the icon,
// the menu line, the size grip, or the shadow outside the frame.
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// The halves are read as signed, since a monitor left of or above the primary one has negative
// coordinates: 0xFFF6 is -10, not 65526.
TPoint MessagePoint(const TMessage& message) {
  return Point(static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam)));
}

// Right and bottom belong to the rectangle here, unlike with PtInRect, which leaves them out.
bool PointInClosedRect(const TPoint& p, int left, int top, int right, int bottom) {
  return p.X >= left && p.X <= right && p.Y >= top && p.Y <= bottom;
}

}  // namespace

bool TskBorderForm::IsOutsideFrame(TMessage& message) {
  // This also closes the hole ApplyMouseHole made: that leaves RegionDirty set, and the next test
  // through here restores the normal region.
  UpdateRegion();
  TsSkinManager* manager = Manager();
  if (!Provider || !SkinData || !BorderWnd || !manager || !manager->Active() || OwnerZoomed()) return false;
  if (Application && Application->ComponentState().Contains(csDestroying)) return false;
  TPoint p = MessagePoint(message);
  // The mouse messages of the window itself come in its own coordinates, the others on the screen.
  if (message.Msg < WM_MOUSEFIRST || message.Msg > WM_MBUTTONDBLCLK) {
    RECT r{};
    GetWindowRect(BorderWnd->Handle(), &r);
    p = Point(p.X - r.left, p.Y - r.top);
  }
  const TRect s = ShadowMargins();
  const int a = manager->CommonSkinData().AlignOffset;
  const TSize size = WndSize();
  // The frame reaches AlignOffset pixels into the shadow on each side. With a window 200 wide,
  // shadows of 10 and an offset of 2, x from 8 to 192 is inside.
  if (PointInClosedRect(p, s.Left - a, s.Top - a, size.cx + a - s.Right, size.cy + a - s.Bottom))
    return false;
  // A point in the shadow also resets the provider's hot element, so this is not a pure query.
  Provider->HotElement = teNoneUntilMoved;
  return true;
}

// Counts the shown elements in a fixed order: close, maximise, minimise, help, then user buttons,
// then title-bar items. Hidden ones take no number, so without a maximise button the minimise
// button is 2. HitTestTitleButton turns the number back into a code and has to be changed together
// with this order.
int TskBorderForm::ButtonIndexAt(const TPoint& p) {
  if (!Provider || !Provider->SysMenu) return 0;
  int ordinal = 0;
  if (Provider->HasSystemMenu()) {
    TsSystemMenu* menu = Provider->SysMenu;
    struct {
      bool shown;
      const CaptionBtnRec& btn;
    } const buttons[] = {{true, Provider->CloseBtn},
                         {menu->VisibleMax(), Provider->MaxBtn},
                         {menu->VisibleMin(), Provider->MinBtn},
                         {Provider->OwnerForm->BorderIcons().Contains(biHelp), Provider->HelpBtn}};
    for (const auto& b : buttons) {
      if (!b.shown) continue;
      ++ordinal;
      if (PtInRect(b.btn.Rect, p)) return ordinal;
    }
  }
  TsTitleButtons* user = Provider->TitleButtons();
  for (int i = 0, n = user ? user->Count() : 0; i < n; ++i) {
    TsTitleButton* button = user->Items(i);
    if (!button->Visible()) continue;
    ++ordinal;
    if (PtInRect(button->BtnData.Rect, p)) return ordinal;
  }
  TsTitleBar* bar = Provider->TitleBar();
  for (int i = 0, n = bar ? bar->Items()->Count() : 0; i < n; ++i) {
    TskTitleBarItem* item = bar->Items()->Items(i);
    if (!item->Visible()) continue;
    ++ordinal;
    // Spacers and fields are part of the caption.
    if (PtInRect(item->Bounds, p)) return item->Style() == bsSpacing || item->Style() == bsInfo ? 0 : ordinal;
  }
  return 0;
}

// `index`: what ButtonIndexAt found; -1 when it names nothing that answers.
int TskBorderForm::HitTestTitleButton(int index) {
  TsSystemMenu* menu = Provider->SysMenu;
  const bool iconic = OwnerIconic();
  const bool help = (GetWindowLongPtrW(OwnerHandle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0;
  const bool minShown = menu->VisibleMin() || iconic;
  // An index above this count belongs to a user button or a title-bar item. With close, maximise
  // and minimise shown and no help it is 3, so index 5 is the second visible element after them.
  const int standard = int(menu->VisibleClose()) + int(menu->VisibleMax()) + int(minShown) + int(help);
  if (index > standard) {
    // The user buttons count on after the standard ones, hidden ones skipped.
    int ordinal = standard;
    TsTitleButtons* user = Provider->TitleButtons();
    for (int i = 0, n = user ? user->Count() : 0; i < n; ++i) {
      TsTitleButton* button = user->Items(i);
      if (!button->Visible()) continue;
      // The answer carries the position in the list, not the ordinal. If the first user button is
      // hidden and three standard ones are shown, index 4 gives UserButtonElement(1).
      if (++ordinal == index) return button->Enabled() ? UserButtonElement(i) : -1;
    }
    // The title bar's items count on after them; a tab that is down is the caption's.
    TsTitleBar* bar = Provider->TitleBar();
    for (int i = 0, n = bar ? bar->Items()->Count() : 0; i < n; ++i) {
      TskTitleBarItem* item = bar->Items()->Items(i);
      // The order of the two tests matters: a hidden item ends the condition before ++ordinal and
      // so is not counted.
      if (!item->Visible() || ++ordinal != index) continue;
      return item->Enabled() && !(item->Style() == bsTab && item->Down()) ? TitleBarItemElement(i) : -1;
    }
    return -1;
  }
  switch (index) {
    case 1:
      return menu->VisibleClose() ? HTCLOSE : HTNOWHERE;
    case 2:
      if (menu->VisibleMax())
        return menu->EnabledMax() ? HTMAXBUTTON : !menu->EnabledRestore() || iconic ? HTCAPTION : HTMAXBUTTON;
      if (minShown) return menu->EnabledMin() ? HTMINBUTTON : HTCAPTION;
      return help ? HTHELP : -1;
    case 3:
      // On an iconic form this button answers even when minimising is disabled.
      if (minShown) return iconic || menu->EnabledMin() ? HTMINBUTTON : HTCAPTION;
      return help ? HTHELP : -1;
    case 4:
      return help && menu->VisibleMax() ? HTHELP : -1;
    default:
      return -1;
  }
}

// Returns -1 for a zoomed owner, one without WS_THICKFRAME, and a point off the edges. It uses
// Manager() unchecked: HitTest returns early when there is none.
int TskBorderForm::HitTestSizingEdge(const TPoint& p) {
  if (OwnerZoomed() || !(GetWindowLongPtrW(OwnerHandle(), GWL_STYLE) & WS_THICKFRAME)) return -1;
  const TRect s = ShadowMargins();
  const int a = Manager()->CommonSkinData().AlignOffset;
  const int f = tk::GetFrameWidth(OwnerHandle(), this, false, Manager());
  const TSize size = WndSize();
  const int left = s.Left - a, top = s.Top - a, right = size.cx + a - s.Right,
            bottom = size.cy + a - s.Bottom;
  if (!PointInClosedRect(p, left, top, right, bottom)) return -1;
  int code = -1;
  // The bottom is tested first, so it wins on a window too low to keep both strips apart. The top
  // strip is a fixed 4 pixels, leaving the rest of the frame there to the caption.
  if (p.Y >= bottom - f)
    code = HTBOTTOM;
  else if (p.Y <= top + 4)
    code = HTTOP;
  // The vertical result is combined with the side. With left at 8 and a frame width of 8, x up to
  // 16 is the left edge, and the same x in the top strip gives HTTOPLEFT.
  if (p.X <= left + f) return code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
  if (p.X >= right - f) return code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
  return code;
}

int TskBorderForm::HitTestBelowEdges(const TPoint& p) {
  const TRect s = ShadowMargins();
  const int captionBottom = Provider->StdFrameWidth(true) + Provider->CaptionHeight(true);
  // With a frame of 8, a caption of 23 and a top shadow of 10 the caption goes down to y = 41; a
  // menu line of 20 then ends at 61. There is no check of x, as the sizing edges have been tried
  // before.
  if (p.Y >= 0 && p.Y <= captionBottom + s.Top)
    return PtInRect(Provider->IconRect, p) ? HTSYSMENU : HTCAPTION;
  // The menu line lies below the caption in the image, the shadow's top above both.
  if (p.Y <= captionBottom + s.Top + Provider->MenuLineHeight()) return HTMENU;
  const TSize size = WndSize();
  if (!PtInRect(Rect(s.Left, s.Top, size.cx - s.Right, size.cy - s.Bottom), p)) return -1;
  const TsMaskData* grip = Provider->MaskAt(Manager()->Model().ConstIndexes.GripImage);
  // The corner between two visible scroll bars works as a grip even when the provider shows none.
  const bool bothBars = Provider->ScrollBarExtent(false) > 0 && Provider->ScrollBarExtent(true) > 0;
  if (!grip || !(Provider->GripShown() || bothBars)) return -1;
  const TPoint at = Provider->GripPosition(*grip);
  return p.X > at.X && p.Y > at.Y ? HTBOTTOMRIGHT : -1;
}

int TskBorderForm::HitTest(TMessage& message) {
  if ((!Provider && !Dialog) || !BorderWnd || !Manager()) return -1;
  if (Provider && Provider->OnExtHitTest) {
    message.Result = 0;
    Provider->OnExtHitTest(message);
    // Zero means the handler did not decide, and the tests below go on. HTNOWHERE is zero as well,
    // so a handler cannot answer with it.
    if (message.Result != 0) return static_cast<int>(message.Result);
  }
  if (!IsWindowEnabled(OwnerHandle())) return -1;
  RECT r{};
  GetWindowRect(BorderWnd->Handle(), &r);
  const TPoint screen = MessagePoint(message);
  const TPoint p = Point(screen.X - r.left, screen.Y - r.top);
  if (Dialog) return HitTestDialog(p);
  // Buttons come before the edges, so one that reaches into a sizing strip still gets its click. A
  // button that answers -1 lets the edge and caption tests go on.
  if (const int index = ButtonIndexAt(p); index > 0) {
    if (const int code = HitTestTitleButton(index); code != -1) return code;
  }
  if (const int edge = HitTestSizingEdge(p); edge != -1) return edge;
  return HitTestBelowEdges(p);
}

bool TskBorderForm::SetCursorForHit(TMessage& message) {
  POINT cursor{};
  GetCursorPos(&cursor);
  TMessage hit{};
  // Being outside the mouse message range, WM_NCHITTEST makes IsOutsideFrame treat the point as a
  // screen position, which is what GetCursorPos gives.
  hit.Msg = WM_NCHITTEST;
  hit.LParam = MAKELPARAM(cursor.x, cursor.y);
  if (IsOutsideFrame(hit)) return false;
  LPCSTR shape = nullptr;
  switch (HitTest(hit)) {
    case HTCAPTION:
    case HTMENU:
      shape = IDC_ARROW;
      break;
    case HTLEFT:
    case HTRIGHT:
      shape = IDC_SIZEWE;
      break;
    case HTTOP:
    case HTBOTTOM:
      shape = IDC_SIZENS;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      shape = IDC_SIZENWSE;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      shape = IDC_SIZENESW;
      break;
    default:
      return false;
  }
  SetCursor(LoadCursorA(nullptr, shape));
  // A nonzero result tells the system that the cursor is set; on the false returns the result
  // stays untouched and the caller decides.
  message.Result = 1;
  return true;
}

}  // namespace tk
