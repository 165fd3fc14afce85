// The title-button fade.
#include "skins/forms/win32/SBAnimation.h"

#include <algorithm>

#include "skins/core/SkinData.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {
// Pressed: the fade's images show the pressed look at once.
constexpr int kStatePressed = 2;
// WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT.
constexpr LONG_PTR kFadeWindowExStyle = 0x080000A0;
// Compared as a whole pixel with its alpha byte at 0; MakeImage then sets that byte to 255 to make
// the pixel opaque.
constexpr Cardinal kFuchsiaPixel = 0x00FF00FF;
}  // namespace

TK_IMPLEMENT_CLASS(TskSBAnimation, TTimer)

TskSBAnimation::TskSBAnimation(TComponent* owner) : TTimer(owner) {
  // Starts stopped; SetState enables the ticks.
  SetEnabled(false);
  SetInterval(kAnimationFrameDelay);
  SetOnTimer(TNotifyEvent(this, &TskSBAnimation::FadeTick));
}

TskSBAnimation::~TskSBAnimation() {
  SetEnabled(false);
  FreeFrame();
  // Cleared only while it still points here, as FreeButtonAnimation has already cut the link.
  if (Button && Button->Animation == this) Button->Animation = nullptr;
}

// Links both ways, so that AnimateCaptionButton finds this fade again through the button. The
// pointers are borrowed, and the destructor reads Button, so the button record has to outlive the
// fade.
void TskSBAnimation::Bind(TskBorderForm* border, TsCommonData* skinData, HWND ownerWnd,
                          CaptionBtnRec* button) {
  BorderWindow = border;
  SkinData = skinData;
  OwnerWnd = ownerWnd;
  Button = button;
  if (button) button->Animation = this;
}

// Whole-number division: 10 steps give 25 each, which alone would end at 250, so FadeTick finishes
// a rise with an explicit 255.
int TskSBAnimation::StepAlpha() const { return MaxSteps > 0 ? 255 / MaxSteps : 0; }

void TskSBAnimation::SetState(int state, bool rising) {
  // Asking for the current state again neither restarts the fade nor changes its direction.
  if (state == TargetState) return;
  TargetState = state;
  if (state == 1 || state == kStatePressed) {
    if (state == kStatePressed) FreeFrame();  // rebuilt in the pressed look
    Step = 1;
    Rising = rising;
    ShowFrame(std::min(StepAlpha(), 255));
    // Step holds the next level to show, since the first has just been shown.
    Step = 2;
  } else {
    // The fade out starts from the level shown now: a single step's alpha here would flash the button
    // dim for a frame before the ticks bring it back up and down again.
    Rising = false;
    // While rising, Step is one ahead of the level on screen: with 10 steps and Step at 6, level 5
    // is showing, so the fade out begins at 5 * 25 = 125.
    --Step;
    ShowFrame(std::clamp(StepAlpha() * Step, 0, 255));
  }
  // A rise in one step is already at 255 and needs no ticks.
  if (MaxSteps > 1) SetEnabled(true);
}

void TskSBAnimation::FadeTick(TObject*) {
  // Ignores a tick delivered after the timer was switched off.
  if (!Enabled()) return;
  if (Rising) {
    if (Step >= MaxSteps && MaxSteps >= 0) {
      CheckMouseLeave();
      // -1 marks the rise as complete; later ticks then only watch for the cursor leaving the
      // button.
      MaxSteps = -1;
      ShowFrame(255);
    } else if (MaxSteps < 0) {
      CheckMouseLeave();
    } else {
      ShowFrame(std::min(StepAlpha() * Step, 255));
      ++Step;
    }
    return;
  }
  if (Step <= 0) {
    // No state is current any more, so even the same one asked for again, such as a second press,
    // counts as a change.
    TargetState = -1;
    SetEnabled(false);
    FreeFrame();
    return;
  }
  ShowFrame(std::clamp(StepAlpha() * Step, 0, 255));
  --Step;
}

// Button rectangles are measured from this window's corner: the border window when there is one,
// else the owner.
HWND TskSBAnimation::PlacementWnd() const {
  HWND border = BorderFormHandle(BorderWindow);
  return border ? border : OwnerWnd;
}

void TskSBAnimation::CheckMouseLeave() {
  if (!Button) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT wr{};
  GetWindowRect(PlacementWnd(), &wr);
  const POINT p{cursor.x - wr.left, cursor.y - wr.top};
  const TRect& r = Button->Rect;
  if (p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom) return;
  SetEnabled(false);
  // Sent, not posted: the owner's handler has run before this returns and may already have changed
  // the fade's state.
  SendMessageW(OwnerWnd, WM_MOUSELEAVE, 0, 0);
}

// 0 stands for no glow: the button is not in state 1, the skin manager is missing or disallows
// glowing, or the button is not one of the three below.
int TskSBAnimation::GlowMargin() {
  if (!Button || TargetState != 1 || !SkinData) return 0;
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager || !manager->Effects()->AllowGlowing()) return 0;
  const TsSkinData& values = manager->CommonSkinData();
  switch (Button->HitCode) {
    case teMinimize:
      return values.BIconMinGlowMargin;
    case teMaximize:
      return values.BIconMaxGlowMargin;
    case teClose:
      return values.BIconCloseGlowMargin;
    default:
      return 0;
  }
}

const TsMaskData* TskSBAnimation::ButtonImage() const {
  TsSkinManager* manager = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!manager || !Button) return nullptr;
  const TsSkinModel& model = manager->Model();
  // An iconic form's minimize button restores: it shows the normal-size glyph.
  auto* provider = dynamic_cast<TsSkinProvider*>(Owner());
  if (provider && Button == &provider->MinBtn && provider->FormIconic())
    return model.MaskOrNil(model.GetMaskIndex("GLOBALINFO", "BICONNORM"));
  return model.MaskOrNil(Button->GlyphMaskIndex);
}

// The glow is found by name, the glyph's item name with GLOW0 appended, so an iconic form's
// minimize button looks for the glow of the glyph it shows.
const TsMaskData* TskSBAnimation::GlowImage() {
  const TsMaskData* image = GlowMargin() > 0 ? ButtonImage() : nullptr;
  if (!image) return nullptr;
  const TsSkinModel& model = SkinData->GetSkinManager()->Model();
  return model.MaskOrNil(model.GetMaskIndex("GLOBALINFO", image->ItemName + "GLOW0"));
}

// Gives screen coordinates and needs Button set. With a glow, the size comes from the glow image:
// a button at 700 with margin 8 and a glow 46 wide gives 692..738.
void TskSBAnimation::GetAnimRect(TRect& r) {
  RECT wr{};
  GetWindowRect(PlacementWnd(), &wr);
  r = Button->Rect;
  OffsetRect(r, wr.left, wr.top);
  const TsMaskData* glow = GlowImage();
  if (!glow) return;
  const int margin = GlowMargin();
  r = Rect(r.Left - margin, r.Top - margin, r.Left - margin + MaskStateWidth(*glow),
           r.Top - margin + MaskStateHeight(*glow));
}

TsTitleButton* TskSBAnimation::UserButton() const {
  auto* provider = dynamic_cast<TsSkinProvider*>(Owner());
  if (!provider || !Button || Button->HitCode < teUserButton || Button->HitCode >= teTitleBarItem)
    return nullptr;
  // User buttons are numbered upwards from teUserButton, so teUserButton + 2 is item 2; the count
  // is checked because the code may lie past the present list.
  const int index = Button->HitCode - teUserButton;
  TsTitleButtons* buttons = provider->TitleButtons();
  return buttons && index < buttons->Count() ? buttons->Items(index) : nullptr;
}

void TskSBAnimation::DrawUserGlyph(const TsTitleButton& button) {
  TBitmap* glyph = button.Glyph();
  if (!glyph || glyph->Empty()) return;
  const int shift = TargetState == kStatePressed ? 1 : 0;
  const int x = (Image->Width() - glyph->Width()) / 2 + shift;
  const int y = (Image->Height() - glyph->Height()) / 2 + shift;
  if (glyph->PixelFormat() == pf32bit) {
    AlphaCompositeRect(Rect(x, y, x + glyph->Width(), y + glyph->Height()),
                       Rect(0, 0, glyph->Width(), glyph->Height()), Image.get(), glyph, TsBackgroundCache{},
                       false);
  } else {
    // The glyph's bottom left pixel names the colour to leave out.
    CopyBitmapTransparent(Image.get(), glyph, x, y, glyph->Canvas()->Pixel(0, glyph->Height() - 1));
  }
}

void TskSBAnimation::CopyGlow(const TsMaskData& glow) {
  TBitmap* source = glow.Bitmap ? glow.Bitmap : SkinData->GetSkinManager()->MasterBitmap();
  if (!source) return;
  BitBlt(Image->Canvas()->Handle(), 0, 0, Image->Width(), Image->Height(), source->Canvas()->Handle(),
         glow.SrcRect.Left, glow.SrcRect.Top, SRCCOPY);
}

TsBackgroundCache TskSBAnimation::GlyphBackground() {
  // A provider keeps the title's clean button area: the glyph goes over that, not over the buttons
  // painted into its image.
  auto* provider = dynamic_cast<TsSkinProvider*>(Owner());
  if (provider && provider->WorkBmp && provider->WorkBmp->Width() > 0) {
    // Converts an x in the provider's image to one in WorkBmp: with widths of 800 and 200 the
    // shift is -599, so a button at 700 reads from 101.
    const int shift = provider->WorkBmp->Width() - provider->ImageWidth() + 1;
    return MakeBackgroundCache(provider->WorkBmp.get(), Button->Rect.Left + shift, Button->Rect.Top);
  }
  return MakeBackgroundCache(SkinData->CacheBitmap.get(), Button->Rect.Left, Button->Rect.Top);
}

void TskSBAnimation::MakeImage() {
  // A fade out keeps the picture it has, so the button disappears in the look it was last shown
  // with.
  if (TargetState == 0 && Image) return;
  if (!Button || !SkinData || !SkinData->CacheBitmap) return;
  TRect r{};
  GetAnimRect(r);
  if (!Image) {
    Image = Own(Create<TBitmap>());
    Image->SetPixelFormat(pf32bit);
  }
  Image->SetSize(RectWidth(r), RectHeight(r));
  const TRect whole = Rect(0, 0, Image->Width(), Image->Height());
  if (const TsMaskData* glow = GlowImage()) {
    CopyGlow(*glow);
  } else {
    // The bitmap may still hold the previous frame, so it is cleared to transparent before the
    // glyph is drawn.
    FillRectSolid(Image->Canvas()->Handle(), whole, 0);
    SetRectAlpha(Image.get(), whole, 0, clNone);
    const TsMaskData* image = ButtonImage();
    if (image)
      DrawMaskGlyph(Image.get(), TPoint{0, 0}, std::max(TargetState, 0), GlyphBackground(), *image, 0);
    // Without a mask, the glyph's fuchsia is its drawn background: a window over the plain frame shows it.
    if (!BorderFormHandle(BorderWindow) && (!image || image->MaskKind == 0))
      for (int y = 0; y < Image->Height(); ++y)
        for (int x = 0; x < Image->Width(); ++x)
          if (ReadPixel32(Image.get(), x, y) == kFuchsiaPixel)
            WritePixel32(Image.get(), x, y, kFuchsiaPixel | 0xFF000000);
  }
  // Drawn last, over whatever glow or glyph is already there.
  if (TsTitleButton* button = UserButton()) DrawUserGlyph(*button);
}

void TskSBAnimation::CreateAnimWindow() {
  if (AnimWnd) return;
  AnimWnd = Own(new TForm(nullptr, CreateNew));
  AnimWnd->SetTag(kLibraryWindowTag);
  AnimWnd->SetBorderStyle(bsNone);
  const HWND wnd = AnimWnd->Handle();
  LONG_PTR style = GetWindowLongPtrW(wnd, GWL_EXSTYLE) | kFadeWindowExStyle;
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, style);
  HWND border = BorderFormHandle(BorderWindow);
  // An ordinary window would stay beneath a topmost border window, so the fade window has to be
  // topmost too.
  if (border && (GetWindowLongPtrW(border, GWL_EXSTYLE) & WS_EX_TOPMOST))
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TskSBAnimation::ShowFrame(int alpha) {
  MakeImage();
  if (Image) CreateAnimWindow();
  if (!Image || !AnimWnd) return;
  TRect r{};
  GetAnimRect(r);
  // In a fade out the glow margin is 0 again while the kept picture still includes it: a 46 wide
  // image over a 30 wide button grows the rectangle by 8 on each side, so the picture does not
  // jump.
  if (RectWidth(r) != Image->Width())
    InflateRect(r, (Image->Width() - RectWidth(r)) / 2, (Image->Height() - RectHeight(r)) / 2);
  const HWND wnd = AnimWnd->Handle();
  const HWND below = PlacementWnd();
  // Inserting after the window just above the placement window puts the fade directly over the
  // placement window and under everything higher.
  HWND after = GetWindow(below, GW_HWNDPREV);
  if (GetWindowLongPtrW(below, GWL_EXSTYLE) & WS_EX_TOPMOST) after = HWND_TOPMOST;
  if (after != wnd)  // already in front of it from the last frame
    SetWindowPos(wnd, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  AnimWnd->SetBounds(r.Left, r.Top, Image->Width(), Image->Height());
  // Layered is needed for per-pixel alpha, and transparent lets mouse input through to the windows
  // below.
  AddWindowExStyle(wnd, WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  const POINT at{r.Left, r.Top};
  UpdateLayeredFromBitmap(wnd, Image.get(), static_cast<Byte>(std::clamp(alpha, 0, 255)), &at);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

void TskSBAnimation::FreeFrame() {
  AnimWnd.reset();
  Image.reset();
}

void FreeButtonAnimation(CaptionBtnRec& btn) {
  TskSBAnimation* animation = btn.Animation;
  // The link is cut before freeing, so the button never points to a fade being destroyed.
  btn.Animation = nullptr;
  if (animation) Free(animation);
}

void AnimateCaptionButton(CaptionBtnRec& btn, int state, int steps, bool up, TsSkinProvider* provider) {
  AnimateCaptionButton(btn, state, steps, up, provider, provider->ExtBorderForm.get(), provider->SkinData(),
                       provider->FormWnd());
}

// A fade already on the button is reused, so a change of state in mid-fade carries on from the
// level shown. A new one belongs to the owner component.
void AnimateCaptionButton(CaptionBtnRec& btn, int state, int steps, bool up, TComponent* owner,
                          TskBorderForm* border, TsCommonData* skinData, HWND ownerWnd) {
  TskSBAnimation* fade = btn.Animation;
  if (!fade) {
    fade = new TskSBAnimation(owner);
    fade->Bind(border, skinData, ownerWnd, &btn);
  }
  // Set before SetState, which computes its first alpha from it; this also replaces the -1 left by
  // a completed rise.
  fade->MaxSteps = steps;
  fade->SetState(state, up);
}

}  // namespace tk
