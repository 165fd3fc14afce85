// The formatted document: construction, reset and clearing, the host defaults, the font cache hooks and
// the top-level formatting pass.
#include "richtext/layout/FormattedData.h"

#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TCustomRPFormattedData, TCustomRPData)

TCustomRPFormattedData::TCustomRPFormattedData() = default;
TCustomRPFormattedData::~TCustomRPFormattedData() = default;

void TCustomRPFormattedData::ResetFormatting() {
  DrawItems.Clear();
  ClearJumps();
  SelectingInfo.reset();
  // Draw item numbers of the old layout mean nothing in the next one.
  SelStartDrawItem = SelEndDrawItem = -1;
  SelStartOffs = SelEndOffs = 0;
  DrawItemUnderPointer = PressedDrawItem = PressedJump = -1;
  FocusedItemNo = -1;
  NextJumpId = 0;
  LastFormattedItem = -1;
  DocumentHeight = Clamp32(Int64{GetTopMargin()} + GetBottomMargin());
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->DrawItemNo = -1;
}

void TCustomRPFormattedData::Clear() {
  const Cardinal was = State & rpstClearing;
  State |= rpstClearing;
  ScopeGuard restore([&] { State = (State & ~rpstClearing) | was; });
  ClearSoftPageBreaks();
  Deselect(nullptr, true);
  ResetFormatting();
  LastVisibleCP = nullptr;
  TCustomRPData::Clear();
}

void TCustomRPFormattedData::GetDeviceInfo(TCanvas* canvas, TRPScreenAndDevice& res) {
  FillScreenAndDeviceRes(res, canvas);
  if (ScreenPixelsPerInchOverride > 0) res.ppixScreen = res.ppiyScreen = ScreenPixelsPerInchOverride;
}

TRPFontInfoCache* TCustomRPFormattedData::GetFontInfoCache(TCanvas* canvas,
                                                           TCustomRPFormattedData* requester) {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetRootData());
  if (root && root != this) return root->GetFontInfoCache(canvas, requester);
  return MakeFontInfoCache(requester, canvas);
}

TRPFontInfoCache* TCustomRPFormattedData::MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas) {
  return CreateDefaultFontInfoCache(owner, GetRPStyle(), canvas, GetFlags() & rpdfStylePPI,
                                    GetOptions().Contains(rpoFastFormatting) && IsWinNT);
}

void TCustomRPFormattedData::FreeFontInfoCache(TRPFontInfoCache* cache) {
  if (cache && cache->Owner == this) Free(cache);
}

TColor TCustomRPFormattedData::GetColor() {
  TRPStyle* style = GetRPStyle();
  return style ? style->Color : clWindow;
}

TParaInfo* TCustomRPFormattedData::GetItemParaStyle(int itemNo) {
  return GetRPStyle()->ParaStyles()->GetItem(GetItemPara(itemNo));
}

bool TCustomRPFormattedData::IsJumpItem(int itemNo) {
  return GetItem(itemNo)->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, GetRPStyle());
}

void TCustomRPFormattedData::ComputeWidths(TCanvas* canvas) {
  GetDeviceInfo(canvas, FRes);
  FScaledLeftMargin = ScreenToDeviceX(GetLeftMargin(), FRes);
  FScaledRightMargin = ScreenToDeviceX(GetRightMargin(), FRes);
  // Tab stops are measured from the left margin.
  FRes.LeftMargin = FScaledLeftMargin;
  FRes.RightMargin = FScaledRightMargin;
}

bool TCustomRPFormattedData::UpdateWidths(TCanvas* canvas) {
  ComputeWidths(canvas);
  const Longint areaWidth = GetAreaWidth();
  const Longint scaledMin = ScreenToDeviceX(GetMinTextWidth(), FRes);
  const Longint scaledMax = ScreenToDeviceX(GetMaxTextWidth(), FRes);
  const Int64 clientText = Int64{areaWidth} - FScaledLeftMargin - FScaledRightMargin;
  Longint docWidth = Clamp32(std::max<Int64>(clientText, CalcDocumentMinWidth(&FRes, canvas)));
  docWidth = std::max(docWidth, scaledMin);
  Longint textWidth;
  if (GetOptions().Contains(rpoClientTextWidth))
    textWidth = std::max(Clamp32(clientText), scaledMin);
  else
    textWidth = (scaledMax >= docWidth || GetMaxTextWidth() < 1) ? docWidth : scaledMax;
  const bool changed = docWidth != DocumentWidth || textWidth != TextWidth;
  DocumentWidth = docWidth;
  TextWidth = textWidth;
  return changed;
}

void TCustomRPFormattedData::FormatAllItems(TCanvas* canvas, bool append, bool layoutOption2,
                                            bool layoutOption1) {
  TRPFormattingState state;
  state.LayoutOption1 = layoutOption1;
  state.LayoutOption2 = layoutOption2;
  int first = 0;
  if (append && LastFormattedItem >= 0) {
    first = LastFormattedItem + 1;
    state.BaseY = DocumentHeight - GetBottomMargin() -
                  ScreenToDeviceY(GetItemParaStyle(LastFormattedItem)->SpaceAfter, FRes);
  } else {
    ResetFormatting();
    state.BaseY = GetTopMargin();
  }
  state.DrawCount = DrawItems.Count();
  state.Canvas = canvas;
  CreateFontInfoCache(canvas);
  state.FontCache = GetFontInfoCache(canvas, this);
  ScopeGuard freeCache([&] { FreeFontInfoCache(state.FontCache); });
  FormatItems(first, GetItemCount() - 1, state);
  FinishTab(state);
  EndLine(!(State & rpstLastParaContinues), state);
  Int64 height = Int64{GetBottomMargin()} + state.BaseY + state.Descent;
  if (GetItemCount() > 0) height += ScreenToDeviceY(GetItemParaStyle(GetItemCount() - 1)->SpaceAfter, FRes);
  DocumentHeight = Clamp32(height);
  AdjustVScrollUnit();
  // Jump areas are in document coordinates, like their draw items: client points reach them through
  // GetVOffs, which already holds the view's vertical alignment offset; taking it off here as well
  // would move the areas away from the painted links of a centred or bottom-aligned document. The areas of
  // sub-documents (table cells) were placed in this document by the items that hold them.
  for (auto& jump : Jumps) {
    if (jump->RPData != this) continue;
    const TRPDrawLineInfo* d = jump->RPData->DrawItems[jump->DrawItemNo];
    jump->X = d->Left;
    jump->Y = d->Top;
  }
}

void TCustomRPFormattedData::Format(bool keepSelection, bool force, bool noScrollRestore, int depth,
                                    TCanvas* canvas, bool append, bool layoutOption2, bool layoutOption1) {
  if (SizingGuard) {
    SizingGuard = false;
    return;
  }
  if (depth > 1 || !GetRPStyle() || (State & rpstFormatting)) return;
  if (depth == 0) State |= rpstFormatting;
  // An exception leaves the draw items made so far, marked as formatted up to the last item.
  bool completed = false;
  ScopeGuard onFailure([&] {
    if (completed || depth != 0) return;
    State &= ~rpstFormatting;
    LastFormattedItem = GetItemCount() - 1;
    AfterFormatRange(0, GetItemCount() - 1, false);
  });

  int selStart = -1, selEnd = -1;
  Longint selStartOffs = 0, selEndOffs = 0;
  int keptItem = -1;
  Longint keptDelta = 0, keptScroll = 0;
  if (depth == 0 && keepSelection) {
    GetSelectionBounds(selStart, selEnd, selStartOffs, selEndOffs, false);
    if (!noScrollRestore && DrawItems.Count() > 0) {
      const int n = std::min(FindDrawItemAtY(GetVOffs(), 1), DrawItems.Count() - 1);
      keptItem = DrawItems[n]->ItemNo;
      // Measured from the item's first draw item, where the view is put back: a later line of the item
      // would shift the view by the lines before it.
      const int first = GetItemFirstDrawItem(keptItem);
      keptDelta = Clamp32(Int64{GetVOffs()} - DrawItems[first >= 0 ? first : n]->Top);
    }
  }
  if (append) keptScroll = GetVOffs();
  if (!canvas) canvas = GetCanvas();

  const bool widthsChanged = UpdateWidths(canvas);

  if (force || !keepSelection || widthsChanged) FormatAllItems(canvas, append, layoutOption2, layoutOption1);

  // Reporting the size may show or hide a scroll bar, which changes the area: then once more.
  const Longint oldAreaWidth = GetAreaWidth(), oldAreaHeight = GetAreaHeight();
  SizingGuard = true;
  SetDocumentAreaSize(Clamp32(Int64{FScaledLeftMargin} + DocumentWidth + FScaledRightMargin), DocumentHeight,
                      true);
  SizingGuard = false;
  if (GetAreaWidth() != oldAreaWidth ||
      (GetAreaWidth() == oldAreaWidth && GetAreaHeight() != oldAreaHeight)) {
    State &= ~rpstFormatting;
    Format(keepSelection, force, /*noScrollRestore=*/false, depth + 1, canvas, /*append=*/false,
           layoutOption2, layoutOption1);
    State |= rpstFormatting;
  }

  if (depth == 0) {
    if (keepSelection && !noScrollRestore && keptItem >= 0 && keptItem < GetItemCount()) {
      const int n = GetItemFirstDrawItem(keptItem);
      ScrollToY(n >= 0 ? DrawItems[n]->Top + keptDelta : 0, true);
    }
    PositionControls();
    if (append) ScrollToY(GetOptions().Contains(rpoScrollToEnd) ? DocumentHeight : keptScroll, true);
    if (selStart >= 0) StoreSelectionBounds(selStart, selEnd, selStartOffs, selEndOffs);
    State &= ~rpstFormatting;
    LastFormattedItem = GetItemCount() - 1;
    completed = true;
    AfterFormatRange(0, GetItemCount() - 1, false);
  }
}

}  // namespace tk
