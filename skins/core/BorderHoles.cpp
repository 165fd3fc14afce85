// The holes a border mask cuts into a window's region.
#include "skins/core/BorderHoles.h"

#include <algorithm>

namespace tk {

namespace {

// Turns the fuchsia pixels in the left and right corners of a mask's first state image into
// one-row rectangles in window coordinates. It walks the rows outermost block by block, left
// corner before right, and appends to the caller's list without clearing it.
constexpr Cardinal kFuchsia = 0x00FF00FF;

}  // namespace

void AddBorderHoleRects(TAOR& rects, int width, const TsMaskData& mask, bool bottom, int y, const void* image,
                        int imageWidth, int imageHeight, TMaskPixelReader read) {
  const int w = MaskStateWidth(mask), h = MaskStateHeight(mask);
  if (w <= 0 || h <= 0 || !image || !read) return;
  const int rows = std::clamp<int>(bottom ? mask.BorderBottom : mask.BorderTop, 0, h);
  const int firstRow = bottom ? h - rows : 0;
  const struct {
    int from, to;  // columns of the state image
    // For a window 200 wide and a state 20 wide this is 180, so a BorderRight of 5 puts columns 15
    // to 19 at 195 to 199.
    int placedAt;  // where its column 0 lies in the window
  } corners[] = {{0, std::clamp<int>(mask.BorderLeft, 0, w), 0},
                 {w - std::clamp<int>(mask.BorderRight, 0, w), w, width - w}};
  const auto isHole = [&](int x, int row) {
    const Longint ix = mask.SrcRect.Left + x, iy = mask.SrcRect.Top + firstRow + row;
    return ix >= 0 && iy >= 0 && ix < imageWidth && iy < imageHeight &&
           (read(image, int(ix), int(iy)) & 0xFFFFFF) == kFuchsia;
  };
  for (int row = 0; row < rows; ++row)
    for (const auto& corner : corners)
      for (int x = corner.from; x < corner.to;) {
        if (!isHole(x, row)) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < corner.to && isHole(x, row)) ++x;
        // x has stopped one past the run, which is the exclusive right side.
        rects.push_back(TRect{corner.placedAt + start, y + row, corner.placedAt + x, y + row + 1});
      }
}

}  // namespace tk
