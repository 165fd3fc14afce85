// Bitmaps kept per thread for painting steps.
#include "skins/core/win32/ScratchBitmaps.h"

#include <algorithm>
#include <vector>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

// A form's controls come in a few dozen sizes; beyond that the oldest given back goes first.
constexpr size_t kKeptScratchBitmaps = 32;

// A kept bitmap with the pixel a new one of its kind is filled with.
struct TKeptScratch {
  TOwned<TBitmap> Bitmap;
  Cardinal Blank = 0;
};

// The main thread's, most recently given back first. Other threads, which seldom paint, make theirs anew:
// a store per thread would have to go at the thread's end, where the runtime's thread-local storage cannot
// be relied on to outlive its destructors. Never destroyed: at the program's end the graphics objects its
// bitmaps' canvases hold may be gone already, and the system takes the bitmaps back with the process.
std::vector<TKeptScratch>& MainThreadScratch() {
  static auto* kept = new std::vector<TKeptScratch>;
  return *kept;
}

}  // namespace

TScratchBmp32::TScratchBmp32(int width, int height) {
  FKept = IsMainThread();
  auto& kept = MainThreadScratch();
  for (auto it = kept.begin(); FKept && it != kept.end(); ++it) {
    if (it->Bitmap->Width() != width || it->Bitmap->Height() != height) continue;
    FBmp = std::move(it->Bitmap);
    FBlank = it->Blank;
    kept.erase(it);
    // As a new one is: borrowers may leave pixels they never paint.
    GdiFlush();
    for (int y = 0; y < height; ++y) std::fill_n(static_cast<Cardinal*>(FBmp->ScanLine(y)), width, FBlank);
    return;
  }
  FBmp = CreateBmp32(width, height);
  if (width > 0 && height > 0) FBlank = ReadPixel32(FBmp.get(), 0, 0);
}

TScratchBmp32::~TScratchBmp32() {
  if (!FKept || !FBmp || FBmp->Width() <= 0 || FBmp->Height() <= 0 || FBmp->PixelFormat() != pf32bit ||
      FBmp->HandleType() != bmDIB)
    return;
  auto& kept = MainThreadScratch();
  kept.insert(kept.begin(), TKeptScratch{std::move(FBmp), FBlank});
  if (kept.size() > kKeptScratchBitmaps) kept.pop_back();
}

void FreeScratchBitmaps() {
  if (IsMainThread()) MainThreadScratch().clear();
}

}  // namespace tk
