// A 24-bit bitmap of one colour: the pictures the table tests put behind cells and compare against.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk::test {

inline TOwned<TBitmap> Filled(int width, int height, TColor color) {
  auto b = Own(Create<TBitmap>());
  b->SetPixelFormat(pf24bit);
  b->SetSize(width, height);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, width, height});
  return b;
}

}  // namespace tk::test
