// Lines of paragraphs with a text direction: the visual order of a line's draw items, the order in which
// hit testing walks them, and the character boundaries of a run from character placement.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CharPlacement.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The direction a character gives a run's end, or `dflt` when it has no strong direction.
TRPBiDiMode CharDirection(TCustomRPData& doc, int itemNo, Longint styleNo, int charNo, TRPBiDiMode dflt) {
  const TCustomRPItemInfo* item = doc.GetItem(itemNo);
  const AnsiString& text = doc.GetItemText(itemNo);
  WideChar c;
  if (item->IsUnicode()) {
    c = GetItemChar(text, charNo, item->ItemOptions);
  } else {
    const WideString w = platform::MultiByteToWide(
        std::string_view(text).substr(static_cast<size_t>(charNo - 1), 1), doc.GetStyleCodePage(styleNo));
    if (w.empty()) return dflt;
    c = w[0];
  }
  switch (platform::GetCharDirection(doc.GetTextStyleLocale(styleNo), c)) {
    case platform::TCharDirection::LeftToRight:
      return rpbdLeftToRight;
    case platform::TCharDirection::RightToLeft:
      return rpbdRightToLeft;
    default:
      return dflt;
  }
}

}  // namespace

void TCustomRPFormattedData::OrderBiDiLine(int first, int last) {
  if (first > last) return;
  TRPDrawLineInfo* head = DrawItems[first];
  TCustomRPItemInfo* headItem = GetItem(head->ItemNo);
  const TParaInfo* para = GetItemParaStyle(head->ItemNo);
  const TRPBiDiMode paraMode = GetParaBiDiMode(headItem->ParaNo);
  if (paraMode == rpbdUnspecified) return;
  const bool rtl = paraMode == rpbdRightToLeft;
  // A right-to-left paragraph has its first indent (or its marker's room) on the right.
  if (rtl && headItem->StartsParagraph() && (headItem->StyleNo < 0 || head->CharOffset <= 1)) {
    auto* marker =
        headItem->StyleNo == rpsnListMarker ? dynamic_cast<TRPNonTextItemInfo*>(headItem) : nullptr;
    const Int64 shift = marker ? Int64{ScreenToDeviceX(marker->GetLeftOffset(), FRes)}
                               : -Int64{ScreenToDeviceX(para->FirstIndent, FRes)};
    for (int i = first; i <= last; ++i) DrawItems[i]->Left = Clamp32(DrawItems[i]->Left + shift);
  }

  // Each run's direction at its start and at its end.
  const int count = last - first + 1;
  std::vector<TRPBiDiMode> starts(static_cast<size_t>(count), paraMode), ends(starts);
  for (int k = 0; k < count; ++k) {
    const TRPDrawLineInfo* d = DrawItems[first + k];
    TCustomRPItemInfo* item = GetItem(d->ItemNo);
    if (item->StyleNo < 0) continue;
    const Longint styleNo = GetActualStyleNo(item);
    TRPBiDiMode mode = paraMode;
    if (TRPStyle* style = GetRPStyle()) {
      const TRPBiDiMode own = style->TextStyles()->GetItem(styleNo)->BiDiMode;
      if (own != rpbdUnspecified) mode = own;
    }
    starts[static_cast<size_t>(k)] = ends[static_cast<size_t>(k)] = mode;
    // The first and the last character with a direction of their own: spaces and punctuation at a run's
    // edges (the space that begins each word of a justified paragraph) take the direction of the letters
    // next to them, as they do inside the run.
    const int end = d->CharOffset + d->Length;
    for (int c = d->CharOffset; c < end; ++c)
      if (const TRPBiDiMode m = CharDirection(*this, d->ItemNo, styleNo, c, rpbdUnspecified);
          m != rpbdUnspecified) {
        starts[static_cast<size_t>(k)] = m;
        break;
      }
    for (int c = end - 1; c >= d->CharOffset; --c)
      if (const TRPBiDiMode m = CharDirection(*this, d->ItemNo, styleNo, c, rpbdUnspecified);
          m != rpbdUnspecified) {
        ends[static_cast<size_t>(k)] = m;
        break;
      }
  }

  // The visual order. A run joins the previous one's group when the direction runs on across their
  // boundary; otherwise it opens a group of the paragraph's direction. Groups of the paragraph's direction
  // follow one another in that direction (appended on the right in a left-to-right paragraph, put on the
  // left in a right-to-left one); inside a group of the other direction each run goes beside the previous
  // one in the group's direction.
  std::vector<int> order;
  order.reserve(static_cast<size_t>(count));
  size_t at = 0;  // where the previous run went
  for (int k = 0; k < count; ++k) {
    const TRPBiDiMode boundary = k > 0 && ends[static_cast<size_t>(k) - 1] == starts[static_cast<size_t>(k)]
                                     ? starts[static_cast<size_t>(k)]
                                     : paraMode;
    if (boundary == paraMode)
      at = rtl ? 0 : order.size();
    else if (boundary == rpbdLeftToRight)
      ++at;  // a left-to-right group in a right-to-left paragraph grows to the right
    // (a right-to-left group in a left-to-right paragraph grows to the left: the run goes before the
    // previous one, at its place)
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), first + k);
  }

  // Laid out in that order from the line's left, each draw item keeping the gap to its logical predecessor.
  std::vector<Longint> gaps(static_cast<size_t>(count), 0);
  Longint x = head->Left;
  for (int k = 1; k < count; ++k) {
    const TRPDrawLineInfo* prev = DrawItems[first + k - 1];
    gaps[static_cast<size_t>(k)] = Clamp32(Int64{DrawItems[first + k]->Left} - prev->Left - prev->Width);
  }
  for (int n : order) {
    TRPDrawLineInfo* d = DrawItems[n];
    d->Left = Clamp32(Int64{x} + gaps[static_cast<size_t>(n - first)]);
    x = Clamp32(Int64{d->Left} + d->Width);
  }
}

std::vector<int> TCustomRPFormattedData::VisualLineOrder(int first, int last) {
  std::vector<int> order;
  for (int i = first; i <= last; ++i) order.push_back(i);
  if (first <= last && GetParaBiDiMode(GetItem(DrawItems[first]->ItemNo)->ParaNo) != rpbdUnspecified)
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return DrawItems[a]->Left < DrawItems[b]->Left; });
  return order;
}

}  // namespace tk
