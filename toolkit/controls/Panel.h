// TCustomPanel and TPanel: a container with raised or lowered bevels and an optional centred caption.
#pragma once

#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TCustomPanel : public TCustomControl {
  TK_CLASS(TCustomPanel)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  void SetParentBackground(bool value);
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool value) { FFullRepaint = value; }

 protected:
  void CreateParams(TCreateParams& params) override;
  // Outer bevel, border, inner bevel, then the face with the caption in the middle.
  void Paint() override;
  // Children stay inside the bevels and the border.
  void AdjustClientRect(TRect& rect) override;
  void CMTextChanged(TMessage& message);
  void CMCtl3DChanged(TMessage& message);

 private:
  TAlignment FAlignment = taCenter;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
};

class TPanel : public TCustomPanel {
  TK_CLASS(TPanel)

  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

}  // namespace tk
