// Cutting a picture or hosted control printed over several pages into bands of image rows.
#include "richtext/layout/ImagePrintInfo.h"

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Splits the print form of one picture or control into horizontal bands that pages can take in
// turn. Two hooks let print layouts create these draw items and read their bands. InitSplit has to
// succeed first, because it lays down one band for the whole image; each SplitAtHeight then cuts
// only the last band in two. Page heights arrive in device pixels, become image rows for the cut
// and are converted back for the band's printed height.
TK_IMPLEMENT_CLASS(TRPMultiImagePrintInfo, TRPMultiDrawItemInfo)

namespace {

TRPDrawLineInfo* NewImagePrintInfo(TRPRectItemInfo* item, const TRPScreenAndDevice& res) {
  return Create<TRPMultiImagePrintInfo>(item, res);
}

const TRPImagePrintPart* ImagePartOf(TRPDrawLineInfo* drawItem, int part) {
  auto* info = dynamic_cast<TRPMultiImagePrintInfo*>(drawItem);
  if (!info || part < 0 || part >= info->PartsList.Count()) return nullptr;
  return dynamic_cast<const TRPImagePrintPart*>(&info->PartsList.GetItem(part));
}

}  // namespace

void RegisterImagePrintParts() {
  CreateImagePrintDrawItem = &NewImagePrintInfo;
  GetImagePrintPart = &ImagePartOf;
}

TRPMultiImagePrintInfo::TRPMultiImagePrintInfo(TRPRectItemInfo* item, const TRPScreenAndDevice& res)
    : Res(res), Item(item) {
  Width = tk::MulDiv(item->GetWidth(), res.ppixDevice, res.ppixScreen);
  Height = ToDevice(item->GetHeight());
}

Longint TRPMultiImagePrintInfo::ToRows(Longint y) const {
  return tk::MulDiv(y, Res.ppiyScreen, Res.ppiyDevice);
}

Longint TRPMultiImagePrintInfo::ToDevice(Longint rows) const {
  return tk::MulDiv(rows, Res.ppiyDevice, Res.ppiyScreen);
}

// False for an item without a minimal height per page, which leaves the list empty; SplitAtHeight
// makes the same test before it looks for a band.
bool TRPMultiImagePrintInfo::InitSplit() {
  PartsList.Clear();
  if (Item->MinHeightOnPage <= 0) return false;
  const Longint rows = Item->GetImageHeight(nullptr);
  PartsList.Add(Create<TRPImagePrintPart>(0, rows, ToDevice(rows)));
  return true;
}

// For an item printed as a bitmap with 100 image rows and a minimum of 30, room for 60 rows leaves
// 40 and is accepted, while room for 80 leaves 20 and is refused.
bool TRPMultiImagePrintInfo::CanStartOnPage(Longint remainingHeight) {
  const Longint rows = ToRows(remainingHeight);
  const Longint minHeight = Item->MinHeightOnPage, imageHeight = Item->GetImageHeight(nullptr);
  if (rows <= 0 || minHeight <= 0 || rows < minHeight ||
      !Item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, nullptr))
    return false;
  // Either the rest keeps the minimal height, or the whole picture fits.
  return Int64{imageHeight} - rows >= minHeight || imageHeight < rows;
}

// With a minimum of 50, a band of 300 rows cut at 120 becomes 120 and 180; cutting the 180 at 150
// is refused, as only 30 would remain. A refusal leaves the bands unchanged.
bool TRPMultiImagePrintInfo::SplitAtHeight(Longint pageHeight) {
  const Longint minHeight = Item->MinHeightOnPage;
  if (minHeight <= 0) return false;
  if (PartsList.Count() == 0) throw ERichPaneError(SInternalPrintingError);
  auto* last = dynamic_cast<TRPImagePrintPart*>(&PartsList.GetItem(PartsList.Count() - 1));
  if (!last) throw ERichPaneError(SInternalPrintingError);
  if (minHeight >= last->ImgHeight) return false;
  const Longint rows = ToRows(pageHeight);
  const Int64 rest = Int64{last->ImgHeight} - rows;
  if (rest < minHeight || rows < minHeight) return false;
  last->ImgHeight = rows;
  last->Height = ToDevice(rows);
  PartsList.Add(Create<TRPImagePrintPart>(Clamp32(Int64{last->ImgTop} + rows), static_cast<Longint>(rest),
                                          ToDevice(static_cast<Longint>(rest))));
  return true;
}

}  // namespace tk
