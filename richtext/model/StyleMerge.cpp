// Merging a foreign style collection into the sheet's: equal styles, the closest ones, or all appended,
// with the references of appended styles remapped.
#include <climits>
#include <vector>

#include "richtext/model/ListStyle.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/TextStyle.h"

namespace tk {

namespace {

TCustomRPInfo* At(TCollection* c, int i) { return static_cast<TCustomRPInfo*>(c->Items(i)); }

int AppendCopy(TCustomRPInfos* target, TCustomRPInfo* source) {
  TCollectionItem* item = target->Add();
  item->Assign(source);
  return item->Index();
}

// A numbered list counts its markers on through every paragraph of its list style: two numbered lists of
// the source that share one style here would number as one list.
bool IsNumberedList(TCustomRPInfo* style) {
  auto* list = dynamic_cast<TRPListInfo*>(style);
  return list && list->HasNumbering();
}

// Mode 1: text styles look among the styles of the same kind (link, Unicode) first.
std::vector<int> Candidates(TCustomRPInfos* target, TCustomRPInfo* source) {
  std::vector<int> all;
  for (int j = 0; j < target->Count(); ++j) all.push_back(j);
  auto* font = dynamic_cast<TFontInfo*>(source);
  if (!font) return all;
  const auto pick = [&](bool jump, bool unicode) {
    std::vector<int> r;
    for (int j : all) {
      auto* t = dynamic_cast<TFontInfo*>(At(target, j));
      if (t && (!jump || t->Jump == font->Jump) && (!unicode || t->Unicode == font->Unicode)) r.push_back(j);
    }
    return r;
  };
  for (auto [jump, unicode] : {std::pair{true, true}, {true, false}, {false, true}}) {
    std::vector<int> r = pick(jump, unicode);
    if (!r.empty()) return r;
  }
  return all;
}

}  // namespace

void TCustomRPInfos::MergeWith(TCustomRPInfos* source, int mode, TRPIntegerList* mapping,
                               TRPIntegerList* textMapping) {
  mapping->Clear();
  mapping->SetCapacity(source->Count());
  const int oldCount = Count();
  std::vector<bool> taken;  // by a numbered list of the source
  const auto takes = [&](int j, TCustomRPInfo* s) {
    return !(j < static_cast<int>(taken.size()) && taken[j]) && At(this, j)->IsSimpleEqualEx(s, mapping);
  };
  for (int i = 0; i < source->Count(); ++i) {
    TCustomRPInfo* s = At(source, i);
    int index = -1;
    switch (mode) {
      case 0:
        if (i < Count() && takes(i, s)) {
          index = i;
        } else {
          for (int j = 0; j < Count() && index < 0; ++j)
            if (takes(j, s)) index = j;
        }
        if (index < 0) index = AppendCopy(this, s);
        if (IsNumberedList(s)) {
          if (index >= static_cast<int>(taken.size())) taken.resize(index + 1);
          taken[index] = true;
        }
        break;
      case 1: {
        Longint best = INT_MIN;
        for (int j : Candidates(this, s)) {
          const Longint v = s->SimilarityValue(At(this, j));
          if (index < 0 || v > best) best = v, index = j;
        }
        break;
      }
      default:
        index = AppendCopy(this, s);
        // Appended as a list of its own, not as the same list again.
        if (auto* list = dynamic_cast<TRPListInfo*>(At(this, index))) list->SetListID(0);
        break;
    }
    mapping->Add(index);
  }
  for (int i = oldCount; i < Count(); ++i) {
    TCustomRPInfo* s = At(this, i);
    if (ResetStandardOnMerge) s->Standard = false;
    if (s->BaseStyleNo >= 0) s->BaseStyleNo = mapping->GetItem(s->BaseStyleNo);
    if (auto* font = dynamic_cast<TFontInfo*>(s); font && font->NextStyleNo >= 0)
      font->NextStyleNo = mapping->GetItem(font->NextStyleNo);
    if (auto* para = dynamic_cast<TParaInfo*>(s)) {
      if (para->NextParaNo >= 0) para->NextParaNo = mapping->GetItem(para->NextParaNo);
      if (para->DefStyleNo >= 0 && textMapping) para->DefStyleNo = textMapping->GetItem(para->DefStyleNo);
    }
  }
}

}  // namespace tk
