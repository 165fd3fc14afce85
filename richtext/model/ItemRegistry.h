// The item factory by StyleNo, the registry through which further kinds (tables) join, and item copying.
#pragma once

#include <vector>

#include "richtext/model/CustomRPItemInfo.h"

namespace tk {

// A new item of the kind StyleNo for rpData, its StyleNo set; nil for a kind that is neither built in nor
// registered.
TCustomRPItemInfo* CreateItemByStyleNo(Longint styleNo, TCustomRPData* rpData);
// ---- the registry's entries
// One registered item kind: the StyleNo and the class the factory makes for it.
struct TRichPaneItemTypeInfo {
  Longint StyleNo;
  TCustomRPItemInfoClass ItemClass;
};
// The kinds registered with RegisterItemType, in the order of registration.
const std::vector<TRichPaneItemTypeInfo>& RegisteredItemTypes();
// ---- end of the registry's entries
// StyleNo must be below -9 and not yet registered with another class; ERichPaneError otherwise.
void RegisterItemType(Longint styleNo, TCustomRPItemInfoClass itemClass);
// The built-in kinds that later units add (pictures, controls, image-list items, markers) join here at
// start-up with the class the factory makes for them.
void RegisterBuiltInItemType(Longint styleNo, TCustomRPItemInfoClass itemClass);
// Forgets the registered kinds (shut-down, and tests).
void UnregisterItemTypes();
// A copy of Source for rpData: same class, AssignItem, optionally its checkpoint, a copy of its tag.
TCustomRPItemInfo* DuplicateItem(const TCustomRPItemInfo* source, TCustomRPData* rpData, bool copyCheckpoint);

}  // namespace tk
