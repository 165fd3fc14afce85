// The item kinds and their registry.
#include "richtext/model/ItemRegistry.h"

#include <algorithm>
#include <map>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/TabItemInfo.h"

namespace tk {

namespace {

// Maps style numbers to item classes and makes items from that map. Numbers from 0 up are text;
// negative ones are looked up first among the built-in kinds, then among those added by
// RegisterItemType, so a built-in entry wins. Copying bypasses the map and takes the class from
// the source item itself.
const char* const SAlreadyRegistered =
    "Can't register RichPane item type - this StyleNo is already registered";

// A function-local static is built on first use, so start-up code in other units can add kinds
// whatever the order in which units are initialised.
std::map<Longint, TCustomRPItemInfoClass>& BuiltInKinds() {
  static std::map<Longint, TCustomRPItemInfoClass> kinds = {
      {rpsnBreak, &TRPBreakItemInfo::ClassInfo},           {rpsnTab, &TRPTabItemInfo::ClassInfo},
      {rpsnListMarker, &TRPMarkerItemInfo::ClassInfo},     {rpsnBullet, &TRPBulletItemInfo::ClassInfo},
      {rpsnHotspot, &TRPHotspotItemInfo::ClassInfo},       {rpsnPicture, &TRPGraphicItemInfo::ClassInfo},
      {rpsnHotPicture, &TRPHotGraphicItemInfo::ClassInfo}, {rpsnComponent, &TRPControlItemInfo::ClassInfo},
  };
  return kinds;
}

std::vector<TRichPaneItemTypeInfo>& RegisteredKinds() {
  static std::vector<TRichPaneItemTypeInfo> kinds;
  return kinds;
}

// Returns RegisteredKinds().end() when nothing matches. A later push_back or clear invalidates the
// iterator, so use it at once.
std::vector<TRichPaneItemTypeInfo>::iterator FindRegistered(Longint styleNo) {
  auto& kinds = RegisteredKinds();
  return std::find_if(kinds.begin(), kinds.end(),
                      [&](const TRichPaneItemTypeInfo& k) { return k.StyleNo == styleNo; });
}

}  // namespace

TCustomRPItemInfo* CreateItemByStyleNo(Longint styleNo, TCustomRPData* rpData) {
  TCustomRPItemInfoClass cls = nullptr;
  if (styleNo >= 0) {
    cls = TextItemClass;
  } else if (auto it = BuiltInKinds().find(styleNo); it != BuiltInKinds().end()) {
    cls = it->second;
  } else if (auto reg = FindRegistered(styleNo); styleNo < -9 && reg != RegisteredKinds().end()) {
    cls = reg->ItemClass;
  }
  // An unknown number yields null instead of an exception, so callers have to test the result.
  if (!cls) return nullptr;
  TCustomRPItemInfo* item = cls->Create(rpData);
  item->StyleNo = styleNo;
  return item;
}

void RegisterItemType(Longint styleNo, TCustomRPItemInfoClass itemClass) {
  auto& kinds = RegisteredKinds();
  const auto it = FindRegistered(styleNo);
  // Registering the same pair again is harmless and returns before the checks below. The same
  // number with another class goes on to the exception.
  if (it != kinds.end() && it->ItemClass == itemClass) return;
  if (styleNo >= -9 || it != kinds.end() || BuiltInKinds().count(styleNo))
    throw ERichPaneError(SAlreadyRegistered);
  kinds.push_back({styleNo, itemClass});
}

void RegisterBuiltInItemType(Longint styleNo, TCustomRPItemInfoClass itemClass) {
  // Assignment through the index adds the kind or replaces the class already there, without a
  // check.
  BuiltInKinds()[styleNo] = itemClass;
}

// Built-in kinds stay, including those added by RegisterBuiltInItemType.
void UnregisterItemTypes() { RegisteredKinds().clear(); }

// The reference is to the live vector, so later registrations show through it and may invalidate
// iterators into it.
const std::vector<TRichPaneItemTypeInfo>& RegisteredItemTypes() { return RegisteredKinds(); }

TCustomRPItemInfo* DuplicateItem(const TCustomRPItemInfo* source, TCustomRPData* rpData,
                                 bool copyCheckpoint) {
  // The runtime class of the source decides, so the copy has the same class even if its StyleNo is
  // now mapped to another one.
  auto cls = static_cast<TCustomRPItemInfoClass>(source->ClassType());
  TCustomRPItemInfo* item = cls->Create(rpData);
  item->StyleNo = source->StyleNo;
  item->AssignItem(source);
  // Without rpData the tags are handled as not being PChars. The same flag governs the checkpoint
  // copy and the tag copy.
  const bool pchars = rpData && rpData->TagsArePChars();
  if (copyCheckpoint && source->Checkpoint) item->Checkpoint = source->Checkpoint->CreateCopy(pchars);
  item->Tag = CopyTag(source->Tag, pchars);
  return item;
}

}  // namespace tk
