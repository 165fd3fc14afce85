// Hosted-control items on paper and on screen: their selection frames, and the picture of the control
// that stands for it in print.
#include <algorithm>

#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/PrintParts.h"
#include "richtext/model/win32/ControlImage.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

void TRPControlItemInfo::Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state,
                               TRPStyle* style, TRPDrawLineInfo*) {
  if (!canvas || !Visible) return;
  // The control shows itself; only the frames around it are the document's.
  DrawItemFrames(canvas, x, y, GetWidth(), GetHeight(), state, style);
}

bool TRPControlItemInfo::PrintToBitmap(TBitmap* bitmap, bool, TObject* printControl,
                                       TRPDrawLineInfo* drawItem, int part, TRPColorMode) {
  if (!Visible || !Control || !bitmap) return false;
  TBitmap* image = nullptr;
  if (auto* source = dynamic_cast<IRPControlImageSource*>(printControl))
    image = source->GetControlPrintImage(Control.get());
  if (!image)
    if (auto* windowed = dynamic_cast<TWinControl*>(Control.get())) image = GetControlImage(windowed);
  if (!image) return false;
  TOwned<TBitmap> owned(image);
  if (MinHeightOnPage > 0) {
    // Cut over pages like a picture: the part's rows.
    bitmap->Canvas()->Draw(0, ImagePrintPartTop(drawItem, part), image);
    return true;
  }
  // A picture larger than the room made for the control is not cut off.
  const int w = std::max(bitmap->Width(), image->Width()), h = std::max(bitmap->Height(), image->Height());
  if (w != bitmap->Width() || h != bitmap->Height()) bitmap->SetSize(w, h);
  bitmap->Canvas()->Draw((w - image->Width()) / 2, (h - image->Height()) / 2, image);
  return true;
}

}  // namespace tk
