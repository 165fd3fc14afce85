// The hot-state test and the transparent-corner repair of a handler's cache.
#include "skins/controls/win32/CornerRepair.h"

#include <algorithm>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

namespace tk {

// Tells whether a skin has more than one state to show, and replaces the fuchsia corner pixels of
// a cached face with what lies behind the control. The repair first settles its source, the
// parent's bitmap or one plain colour, then finds the wanted state's picture in the border mask,
// and last walks the four corner rectangles pixel by pixel. It writes into the cache bitmap, so
// the face must be painted there before it runs. The window size and position come from the
// handler and have to be current by then.
bool HasHotStates(TsCommonData* data) {
  if (!data || !data->GetSkinManager() || data->SectionIndex < 0 || data->BorderMaskIndex < 0) return false;
  const TsMaskData* mask = data->BorderMask();
  const TsGeneralData* section = data->Section();
  return (mask && mask->StateCount > 1) || (section && section->States > 1);
}

namespace {

// Guards the pixel reads and writes below; x equal to the width is already outside.
bool Inside(TBitmap* bmp, int x, int y) { return x >= 0 && y >= 0 && x < bmp->Width() && y < bmp->Height(); }

}  // namespace

void PaintParentUnderCorners(TsCommonData* data, int state, TskMainWnd* handler) {
  TsSkinManager* manager = data->GetSkinManager();
  const TsMaskData* border = data->BorderMask();
  TBitmap* cache = data->CacheBitmap.get();
  const int width = handler->WindowSize.X, height = handler->WindowSize.Y;
  if (!manager || handler->InDialogMode || !border || !cache || width < 2 || height < 2) return;

  TsBackgroundCache parent;
  data->GetWndParentBackgroundCache(handler->HandledWnd, parent);
  Cardinal plainPixel = 0;
  if (parent.Bitmap) {
    // Only a 32-bit parent is read pixel by pixel.
    if (parent.Bitmap->PixelFormat() != pf32bit) return;
    // Moves the offset from the parent's origin to the control's: with an offset of 0, 0 and a
    // control at 10, 20, cache pixel 0, 0 is read from parent pixel 10, 20.
    parent.X += handler->PosInParent.X;
    parent.Y += handler->PosInParent.Y;
  } else {
    const TColor color = ColorToRGB(parent.Color);
    if (color == clFuchsia) return;
    // A TColor keeps red in its low byte, a 32-bit bitmap pixel keeps blue there, so pure red
    // 0x0000FF is written as 0xFF0000.
    plainPixel = SwapRB(Cardinal(color));
  }

  // A copy, because the state count and rectangle filled in below must not reach the skin's own
  // mask data.
  TsMaskData mask = *border;
  // An item image of its own without a state count holds three states over mask rows.
  if (mask.Bitmap && mask.StateCount == 0) {
    mask.StateCount = 3;
    mask.MaskKind = 1;
    mask.SrcRect = TRect{0, 0, mask.Bitmap->Width(), mask.Bitmap->Height()};
  }
  const int stateWidth = MaskStateWidth(mask), stateHeight = MaskStateHeight(mask);
  TBitmap* source = mask.Bitmap ? mask.Bitmap : manager->MasterBitmap();
  if (!stateWidth || !stateHeight || !source || source->PixelFormat() != pf32bit) return;

  // With three states, state 5 becomes 2, the last one.
  state = std::clamp(state, 0, mask.StateCount - 1);
  const bool maskRows = mask.MaskKind != 0;
  const int left = mask.SrcRect.Left + state * stateWidth;
  // Where the right border's columns begin: a 90-pixel image of three states with borders of 4 and
  // 5 gives left + 4 + (30 - 4 - 5) = left + 25, leaving the last 5 of the state's 30 columns.
  const int right = left + mask.BorderLeft +
                    (RectWidth(mask.SrcRect) / mask.StateCount - mask.BorderLeft - mask.BorderRight);
  const int top = mask.SrcRect.Top;
  // With mask rows the picture covers only the first stateHeight rows, so the bottom corners are
  // measured from there and not from the end of the rectangle.
  const int bottom = maskRows ? mask.SrcRect.Top + stateHeight : mask.SrcRect.Bottom;
  struct Corner {
    int srcX, srcY, w, h, dstX, dstY;
  };
  const Corner corners[] = {
      {left, top, mask.BorderLeft, mask.BorderTop, 0, 0},
      {left, bottom - mask.BorderBottom, mask.BorderLeft, mask.BorderBottom, 0, height - mask.BorderBottom},
      {right, bottom - mask.BorderBottom, mask.BorderRight, mask.BorderBottom, width - mask.BorderRight,
       height - mask.BorderBottom},
      {right, top, mask.BorderRight, mask.BorderTop, width - mask.BorderRight, 0},
  };
  for (const Corner& c : corners)
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int sx = c.srcX + x, sy = c.srcY + y, dx = c.dstX + x, dy = c.dstY + y;
        // Borders may be larger than the window: at width 6 with a right border of 8, dstX is -2
        // and the first two columns are skipped.
        if (!Inside(source, sx, sy) || !Inside(cache, dx, dy)) continue;
        const Cardinal pixel = ReadPixel32(source, sx, sy);
        // Mask rows mark transparency in the whole value; a plain image in its colour bytes.
        if (maskRows ? pixel != 0x00FF00FFu : (pixel & 0xFFFFFFu) != 0xFF00FFu) continue;
        if (!parent.Bitmap) {
          WritePixel32(cache, dx, dy, plainPixel);
        } else if (Inside(parent.Bitmap, dx + parent.X, dy + parent.Y)) {
          const Cardinal behind = ReadPixel32(parent.Bitmap, dx + parent.X, dy + parent.Y);
          // A plain image's corner gets the parent's colour with the top byte cleared; with mask
          // rows the parent's pixel is kept whole.
          WritePixel32(cache, dx, dy, maskRows ? behind : behind & 0x00FFFFFFu);
        }
      }
}

}  // namespace tk
