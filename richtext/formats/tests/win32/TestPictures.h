// Pictures for the Windows tests of the formats: a bitmap of one colour.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Rect.h"

namespace tk::test {

inline TBitmap* Square(int w, int h, TColor color) {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, w, h});
  return b;
}

}  // namespace tk::test
