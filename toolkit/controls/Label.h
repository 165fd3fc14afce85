// TCustomLabel and TLabel: text drawn on the parent, sized to its caption, with an accelerator that
// focuses another control.
#pragma once

#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TCustomLabel : public TGraphicControl {
  TK_CLASS(TCustomLabel)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  // The control an accelerator of the caption focuses; borrowed, cleared when it goes.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  void SetAutoSize(bool value) override;

  // Draws the caption into `rect` with the DrawText `flags`; with DT_CALCRECT it only measures and
  // leaves the size in `rect`. A disabled label draws it twice, one pixel apart, in the 3-D colours.
  virtual void DoDrawText(TRect& rect, int flags);
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Paint() override;
  void Loaded() override;
  // Sizes the label to its caption (AutoSize), keeping the right edge for right-aligned text.
  virtual void AdjustBounds();
  // The text drawn; an empty caption (or a lone "&") measures as one blank.
  virtual WideString GetLabelText() { return Caption(); }

  void CMTextChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMDialogChar(TMessage& message);

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
  TK_CLASS(TLabel)

  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

}  // namespace tk
