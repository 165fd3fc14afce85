// TskSBAnimation: fades one title button between its normal, hot and pressed looks in a small layered
// window over the caption, so that a hover never repaints the title. Made on the button's first animated
// state change, bound to its record (whose Animation points back), and retargeted after that.
//   auto* fade = new TskSBAnimation(provider);   // owned by the provider (the application for a dialog)
//   fade->Bind(provider->ExtBorderForm, provider->SkinData(), wnd, &btn);  fade->MaxSteps = 10;
//   fade->SetState(1, /*rising=*/true);           // then FadeTick every 12 ms
#pragma once

#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/TitleElements.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TForm;
class TsCommonData;
class TskBorderForm;
class TsSkinProvider;
class TsTitleButton;
struct TsMaskData;

class TskSBAnimation : public TTimer {
  TK_CLASS(TskSBAnimation)

  explicit TskSBAnimation(TComponent* owner);
  ~TskSBAnimation() override;

  void Bind(TskBorderForm* border, TsCommonData* skinData, HWND ownerWnd, CaptionBtnRec* button);
  // Starts the fade towards `state` (0 normal, 1 hot, 2 pressed).
  void SetState(int state, bool rising);
  void ShowFrame(int alpha);
  void MakeImage();
  void GetAnimRect(TRect& r);
  int GlowMargin();
  int StepAlpha() const;
  void CreateAnimWindow();
  // A hot button keeps its timer until the mouse leaves it.
  void CheckMouseLeave();
  void FadeTick(TObject* sender);

  TskBorderForm* BorderWindow = nullptr;  // borrowed
  TsCommonData* SkinData = nullptr;       // borrowed: the owner's
  HWND OwnerWnd = nullptr;
  CaptionBtnRec* Button = nullptr;  // borrowed: the owner's record
  int Step = 0;
  int TargetState = 0;  // -1 idle
  bool Rising = false;
  int MaxSteps = 0;       // -1 once a fade-in finished
  TOwned<TForm> AnimWnd;  // the layered window the frames show in
  TOwned<TBitmap> Image;

 private:
  // The glyph item the button shows, and its glow item while one is wanted; nil for none.
  const TsMaskData* ButtonImage() const;
  const TsMaskData* GlowImage();
  void CopyGlow(const TsMaskData& glow);
  TsBackgroundCache GlyphBackground();
  void FreeFrame();
  HWND PlacementWnd() const;  // the border window, else the owner window
  TsTitleButton* UserButton() const;
  void DrawUserGlyph(const TsTitleButton& button);
};

// Frees the button's fade; its record's link is cleared.
void FreeButtonAnimation(CaptionBtnRec& btn);
// Starts `btn`'s fade toward `state` over `steps` steps (10 toward hot and back to normal, 1 toward
// pressed), made on its first change and owned by `provider`; later changes retarget the running one.
void AnimateCaptionButton(CaptionBtnRec& btn, int state, int steps, bool up, TsSkinProvider* provider);
// The same for a window without a provider (a skinned dialog): the fade made is owned by `owner` and
// drawn from `skinData`'s image of `ownerWnd`, over `border` when there is one.
void AnimateCaptionButton(CaptionBtnRec& btn, int state, int steps, bool up, TComponent* owner,
                          TskBorderForm* border, TsCommonData* skinData, HWND ownerWnd);

}  // namespace tk
