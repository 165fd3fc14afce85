// The provider's frame metrics: where the title, the menu line and the client area lie in the window
// image, derived on demand from the window's style and rectangles, the system metrics and the skin's
// GLOBALINFO values (the provider keeps Windows' client area: it answers WM_NCCALCSIZE only to keep that
// area while the region changes).
#include <algorithm>

#include "skins/core/SkinData.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/NonClientHeights.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleIcon.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

constexpr int kDefaultButtonSize = 21;  // a title button without a glyph mask
// The size of an MDI button without a glyph mask.
constexpr int kDefaultMdiButtonSize = 16;

LONG_PTR StyleOf(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_STYLE); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Both must be set, or a window with a plain
// border would pass for one with a caption.
bool HasCaptionStyle(HWND wnd) { return (StyleOf(wnd) & WS_CAPTION) == WS_CAPTION; }

TMenu* FormMenuOf(TCustomForm* form) { return dynamic_cast<TMenu*>(form->Menu()); }

bool HasVisibleItem(TMenu* menu) {
  if (!menu) return false;
  for (int i = 0; i < menu->Items()->Count(); ++i)
    if (menu->Items()->Items(i)->Visible()) return true;
  return false;
}

}  // namespace

TsSkinManager* TsSkinProvider::Manager() { return SkinData() ? SkinData()->GetSkinManager() : nullptr; }

// Null until the form has a window; Handle() is not asked for before HandleAllocated() agrees.
HWND TsSkinProvider::FormWnd() {
  return OwnerForm && OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr;
}

bool TsSkinProvider::FormZoomed() { return FormWnd() && ::IsZoomed(FormWnd()); }

bool TsSkinProvider::FormIconic() { return FormWnd() && ::IsIconic(FormWnd()); }

// Empty margins without a border window or a manager, so the sums below can add them
// unconditionally.
TRect TsSkinProvider::GetShadowMargins() {
  TsSkinManager* manager = Manager();
  return ExtBorderForm && manager ? manager->ShadowMargins : TRect{};
}

int TsSkinProvider::GetFrameWidth(bool withExt) {
  return tk::GetFrameWidth(FormWnd(), ExtBorderForm.get(), withExt, Manager());
}

int TsSkinProvider::StdFrameWidth(bool withExt) {
  return tk::StdFrameWidth(FormWnd(), ExtBorderForm.get(), withExt, Manager());
}

// What the border window adds to the frame on one side; ImageWidth counts it twice.
int TsSkinProvider::ExtraBorderWidth() {
  return ExtBorderForm ? GetFrameWidth(true) - GetFrameWidth(false) : 0;
}

// What the border window adds above the form. With captions of 30 and 23 and a standard frame of 4
// it is 30 - 23 - 4 = 3.
int TsSkinProvider::ExtraTitleHeight() {
  return ExtBorderForm ? CaptionHeight(true) - CaptionHeight(false) - StdFrameWidth(false) : 0;
}

int TsSkinProvider::BorderWidthStd(bool withExt) { return StdFrameWidth(withExt) + OwnerForm->BorderWidth(); }

int TsSkinProvider::BorderWidthFull(bool withExt) {
  return GetFrameWidth(withExt) + OwnerForm->BorderWidth();
}

int TsSkinProvider::SysCaptionHeight() { return tk::SysCaptionHeight(OwnerForm); }

// How far the skin's title exceeds the system caption plus 4, never below 0: a skin title of 40
// over a caption of 23 gives 13, one of 25 gives 0.
int TsSkinProvider::TitleOverflow() {
  return std::max(0, SkinTitleHeight(Manager()) - SysCaptionHeight() - 4);
}

// A form with bsNone still counts as bordered when it is a child window or an MDI child.
bool TsSkinProvider::HasBorder() {
  return OwnerForm->BorderStyle() != bsNone || (StyleOf(FormWnd()) & WS_CHILD) ||
         OwnerForm->FormStyle() == fsMDIChild;
}

bool TsSkinProvider::HasThickFrame() { return (StyleOf(FormWnd()) & WS_THICKFRAME) != 0; }

bool TsSkinProvider::HasSystemMenu() { return OwnerForm->BorderIcons().Contains(biSystemMenu); }

// Gives 0 without a window, and for a form with no caption unless it is minimized. A system height
// of 23 and a skin height of 30 give 30 with withExt and 23 without. Under ExtTitle the result is
// at least system + 4, here 27, whatever withExt says.
int TsSkinProvider::CaptionHeight(bool withExt) {
  HWND wnd = FormWnd();
  const bool iconic = FormIconic();
  if (!wnd || !((HasCaptionStyle(wnd) && HasBorder()) || iconic)) return 0;
  const int ext = withExt ? SkinExtTitleHeight(ExtBorderForm.get(), Manager()) : 0;
  // Unlike SysCaptionHeight, this height follows the settings.
  const int system =
      SystemNonClientHeight(IsToolWindowForm(OwnerForm) && !iconic ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (ExtTitle) return std::max(ext, system + 4);
  return ext != 0 ? ext : system;
}

// The space taken by the skinned scroll bars, 0 until their handler exists. The horizontal bar
// costs height, the vertical one width.
int TsSkinProvider::ScrollBarExtent(bool horizontal) {
  if (!ScrollHandler || !SkinData()) return 0;
  return horizontal ? RectHeight(SkinData()->HorzScrollRect) : RectWidth(SkinData()->VertScrollRect);
}

int TsSkinProvider::TitleAreaHeight() {
  if (ExtBorderForm) return StdFrameWidth(true) + CaptionHeight(true);
  HWND wnd = FormWnd();
  // A caption's style holds WS_BORDER: the border below is the frame's either way.
  const int below = (StyleOf(wnd) & WS_BORDER) ? BorderWidthStd(true) : 0;
  // The title area is what the window has left after the client area and the lower border: a
  // window of 600, a client area of 540 and a border of 8 leave 52.
  int h = std::max(0, RectHeight(WindowRectOf(wnd)) - ClientSizeOf(wnd).cy - below);
  if (FormIconic()) h += StdFrameWidth(true);
  // The horizontal scroll bar also shortens the client area, so it must not be counted as title:
  // with a bar of 17 the client area is 523, and 69 - 17 is 52 again.
  if (SkinData() && SkinData()->IsSkinned()) h -= ScrollBarExtent(true);
  return h;
}

// Asks whether the form's menu has items at all, even if none of them is visible; MenuLineVisible
// is the stricter test.
bool TsSkinProvider::HasOwnMenuLine() {
  TMenu* menu = FormMenuOf(OwnerForm);
  return menu && menu->Items()->Count() > 0 && !menu->AutoMerge() && OwnerForm->FormStyle() != fsMDIChild &&
         OwnerForm->BorderStyle() != bsDialog;
}

int TsSkinProvider::MenuLineHeight() { return HasOwnMenuLine() ? SystemNonClientHeight(SM_CYMENU) - 1 : 0; }

bool TsSkinProvider::MenuLineVisible() {
  if (OwnerForm->BorderStyle() == bsDialog || OwnerForm->FormStyle() == fsMDIChild) return false;
  TMenu* menu = FormMenuOf(OwnerForm);
  if (menu && !menu->AutoMerge() && HasVisibleItem(menu)) return true;
  if (OwnerForm->FormStyle() != fsMDIForm || !OwnerForm->ActiveMDIChild()) return false;
  // An MDI parent shows the menu of its active child in its own line, so that menu counts too.
  return HasVisibleItem(FormMenuOf(OwnerForm->ActiveMDIChild()));
}

// Counts once and keeps the answer. MenuLineCount must be set back to -1 for a change in the
// menu's wrapping to be noticed.
int TsSkinProvider::GetMenuLineCount() {
  if (MenuLineCount != -1) return MenuLineCount;
  MenuLineCount = CountMenuLines();
  return MenuLineCount;
}

int TsSkinProvider::CountMenuLines() {
  HWND wnd = FormWnd();
  if (!wnd || !FormMenuOf(OwnerForm) || FormIconic()) return 0;
  RECT item{};
  // Only the first item is measured: its bottom edge ends the first line, and the rest follows
  // from the distance to the client area.
  if (!GetMenuItemRect(wnd, GetMenu(wnd), 0, &item)) return 0;
  // The client area's top on the screen: the lines above it are the menu's.
  const int clientTop =
      OwnerForm->Top() + OwnerForm->Height() - ClientSizeOf(wnd).cy - BorderWidthStd(false) -
      (ScrollBarExtent(true) > 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0) - 2 * OwnerForm->BorderWidth();
  // The first item already reaches the client area, so there is one line; the division below then
  // works on a positive distance only.
  if (item.bottom >= clientTop) return 1;
  // With SM_CYMENU at 20 each further line takes 18: a distance of 20 gives 20 / 18 + 1 = 2 lines,
  // while one of 10 is still a single line.
  return (clientTop - item.bottom) / (SystemNonClientHeight(SM_CYMENU) - 2) + 1;
}

int TsSkinProvider::ClientOffsetX() {
  if (ExtBorderForm) return BorderWidthFull(true) + GetShadowMargins().Left;
  HWND wnd = FormWnd();
  // The frame is equally wide on both sides, so half the remaining width is the left one. A window
  // of 816 with a client area of 783 and a scroll bar of 17 gives (816 - 783 - 17) / 2 = 8.
  return (RectWidth(WindowRectOf(wnd)) - ClientSizeOf(wnd).cx - ScrollBarExtent(false)) / 2;
}

// With a border window the offset is added up from the top of the image, shadow included. Without
// one it is measured, as in TitleAreaHeight, from the real rectangles.
int TsSkinProvider::ClientOffsetY() {
  if (ExtBorderForm) {
    const int lineHeight = MenuLineHeight();
    // The 1 added for a menu line has its counterpart in ImageHeight; change both together, or the
    // client area shifts against the image.
    return CaptionHeight(true) + GetMenuLineCount() * lineHeight + OwnerForm->BorderWidth() +
           GetShadowMargins().Top + (lineHeight > 0 ? 1 : 0);
  }
  HWND wnd = FormWnd();
  const int below = (StyleOf(wnd) & WS_BORDER) ? BorderWidthFull(true) : 0;
  return RectHeight(WindowRectOf(wnd)) - ClientSizeOf(wnd).cy - below - ScrollBarExtent(true);
}

// The image covers the form, the shadow and the border window's extra frame on both sides: a form
// of 800 with shadows of 10 and an extra border of 4 needs 828.
int TsSkinProvider::ImageWidth() {
  const TRect shadow = GetShadowMargins();
  if (FormIconic() && OwnerForm != Application->MainForm())
    return RectWidth(WindowRectOf(FormWnd())) + shadow.Left + shadow.Right;
  return OwnerForm->Width() + shadow.Left + shadow.Right + (ExtBorderForm ? 2 * ExtraBorderWidth() : 0);
}

int TsSkinProvider::ImageHeight() {
  // A minimized form other than the main one is only a title strip: a frame of 4 and a caption of
  // 23 give 29.
  int h = FormIconic() && OwnerForm != Application->MainForm() ? StdFrameWidth(true) + CaptionHeight(true) + 2
                                                               : OwnerForm->Height();
  if (ExtBorderForm) {
    const TRect shadow = GetShadowMargins();
    // ExtraBorderWidth is added once, not twice as in ImageWidth, because ExtraTitleHeight stands
    // for the upper side.
    h += ExtraBorderWidth() + ExtraTitleHeight() + shadow.Top + shadow.Bottom + (HasOwnMenuLine() ? 1 : 0);
  }
  return h;
}

int TsSkinProvider::TitleTop() {
  TsSkinManager* manager = Manager();
  if (!ExtBorderForm || !manager) return FormZoomed() ? 6 : 0;
  const TsSkinData& skin = manager->CommonSkinData();
  const int shadowTop = GetShadowMargins().Top;
  if (!FormZoomed()) return shadowTop + skin.BITop;
  // A MaxHeight of 0 means the skin gives no separate height for maximized forms. With a
  // TitleHeight of 40 and a MaxHeight of 30 the title starts at 4 + 10 = 14 below the shadow; a
  // larger MaxHeight leaves just the 4.
  const int lower = skin.MaxHeight != 0 ? skin.TitleHeight - skin.MaxHeight : 0;
  return shadowTop + 4 + std::max(0, lower);
}

// False while there is no SysMenu. HitTestTitleButtons creates it on demand, so this answer can
// change after the first hit test.
bool TsSkinProvider::MaximizeShown() { return SysMenu && SysMenu->VisibleMax(); }

bool TsSkinProvider::MinimizeShown() { return SysMenu && SysMenu->VisibleMin(); }

int TsSkinProvider::SysButtonCount() {
  if (!SysMenu || !HasSystemMenu()) return 0;
  // Starts from close, maximize and minimize, and takes off what is hidden. A form with neither
  // maximize nor minimize but with a help icon has 3 - 1 - 1 + 1 = 2.
  return 3 - (MaximizeShown() ? 0 : 1) - (MinimizeShown() ? 0 : 1) +
         (OwnerForm->BorderIcons().Contains(biHelp) ? 1 : 0);
}

int TsSkinProvider::CaptionBtnWidth(const CaptionBtnRec& btn) {
  const TsMaskData* mask = MaskAt(btn.GlyphMaskIndex);
  if (!mask) return kDefaultButtonSize;
  // The states lie side by side in the bitmap: 84 pixels with 4 states make a button of 21. The
  // StateCount test also keeps a mask without states from dividing by zero.
  if (mask->Bitmap && mask->StateCount > 0) return mask->Bitmap->Width() / mask->StateCount;
  return MaskStateWidth(*mask);
}

// The close button's mask alone sets the height.
int TsSkinProvider::CaptionBtnHeight() {
  const TsMaskData* mask = MaskAt(CloseBtn.GlyphMaskIndex);
  return mask ? MaskStateHeight(*mask) : kDefaultButtonSize;
}

// The wider of glyph and skin wins, so neither is cut: a glyph of 24 needs 26 with its margin and
// beats a skinned width of 21.
int TsSkinProvider::UserButtonWidth(TsTitleButton* button) {
  const int glyph = button->Glyph() && !button->Glyph()->Empty() ? button->Glyph()->Width() + 2 : 0;
  const TsMaskData* mask = MaskAt(UserBtnSkinIndex);
  const int skinned =
      mask && mask->StateCount > 0
          ? (mask->Bitmap ? mask->Bitmap->Width() : RectWidth(mask->SrcRect)) / mask->StateCount
          : kDefaultButtonSize;
  return std::max(glyph, skinned);
}

// Adds up the room the buttons take at the right end of the title. With BIRight 5, buttons of 21
// and a space of 2, close, maximize and minimize need 5 + 21 + 23 + 23 = 72, and two user buttons
// of 21 bring it to 72 + 6 + 46 = 124.
int TsSkinProvider::ButtonsWidth() {
  TsSkinManager* manager = Manager();
  if (!manager) return 0;
  const TsSkinData& skin = manager->CommonSkinData();
  const int space = LargeTitleButtons ? skin.BISpace : 0;
  int width = skin.BIRight;
  if (SysMenu && HasSystemMenu()) {
    width += CaptionBtnWidth(CloseBtn);
    if (MaximizeShown()) width += CaptionBtnWidth(MaxBtn) + space;
    if (MinimizeShown()) width += CaptionBtnWidth(MinBtn) + space;
    if (OwnerForm->BorderIcons().Contains(biHelp)) width += CaptionBtnWidth(HelpBtn) + space;
  }
  const int userButtons = TitleButtons() ? TitleButtons()->Count() : 0;
  if (userButtons > 0) width += 6;
  for (int i = 0; i < userButtons; ++i) width += UserButtonWidth(TitleButtons()->Items(i)) + space;
  return width;
}

// A mask with its own bitmap is read as three columns and two rows whatever its StateCount says,
// so a bitmap of 48 by 32 gives a button of 16 by 16.
int TsSkinProvider::MdiButtonWidth() {
  const TsMaskData* mask = MaskAt(MdiCloseBtn.GlyphMaskIndex);
  if (!mask) return kDefaultMdiButtonSize;
  if (mask->Bitmap) return mask->Bitmap->Width() / 3;
  return MaskStateWidth(*mask);
}

int TsSkinProvider::MdiButtonHeight() {
  const TsMaskData* mask = MaskAt(MdiCloseBtn.GlyphMaskIndex);
  if (!mask) return kDefaultMdiButtonSize;
  if (mask->Bitmap) return mask->Bitmap->Height() / 2;
  return RectHeight(mask->SrcRect) / (mask->MaskKind + 1);
}

// The MDI buttons belong to a maximized child, so they exist only while the active child is
// zoomed; HitTestTitle looks for them in the menu line only then.
bool TsSkinProvider::MdiButtonsShown() {
  if (OwnerForm->FormStyle() != fsMDIForm) return false;
  TCustomForm* child = OwnerForm->ActiveMDIChild();
  return child && child->HandleAllocated() && ::IsZoomed(child->Handle());
}

// The FormWnd() test must come before GetSystemMenu, which needs a window to ask.
bool TsSkinProvider::TitleIconShown() {
  const TFormBorderStyle style = OwnerForm->BorderStyle();
  return TitleIcon()->Visible() && (style == bsSingle || style == bsSizeable) && ShowAppIcon() && FormWnd() &&
         GetSystemMenu(FormWnd(), FALSE) != nullptr;
}

int TsSkinProvider::TitleIconWidth() {
  if (!TitleIconShown()) return 0;
  // A width of 0 means the icon sets none, and the size follows the caption height.
  return TitleIcon()->Width() != 0 ? TitleIcon()->Width() : IconSizeFor(CaptionHeight(true));
}

int TsSkinProvider::TitleIconHeight() {
  if (!TitleIconShown()) return 0;
  return TitleIcon()->Height() != 0 ? TitleIcon()->Height() : IconSizeFor(CaptionHeight(true));
}

// The screen point that form coordinates start from. For an MDI child it is worked back from the
// client area: a client corner at (108, 131), frames of 8 and a caption of 23 give (100, 100).
TPoint TsSkinProvider::FormOrigin() {
  HWND wnd = FormWnd();
  if (OwnerForm->FormStyle() != fsMDIChild) {
    const TRect r = WindowRectOf(wnd);
    return Point(r.Left, r.Top);
  }
  POINT client{0, 0};
  ClientToScreen(wnd, &client);
  return Point(client.x - GetFrameWidth(true),
               client.y - StdFrameWidth(true) - (FormIconic() ? 0 : CaptionHeight(true)));
}

TPoint TsSkinProvider::ScreenToFormPoint(int x, int y) {
  const TPoint origin = FormOrigin();
  return Point(x - origin.X, y - origin.Y);
}

bool TsSkinProvider::GripShown() { return GripMode() == gmRightBottom && !FormZoomed() && HasThickFrame(); }

// The position is in image coordinates, shadow included. InSizeGrip takes the shadow and the extra
// border off again before it compares a form point with it.
TPoint TsSkinProvider::GripPosition(const TsMaskData& mask) {
  const TRect shadow = GetShadowMargins();
  const int frame = GetFrameWidth(true);
  return Point(ImageWidth() - MaskStateWidth(mask) - frame - shadow.Right - 1,
               ImageHeight() - MaskStateHeight(mask) - frame - shadow.Bottom - 1);
}

// Null without a manager as well as for an index with no mask; callers fall back on a default size
// or give up.
const TsMaskData* TsSkinProvider::MaskAt(int index) {
  TsSkinManager* manager = Manager();
  return manager ? manager->Model().MaskOrNil(index) : nullptr;
}

}  // namespace tk
