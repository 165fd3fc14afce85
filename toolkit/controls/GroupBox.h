// TCustomGroupBox and TGroupBox: a captioned frame around other controls.
#pragma once

#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TCustomGroupBox : public TCustomControl {
  TK_CLASS(TCustomGroupBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomGroupBox(TComponent* owner);

 protected:
  // The themed group box, or the etched 3-D frame with the caption over its top edge.
  void Paint() override;
  void AdjustClientRect(TRect& rect) override;
  void CMDialogChar(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMCtl3DChanged(TMessage& message);
};

class TGroupBox : public TCustomGroupBox {
  TK_CLASS(TGroupBox)

  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

}  // namespace tk
