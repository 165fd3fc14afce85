// TBitBtn: a push button drawn by the toolkit (owner drawn) with a glyph beside its caption, and the
// standard kinds (OK, Cancel, Yes, ...) with their captions and modal results.
#pragma once

#include <memory>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/ButtonGlyph.h"
#include "toolkit/controls/GraphicControl.h"

namespace tk {

TK_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore,
        bkAll)

class TBitBtn : public TButton, public TGlyphButtonProperties {
  TK_CLASS(TBitBtn)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TBitBtn(TComponent* owner);

  // A standard kind brings its caption, its modal result and Default or Cancel; bkCustom is the
  // button's own.
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind value);
  TCanvas* Canvas() const { return FCanvas.get(); }
  // Draws as the focused (or default) button.
  bool IsFocused() const { return FIsFocused; }
  void Click() override;

  // The caption of a standard kind ("OK", "Cancel", "&Yes", ...); empty for bkCustom.
  static WideString KindCaption(TBitBtnKind kind);

 protected:
  void CreateParams(TCreateParams& params) override;
  void SetButtonStyle(bool isDefault) override;
  // Frame, focus, glyph and caption into the item's device context.
  virtual void DrawItem(const DRAWITEMSTRUCT& item);
  bool IsCaptionStoredForKind();
  void GlyphChanged(TObject* sender);
  void CNDrawItem(TMessage& message);
  void CNMeasureItem(TMessage& message);
  void WMLButtonDblClk(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);

 private:
  // The steps of DrawItem. The faces return where the glyph and caption go.
  TRect DrawThemedFace(HDC dc, bool pressed, bool focusDrawn);
  // The default button's frame, then the raised face, or a flat one when pressed; the content sits
  // inside the frame and moves down and right a pixel when pressed.
  TRect DrawClassicFace(HDC dc, bool pressed, bool disabled, bool focused);
  void DrawGlyphAndCaption(const TRect& r, TPoint offset, TButtonState state);
  void DrawFocus(HDC dc, const TRect& r);

  std::unique_ptr<TControlCanvas> FCanvas;
  TBitBtnKind FKind = bkCustom;
  bool FIsFocused = false;
};

}  // namespace tk
