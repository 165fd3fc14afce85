// Borders, backgrounds and tab stops: assignment, equality and closeness scores.
#include "richtext/model/ParaParts.h"

#include <algorithm>
#include <vector>

#include "richtext/model/RPLists.h"
#include "richtext/model/ScreenAndDevice.h"

namespace tk {

// Copies, compares and scores the parts that a paragraph style owns: side offsets, side flags,
// border, background and tab stops. Border and background pass whole copies and equality checks of
// their sides to the rectangle classes. Comparison comes in three forms: exact equality, equality
// that waives the properties in an ignore set, and a similarity score that rewards agreement. Tab
// lists are compared index by index, so they depend on being sorted; a changed position therefore
// sorts the whole collection again.
TK_IMPLEMENT_CLASS(TRPRect, TPersistent)
TK_IMPLEMENT_CLASS(TRPBooleanRect, TPersistent)
TK_IMPLEMENT_CLASS(TRPBorder, TPersistent)
TK_IMPLEMENT_CLASS(TRPBackgroundRect, TPersistent)
TK_IMPLEMENT_CLASS(TRPTabInfo, TCollectionItem)
TK_IMPLEMENT_CLASS(TRPTabInfos, TOwnedCollection)

void TRPRect::Assign(TPersistent* source) {
  if (auto* r = dynamic_cast<TRPRect*>(source)) {
    Top = r->Top, Left = r->Left, Right = r->Right, Bottom = r->Bottom;
    return;
  }
  TPersistent::Assign(source);
}

bool TRPRect::IsEqual(const TRPRect& v) const {
  return Top == v.Top && Left == v.Left && Right == v.Right && Bottom == v.Bottom;
}

// A flag set to true waives its side. With il true, left offsets 5 and 9 pass as equal, while the
// other three sides must still match.
bool TRPRect::IsEqualEx(const TRPRect& v, bool il, bool it, bool ir, bool ib) const {
  return (il || Left == v.Left) && (it || Top == v.Top) && (ir || Right == v.Right) &&
         (ib || Bottom == v.Bottom);
}

Longint TRPRect::SimilarityValue(const TRPRect& v, Longint weight) const {
  return WeightedIntSimilarity(Left, v.Left, weight) + WeightedIntSimilarity(Top, v.Top, weight) +
         WeightedIntSimilarity(Right, v.Right, weight) + WeightedIntSimilarity(Bottom, v.Bottom, weight);
}

// Positive offsets push the sides outwards, negative ones pull them in. Offsets of 2 on each side
// turn (10, 10, 50, 30) into (8, 8, 52, 32).
void TRPRect::InflateRect(TRect& r) const {
  r.Left -= Left;
  r.Top -= Top;
  r.Right += Right;
  r.Bottom += Bottom;
}

// Only the offsets are converted here, so r must not be in screen units. Width and height use
// separate conversions because the two resolutions of a device can differ.
void TRPRect::InflateRectScaled(TRect& r, const TRPScreenAndDevice& res) const {
  r.Left -= ScreenToDeviceX(Left, res);
  r.Top -= ScreenToDeviceY(Top, res);
  r.Right += ScreenToDeviceX(Right, res);
  r.Bottom += ScreenToDeviceY(Bottom, res);
}

// Changes the caller's rectangle in place, so a second call on the same rectangle adds the offsets
// again.
void TRPBackgroundRect::PrepareDraw(TRect& rect) const { BorderOffsets.InflateRect(rect); }

void TRPBackgroundRect::PrepareDrawScaled(TRect& rect, const TRPScreenAndDevice& res) const {
  BorderOffsets.InflateRectScaled(rect, res);
}

void TRPBooleanRect::Assign(TPersistent* source) {
  if (auto* r = dynamic_cast<TRPBooleanRect*>(source)) {
    Top = r->Top, Left = r->Left, Right = r->Right, Bottom = r->Bottom;
    return;
  }
  TPersistent::Assign(source);
}

void TRPBooleanRect::SetValues(bool left, bool top, bool right, bool bottom) {
  Left = left, Top = top, Right = right, Bottom = bottom;
}

bool TRPBooleanRect::IsEqual(const TRPBooleanRect& v) const {
  return IsEqualToValues(v.Left, v.Top, v.Right, v.Bottom);
}

bool TRPBooleanRect::IsEqualToValues(bool left, bool top, bool right, bool bottom) const {
  return Left == left && Top == top && Right == right && Bottom == bottom;
}

// IsAll(false) is not the opposite of IsAll(true): when some sides are on and others off, both
// answer false.
bool TRPBooleanRect::IsAll(bool value) const { return IsEqualToValues(value, value, value, value); }

bool TRPBooleanRect::IsEqualEx(const TRPBooleanRect& v, bool il, bool it, bool ir, bool ib) const {
  return (il || Left == v.Left) && (it || Top == v.Top) && (ir || Right == v.Right) &&
         (ib || Bottom == v.Bottom);
}

void TRPBorder::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TRPBorder*>(source)) {
    Color = b->Color, Style = b->Style, Width = b->Width, InternalWidth = b->InternalWidth;
    VisibleBorders.Assign(&b->VisibleBorders);
    BorderOffsets.Assign(&b->BorderOffsets);
    return;
  }
  TPersistent::Assign(source);
}

// Adds up the lines and the gaps between them. With Width 2 and InternalWidth 3, single gives 2,
// double 7, triple 12 and either thick style 9.
Longint TRPBorder::GetTotalWidth() const {
  switch (Style) {
    case rpbNone:
      return 0;
    case rpbSingle:
      return Width;
    case rpbDouble:
      return 2 * Width + InternalWidth;
    case rpbTriple:
      return 3 * Width + 2 * InternalWidth;
    case rpbThickInside:
    case rpbThickOutside:
      return 3 * Width + InternalWidth;
  }
  return 0;
}

bool TRPBorder::IsEqual(const TRPBorder& v) const {
  return Style == v.Style && Color == v.Color && Width == v.Width && InternalWidth == v.InternalWidth &&
         BorderOffsets.IsEqual(v.BorderOffsets) && VisibleBorders.IsEqual(v.VisibleBorders);
}

bool TRPBorder::IsEqualEx(const TRPBorder& v, TRPParaInfoProperties ig) const {
  return (ig.Contains(rppiBorder_Style) || Style == v.Style) &&
         (ig.Contains(rppiBorder_Color) || Color == v.Color) &&
         (ig.Contains(rppiBorder_Width) || Width == v.Width) &&
         (ig.Contains(rppiBorder_InternalWidth) || InternalWidth == v.InternalWidth) &&
         BorderOffsets.IsEqualEx(v.BorderOffsets, ig.Contains(rppiBorder_BO_Left),
                                 ig.Contains(rppiBorder_BO_Top), ig.Contains(rppiBorder_BO_Right),
                                 ig.Contains(rppiBorder_BO_Bottom)) &&
         VisibleBorders.IsEqualEx(v.VisibleBorders, ig.Contains(rppiBorder_Vis_Left),
                                  ig.Contains(rppiBorder_Vis_Top), ig.Contains(rppiBorder_Vis_Right),
                                  ig.Contains(rppiBorder_Vis_Bottom));
}

// The set names what to copy, the reverse of the ignore set in IsEqualEx. Sides are chosen one by
// one, and properties left out keep their present values.
void TRPBorder::AssignSelectedProperties(const TRPBorder& s, TRPParaInfoProperties p) {
  if (p.Contains(rppiBorder_Color)) Color = s.Color;
  if (p.Contains(rppiBorder_Style)) Style = s.Style;
  if (p.Contains(rppiBorder_Width)) Width = s.Width;
  if (p.Contains(rppiBorder_InternalWidth)) InternalWidth = s.InternalWidth;
  if (p.Contains(rppiBorder_BO_Left)) BorderOffsets.Left = s.BorderOffsets.Left;
  if (p.Contains(rppiBorder_BO_Top)) BorderOffsets.Top = s.BorderOffsets.Top;
  if (p.Contains(rppiBorder_BO_Right)) BorderOffsets.Right = s.BorderOffsets.Right;
  if (p.Contains(rppiBorder_BO_Bottom)) BorderOffsets.Bottom = s.BorderOffsets.Bottom;
  if (p.Contains(rppiBorder_Vis_Left)) VisibleBorders.Left = s.VisibleBorders.Left;
  if (p.Contains(rppiBorder_Vis_Top)) VisibleBorders.Top = s.VisibleBorders.Top;
  if (p.Contains(rppiBorder_Vis_Right)) VisibleBorders.Right = s.VisibleBorders.Right;
  if (p.Contains(rppiBorder_Vis_Bottom)) VisibleBorders.Bottom = s.VisibleBorders.Bottom;
}

// Scores what is shown rather than what is stored. A side counts as shown only when the style is
// not rpbNone and the side is visible, so two borders of style rpbNone score 4 * 20000 = 80000
// whatever their colors and widths.
Longint TRPBorder::SimilarityValue(const TRPBorder& v) const {
  const bool shown1[4] = {Style != rpbNone && VisibleBorders.Left, Style != rpbNone && VisibleBorders.Top,
                          Style != rpbNone && VisibleBorders.Right,
                          Style != rpbNone && VisibleBorders.Bottom};
  const bool shown2[4] = {
      v.Style != rpbNone && v.VisibleBorders.Left, v.Style != rpbNone && v.VisibleBorders.Top,
      v.Style != rpbNone && v.VisibleBorders.Right, v.Style != rpbNone && v.VisibleBorders.Bottom};
  // The sides run left, top, right, bottom as in the arrays above. Index i must mean the same side
  // in all four arrays, since the loops pair them.
  const Longint off1[4] = {BorderOffsets.Left, BorderOffsets.Top, BorderOffsets.Right, BorderOffsets.Bottom};
  const Longint off2[4] = {v.BorderOffsets.Left, v.BorderOffsets.Top, v.BorderOffsets.Right,
                           v.BorderOffsets.Bottom};
  int both = 0;
  for (int i = 0; i < 4; ++i) both += shown1[i] && shown2[i];
  Longint result = 0;
  // Color, widths and style belong to the border as a whole, so they are scored once and
  // multiplied by the number of sides shown in both. Without such a side they do not count.
  if (both > 0)
    result =
        (WeightedColorSimilarity(Color, v.Color, 3333, 3000) + WeightedIntSimilarity(Width, v.Width, 1000) +
         WeightedIntSimilarity(InternalWidth, v.InternalWidth, 1000) + (Style == v.Style ? 1000 : 0)) *
        both;
  // Sides hidden in both borders count as agreement. Four shown sides against none score -80000,
  // and offsets matter only where both borders show the side.
  for (int i = 0; i < 4; ++i) {
    if (!shown1[i] && !shown2[i])
      result += 20000;
    else if (shown1[i] != shown2[i])
      result -= 20000;
    else
      result += WeightedIntSimilarity(off1[i], off2[i], 100);
  }
  return result;
}

void TRPBackgroundRect::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TRPBackgroundRect*>(source)) {
    Color = b->Color;
    BorderOffsets.Assign(&b->BorderOffsets);
    return;
  }
  TPersistent::Assign(source);
}

bool TRPBackgroundRect::IsEqual(const TRPBackgroundRect& v) const {
  return Color == v.Color && BorderOffsets.IsEqual(v.BorderOffsets);
}

bool TRPBackgroundRect::IsEqualEx(const TRPBackgroundRect& v, TRPParaInfoProperties ig) const {
  return (ig.Contains(rppiBackground_Color) || Color == v.Color) &&
         BorderOffsets.IsEqualEx(v.BorderOffsets, ig.Contains(rppiBackground_BO_Left),
                                 ig.Contains(rppiBackground_BO_Top), ig.Contains(rppiBackground_BO_Right),
                                 ig.Contains(rppiBackground_BO_Bottom));
}

void TRPBackgroundRect::AssignSelectedProperties(const TRPBackgroundRect& s, TRPParaInfoProperties p) {
  if (p.Contains(rppiBackground_Color)) Color = s.Color;
  if (p.Contains(rppiBackground_BO_Left)) BorderOffsets.Left = s.BorderOffsets.Left;
  if (p.Contains(rppiBackground_BO_Top)) BorderOffsets.Top = s.BorderOffsets.Top;
  if (p.Contains(rppiBackground_BO_Right)) BorderOffsets.Right = s.BorderOffsets.Right;
  if (p.Contains(rppiBackground_BO_Bottom)) BorderOffsets.Bottom = s.BorderOffsets.Bottom;
}

Longint TRPBackgroundRect::SimilarityValue(const TRPBackgroundRect& v) const {
  return WeightedColorSimilarity(Color, v.Color, 10000, 50000) +
         BorderOffsets.SimilarityValue(v.BorderOffsets, 100);
}

void TRPTabInfo::SetPosition(Longint value) {
  if (value == FPosition) return;
  FPosition = value;
  // An item outside a tab collection just stores the value. Inside one, the sort can move this
  // item, so an index read before the call may afterwards belong to another tab.
  if (auto* tabs = dynamic_cast<TRPTabInfos*>(Collection())) {
    tabs->BeginUpdate();
    tabs->SortByPosition();
    tabs->EndUpdate();
  }
}

void TRPTabInfo::Assign(TPersistent* source) {
  if (auto* t = dynamic_cast<TRPTabInfo*>(source)) {
    // Goes through SetPosition, not the field, so that a changed position also moves the tab to
    // its sorted place.
    SetPosition(t->FPosition);
    Align = t->Align;
    Leader = t->Leader;
    return;
  }
  TCollectionItem::Assign(source);
}

bool TRPTabInfo::IsEqual(const TRPTabInfo& v) const {
  return FPosition == v.FPosition && Align == v.Align && Leader == v.Leader;
}

Longint TRPTabInfo::SimilarityValue(const TRPTabInfo& v) const {
  return WeightedIntSimilarity(FPosition, v.FPosition, 200) + (Align == v.Align ? 100 : 0) +
         (Leader == v.Leader ? 50 : 0);
}

AnsiString TRPTabInfo::GetDisplayName() {
  // Indexed by Align, so the words must keep the order of TRPTabAlign.
  static constexpr const char* kAlign[] = {"left", "right", "center"};
  AnsiString s = AnsiString(kAlign[Align]) + " at " + std::to_string(FPosition);
  if (!Leader.empty()) {
    s += " (";
    for (int i = 0; i < 6; ++i) s += Leader;
    s += ")";
  }
  return s;
}

void TRPTabInfos::SortByPosition() {
  // The pointers are collected first because SetIndex rearranges the collection itself; reading
  // items from it during the moves would pick up shifted ones.
  std::vector<TRPTabInfo*> sorted;
  for (int i = 0; i < Count(); ++i) sorted.push_back(GetItem(i));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](TRPTabInfo* a, TRPTabInfo* b) { return CompareTabPositions(a, b) < 0; });
  // Indexes are given out from 0 upwards, so later moves leave the items already placed where they
  // are. Positions 100, 40, 70 end as 40, 70, 100, and tabs at equal positions keep their order
  // thanks to the stable sort.
  for (int i = 0; i < static_cast<int>(sorted.size()); ++i) sorted[static_cast<size_t>(i)]->SetIndex(i);
}

bool TRPTabInfos::IsEqual(const TRPTabInfos& v) const {
  if (Count() != v.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetItem(i)->IsEqual(*v.GetItem(i))) return false;
  return true;
}

// Pairs tabs by index up to the shorter list's length, then takes off 400 for each tab without a
// partner. Three tabs against one give m = 1 and a penalty of 800.
Longint TRPTabInfos::SimilarityValue(const TRPTabInfos& v) const {
  const int m = std::min(Count(), v.Count());
  Longint result = 0;
  for (int i = 0; i < m; ++i) result += GetItem(i)->SimilarityValue(*v.GetItem(i));
  return result - 400 * (Count() - m) - 400 * (v.Count() - m);
}

}  // namespace tk
