// TBevel: a 3-D box, frame or line drawn on the parent.
#pragma once

#include "toolkit/controls/GraphicControl.h"

namespace tk {

TK_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
TK_ENUM(TBevelStyle, bsLowered, bsRaised)

class TBevel : public TGraphicControl {
  TK_CLASS(TBevel)
  TK_PUBLISHED_PROPERTIES

  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);

 protected:
  // Lines of two pixels: shadow then highlight for a lowered bevel, the other way round when raised.
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

}  // namespace tk
