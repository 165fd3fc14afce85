// The page parts of an item printed over several pages, and the two hooks through which pictures and
// hosted controls reach the print layout's split draw item (the layout registers them; without them the
// items print whole on one page).
#pragma once

#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TRPDrawLineInfo;
class TRPRectItemInfo;

// One page part of a draw item split over pages.
class TRPMultiDrawItemPart : public TObject {
  TK_CLASS(TRPMultiDrawItemPart)

  TRPMultiDrawItemPart() = default;
  explicit TRPMultiDrawItemPart(Longint height) : Height(height) {}

  Longint Height = 0;  // device pixels
  // Where the part begins inside its item, in the item's own units; -1 when the kind does not say.
  virtual Longint GetPartStart() const { return -1; }
};

// A band of image rows of a picture or hosted control printed over several pages.
class TRPImagePrintPart : public TRPMultiDrawItemPart {
  TK_CLASS(TRPImagePrintPart)

  TRPImagePrintPart() = default;
  TRPImagePrintPart(Longint imgTop, Longint imgHeight, Longint height)
      : TRPMultiDrawItemPart(height), ImgTop(imgTop), ImgHeight(imgHeight) {}

  Longint ImgTop = 0;     // first image row of the part
  Longint ImgHeight = 0;  // image rows in the part

  Longint GetPartStart() const override { return ImgTop; }
};

// Makes the split draw item that prints `item` over several pages (the layout's TRPMultiImagePrintInfo).
using TRPImagePrintDrawItemProc = TRPDrawLineInfo* (*)(TRPRectItemInfo* item, const TRPScreenAndDevice& res);
// Page part `part` of such a draw item; nil for any other draw item or a part it does not have.
using TRPImagePrintPartProc = const TRPImagePrintPart* (*)(TRPDrawLineInfo* drawItem, int part);
extern TRPImagePrintDrawItemProc CreateImagePrintDrawItem;
extern TRPImagePrintPartProc GetImagePrintPart;

// The split draw item for a picture or hosted control that may be cut over pages, nil for a plain one:
// only items printed through a bitmap with a minimal height per page are cut.
TRPDrawLineInfo* MakeImagePrintDrawItem(TRPRectItemInfo* item, const TRPScreenAndDevice& res);
// Where the image of page part `part` of the draw item starts when drawn into the part's bitmap: minus
// the part's first row, or 0 for a whole item.
Longint ImagePrintPartTop(TRPDrawLineInfo* drawItem, int part);

}  // namespace tk
