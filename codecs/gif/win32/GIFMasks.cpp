// Transparency of converted pictures.
#include "codecs/gif/win32/GIFMasks.h"

#include <algorithm>
#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/win32/DIB.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

// `metafile` drawn at its size over `background`, at 24 bits per pixel.
TOwned<TBitmap> RenderMetafileOn(TMetafile* metafile, TColor background) {
  // The fill has to come before the drawing: pixels the metafile leaves alone keep `background`,
  // and ApplyMetafileMask depends on that.
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(metafile->Width(), metafile->Height());
  bitmap->Canvas()->Brush()->SetColor(background);
  bitmap->Canvas()->FillRect({0, 0, metafile->Width(), metafile->Height()});
  bitmap->Canvas()->Draw(0, 0, metafile);
  return bitmap;
}

}  // namespace

void ApplyMask(TGIFSubImage* frame, TBitmap* mask) {
  if (frame->IsEmpty() || !mask || mask->Empty()) return;
  TDIBReader reader(mask, pf24bit);
  // Only the width is clamped here. Rows past the mask's height are caught by the `y < h` test in
  // the row callback.
  const int w = std::min(frame->Width(), mask->Width()), h = mask->Height();
  std::vector<Byte> row(static_cast<size_t>(frame->Width()));
  ApplyMaskRows(frame, [&](int y) -> const Byte* {
    // One buffer serves each row, so it is cleared first; columns from `w` on, and rows below the
    // mask, then read as 0, which is opaque.
    std::fill(row.begin(), row.end(), Byte{0});
    if (y < h) {
      const auto* p = static_cast<const Byte*>(reader.RowPointer(y));
      // The three channel bytes are ORed, so a single non-zero channel is enough: 0, 0, 255 gives
      // 255 (transparent), while only 0, 0, 0 gives 0.
      for (int x = 0; x < w; ++x) row[static_cast<size_t>(x)] = p[3 * x] | p[3 * x + 1] | p[3 * x + 2];
    }
    return row.data();
  });
}

void ApplyMaskBitmap(TGIFSubImage* frame, HBITMAP handle) {
  if (!handle) return;
  auto mask = Own(Create<TBitmap>());
  // ApplyMask converts its mask in place, so it gets a copy that `mask` owns, and the caller's
  // bitmap keeps its format.
  mask->SetHandle(static_cast<HBITMAP>(CheckGraphicsCall(CopyImage(handle, IMAGE_BITMAP, 0, 0, 0))));
  ApplyMask(frame, mask.get());
}

void ApplyMetafileMask(TGIFSubImage* frame, TMetafile* metafile) {
  if (!metafile || metafile->Empty()) return;
  auto white = RenderMetafileOn(metafile, clWhite);
  auto black = RenderMetafileOn(metafile, clBlack);
  const TRect all{0, 0, metafile->Width(), metafile->Height()};
  // White XOR black leaves 0 where the metafile drew the same over both, white where it drew nothing.
  BitBlt(white->Canvas()->Handle(), 0, 0, all.Right, all.Bottom, black->Canvas()->Handle(), 0, 0, SRCINVERT);
  // BitBlt wrote through the raw device context, so the bitmap is told of its new pixels before
  // ApplyMask reads them.
  white->Changed(white.get());
  ApplyMask(frame, white.get());
}

}  // namespace tk
