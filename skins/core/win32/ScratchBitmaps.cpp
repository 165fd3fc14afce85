// Bitmaps kept per thread for painting steps.
#include "skins/core/win32/ScratchBitmaps.h"

#include <algorithm>
#include <vector>

#include "skins/core/win32/SkinGraphics.h"

namespace tk {
namespace {

// A form's controls come in a few dozen sizes; beyond that the oldest given back goes first.
constexpr size_t kKeptScratchBitmaps = 32;

// A kept bitmap with the pixel a new one of its kind is filled with.
struct TKeptScratch {
  TOwned<TBitmap> Bitmap;
  Cardinal Blank = 0;
};

// Most recently given back first.
thread_local std::vector<TKeptScratch> tScratchBitmaps;

}  // namespace

TScratchBmp32::TScratchBmp32(int width, int height) {
  auto& kept = tScratchBitmaps;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->Bitmap->Width() != width || it->Bitmap->Height() != height) continue;
    bmp_ = std::move(it->Bitmap);
    blank_ = it->Blank;
    kept.erase(it);
    // As a new one is: borrowers may leave pixels they never paint.
    GdiFlush();
    for (int y = 0; y < height; ++y) std::fill_n(static_cast<Cardinal*>(bmp_->ScanLine(y)), width, blank_);
    return;
  }
  bmp_ = CreateBmp32(width, height);
  if (width > 0 && height > 0) blank_ = ReadPixel32(bmp_.get(), 0, 0);
}

TScratchBmp32::~TScratchBmp32() {
  if (!bmp_ || bmp_->Width() <= 0 || bmp_->Height() <= 0 || bmp_->PixelFormat() != pf32bit ||
      bmp_->HandleType() != bmDIB)
    return;
  auto& kept = tScratchBitmaps;
  kept.insert(kept.begin(), TKeptScratch{std::move(bmp_), blank_});
  if (kept.size() > kKeptScratchBitmaps) kept.pop_back();
}

void FreeScratchBitmaps() { tScratchBitmaps.clear(); }

}  // namespace tk
