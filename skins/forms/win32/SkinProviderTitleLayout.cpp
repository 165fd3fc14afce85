// The provider's title layout: which glyph each title button shows, and where the icon, the system
// buttons and the user's title buttons lie in the window image. LayoutTitle runs with every full repaint
// of the cache; hit testing and single-button repaints use the rectangles it leaves.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

constexpr int kGroupGap = 6;  // between the system buttons and the help button or the user's buttons

// The small glyph, else the large one where the skin has no small one.
Longint SmallOr(Longint small, Longint large) { return small >= 0 ? small : large; }

// Large travels with the glyph because later steps read it: PlaceTitleButton aligns by it, and
// LayoutSystemButtons picks the large or the small set by it.
void TakeGlyph(CaptionBtnRec& btn, Longint mask, bool large) {
  btn.GlyphMaskIndex = mask;
  btn.Large = large;
}

}  // namespace

// Sets the hit codes and the glyph set of the system and MDI buttons. The minimize and maximize
// glyphs are provisional, since LayoutSystemButtons chooses again by window state on each layout,
// but it relies on the Large flags and on LargeTitleButtons from here.
void TsSkinProvider::UpdateCaptionButtonSkins() {
  const TFormBorderStyle style = OwnerForm->BorderStyle();
  LargeTitleButtons = style == bsSingle || style == bsSizeable;
  TsSkinManager* manager = Manager();
  // LargeTitleButtons is already renewed at this point; without usable skin data the button
  // records keep what they had.
  if (!manager || manager->Model().ConstIndexes.GlobalInfo < 0) return;
  const TsConstIndexes& c = manager->Model().ConstIndexes;
  MinBtn.HitCode = teMinimize;
  MaxBtn.HitCode = teMaximize;
  CloseBtn.HitCode = teClose;
  HelpBtn.HitCode = teHelp;
  if (LargeTitleButtons) {
    TakeGlyph(MinBtn, c.MinBtnMask, true);
    TakeGlyph(MaxBtn, c.MaxBtnMask, true);
    // A close button standing alone may have a glyph of its own.
    const bool alone = !MaximizeShown() && !MinimizeShown() && c.CloseAloneMask >= 0;
    TakeGlyph(CloseBtn, alone ? c.CloseAloneMask : c.CloseBtnMask, true);
    TakeGlyph(HelpBtn, c.HelpBtnMask, false);
  } else {
    TakeGlyph(CloseBtn, c.SmallCloseMask, false);
    TakeGlyph(MinBtn, c.SmallMinMask, false);
    TakeGlyph(MaxBtn, c.SmallMaxMask, false);
    TakeGlyph(HelpBtn, SmallOr(c.SmallHelpMask, c.HelpBtnMask), false);
  }
  const bool mdiParent = OwnerForm->FormStyle() == fsMDIForm && !SkinData()->OwnerIsDesigning();
  // A skin without a small close glyph leaves a negative index here, and then the whole set turns
  // large together, so that small and large glyphs don't mix. LargeTitleButtons stays as the
  // border style set it, so a tool window's buttons still get no BISpace between them.
  if (CloseBtn.GlyphMaskIndex < 0) {
    TakeGlyph(MinBtn, c.MinBtnMask, true);
    TakeGlyph(MaxBtn, c.MaxBtnMask, true);
    TakeGlyph(CloseBtn, c.CloseBtnMask, true);
    TakeGlyph(HelpBtn, c.HelpBtnMask, false);  // never aligned as a large button
    if (mdiParent) {
      TakeGlyph(MdiMinBtn, c.MinBtnMask, true);
      TakeGlyph(MdiMaxBtn, c.MaxBtnMask, true);
      TakeGlyph(MdiCloseBtn, c.CloseBtnMask, true);
    }
  } else if (mdiParent) {
    TakeGlyph(MdiMinBtn, c.SmallMinMask, false);
    TakeGlyph(MdiMaxBtn, c.SmallMaxMask, false);
    TakeGlyph(MdiCloseBtn, c.SmallCloseMask, false);
    // The small minimize glyph decides for all three MDI buttons: if it is absent, they take the
    // glyphs the form's own buttons were given above.
    if (c.SmallMinMask < 0) {
      TakeGlyph(MdiMinBtn, MinBtn.GlyphMaskIndex, true);
      TakeGlyph(MdiMaxBtn, MaxBtn.GlyphMaskIndex, true);
      TakeGlyph(MdiCloseBtn, CloseBtn.GlyphMaskIndex, true);
    }
  }
  UserBtnSkinIndex = manager->Model().GetMaskIndex("GLOBALINFO", "TITLEBUTTON");
}

// Places one button with its right edge at x and moves x to where the next one to the left ends.
// With x = 400, width 30 and BISpace 2, a large-button form gets 370 to 400 and x becomes 368;
// other forms get x = 370.
void TsSkinProvider::PlaceTitleButton(CaptionBtnRec& btn, int& x, int width) {
  const TsSkinData& skin = Manager()->CommonSkinData();
  const int height = CaptionBtnHeight();
  btn.Rect.Right = x;
  btn.Rect.Left = x - width;
  // Only large buttons with BIVAlign 1 hang from the title's top; the rest are centred. With
  // TitleVCenter 15 and height 21 the button spans 5 to 26.
  btn.Rect.Top = btn.Large && skin.BIVAlign == 1 ? TitleTop() : TitleVCenter - height / 2;
  btn.Rect.Bottom = btn.Rect.Top + height;
  x = btn.Rect.Left - (LargeTitleButtons ? skin.BISpace : 0);
}

void TsSkinProvider::LayoutTitleCentre() {
  TsSkinManager* manager = Manager();
  const TsSkinData& skin = manager->CommonSkinData();
  const int caption = CaptionHeight(true), shadowTop = GetShadowMargins().Top;
  if (ExtBorderForm) {
    const int titleHeight = SkinTitleHeight(manager);
    // The title's bottom edge lies at shadowTop + caption, so a title taller than the caption
    // reaches upwards. With shadowTop 10, caption 30 and titleHeight 40 the title spans 0 to 40
    // and the centre is 20.
    TitleVCenter = shadowTop + titleHeight / 2 + caption - titleHeight;
    TitleBottom = caption + shadowTop;
    // The skin's offset is left out only for a maximized form whose maximized title has a
    // different height.
    if (!FormZoomed() || skin.TitleHeight == skin.MaxHeight) TitleVCenter += skin.CenterOffset;
  } else {
    TitleVCenter = caption / 2 + GetFrameWidth(true) / 2;
    TitleBottom = StdFrameWidth(true) + caption + shadowTop;
  }
  if (FormZoomed()) TitleVCenter += 2;
}

// Works from right to left: close, maximize, minimize, help. On return x is the left end of what
// was placed, and LayoutUserButtons goes on from there.
void TsSkinProvider::LayoutSystemButtons(int& x) {
  const TsConstIndexes& c = Manager()->Model().ConstIndexes;
  // Emptied first, so that a button no longer shown keeps no rectangle from the previous layout
  // for hit testing to find.
  MaxBtn.Rect = MinBtn.Rect = HelpBtn.Rect = TRect{};
  if (!SysMenu || !HasSystemMenu()) {
    CloseBtn.Rect = TRect{};
    // x is untouched here, so the user's buttons move up to the right end of the title.
    return;
  }
  PlaceTitleButton(CloseBtn, x, CaptionBtnWidth(CloseBtn));
  if (MaximizeShown()) {
    // A maximized form's button restores it, and shows the restore glyph.
    const Longint norm = MaxBtn.Large ? c.NormBtnMask : SmallOr(c.SmallNormMask, c.NormBtnMask);
    const Longint max = MaxBtn.Large ? c.MaxBtnMask : SmallOr(c.SmallMaxMask, c.MaxBtnMask);
    MaxBtn.GlyphMaskIndex = FormZoomed() ? norm : max;
    PlaceTitleButton(MaxBtn, x, CaptionBtnWidth(MaxBtn));
  }
  if (MinimizeShown()) {
    // An owned form minimized to an icon of its own restores from it.
    const bool restores = FormIconic() && OwnerForm != Application->MainForm();
    const Longint norm = MinBtn.Large ? c.NormBtnMask : SmallOr(c.SmallNormMask, c.NormBtnMask);
    const Longint min = MinBtn.Large ? c.MinBtnMask : SmallOr(c.SmallMinMask, c.MinBtnMask);
    MinBtn.GlyphMaskIndex = restores ? norm : min;
    PlaceTitleButton(MinBtn, x, CaptionBtnWidth(MinBtn));
  }
  if (OwnerForm->BorderIcons().Contains(biHelp)) {
    x -= kGroupGap;
    HelpBtn.GlyphMaskIndex = HelpBtn.Large ? c.HelpBtnMask : SmallOr(c.SmallHelpMask, c.HelpBtnMask);
    PlaceTitleButton(HelpBtn, x, CaptionBtnWidth(HelpBtn));
  }
}

void TsSkinProvider::LayoutUserButtons(int& x) {
  const int count = TitleButtons() ? TitleButtons()->Count() : 0;
  if (count == 0) return;
  x -= kGroupGap;
  const bool skinned = Manager()->Model().IsValidMaskIndex(UserBtnSkinIndex);
  for (int i = 0; i < count; ++i) {
    TsTitleButton* button = TitleButtons()->Items(i);
    if (!button->Visible()) continue;
    CaptionBtnRec& rec = button->BtnData;
    // -1 marks a button without a skin mask, either by its own choice or because the skin has no
    // TITLEBUTTON mask.
    rec.GlyphMaskIndex = button->UseSkinData() && skinned ? UserBtnSkinIndex : -1;
    PlaceTitleButton(rec, x, UserButtonWidth(button));
    // The code follows the button's place in the collection, hidden ones counted, so it leads back
    // to the same item whatever is visible.
    rec.HitCode = UserButtonElement(i);
  }
}

// The order matters: the centre comes first because the icon and the buttons are placed around it,
// then x passes through the system and the user's buttons, and the title bar gets the rest.
void TsSkinProvider::LayoutTitle() {
  TsSkinManager* manager = Manager();
  if (!manager || !FormWnd()) return;
  const TsSkinData& skin = manager->CommonSkinData();
  const TRect shadow = GetShadowMargins();
  LayoutTitleCentre();
  IconRect.Left = GetFrameWidth(true) + skin.BILeft + shadow.Left;
  if (TitleIconShown()) {
    IconRect.Right = IconRect.Left + TitleIconWidth();
    IconRect.Top = TitleVCenter - TitleIconHeight() / 2;
    IconRect.Bottom = IconRect.Top + TitleIconHeight();
  } else {
    // Without an icon the rectangle has no width but keeps its left edge, because the title bar's
    // items start from IconRect.Right.
    IconRect.Right = IconRect.Left;
  }
  int x = ImageWidth() - (skin.BIRight + shadow.Right + GetFrameWidth(true));
  // Kept before the buttons move x: the title bar is told both the full right end and the end of
  // its free area.
  const int titleRight = x;
  LayoutSystemButtons(x);
  LayoutUserButtons(x);
  if (!FTitleBar) return;
  // The title bar's items take what the icon and the buttons leave.
  FTitleBar->AreaCenterY = TitleVCenter;
  x -= kGroupGap;
  FTitleBar->ItemsArea =
      TRect{IconRect.Right + (TitleIconShown() ? kGroupGap : 0), TitleTop(), x, int(TitleBottom)};
  FTitleBar->CaptionRight = titleRight;
  FTitleBar->ArrangeItems();
}

}  // namespace tk
