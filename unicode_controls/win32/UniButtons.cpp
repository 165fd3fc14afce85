// The Unicode buttons and the glyph routines. The toolkit's buttons already lay out and draw their
// captions as wide text, making each glyph image when it is first needed; what is added here is the
// Unicode window, the wide hint, the wide action links and the stream companions.
#include "unicode_controls/win32/UniButtons.h"

#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/win32/UniActionLinks.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

// Registers both buttons with the streaming system and passes their drawing and action handling on
// to shared code. The glyph routines that take a control fetch its glyph object through
// GetButtonGlyph and let that object do the work, so a control of any class can use them once it
// offers IUniGlyphButton. The button methods below add only what differs from the toolkit: they
// wrap the inherited behaviour in the helpers for wide texts.
TK_IMPLEMENT_CLASS(TUniSpeedButton, TSpeedButton)
TK_IMPLEMENT_CLASS(TUniBitBtn, TBitBtn)
TK_PROPERTIES(TUniSpeedButton, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_PROPERTIES(TUniBitBtn, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniSpeedButton, TK_MESSAGE(CM_HINTSHOW, CMHintShow))
TK_MESSAGES(TUniBitBtn, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

namespace {

// The second function takes back what the first registers, in reverse order.
const TUnitRegistration kUniButtonsUnit({TUnitId::UniControls,
                                         [] {
                                           RegisterClass(&TUniSpeedButton::ClassInfo);
                                           RegisterClass(&TUniBitBtn::ClassInfo);
                                         },
                                         [] {
                                           UnregisterClass(&TUniBitBtn::ClassInfo);
                                           UnregisterClass(&TUniSpeedButton::ClassInfo);
                                         }});

}  // namespace

// ---- the glyph routines

TButtonGlyph* GetButtonGlyph(TControl* control) {
  // This casts across to an interface unrelated to TControl, so it is decided at run time. A nil
  // control also casts to nil and ends in the same exception.
  auto* button = dynamic_cast<IUniGlyphButton*>(control);
  if (!button) throw EUniInternalError("Internal Error: Control does not support IUniGlyphButton.");
  return button->GetGlyphObject();
}

int GlyphIndexForState(TControl* control, TButtonState state) {
  TButtonGlyph* glyph = GetButtonGlyph(control);
  // The state is changed before the image is asked for: with 2 glyphs bsDown yields the index of
  // bsUp, with 3 it keeps its own.
  if (state == bsDown && glyph->NumGlyphs() < 3) state = bsUp;
  return glyph->CreateButtonGlyph(state);
}

void CalcButtonLayout(TControl* control, TCanvas* canvas, const TRect& client, const TPoint& offset,
                      const WideString& caption, TButtonLayout layout, int margin, int spacing, bool wordWrap,
                      int biDiFlags, TPoint& glyphPos, TRect& textBounds) {
  // The glyph object takes `biDiFlags` before `wordWrap`, the reverse of this routine. Swapping
  // them would still compile, since bool and int convert silently.
  GetButtonGlyph(control)->CalcButtonLayout(canvas, client, offset, caption, layout, margin, spacing,
                                            glyphPos, textBounds, biDiFlags, wordWrap);
}

void PaintButtonGlyph(TControl* control, TCanvas* canvas, const TPoint& pos, bool transparent,
                      TButtonState state) {
  GetButtonGlyph(control)->DrawButtonGlyph(canvas, pos, state, transparent);
}

void DrawButtonText(TCanvas* canvas, const WideString& caption, const TRect& textBounds, bool wordWrap,
                    int biDiFlags, TButtonState state) {
  // The text routine is static, so no control is needed and no glyph interface is checked.
  TButtonGlyph::DrawButtonText(canvas, caption, textBounds, state, biDiFlags, wordWrap);
}

TRect DrawButton(TControl* control, TCanvas* canvas, const TRect& client, const TPoint& offset,
                 const WideString& caption, TButtonLayout layout, int margin, int spacing, bool transparent,
                 TButtonState state, bool wordWrap, int biDiFlags) {
  return GetButtonGlyph(control)->Draw(canvas, client, offset, caption, layout, margin, spacing, state,
                                       transparent, biDiFlags, wordWrap);
}

// ---- TUniSpeedButton

void TUniSpeedButton::ActionChange(TObject* sender, bool checkDefaults) {
  // The inherited call is handed over as a closure for the helper to run. It captures by
  // reference, so it must not outlive this call, and it names TSpeedButton because an unqualified
  // call would come back here.
  WideControlActionChange(this, sender, checkDefaults,
                          [&] { TSpeedButton::ActionChange(sender, checkDefaults); });
}

TActionLinkClass TUniSpeedButton::GetActionLinkClass() {
  return GetWideActionLinkClass(this, TSpeedButton::GetActionLinkClass());
}

// ---- TUniBitBtn

void TUniBitBtn::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, L"BUTTON");
}

void TUniBitBtn::ActionChange(TObject* sender, bool checkDefaults) {
  WideControlActionChange(this, sender, checkDefaults, [&] { TBitBtn::ActionChange(sender, checkDefaults); });
}

TActionLinkClass TUniBitBtn::GetActionLinkClass() {
  return GetWideActionLinkClass(this, TBitBtn::GetActionLinkClass());
}

}  // namespace tk
