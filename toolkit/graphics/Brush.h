// TBrush: colour, hatch style or pattern bitmap of fills, with a GDI handle made when first asked for.
#pragma once

#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/GraphicsObject.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TBitmap;

// The ordinals are stored as integers, so the order is fixed.
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TBrush : public TGraphicsObject {
  TK_CLASS(TBrush)

  TBrush() = default;
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  void Assign(TPersistent* source) override;

  // Made from the properties when first asked for: a solid, hatched or pattern brush, or the stock null
  // brush for bsClear. Owned by the brush.
  HBRUSH Handle();
  // Adopts `handle` and takes colour and style from its LOGBRUSH.
  void SetHandle(HBRUSH handle);

  TColor Color() const { return color_; }
  // Setting a colour to clNone makes the brush clear; any other colour of a clear brush makes it solid.
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);
  // The pattern; borrowed, the caller keeps it alive while the brush uses it. Nil for no pattern.
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* value);

 protected:
  void Changed() override;

 private:
  void FreeHandle();

  HBRUSH handle_ = nullptr;
  bool ownsHandle_ = false;  // false for the stock null brush
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
};

}  // namespace tk
