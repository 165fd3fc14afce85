// The skinned dialog's title buttons: laid out and drawn into its window image, and one of them again,
// in the image and on the screen, when its state changes.
#include "skins/core/SkinData.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/CacheCopy.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SBAnimation.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// DrawMaskGlyph's looks.
// Steps of a title button's fade toward each state: normal, hot, pressed.
constexpr int kFadeSteps[] = {10, 10, 1};

}  // namespace

// The shared GLOBALINFO image wins over the dialog's own section. The result may still name no
// image, so callers look it up through MaskOrNil.
int TskDialogWnd::RestoreImageIndex() {
  const TsSkinModel& model = SkinData->GetSkinManager()->Model();
  const int global = model.GetMaskIndex("GLOBALINFO", "BICONNORM");
  return global >= 0 ? global : model.GetMaskIndex(SkinData->SkinSection(), "BICONNORM");
}

// Places one button, working from right to left: X comes in as its right edge and goes out as the
// right edge of the next. With X 390, a width of 30 and spacing 2, the button spans 360 to 390 and
// X becomes 358.
void TskDialogWnd::DrawTitleButton(CaptionBtnRec& Button, int ImageIndex, bool Enabled, int& X, int Spacing) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinData& values = manager->CommonSkinData();
  const TRect shadow = ShadowMargins();
  const bool zoomedBorder = IsZoomed(HandledWnd) && BorderWindow;
  const int height = TitleButtonHeight(ImageIndex);
  Button.Rect.Right = X;
  Button.Rect.Left = X - TitleButtonWidth(Button);
  // Large buttons with BIVAlign 1 hang from the top instead of being centred; the help button is
  // excepted. With a shadow of 8, BITop 2 and a maximised dialog with a border window, the top is
  // 8 + 2 + 3 = 13.
  if (Button.Large && values.BIVAlign == 1 && &Button != &HelpButton) {
    Button.Rect.Top = shadow.Top + (BorderWindow ? values.BITop : 0) + (zoomedBorder ? 3 : 0);
  } else {
    // Centres the button in frame plus caption: frame 8, caption 24 and height 20 give (8 + 24 -
    // 20) / 2 = 6, to which the shadow's top is added.
    Button.Rect.Top = (StdFrameWidth(true) + CaptionHeight(true) - height) / 2 + shadow.Top +
                      (zoomedBorder ? FrameWidth(true) / 2 : 0) + (ExtDraw() ? values.CenterOffset : 0);
  }
  Button.Rect.Bottom = Button.Rect.Top + height;
  // Without an image nothing is drawn, but the rectangle and X are still set, so the other buttons
  // keep their places.
  if (const TsMaskData* image = manager->Model().MaskOrNil(ImageIndex)) {
    TBitmap* cache = SkinData->CacheBitmap.get();
    DrawMaskGlyph(cache, TPoint{Button.Rect.Left, Button.Rect.Top}, Button.State < 0 ? 0 : Button.State,
                  MakeBackgroundCache(cache, 0, 0), *image,
                  FaceState() == 1 && Enabled ? kGlyphNormal : kGlyphInactive);
  }
  X = Button.Rect.Left - Spacing;
}

void TskDialogWnd::PaintTitleButtons() {
  // Without a system menu no button is laid out, and the rectangles keep their earlier values.
  if (!HasSysMenu()) return;
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinData& values = manager->CommonSkinData();
  using enum DialogBorderKind;
  const bool spaced = FBorderKind == dbkSingle || FBorderKind == dbkSizeable ||
                      CloseButton.GlyphMaskIndex == manager->Model().GetMaskIndex("GLOBALINFO", "BICONCLOSE");
  const int spacing = spaced ? values.BISpace : 0;
  // Starts at the inner right edge of the image, which includes the shadow: width 420, BIRight 4,
  // shadow 10 and frame 6 give 400.
  int x = SkinData->CacheBitmap->Width() - values.BIRight - ShadowMargins().Right - FrameWidth(true);
  // A Close button without a valid image takes no room, so the next button starts at the right
  // edge.
  if (manager->Model().IsValidMaskIndex(CloseButton.GlyphMaskIndex))
    DrawTitleButton(CloseButton, CloseButton.GlyphMaskIndex, CloseEnabled(), x, spacing);
  if (HasMaxButton()) {
    // The same button record serves both roles: on a maximised dialog it takes the restore image
    // and restore's enabled state.
    if (IsZoomed(HandledWnd))
      DrawTitleButton(MaxButton, RestoreImageIndex(), RestoreEnabled(), x, spacing);
    else
      DrawTitleButton(MaxButton, MaxButton.GlyphMaskIndex, MaxEnabled(), x, spacing);
  }
  if (HasMinButton()) {
    if (IsIconic(HandledWnd))
      DrawTitleButton(MinButton, RestoreImageIndex(), RestoreEnabled(), x, spacing);
    else
      DrawTitleButton(MinButton, MinButton.GlyphMaskIndex, MinEnabled(), x, spacing);
  }
  if (HasHelpButton()) DrawTitleButton(HelpButton, HelpButton.GlyphMaskIndex, true, x, spacing);
}

void TskDialogWnd::RepaintTitleButton(int HitCode) {
  CaptionBtnRec* button = ButtonOf(HitCode);
  TsSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!button || !manager || !cache) return;
  // With glowing allowed, the animation takes over the change of state and nothing below runs;
  // state -1 goes the direct way.
  if (manager->Effects()->AllowGlowing() && button->State != -1) {
    // Clamped to 0 to 2 because it indexes kFadeSteps: state 5 becomes 2, which fades in one step.
    const int state = button->State < 0 ? 0 : button->State > 2 ? 2 : button->State;
    AnimateCaptionButton(*button, state, kFadeSteps[state], state != 0, Application, BorderWindow.get(),
                         SkinData, HandledWnd);
    return;
  }
  // A button that has been pushed into the icon's place is not redrawn in the image: with frame 8
  // and icon 16, its left edge must lie beyond 24.
  if (button->Rect.Left > FrameWidth(true) + GetSystemMetrics(SM_CXSMICON)) {
    // Puts the bare title back first, so that the old glyph does not show under the new one.
    // TitleBackground is aligned with the image's right edge: widths 200 and 420 and a button at
    // 360 give source column 200 - 60 = 140.
    if (TitleBackground)
      BitBlt(cache->Canvas()->Handle(), button->Rect.Left, button->Rect.Top, RectWidth(button->Rect),
             RectHeight(button->Rect), TitleBackground->Canvas()->Handle(),
             TitleBackground->Width() - (cache->Width() - button->Rect.Left), button->Rect.Top, SRCCOPY);
    int image = button->GlyphMaskIndex;
    bool enabled = true;
    // The same swap to the restore image as in PaintTitleButtons; without it a state change would
    // bring back the wrong glyph.
    if (button == &MaxButton && IsZoomed(HandledWnd)) image = RestoreImageIndex();
    if (button == &MinButton && IsIconic(HandledWnd)) image = RestoreImageIndex();
    if (button == &MaxButton && IsIconic(HandledWnd)) enabled = MaxEnabled();
    if (const TsMaskData* glyph = manager->Model().MaskOrNil(image))
      DrawMaskGlyph(cache, TPoint{button->Rect.Left, button->Rect.Top}, button->State,
                    MakeBackgroundCache(cache, 0, 0), *glyph,
                    FaceState() == 1 && enabled ? kGlyphNormal : kGlyphInactive);
  }
  // The layered border window gets the whole image again, while a plain window has just the
  // button's rectangle copied.
  if (BorderWindow && BorderWindow->BorderWnd) {
    UpdateLayeredFromBitmap(BorderWindow->BorderWnd->Handle(), cache, 255, nullptr);
  } else {
    HDC dc = GetWindowDC(HandledWnd);
    const TRect shadow = ShadowMargins();
    // The image includes the shadow margins but the window's DC does not: image column 360 with a
    // left shadow of 10 is window column 350.
    CopyFromCache(dc, button->Rect.Left - shadow.Left, button->Rect.Top - shadow.Top, RectWidth(button->Rect),
                  RectHeight(button->Rect), cache, button->Rect.Left, button->Rect.Top);
    ReleaseDC(HandledWnd, dc);
  }
  // The glow belongs to the hot state, 1; any other state takes it away.
  if (button->State != 1) HideGlowEffect(button->GlowId);
}

}  // namespace tk
