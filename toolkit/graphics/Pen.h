// TPen: colour, width, style and raster mode of lines, with a GDI handle made when first asked for.
#pragma once

#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/GraphicsObject.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The ordinals are stored as integers, so the order is fixed.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// The raster operation (R2_*) of a pen mode.
int PenModeToROP2(TPenMode mode);

class TPen : public TGraphicsObject {
  TK_CLASS(TPen)

  TPen() = default;
  ~TPen() override;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  void Assign(TPersistent* source) override;

  // Made from the properties when first asked for; owned by the pen.
  HPEN Handle();
  // Adopts `handle` and takes colour, width and style from its LOGPEN.
  void SetHandle(HPEN handle);

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  int Width() const { return width_; }
  void SetWidth(int value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  // The mode is applied by the canvas (SetROP2); it is not part of the handle.
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);

 protected:
  void Changed() override;

 private:
  void FreeHandle();

  HPEN handle_ = nullptr;
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

}  // namespace tk
