// Pictures that print straight onto the printer canvas: metafiles, which scale without losing detail.
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

void TRPGraphicItemInfo::Print(TCanvas* canvas, Longint x, Longint y, Longint right, bool preview,
                               bool correction, const TRPScreenAndDevice& res, TObject* printControl,
                               TRPDrawLineInfo* drawItem, int part, TRPColorMode colorMode,
                               TCustomRPData* rpData) {
  if (!GraphicIsMetafile(Image.get())) {
    TCustomRPItemInfo::Print(canvas, x, y, right, preview, correction, res, printControl, drawItem, part,
                             colorMode, rpData);
    return;
  }
  if (!canvas) return;
  const Longint left = x + ScreenToDeviceX(Spacing, res), top = y + ScreenToDeviceY(Spacing, res);
  const TRect box{left, top, left + ScreenToDeviceX(GetImageWidth(nullptr), res),
                  top + ScreenToDeviceY(GetImageHeight(nullptr), res)};
  // A metafile may draw outside its frame; the device context gets its own clipping back afterwards.
  const HDC dc = canvas->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
  try {
    canvas->StretchDraw(box, Image.get());
  } catch (const Exception&) {
    // As on screen: a picture that cannot draw itself leaves its box empty.
  }
  RestoreDC(dc, saved);
}

}  // namespace tk
