// 32-bit bitmaps lent to one painting step for its intermediate pixels. Every control paint composes its
// section's layers in bitmaps of its own size; making and freeing a DIB section with its device context each
// time costs more than the pixels painted in it, so the main thread's are kept and lent again (other
// threads' are made anew).
//   TScratchBmp32 layers(w, h);               // blank, as a new CreateBmp32 bitmap is
//   PaintLayers(layers.get(), ...);           // given back when `layers` goes
// A borrower draws through the bitmap's device context and pixels; what it changes in the canvas's
// brush, pen or font the next borrower finds, so it sets what it uses.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TScratchBmp32 {
 public:
  TScratchBmp32(int width, int height);
  ~TScratchBmp32();
  TScratchBmp32(const TScratchBmp32&) = delete;
  TScratchBmp32& operator=(const TScratchBmp32&) = delete;

  TBitmap* get() const { return FBmp.get(); }
  TBitmap* operator->() const { return FBmp.get(); }

 private:
  TOwned<TBitmap> FBmp;
  Cardinal FBlank = 0;  // what a new bitmap of its kind is filled with
  bool FKept = false;   // lent by the main thread's store, and given back to it
};

// Frees the bitmaps the main thread keeps (called there; elsewhere nothing).
void FreeScratchBitmaps();

}  // namespace tk
