// The provider's title buttons: all of them into the window image over the clean background kept in
// WorkBmp, and one of them again, in the image and on the screen, when its state changes.
#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/SBAnimation.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// DrawMaskGlyph's looks.

}  // namespace

// Keeps a copy of the right end of the image, without buttons, for RestoreButtonArea and
// PaintCaptionButton to draw from. It must run before any button is painted, or the buttons would
// become part of the background. Without full, only the rows down to the caption's bottom are
// copied, though the bitmap keeps its whole height.
void TsSkinProvider::SaveButtonArea(bool full) {
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TRect shadow = GetShadowMargins();
  WorkBmp->SetPixelFormat(cache->PixelFormat());
  // The size comes before the copy because ButtonAreaLeft reads the bitmap's width. A frame of 4,
  // buttons of 100 and a shadow of 8 make it 4 + 100 + 8 + 10 = 122 wide.
  WorkBmp->SetSize(
      GetFrameWidth(true) + ButtonsWidth() + shadow.Right + 10,
      StdFrameWidth(true) + CaptionHeight(true) + GetFrameWidth(true) + MenuLineHeight() + shadow.Top);
  const int height = full ? WorkBmp->Height() : StdFrameWidth(true) + CaptionHeight(true) + shadow.Top;
  BitBlt(WorkBmp->Canvas()->Handle(), 0, 0, WorkBmp->Width(), height, cache->Canvas()->Handle(),
         ButtonAreaLeft(), 0, SRCCOPY);
}

// Puts the strip back where it was taken from. This holds only while the image and WorkBmp keep
// the widths they had at the save, since the position is worked out anew from both.
void TsSkinProvider::RestoreButtonArea() {
  BitBlt(SkinData()->CacheBitmap->Canvas()->Handle(), ButtonAreaLeft(), 0, WorkBmp->Width(),
         WorkBmp->Height(), WorkBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Where the strip starts in the image: 400 - 122 - 1 = 277, so it covers columns 277 to 398 and
// leaves out the last one.
int TsSkinProvider::ButtonAreaLeft() { return ImageWidth() - WorkBmp->Width() - 1; }

// The inactive look is for a button drawn in its normal state on an inactive form or while
// disabled. A hot or pressed button keeps the normal look even there, unless an animation runs,
// since DrawCaptionBtn then draws it in state 0.
int TsSkinProvider::GlyphLook(const CaptionBtnRec& btn, bool enabled) const {
  const bool normal = btn.State == 0 || btn.Animation != nullptr;
  return normal && !(FormIsActive && enabled) ? kGlyphInactive : kGlyphNormal;
}

// Blends the glyph over what the image holds at that place, so the background has to be restored
// first. While an animation runs, the image gets state 0 and the animation shows the change. A
// button whose mask is not in the skin is not drawn.
void TsSkinProvider::DrawCaptionBtn(const CaptionBtnRec& btn, bool enabled, int glyphMask) {
  const TsMaskData* glyph = SkinData()->GetSkinManager()->Model().MaskOrNil(glyphMask);
  if (!glyph) return;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  DrawMaskGlyph(cache, TPoint{btn.Rect.Left, btn.Rect.Top}, btn.Animation ? 0 : btn.State,
                MakeBackgroundCache(cache, 0, 0), *glyph, GlyphLook(btn, enabled));
}

void TsSkinProvider::DrawUserButton(const TsTitleButton& button, int index) {
  const CaptionBtnRec& btn = button.BtnData;
  DrawCaptionBtn(btn, button.Enabled(), btn.GlyphMaskIndex);
  TBitmap* glyph = button.Glyph();
  if (!glyph || glyph->Empty()) return;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const int pressed = btn.State == 2 ? 1 : 0;
  // Centres the glyph and moves it one pixel right and down while pressed: a button 28 wide at 300
  // with a glyph of 16 puts it at 306, or 307 when pressed.
  const int x = btn.Rect.Left + (RectWidth(btn.Rect) - glyph->Width()) / 2 + pressed;
  const int y = btn.Rect.Top + (RectHeight(btn.Rect) - glyph->Height()) / 2 + pressed;
  if (glyph->PixelFormat() == pf32bit) {
    AlphaCompositeRect(TRect{x, y, x + glyph->Width(), y + glyph->Height()},
                       TRect{0, 0, glyph->Width(), glyph->Height()}, cache, glyph, TsBackgroundCache{},
                       false);
  } else {
    // Its bottom-left pixel is the transparent colour.
    const TColor key = TColor(ReadPixel32(glyph, 0, glyph->Height() - 1) & 0xFFFFFF);
    CopyBitmapTransparent(cache, glyph, x, y, SwapRB(key));
  }
}

// Starts from the clean strip, so it can run again and again without old states showing through.
// WorkBmp must have been filled by SaveButtonArea before.
void TsSkinProvider::PaintCaptionButtons() {
  if (!HasBorder()) return;
  RestoreButtonArea();
  if (SysMenu && HasSystemMenu()) {
    DrawCaptionBtn(CloseBtn, SysMenu->VisibleClose(), CloseBtn.GlyphMaskIndex);
    if (MaximizeShown()) DrawCaptionBtn(MaxBtn, SysMenu->EnabledMax(), MaxBtn.GlyphMaskIndex);
    if (MinimizeShown()) DrawCaptionBtn(MinBtn, SysMenu->EnabledMin(), MinBtn.GlyphMaskIndex);
    if (OwnerForm->BorderIcons().Contains(biHelp)) DrawCaptionBtn(HelpBtn, true, HelpBtn.GlyphMaskIndex);
  }
  for (int i = 0; i < TitleButtons()->Count(); ++i) {
    TsTitleButton* button = TitleButtons()->Items(i);
    if (!button->Visible()) continue;
    // The hit code follows the button's place in the list, so it is set again at each paint in
    // case buttons were added, removed or moved.
    button->BtnData.HitCode = UserButtonElement(i);
    DrawUserButton(*button, i);
  }
  if (FTitleBar) {
    // Items added since the skin came have no painter yet.
    for (int i = 0; i < FTitleBar->Items()->Count(); ++i)
      if (!FTitleBar->Items()->Items(i)->PaintProc) {
        PrepareTitleBarItems();
        break;
      }
    FTitleBar->PaintItems(SkinData()->CacheBitmap.get());
  }
  // A maximised MDI child's buttons come with the MDI frame.
}

// Finds the record behind a hit code and sets both out values on every path. Codes from
// teUserButton up are places in the list of user buttons, so teUserButton + 2 means item 2. The
// result is null for an unknown code or a hidden user button, but the form's own buttons are
// returned even when they are not shown.
CaptionBtnRec* TsSkinProvider::ButtonOf(int code, bool& enabled, int& userIndex) {
  enabled = true;
  userIndex = -1;
  switch (code) {
    case teClose:
      enabled = SysMenu && SysMenu->VisibleClose();
      return &CloseBtn;
    case teMaximize:
      enabled = SysMenu && SysMenu->EnabledMax();
      return &MaxBtn;
    case teMinimize:
      enabled = SysMenu && SysMenu->EnabledMin();
      return &MinBtn;
    case teHelp:
      return &HelpBtn;
  }
  const int index = code - teUserButton;
  if (index < 0 || index >= TitleButtons()->Count()) return nullptr;
  TsTitleButton* button = TitleButtons()->Items(index);
  if (!button->Visible()) return nullptr;
  enabled = button->Enabled();
  userIndex = index;
  return &button->BtnData;
}

// Chooses the glyph for a single repaint from the window's present state: a zoomed form shows the
// restore glyph on its maximise button, a minimised one shows it on its minimise button. Other
// buttons use the mask in their record, and -1 stands for no button.
int TsSkinProvider::RepaintGlyphMask(int code, bool& enabled) {
  const TsSkinModel& model = SkinData()->GetSkinManager()->Model();
  const TsConstIndexes& global = model.ConstIndexes;
  const bool iconic = FormIconic();
  if (code == teMaximize) {
    if (iconic) return global.MaxBtnMask;
    if (FormZoomed()) return global.NormBtnMask;
    return MaxBtn.GlyphMaskIndex;
  }
  if (code == teMinimize && iconic) return global.NormBtnMask;
  bool unused = false;
  int userIndex = -1;
  const CaptionBtnRec* btn = ButtonOf(code, unused, userIndex);
  return btn ? btn->GlyphMaskIndex : -1;
}

// Fades are kept to top-level forms that are not MDI children and have no state flag set. A border
// window allows them even when the skin's glowing is off.
bool TsSkinProvider::FadesCaptionButtons() {
  const bool allowed = SkinData()->GetSkinManager()->Effects()->AllowGlowing() || ExtBorderForm;
  return allowed && FormStateFlags == 0 && !OwnerForm->Parent() && OwnerForm->FormStyle() != fsMDIChild;
}

// Covers the form's buttons, those of a maximised MDI child and the user buttons; title bar items
// are not touched here.
void TsSkinProvider::StopCaptionAnimations() {
  for (CaptionBtnRec* btn : {&MinBtn, &MaxBtn, &CloseBtn, &HelpBtn, &MdiMinBtn, &MdiMaxBtn, &MdiCloseBtn})
    FreeButtonAnimation(*btn);
  if (TsTitleButtons* buttons = TitleButtons())
    for (int i = 0; i < buttons->Count(); ++i) FreeButtonAnimation(buttons->Items(i)->BtnData);
}

// Shows the new state of one button in one of three ways: a title bar item animates itself, a
// button that may fade gets a fade window, and any other is painted again in the image and copied
// to the screen.
void TsSkinProvider::PaintCaptionButton(int code) {
  if (TskTitleBarItem* item = TitleBarItemOf(code)) {
    // An item's change always fades in a layer over the title: on the border window, whose window is the
    // whole image, where there is one.
    if (item->Visible() && !IsRectEmpty(item->Bounds)) {
      const int state = item->GetState();
      TForm* frame = ExtBorderForm && ExtBorderForm->BorderWnd ? ExtBorderForm->BorderWnd.get() : OwnerForm;
      item->StartAnimation(state == 2 ? 1 : 10, state != 0, frame);
    }
    return;
  }
  bool enabled = true;
  int userIndex = -1;
  CaptionBtnRec* btn = ButtonOf(code, enabled, userIndex);
  TBitmap* cache = SkinData()->CacheBitmap.get();
  // A button without a place, or an image or saved strip that does not exist yet, leaves nothing
  // to repair.
  if (!btn || btn->State < 0 || IsRectEmpty(btn->Rect) || !cache || !WorkBmp || WorkBmp->Empty()) return;
  if (FadesCaptionButtons()) {
    // The fade draws in a window of its own over the caption: the title is never painted again for it.
    const int state = btn->State;
    AnimateCaptionButton(*btn, state, state == 2 ? 1 : 10, state != 0, this);
    return;
  }
  const TRect r = btn->Rect;
  // Takes away the old state first, because the glyph is blended over what is there. The strip has
  // its own origin: with its left at 277, a button at 350 is read from column 73.
  if (r.Left >= IconRect.Right)
    BitBlt(cache->Canvas()->Handle(), r.Left, r.Top, RectWidth(r), RectHeight(r), WorkBmp->Canvas()->Handle(),
           r.Left - ButtonAreaLeft(), r.Top, SRCCOPY);
  if (userIndex >= 0)
    DrawUserButton(*TitleButtons()->Items(userIndex), userIndex);
  else
    DrawCaptionBtn(*btn, enabled, RepaintGlyphMask(code, enabled));
  // The screen is copied from the image, so this has to follow the drawing.
  CopyCacheRectToWindow(r);
  if (userIndex < 0) UpdateButtonGlow(code, *btn);
}

// Copies a part of the image onto the form's window, title and frame included, which is why it
// uses the window's context and not the client's.
void TsSkinProvider::CopyCacheRectToWindow(const TRect& r) {
  if (!OwnerForm->HandleAllocated()) return;
  HWND wnd = OwnerForm->Handle();
  HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  // The image holds the border window's margins around the form; the form's own window starts inside.
  TPoint shift{};
  if (ExtBorderForm) {
    const TRect shadow = GetShadowMargins();
    const bool zoomed = FormZoomed();
    // Turns image coordinates into window coordinates: with an extra border of 2 and a shadow of
    // 8, column 350 of the image goes to 340 in the window.
    shift.X = ExtraBorderWidth() + shadow.Left;
    shift.Y = ExtTitle && zoomed ? shadow.Top + ExtraTitleHeight() + 4 : ExtraTitleHeight() + shadow.Top;
  }
  BitBlt(dc, r.Left - shift.X, r.Top - shift.Y, RectWidth(r), RectHeight(r),
         SkinData()->CacheBitmap->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  ReleaseDC(wnd, dc);
}

// Starts the glow when a button becomes hot and ends it in any other state. GlowId is the link
// between the two: -1 means that none is shown. The help button has no glow value here, so its
// glow stays 0 and is never started.
void TsSkinProvider::UpdateButtonGlow(int code, CaptionBtnRec& btn) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  const TsSkinData& values = manager->CommonSkinData();
  int glow = 0, margin = 0;
  if (code == teMinimize) glow = values.BIconMinGlow, margin = values.BIconMinGlowMargin;
  if (code == teMaximize) glow = values.BIconMaxGlow, margin = values.BIconMaxGlowMargin;
  if (code == teClose) glow = values.BIconCloseGlow, margin = values.BIconCloseGlowMargin;
  const TSkinManagerServices& services = SkinManagerServices();
  const bool allowed =
      manager->Effects()->AllowGlowing() && !OwnerForm->Parent() && OwnerForm->FormStyle() != fsMDIChild;
  const TsMaskData* glyph = manager->Model().MaskOrNil(btn.GlyphMaskIndex);
  if (btn.State == 1 && glow > 0 && allowed && glyph && services.ShowGlowEffect) {
    // Already glowing: a second start would overwrite the id, and the first glow could no longer
    // be hidden.
    if (btn.GlowId >= 0) return;
    const TPoint origin = FormOrigin();
    TRect screen = btn.Rect;
    OffsetRect(screen, origin.X, origin.Y);
    btn.GlowId = services.ShowGlowEffect(screen, screen, glyph->SectionName, manager, OwnerForm->Handle(), 0,
                                         margin, glyph->ItemName + "GLOW");
  } else if (btn.GlowId >= 0 && services.HideGlowEffect) {
    services.HideGlowEffect(btn.GlowId);
    btn.GlowId = -1;
  }
}

}  // namespace tk
