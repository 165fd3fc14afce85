// The provider's answer to WM_NCHITTEST: which title element, sizing edge or zone of the skinned frame
// lies under the cursor, from the rectangles the last title layout left.
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Form.h"

namespace tk {

Longint TsSkinProvider::HitTestTitleButtons(const TPoint& p) {
  // The border window answers for its own buttons.
  if (ExtBorderForm) return HTNOWHERE;
  if (!SysMenu) SysMenu = new TsSystemMenu(this);  // owned by the provider, as a component
  const bool iconic = FormIconic();
  if (HasSystemMenu()) {
    if (PtInRect(CloseBtn.Rect, p)) return HTCLOSE;
    if (MaximizeShown() && PtInRect(MaxBtn.Rect, p)) {
      const bool enabled = SysMenu->EnabledMax() || (SysMenu->EnabledRestore() && !iconic);
      return enabled ? HTMAXBUTTON : HTCAPTION;
    }
    if ((MinimizeShown() || iconic) && PtInRect(MinBtn.Rect, p))
      return SysMenu->EnabledMin() || iconic ? HTMINBUTTON : HTCAPTION;
    if (OwnerForm->BorderIcons().Contains(biHelp) && PtInRect(HelpBtn.Rect, p)) return HTHELP;
  }
  // Hidden buttons keep their place in the numbering, so a button's code never depends on the others.
  const int count = TitleButtons() ? TitleButtons()->Count() : 0;
  for (int i = 0; i < count; ++i) {
    TsTitleButton* button = TitleButtons()->Items(i);
    if (button->Visible() && PtInRect(button->BtnData.Rect, p))
      return button->Enabled() ? UserButtonElement(i) : HTNOWHERE;
  }
  const int items = FTitleBar ? FTitleBar->Items()->Count() : 0;
  for (int i = 0; i < items; ++i) {
    TskTitleBarItem* item = FTitleBar->Items()->Items(i);
    if (!item->Visible() || !PtInRect(item->Bounds, p)) continue;
    // Spacers and fields are part of the caption; a tab that is down moves the form as the caption does.
    if (!item->Enabled() || item->Style() == bsSpacing || item->Style() == bsInfo) return HTNOWHERE;
    return item->Style() == bsTab && item->Down() ? HTCAPTION : TitleBarItemElement(i);
  }
  return HTNOWHERE;
}

Longint TsSkinProvider::HitTestSizingEdge(const TPoint& p) {
  if (FormZoomed() || !HasThickFrame() || ExtBorderForm) return HTNOWHERE;
  const int frame = GetFrameWidth(true);
  Longint code = HTNOWHERE;
  if (p.Y < StdFrameWidth(true)) code = HTTOP;
  if (p.Y > OwnerForm->Height() - frame) code = HTBOTTOM;
  if (p.X < frame) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
  if (p.X > OwnerForm->Width() - frame)
    code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
  return code;
}

bool TsSkinProvider::InSizeGrip(const TPoint& p) {
  const TsMaskData* grip = MaskAt(Manager() ? Manager()->Model().ConstIndexes.GripImage : -1);
  if (!grip) return false;
  TPoint at = GripPosition(*grip);
  if (ExtBorderForm) {
    const TRect shadow = GetShadowMargins();
    at.X -= ExtraBorderWidth() + shadow.Left;
    at.Y -= ExtraTitleHeight() + shadow.Top;
  }
  return p.X > at.X && p.Y > at.Y;
}

Longint TsSkinProvider::HitTestTitle(const TPoint& cursor) {
  const TPoint p = ScreenToFormPoint(cursor.X, cursor.Y);
  if (const Longint button = HitTestTitleButtons(p); button != HTNOWHERE) return button;
  if (const Longint edge = HitTestSizingEdge(p); edge != HTNOWHERE) return edge;
  const int captionBottom = SysCaptionHeight() + StdFrameWidth(true);
  if (p.Y >= 0 && p.Y <= captionBottom) {
    // The row just below the system's caption belongs to the menu line where there is one.
    const int menuTop = StdFrameWidth(false) + SysCaptionHeight();
    if (p.Y >= menuTop && p.Y < StdFrameWidth(false) + CaptionHeight(false) + MenuLineHeight()) return HTMENU;
    return PtInRect(IconRect, p) ? HTSYSMENU : HTCAPTION;
  }
  if (p.Y <= captionBottom + GetMenuLineCount() * MenuLineHeight()) {
    if (!MdiButtonsShown()) return HTMENU;
    const TRect shadow = GetShadowMargins();
    const TPoint q = Point(p.X + shadow.Left + ExtraBorderWidth(), p.Y + shadow.Top + ExtraTitleHeight());
    if (PtInRect(MdiCloseBtn.Rect, q)) return teMdiClose;
    if (PtInRect(MdiMaxBtn.Rect, q)) return teMdiRestore;
    if (PtInRect(MdiMinBtn.Rect, q)) return teMdiMinimize;
    return HTMENU;
  }
  // The box between the form's own skinned scroll bars sizes it too, once their handler exists.
  if (GripShown() && InSizeGrip(p)) return HTBOTTOMRIGHT;
  return HTCLIENT;
}

}  // namespace tk
