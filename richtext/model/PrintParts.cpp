// Page parts of items printed over several pages, and the hooks to the print layout's split draw item.
#include "richtext/model/PrintParts.h"

#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPMultiDrawItemPart, TObject)
TK_IMPLEMENT_CLASS(TRPImagePrintPart, TRPMultiDrawItemPart)

TRPImagePrintDrawItemProc CreateImagePrintDrawItem = nullptr;
TRPImagePrintPartProc GetImagePrintPart = nullptr;

TRPDrawLineInfo* MakeImagePrintDrawItem(TRPRectItemInfo* item, const TRPScreenAndDevice& res) {
  if (!CreateImagePrintDrawItem || item->MinHeightOnPage <= 0 ||
      !item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, nullptr))
    return nullptr;
  return CreateImagePrintDrawItem(item, res);
}

Longint ImagePrintPartTop(TRPDrawLineInfo* drawItem, int part) {
  if (part < 0 || !drawItem || !GetImagePrintPart) return 0;
  const TRPImagePrintPart* p = GetImagePrintPart(drawItem, part);
  return p ? -p->ImgTop : 0;
}

}  // namespace tk
