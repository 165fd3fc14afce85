// Document queries across items and nested documents: merging neighbour text items, comparing positions,
// walking items, finding list markers, marking the styles in use and collecting the RTF tables.
#include <algorithm>
#include <array>
#include <utility>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/SubDocuments.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPStoreSubRPData, TObject)

namespace {

const char* const SComparePositions = "Error when comparing positions in the document";

// Whether one item can take over what the other carries when only one of them survives a merge.
bool CanCarry(const TCustomRPItemInfo& a, const TCustomRPItemInfo& b, bool tagsArePChars) {
  if (a.Checkpoint && b.Checkpoint) return false;
  if (!IsNilTag(a.Tag) && !IsNilTag(b.Tag) && !TagsEqual(a.Tag, b.Tag, tagsArePChars)) return false;
  return a.Hint.empty() || b.Hint.empty() || a.Hint == b.Hint;
}

// Moves the checkpoint, tag and hint of `from` to `to` where `to` has none.
void CarryOver(TCustomRPItemInfo& from, TCustomRPItemInfo& to) {
  if (from.Checkpoint && !to.Checkpoint) {
    to.Checkpoint = std::exchange(from.Checkpoint, nullptr);
    to.Checkpoint->ItemInfo = &to;
  }
  if (IsNilTag(to.Tag) && !IsNilTag(from.Tag)) {
    to.Tag = std::move(from.Tag);
    from.Tag = Longint{0};
  }
  if (to.Hint.empty()) to.Hint = std::move(from.Hint);
}

// The last list marker in a document and its sub-documents, from item `from` backwards.
TCustomRPItemInfo* LastMarkerFrom(TCustomRPData* data, int from) {
  for (int i = from; i >= 0; --i) {
    TCustomRPItemInfo* item = data->GetItem(i);
    if (item->StyleNo == rpsnListMarker) return item;
    TCustomRPItemInfo* found = nullptr;
    ForEachSubDocument(item, false, [&](TCustomRPData* sub) {
      TCustomRPData* content = sub->GetContentData();
      found = LastMarkerFrom(content, content->GetItemCount() - 1);
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------------ merging

bool TCustomRPData::CanMergeTextItems(int itemNo, TCustomRPItemInfo* item1, TCustomRPItemInfo* item2,
                                      bool ignoreParaStart) {
  if (!item1 || !item2 || item1->StyleNo < 0 || item2->StyleNo < 0) return false;
  if (itemNo < 0 || itemNo + 1 >= GetItemCount()) return false;
  const bool empty1 = GetItemText(itemNo).empty(), empty2 = GetItemText(itemNo + 1).empty();
  if (empty1 || empty2)
    return (ignoreParaStart || item2->GetJoinsPrevious()) && CanCarry(*item1, *item2, TagsArePChars());
  if (item1->StyleNo != item2->StyleNo) return false;
  if (!ignoreParaStart && !item2->GetJoinsPrevious()) return false;
  if (item1->IsUnicode() != item2->IsUnicode() || item1->Hint != item2->Hint ||
      !TagsEqual(item1->Tag, item2->Tag, TagsArePChars()) || item2->Checkpoint)
    return false;
  TRPStyle* style = GetRPStyle();
  if (!style) return true;
  const TRPProtectOptions protection = style->TextStyles()->GetItem(GetActualStyleNo(item1))->Protection;
  return !protection.Contains(rpprModifyProtect) && !protection.Contains(rpprConcateProtect);
}

void TCustomRPData::MergeWithNextItem(int itemNo, TCustomRPItemInfo* item2) {
  TCustomRPItemInfo* item1 = GetItem(itemNo);
  if (GetItemText(itemNo).empty()) {
    // The second item survives in the first one's place, with its line, paragraph and page-break state.
    constexpr Byte kPlace = rpioJoinsPrevious | rpioLineBreakBefore | rpioPageBreakBefore;
    item2->ItemOptions = static_cast<Byte>((item2->ItemOptions & ~kPlace) | (item1->ItemOptions & kPlace));
    item2->ParaNo = item1->ParaNo;
    CarryOver(*item1, *item2);
    FreeItem(item1, false);
    FItems->erase(FItems->begin() + itemNo);
    return;
  }
  CarryOver(*item2, *item1);
  (*FItems)[static_cast<size_t>(itemNo)].Text += GetItemText(itemNo + 1);
  FreeItem(item2, false);
  FItems->erase(FItems->begin() + itemNo + 1);
}

void TCustomRPData::NormalizeItems(int startNo, int endNo) {
  startNo = std::max(startNo, 0);
  endNo = std::min(endNo, GetItemCount() - 1);
  for (int i = endNo; i > startNo; --i) {
    NormalizeSubDocuments(i);
    if (CanMergeTextItems(i - 1, GetItem(i - 1), GetItem(i), false)) MergeWithNextItem(i - 1, GetItem(i));
  }
  if (startNo <= endNo) NormalizeSubDocuments(startNo);
}

void TCustomRPData::NormalizeSubDocuments(int itemNo) {
  ForEachSubDocument(GetItem(itemNo), true, [](TCustomRPData* sub) {
    sub->NormalizeItems(0, sub->GetItemCount() - 1);
    for (int i = 0; i < sub->GetItemCount(); ++i) sub->NormalizeSubDocuments(i);
    return true;
  });
}

// ---------------------------------------------------------------------------------------------- positions

int TCustomRPData::ComparePositions(int itemNo1, TCustomRPData* data2, int itemNo2) {
  struct Position {
    TCustomRPData* Data;
    int ItemNo;
    TRPOwnedStore Store;
    // One level up: the item that holds the document, and where the document lies in it.
    bool Climb() {
      TRPStoreSubRPData* raw = nullptr;
      const int index = Data->GetParentInfo(raw);
      TRPOwnedStore store(raw);
      TCustomRPData* parent = Data->GetAbsoluteParentData();
      if (index < 0 || !parent) return false;
      Data = parent->GetSourceData();
      ItemNo = index;
      Store = std::move(store);
      return true;
    }
  };
  Position p1{GetSourceData(), itemNo1, nullptr};
  Position p2{data2->GetSourceData(), itemNo2, nullptr};
  while (p1.Data != p2.Data) {
    if (p2.Climb()) continue;
    p2 = Position{data2->GetSourceData(), itemNo2, nullptr};
    if (!p1.Climb()) throw ERichPaneError(SComparePositions);
  }
  if (p1.ItemNo != p2.ItemNo) return p1.ItemNo - p2.ItemNo;
  if (p1.Store && p2.Store) return p1.Store->Compare(p2.Store.get());
  if (p1.Store) return 1;
  return p2.Store ? -1 : 0;
}

bool TCustomRPData::EnumItems(const TRPEnumItemsProc& proc, int& userData1, const AnsiString& userData2) {
  bool result = true;
  for (int i = 0; i < GetItemCount() && result; ++i) {
    proc(this, i, userData1, userData2, result);
    if (!result) break;
    ForEachSubDocument(GetItem(i), true, [&](TCustomRPData* sub) {
      result = sub->GetContentData()->EnumItems(proc, userData1, userData2);
      return result;
    });
  }
  return result;
}

int TCustomRPData::FindItemOrContainer(int startNo, const TCustomRPItemInfo* item) {
  for (int i = std::max(startNo, 0); i < GetItemCount(); ++i) {
    if (GetItem(i) == item) return i;
    const bool inside = !ForEachSubDocument(GetItem(i), true, [&](TCustomRPData* sub) {
      return sub->GetContentData()->FindItemOrContainer(0, item) < 0;
    });
    if (inside) return i;
  }
  return -1;
}

TCustomRPItemInfo* TCustomRPData::FindPreviousMarker(int itemNo) {
  TCustomRPData* data = this;
  int from = std::min(itemNo, GetItemCount() - 1);
  for (;;) {
    if (TCustomRPItemInfo* found = LastMarkerFrom(data, from)) return found;
    // Nothing here: on in the enclosing document, first in the sub-documents of the holding item that
    // come before this one, then before that item.
    TRPStoreSubRPData* raw = nullptr;
    const int index = data->GetParentInfo(raw);
    TRPOwnedStore store(raw);
    TCustomRPData* parent = data->GetAbsoluteParentData();
    if (index < 0 || !parent) return nullptr;
    parent = parent->GetSourceData();
    TCustomRPItemInfo* holder = parent->GetItem(index);
    for (;;) {
      raw = store.get();
      TCustomRPData* sub = holder->GetSubDocument(raw, kPrevSub);
      if (raw != store.get()) store.reset(raw);
      if (!sub) break;
      TCustomRPData* content = sub->GetContentData();
      if (TCustomRPItemInfo* found = LastMarkerFrom(content, content->GetItemCount() - 1)) return found;
    }
    data = parent;
    from = index - 1;
  }
}

// ---------------------------------------------------------------------------------------- styles in use

void TCustomRPData::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRPStyle* style = GetRPStyle();
  if (!style) return;
  TFontInfos* text = style->TextStyles();
  TParaInfos* paras = style->ParaStyles();
  TRPListInfos* lists = style->ListStyles();
  const auto checkDefUnicode = [&] {
    if (style->DefUnicodeStyle >= text->Count()) style->DefUnicodeStyle = -1;
    TRPStyleUsageData::Mark(usage->UsedTextStyles, style->DefUnicodeStyle);
  };
  if (!usage->Initialized) {
    usage->UsedTextStyles.InitWith(usage->CheckTextStyles ? 0 : 1, text->Count());
    usage->UsedParaStyles.InitWith(usage->CheckParaStyles ? 0 : 1, paras->Count());
    usage->UsedListStyles.InitWith(usage->CheckListStyles ? 0 : 1, lists->Count());
    if (usage->CheckTextStyles) checkDefUnicode();
    for (int i = 0; i < text->Count(); ++i)
      if (text->GetItem(i)->Standard) TRPStyleUsageData::Mark(usage->UsedTextStyles, i);
    for (int i = 0; i < paras->Count(); ++i)
      if (paras->GetItem(i)->Standard) TRPStyleUsageData::Mark(usage->UsedParaStyles, i);
    for (int i = 0; i < lists->Count(); ++i)
      if (lists->GetItem(i)->Standard) TRPStyleUsageData::Mark(usage->UsedListStyles, i);
    usage->Initialized = true;
  }
  MarkStylesInUseByItems(usage);
  // Follows references from marked styles until nothing new is marked; references beyond the collection
  // are reset so that a later deletion cannot follow them.
  const auto markReferences = [](TRPIntegerList& used, int count, auto refsOf) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int i = 0; i < count; ++i) {
        if (!TRPStyleUsageData::IsMarked(used, i)) continue;
        for (Longint* ref : refsOf(i)) {
          if (*ref >= count) *ref = -1;
          if (*ref >= 0 && !TRPStyleUsageData::IsMarked(used, *ref)) {
            TRPStyleUsageData::Mark(used, *ref);
            changed = true;
          }
        }
      }
    }
  };
  if (usage->CheckParaStyles)
    markReferences(usage->UsedParaStyles, paras->Count(), [&](int i) {
      TParaInfo* p = paras->GetItem(i);
      return std::array<Longint*, 2>{&p->BaseStyleNo, &p->NextParaNo};
    });
  if (usage->CheckTextStyles) {
    for (int i = 0; i < paras->Count(); ++i) {
      TParaInfo* p = paras->GetItem(i);
      if (!TRPStyleUsageData::IsMarked(usage->UsedParaStyles, i)) continue;
      if (p->DefStyleNo >= text->Count()) p->DefStyleNo = -1;
      TRPStyleUsageData::Mark(usage->UsedTextStyles, p->DefStyleNo);
    }
    checkDefUnicode();
    markReferences(usage->UsedTextStyles, text->Count(), [&](int i) {
      TFontInfo* f = text->GetItem(i);
      return std::array<Longint*, 2>{&f->BaseStyleNo, &f->NextStyleNo};
    });
  }
  if (usage->CheckListStyles)
    markReferences(usage->UsedListStyles, lists->Count(),
                   [&](int i) { return std::array<Longint*, 1>{&lists->GetItem(i)->BaseStyleNo}; });
}

void TCustomRPData::MarkStylesInUseByItems(TRPStyleUsageData* usage) {
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->MarkStylesInUse(usage);
}

void TCustomRPData::UpdateStyles(TRPStyleUsageData* usage) {
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->UpdateStyles(usage);
}

void TCustomRPData::MakeRTFTables(TRPColorList* colors, TRPIntegerList* listOverrides, bool fill) {
  if (fill) {
    colors->Clear();
    listOverrides->Clear();
    static constexpr TColor kFixed[] = {clWindowText, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                        0x0000FF,     0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                        0x800080,     0x000080, 0x008080, 0x808080, 0xC0C0C0};
    for (TColor c : kFixed) colors->Add(c);
    if (TRPStyle* style = GetRPStyle()) {
      TFontInfos* text = style->TextStyles();
      for (int i = 0; i < text->Count(); ++i) {
        TFontInfo* f = text->GetItem(i);
        for (TColor c : {f->Color, f->BackColor, f->HoverColor, f->HoverBackColor}) colors->AddUniqueColor(c);
      }
      TParaInfos* paras = style->ParaStyles();
      for (int i = 0; i < paras->Count(); ++i) {
        TParaInfo* p = paras->GetItem(i);
        if (p->Border.Style != rpbNone) colors->AddUniqueColor(p->Border.Color);
        colors->AddUniqueColor(p->Background.Color);
      }
      TRPListInfos* lists = style->ListStyles();
      for (int i = 0; i < lists->Count(); ++i) {
        listOverrides->Add(1);
        TRPListLevelCollection& levels = lists->GetItem(i)->Levels;
        for (int j = 0; j < levels.Count(); ++j)
          if (levels[j]->UsesFont() && levels[j]->HasFont()) colors->AddUniqueColor(levels[j]->Font()->Color);
      }
    }
  }
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->StyleNo < 0) GetItem(i)->CollectRTFTableEntries(colors, listOverrides, this);
}

}  // namespace tk
