// Image-list items and hotspots: sizes, capabilities, properties and their RPF header.
#include "richtext/model/BulletItemInfo.h"

#include "richtext/model/CustomRPData.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Implements image-list items and their hotspot form: sizes taken from the image list,
// capabilities, extra properties found by id, and the numbers added to the RPF header. The hotspot
// calls the bullet's header methods first and then handles its own index, so writing and reading
// keep one order: list tag, image index, hot index. The list itself is not stored; the document
// supplies it from the tag while the header is read.
TK_IMPLEMENT_CLASS(TRPBulletItemInfo, TRPRectItemInfo)
TK_IMPLEMENT_CLASS(TRPHotspotItemInfo, TRPBulletItemInfo)

Longint TRPBulletItemInfo::GetImageWidth(TRPStyle*) const { return ImageListWidth(ImageList); }
Longint TRPBulletItemInfo::GetImageHeight(TRPStyle*) const { return ImageListHeight(ImageList); }

// The width includes the spacing on both sides. A 16 pixel image with Spacing 2 is 20 wide; from a
// 96 dpi screen to a 600 dpi device that becomes 20 * 600 / 96 = 125.
Longint TRPBulletItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas*, TCustomRPData*) {
  const Longint w = GetWidth();
  return res ? MulDiv(w, res->ppixDevice, res->ppixScreen) : w;
}

bool TRPBulletItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpHasContent:
      return ImageList != nullptr;
    case TRPItemBoolProperty::ibpCurrentItemFrame:
      return true;
    default:
      return TRPRectItemInfo::GetBoolProperty(prop);
  }
}

AnsiString TRPBulletItemInfo::GetRPFExtraHeader() const {
  return std::to_string(ImageListTag(ImageList)) + " " + std::to_string(ImageIndex);
}

// Compares with the upper end of the list: of 10 images, index 9 fits and 10 does not. When the
// list is unknown there is nothing to compare with, and the index is accepted.
bool TRPBulletItemInfo::IndexFits(Longint index) const {
  return !ImageList || index < ImageListCount(ImageList);
}

bool TRPBulletItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) {
  Longint tag = 0;
  // Both scans take their number from the front of rest, so the order must match
  // GetRPFExtraHeader. ImageIndex is written before it is checked: after a false result the item
  // may already be changed.
  if (!ScanRPFInteger(rest, tag) || !ScanRPFInteger(rest, ImageIndex)) return false;
  ImageList = rpData ? rpData->DoRPFImageListNeeded(tag) : nullptr;
  return IndexFits(ImageIndex);
}

int TRPBulletItemInfo::GetExtraPropertyCount() const {
  // These conditions must stay the same as in SaveExtraProperties, so that the count agrees with
  // the properties written there.
  return TRPRectItemInfo::GetExtraPropertyCount() + (Alt.empty() ? 0 : 1) + (NoHTMLImageSize ? 1 : 0);
}

void TRPBulletItemInfo::SaveExtraProperties(TStream* stream) {
  TRPRectItemInfo::SaveExtraProperties(stream);
  if (NoHTMLImageSize) WriteItemIntProperty(stream, kNoHtmlSizeProperty, 1);
  if (!Alt.empty()) WriteItemStrProperty(stream, kAltProperty, Alt);
}

bool TRPBulletItemInfo::SetIntProperty(int propId, Longint value) {
  // Ids of other properties go to the base class; a true result tells the caller that the id was
  // handled.
  if (propId != kNoHtmlSizeProperty) return TRPRectItemInfo::SetIntProperty(propId, value);
  NoHTMLImageSize = value != 0;
  return true;
}

bool TRPBulletItemInfo::GetIntProperty(int propId, Longint& value) const {
  if (propId != kNoHtmlSizeProperty) return TRPRectItemInfo::GetIntProperty(propId, value);
  value = NoHTMLImageSize ? 1 : 0;
  return true;
}

bool TRPBulletItemInfo::SetStrProperty(int propId, const AnsiString& value) {
  if (propId != kAltProperty) return TRPRectItemInfo::SetStrProperty(propId, value);
  Alt = value;
  return true;
}

bool TRPBulletItemInfo::GetStrProperty(int propId, AnsiString& value) const {
  if (propId != kAltProperty) return TRPRectItemInfo::GetStrProperty(propId, value);
  value = Alt;
  return true;
}

void TRPBulletItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  if (auto* b = dynamic_cast<const TRPBulletItemInfo*>(source)) {
    ImageList = b->ImageList;
    ImageIndex = b->ImageIndex;
    NoHTMLImageSize = b->NoHTMLImageSize;
    Alt = b->Alt;  // a copy keeps its alternative text, as a copied picture does
  }
  TRPRectItemInfo::AssignItem(source);
}

bool TRPHotspotItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    case TRPItemStyledBoolProperty::isbJump:
    case TRPItemStyledBoolProperty::isbFocusable:
    case TRPItemStyledBoolProperty::isbFocusRect:
      return true;
    case TRPItemStyledBoolProperty::isbHoverSensitive:
      // With the same image for both states hovering changes nothing in the picture, so the item
      // need not react to it.
      return ImageIndex != HotImageIndex;
    default:
      return TRPBulletItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

AnsiString TRPHotspotItemInfo::GetRPFExtraHeader() const {
  return TRPBulletItemInfo::GetRPFExtraHeader() + " " + std::to_string(HotImageIndex);
}

bool TRPHotspotItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) {
  if (!TRPBulletItemInfo::ReadRPFExtraHeader(rest, rpData)) return false;
  // Has to follow the bullet's reader, which sets ImageIndex. The header "3 5" leaves 5 as the hot
  // index, while "3 5 6" replaces it with 6.
  HotImageIndex = ImageIndex;
  if (rest.find_first_not_of(' ') == std::string_view::npos) return true;
  return ScanRPFInteger(rest, HotImageIndex) && IndexFits(HotImageIndex);
}

void TRPHotspotItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  if (auto* h = dynamic_cast<const TRPHotspotItemInfo*>(source)) HotImageIndex = h->HotImageIndex;
  TRPBulletItemInfo::AssignItem(source);
}

}  // namespace tk
