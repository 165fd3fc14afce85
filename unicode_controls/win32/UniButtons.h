// The Unicode speed button and bitmap button: the toolkit's buttons with a wide hint, a Unicode window
// (the bitmap button's), wide action links and stream companions; and the glyph and caption routines
// both buttons draw with, for any control that offers its glyph.
#pragma once

#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/SpeedButton.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

class TCanvas;

// A control that draws a button glyph offers it here.
class IUniGlyphButton {
 public:
  virtual TButtonGlyph* GetGlyphObject() = 0;

 protected:
  ~IUniGlyphButton() = default;
};

// The glyph object of `control`; EUniInternalError "Internal Error: Control does not support
// IUniGlyphButton." for a control without one.
TButtonGlyph* GetButtonGlyph(TControl* control);
// The image of `state` in the glyph's image list, made when missing; a down state shares the up image
// when the bitmap has fewer than 3 glyphs. -1 without a glyph.
int GlyphIndexForState(TControl* control, TButtonState state);
// Where the glyph (its top left) and the caption go in `client` moved by `offset`: margin -1 centres
// glyph and caption, spacing -1 spreads the free room evenly; an empty caption centres the glyph, a
// button without glyph its caption. DT_RIGHT in `biDiFlags` swaps glyph left and right.
void CalcButtonLayout(TControl* control, TCanvas* canvas, const TRect& client, const TPoint& offset,
                      const WideString& caption, TButtonLayout layout, int margin, int spacing, bool wordWrap,
                      int biDiFlags, TPoint& glyphPos, TRect& textBounds);
// The glyph of `state` at `pos`; nothing without a glyph.
void PaintButtonGlyph(TControl* control, TCanvas* canvas, const TPoint& pos, bool transparent,
                      TButtonState state);
// The caption centred in `textBounds`; a disabled one twice: one pixel down and right in the highlight
// colour, then in the shadow colour.
void DrawButtonText(TCanvas* canvas, const WideString& caption, const TRect& textBounds, bool wordWrap,
                    int biDiFlags, TButtonState state);
// Layout, glyph and caption; returns the caption's rectangle.
TRect DrawButton(TControl* control, TCanvas* canvas, const TRect& client, const TPoint& offset,
                 const WideString& caption, TButtonLayout layout, int margin, int spacing, bool transparent,
                 TButtonState state, bool wordWrap, int biDiFlags);

class TUniSpeedButton : public TSpeedButton, public IUniGlyphButton {
  TK_CLASS(TUniSpeedButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TUniSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

  UNI_CONTROL_MEMBERS(TSpeedButton)
  TButtonGlyph* GetGlyphObject() override { return ButtonGlyph(); }

 protected:
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;
};

class TUniBitBtn : public TBitBtn, public IUniGlyphButton {
  TK_CLASS(TUniBitBtn)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TUniBitBtn(TComponent* owner) : TBitBtn(owner) {}

  UNI_CONTROL_MEMBERS(TBitBtn)
  TButtonGlyph* GetGlyphObject() override { return ButtonGlyph(); }

 protected:
  // A Unicode window of the system's button class.
  void CreateWindowHandle(const TCreateParams& params) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;
};

}  // namespace tk
