// Item documents: the flags of their list, and the questions passed on to the document that holds them.
#include "richtext/tables/ItemFormattedData.h"

#include "richtext/model/RichPaneError.h"

namespace tk {

// Connects a document inside an item to the documents around it. Parent questions go through the
// owning list, root questions climb parent by parent, and canvas and scrolling requests go to the
// root reached that way. Without a list or an enclosing document, the document is its own root.
TK_IMPLEMENT_CLASS(TRPDataList, TRPList)
TK_IMPLEMENT_CLASS(TRPItemFormattedData, TCustomRPFormattedData)

namespace {
const char* const SSetFlagsNotSupported = "This method is not supported for TRPItemFormattedData";
}  // namespace

Word TRPItemFormattedData::GetFlags() { return DataList ? DataList->DocFlags : rpdfItemDocument; }

void TRPItemFormattedData::SetFlags(Word) { throw ERichPaneError(SSetFlagsNotSupported); }

TCustomRPData* TRPItemFormattedData::GetParentData() {
  return DataList ? DataList->GetParentRPData() : nullptr;
}

TCustomRPData* TRPItemFormattedData::GetRootData() {
  TCustomRPData* parent = GetParentData();
  return parent ? parent->GetRootData() : this;
}

TCustomRPData* TRPItemFormattedData::GetAbsoluteRootData() {
  TCustomRPData* parent = GetAbsoluteParentData();
  return parent ? parent->GetAbsoluteRootData() : this;
}

// When this document is its own root, asking the root would call this method again without end, so
// the answer is nil.
TCanvas* TRPItemFormattedData::GetCanvas() {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetRootData());
  return root && root != this ? root->GetCanvas() : nullptr;
}

void TRPItemFormattedData::ScrollToShowRect(Longint x, Longint y, Longint height, Longint width) {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetRootData());
  if (!root || root == this) return;
  Longint originX = 0, originY = 0;
  // The root scrolls in its own coordinates: x = 5 in a document drawn at 100 becomes 105.
  GetDrawOrigin(originX, originY);
  root->ScrollToShowRect(x + originX, y + originY, height, width);
}

}  // namespace tk
