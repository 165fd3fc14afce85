// Paragraph styles: defaults, assignment, equality, the closeness score and the placeholder style.
#include "richtext/model/ParaStyle.h"

#include <algorithm>
#include <climits>

#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SaturatingMath.h"

namespace tk {

// Holds the behavior of paragraph styles: copying them whole or by selected properties, testing
// them for equality, scoring how close two of them are, and finding them in a list. The common
// class handles the formatting itself and leaves border, background and tabs to those parts' own
// methods. TParaInfo adds references to other styles by number, which comparisons can skip or
// translate between two numberings. The list answers a bad index with a conspicuous placeholder,
// and searches for an equal style through the same equality test that takes an ignore set.
TK_IMPLEMENT_CLASS(TCustomRPParaInfo, TCustomRPInfo)
TK_IMPLEMENT_CLASS(TParaInfo, TCustomRPParaInfo)
TK_IMPLEMENT_CLASS(TParaInfos, TCustomRPInfos)

TCustomRPParaInfo::TCustomRPParaInfo(TCollection* collection) : TCustomRPInfo(collection) {
  StyleName = "Paragraph Style";
}

void TCustomRPParaInfo::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TCustomRPParaInfo*>(source)) {
    FirstIndent = s->FirstIndent;
    LeftIndent = s->LeftIndent;
    RightIndent = s->RightIndent;
    SpaceBefore = s->SpaceBefore;
    SpaceAfter = s->SpaceAfter;
    LineSpacing = s->LineSpacing;
    LineSpacingType = s->LineSpacingType;
    Alignment = s->Alignment;
    Border.Assign(&s->Border);
    Background.Assign(&s->Background);
    Options = s->Options;
    BiDiMode = s->BiDiMode;
    Tabs.Assign(&s->Tabs);
  }
  // Runs for every source, including one handled above, so the fields of the base class are copied
  // too.
  TCustomRPInfo::Assign(source);
}

// The unnamed flag has no effect at this level, because the references it concerns are compared in
// TParaInfo. Style names count only while CompareStyleNames is on.
bool TCustomRPParaInfo::IsSimpleEqual(TCustomRPInfo* value, bool) {
  auto* v = dynamic_cast<TCustomRPParaInfo*>(value);
  if (!v) return false;
  return Alignment == v->Alignment && FirstIndent == v->FirstIndent && LeftIndent == v->LeftIndent &&
         RightIndent == v->RightIndent && SpaceBefore == v->SpaceBefore && SpaceAfter == v->SpaceAfter &&
         LineSpacing == v->LineSpacing && LineSpacingType == v->LineSpacingType && Options == v->Options &&
         BiDiMode == v->BiDiMode && Background.IsEqual(v->Background) && Tabs.IsEqual(v->Tabs) &&
         Border.IsEqual(v->Border) && (!CompareStyleNames || StyleName == v->StyleName);
}

bool TCustomRPParaInfo::IsEqual(TCustomRPParaInfo* v, TRPParaInfoProperties ig) {
  auto same = [&](TRPParaInfoProperty id, bool equal) { return ig.Contains(id) || equal; };
  // Compares one option at a time, so ignoring rppiNoWrap waives that flag alone and a difference
  // in rppaoReadOnly still counts.
  auto sameOption = [&](TRPParaInfoProperty id, TRPParaOption o) {
    return same(id, Options.Contains(o) == v->Options.Contains(o));
  };
  return same(rppiAlignment, Alignment == v->Alignment) &&
         same(rppiFirstIndent, FirstIndent == v->FirstIndent) &&
         same(rppiLeftIndent, LeftIndent == v->LeftIndent) &&
         same(rppiRightIndent, RightIndent == v->RightIndent) &&
         same(rppiSpaceBefore, SpaceBefore == v->SpaceBefore) &&
         same(rppiSpaceAfter, SpaceAfter == v->SpaceAfter) &&
         same(rppiLineSpacing, LineSpacing == v->LineSpacing) &&
         same(rppiLineSpacingType, LineSpacingType == v->LineSpacingType) &&
         sameOption(rppiNoWrap, rppaoNoWrap) && sameOption(rppiReadOnly, rppaoReadOnly) &&
         sameOption(rppiStyleProtect, rppaoStyleProtect) &&
         sameOption(rppiDoNotWantReturns, rppaoDoNotWantReturns) &&
         sameOption(rppiKeepLinesTogether, rppaoKeepLinesTogether) &&
         sameOption(rppiKeepWithNext, rppaoKeepWithNext) && same(rppiBiDiMode, BiDiMode == v->BiDiMode) &&
         same(rppiTabs, Tabs.IsEqual(v->Tabs)) && Background.IsEqualEx(v->Background, ig) &&
         Border.IsEqualEx(v->Border, ig) && (!CompareStyleNames || StyleName == v->StyleName);
}

void TCustomRPParaInfo::AssignSelectedProperties(TCustomRPParaInfo* s, TRPParaInfoProperties p) {
  if (p.Contains(rppiFirstIndent)) FirstIndent = s->FirstIndent;
  if (p.Contains(rppiLeftIndent)) LeftIndent = s->LeftIndent;
  if (p.Contains(rppiRightIndent)) RightIndent = s->RightIndent;
  if (p.Contains(rppiSpaceBefore)) SpaceBefore = s->SpaceBefore;
  if (p.Contains(rppiSpaceAfter)) SpaceAfter = s->SpaceAfter;
  if (p.Contains(rppiAlignment)) Alignment = s->Alignment;
  if (p.Contains(rppiLineSpacing)) LineSpacing = s->LineSpacing;
  if (p.Contains(rppiLineSpacingType)) LineSpacingType = s->LineSpacingType;
  Background.AssignSelectedProperties(s->Background, p);
  Border.AssignSelectedProperties(s->Border, p);
  static constexpr std::pair<TRPParaInfoProperty, TRPParaOption> kOptions[] = {
      {rppiNoWrap, rppaoNoWrap},
      {rppiReadOnly, rppaoReadOnly},
      {rppiStyleProtect, rppaoStyleProtect},
      {rppiDoNotWantReturns, rppaoDoNotWantReturns},
      {rppiKeepLinesTogether, rppaoKeepLinesTogether},
      {rppiKeepWithNext, rppaoKeepWithNext}};
  for (const auto& [id, o] : kOptions) {
    if (!p.Contains(id)) continue;
    // An option that is off in the source is switched off here as well; only options outside p
    // stay as they were.
    if (s->Options.Contains(o))
      Options.Include(o);
    else
      Options.Exclude(o);
  }
  if (p.Contains(rppiTabs)) Tabs.Assign(&s->Tabs);
  if (p.Contains(rppiBiDiMode)) BiDiMode = s->BiDiMode;
}

bool TCustomRPParaInfo::ExtraLineSpacing() const {
  // For rplsPercent the neutral value is 100, so 80 counts as extra spacing just as 150 does. For
  // the other types it is 0.
  return LineSpacingType == rplsPercent ? LineSpacing != 100 : LineSpacing > 0;
}

Longint TCustomRPParaInfo::SimilarityValue(TCustomRPInfo* value) {
  auto* v = dynamic_cast<TCustomRPParaInfo*>(value);
  if (!v) return 0;
  // The first term is widened to Int64 so that this chain adds up in 64 bits; Clamp32 brings the
  // total back into range at the end.
  Int64 r = Int64{WeightedIntSimilarity(FirstIndent, v->FirstIndent, 1000)} +
            WeightedIntSimilarity(LeftIndent, v->LeftIndent, 1000) +
            WeightedIntSimilarity(RightIndent, v->RightIndent, 1000) +
            WeightedIntSimilarity(SpaceBefore, v->SpaceBefore, 1000) +
            WeightedIntSimilarity(SpaceAfter, v->SpaceAfter, 1000);
  r += Background.SimilarityValue(v->Background) + Tabs.SimilarityValue(v->Tabs) +
       Border.SimilarityValue(v->Border);
  if (Alignment == v->Alignment) r += 50000;
  if (BiDiMode == v->BiDiMode) r += 10000;
  static constexpr std::pair<TRPParaOption, Longint> kOptionWeights[] = {
      {rppaoNoWrap, 1000},           {rppaoReadOnly, 100000},
      {rppaoStyleProtect, 1000},     {rppaoDoNotWantReturns, 10000},
      {rppaoKeepLinesTogether, 500}, {rppaoKeepWithNext, 500}};
  // An option that is off in both styles earns its weight too. Agreement on all six adds 113000,
  // of which read-only alone gives 100000.
  for (const auto& [o, w] : kOptionWeights)
    if (Options.Contains(o) == v->Options.Contains(o)) r += w;
  // Values of different spacing types are not comparable, so only the presence of extra spacing is
  // checked. 150 percent against a 0 of another type costs 20000; 100 percent against that 0
  // changes nothing.
  if (LineSpacingType == v->LineSpacingType)
    r += WeightedIntSimilarity(LineSpacing, v->LineSpacing, 5000);
  else if (ExtraLineSpacing() != v->ExtraLineSpacing())
    r -= 20000;
  return Clamp32(r);
}

void TParaInfo::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TParaInfo*>(source)) {
    NextParaNo = s->NextParaNo;
    DefStyleNo = s->DefStyleNo;
    ModifiedProperties = s->ModifiedProperties;
  }
  TCustomRPParaInfo::Assign(source);
}

bool TParaInfo::IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) {
  if (!TCustomRPParaInfo::IsSimpleEqual(value, ignoreReferences)) return false;
  auto* v = dynamic_cast<TParaInfo*>(value);
  // A value that is no TParaInfo has none of the fields below, so equality of the common part is
  // enough.
  if (!v) return true;
  return ModifiedProperties == v->ModifiedProperties && StyleTemplateId == v->StyleTemplateId &&
         (ignoreReferences || (NextParaNo == v->NextParaNo && DefStyleNo == v->DefStyleNo));
}

// Compares styles from two lists with different numbering: mapping is indexed by value's numbers
// and holds this style's. With mapping {2, 0}, a NextParaNo of 1 in value matches 0 here. A
// negative number there matches anything, and DefStyleNo is not compared.
bool TParaInfo::IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) {
  if (!IsSimpleEqual(value, true)) return false;
  auto* v = dynamic_cast<TParaInfo*>(value);
  if (!v || v->NextParaNo < 0) return true;
  if (v->NextParaNo >= mapping->Count()) {
    // Changes the style passed in: a number beyond the mapping is reset to -1, and the styles
    // count as equal.
    v->NextParaNo = -1;
    return true;
  }
  return mapping->GetItem(v->NextParaNo) == NextParaNo;
}

bool TParaInfo::IsEqual(TCustomRPParaInfo* value, TRPParaInfoProperties ig) {
  if (!TCustomRPParaInfo::IsEqual(value, ig)) return false;
  auto* v = dynamic_cast<TParaInfo*>(value);
  if (!v) return true;
  return (ig.Contains(rppiNextParaNo) || NextParaNo == v->NextParaNo) &&
         (ig.Contains(rppiDefStyleNo) || DefStyleNo == v->DefStyleNo) &&
         StyleTemplateId == v->StyleTemplateId && ModifiedProperties == v->ModifiedProperties;
}

TParaInfo* TParaInfos::GetItem(int index) {
  if (index < 0 || index >= Count()) return GetInvalidItem();
  return static_cast<TParaInfo*>(Items(index));
}

TParaInfo* TParaInfos::GetInvalidItem() {
  if (!FInvalidItem) {
    // Created without a collection, so the placeholder does not add to Count(). The class must
    // derive from TParaInfo for the cast to hold.
    const TCollectionItemClass cls = FStyle ? FStyle->GetParaStyleClass() : ItemClass();
    FInvalidItem.reset(static_cast<TParaInfo*>(cls->Create(nullptr)));
    // Style 0 is copied only once, when the placeholder is first needed; later changes to that
    // style do not reach it.
    if (Count() > 0) FInvalidItem->Assign(Items(0));
    TParaInfo& p = *FInvalidItem;
    p.SpaceBefore = p.SpaceAfter = p.LeftIndent = p.RightIndent = 1;
    p.Border.Color = clRed;
    p.Border.Style = rpbSingle;
    p.Border.Width = 2;
    p.Border.BorderOffsets.SetAll(1);
  }
  return FInvalidItem.get();
}

// The mask names the properties that must match, and the rest are ignored. TParaInfo::IsEqual
// still compares StyleTemplateId and ModifiedProperties, so even an empty mask can end in -1. The
// base style is tried first and wins over an equal style with a lower index.
int TParaInfos::FindEqualStyle(int baseStyle, TParaInfo* style, TRPParaInfoProperties mask) {
  const TRPParaInfoProperties ignore = RPAllParaInfoProperties - mask;
  if (baseStyle >= 0 && baseStyle < Count() && style->IsEqual(GetItem(baseStyle), ignore)) return baseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != baseStyle && style->IsEqual(GetItem(i), ignore)) return i;
  return -1;
}

}  // namespace tk
