// The print draw item of a picture or hosted control that may be cut over pages: its parts are bands of
// image rows, each at least the item's minimal height per page.
#pragma once

#include "richtext/layout/PrintableData.h"

namespace tk {

class TRPMultiImagePrintInfo : public TRPMultiDrawItemInfo {
  TK_CLASS(TRPMultiImagePrintInfo)

  // The draw item of item (borrowed), sized at the device's resolution.
  TRPMultiImagePrintInfo(TRPRectItemInfo* item, const TRPScreenAndDevice& res);

  TRPScreenAndDevice Res;
  TRPRectItemInfo* Item;

  // Heights come in device pixels and are cut in image rows.
  bool InitSplit() override;
  bool CanStartOnPage(Longint remainingHeight) override;
  bool SplitAtHeight(Longint pageHeight) override;

 private:
  Longint ToRows(Longint y) const;
  Longint ToDevice(Longint rows) const;
};

// Lets pictures and hosted controls make these draw items in print layouts.
void RegisterImagePrintParts();

}  // namespace tk
