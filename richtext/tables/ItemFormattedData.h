// TRPItemFormattedData, a formatted document that lives inside an item (a table cell) instead of a
// control, and TRPDataList, the list that owns such documents and gives them one flag set (a table row).
// Everything a control would answer, the document asks of the document that holds its item.
#pragma once

#include "richtext/layout/FormattedData.h"
#include "richtext/model/RPLists.h"

namespace tk {

class TCustomRPData;

// The flags every document of an item reports: trimmed spaces, unclamped mouse positions and fonts sized
// from the style sheet's resolution.
constexpr Word rpdfItemDocument = rpdfTrimSpaces | rpdfUnclampedMouse | rpdfStylePPI;

// Owns item documents (deleting or clearing frees them).
class TRPDataList : public TRPList {
  TK_CLASS(TRPDataList)

  Word DocFlags = rpdfItemDocument;

  // Frees the documents while they can still ask the list for their parent.
  ~TRPDataList() override { Clear(); }

  // The document that encloses the documents of the list; nil here.
  virtual TCustomRPData* GetParentRPData() { return nullptr; }
};

class TRPItemFormattedData : public TCustomRPFormattedData {
  TK_CLASS(TRPItemFormattedData)

  // The owning list (borrowed); nil while the document is parked in the undo list.
  TRPDataList* DataList = nullptr;

  explicit TRPItemFormattedData(TRPDataList* dataList) : DataList(dataList) {}

  Word GetFlags() override;
  // ERichPaneError: an item document's flags are its list's.
  void SetFlags(Word value) override;
  TCustomRPData* GetParentData() override;
  TCustomRPData* GetAbsoluteParentData() override { return GetParentData(); }
  TCustomRPData* GetRootData() override;
  TCustomRPData* GetAbsoluteRootData() override;

  // No scroll bars and no margins of its own.
  Longint GetScrollRangeWidth() override { return 0; }
  Longint GetLeftMargin() override { return 0; }
  Longint GetRightMargin() override { return 0; }
  Longint GetTopMargin() override { return 0; }
  Longint GetBottomMargin() override { return 0; }
  Longint GetMinTextWidth() override { return 0; }
  Longint GetMaxTextWidth() override { return 0; }
  Longint GetVSmallStep() override { return 0; }
  TRPBackground* GetBackground() override { return nullptr; }
  void SetDocumentAreaSize(Longint, Longint, bool) override {}
  void AdjustVScrollUnit() override {}
  void ScrollToY(Longint, bool) override {}
  void HScrollToX(Longint) override {}
  // Measures on the canvas of the document that holds the item.
  TCanvas* GetCanvas() override;

  // Scrolls the view of the document that holds the item.
  void ScrollToShowRect(Longint x, Longint y, Longint height, Longint width) override;

  // No events of its own.
  bool HasOnRPMouseUp() override { return false; }
  bool HasOnRPMouseDown() override { return false; }
  bool HasOnJump() override { return false; }
  bool HasOnCheckpointVisible() override { return false; }
  void DoRPMouseUp(TRPMouseButton, Word, int, Longint, Longint) override {}
  void DoRPMouseDown(TRPMouseButton, Word, int, Longint, Longint) override {}
  void DoJump(Longint) override {}
  void DoRPMouseMove(Longint) override {}
  void DoCheckpointVisible(TRPCPInfo*) override {}
  void DoControlAction(TRPControlAction, int, TObject*) override {}
  // The whole document counts as visible: the view that shows the item decides what is seen.
  int GetFirstVisibleItemNo() override { return 0; }
  int GetLastVisibleItemNo() override { return GetItemCount() - 1; }
};

}  // namespace tk
