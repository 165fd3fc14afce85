// The formatter's line-level work: placing text runs, non-text items and tabs on lines, wrapping at break
// opportunities, indents, alignment, justification and line spacing.
#include <algorithm>
#include <typeinfo>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/LineBreak.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// Looked for in the stored text, since the display text may hold a zero-width space at the same
// index.
constexpr WideChar kSoftHyphen = 0xAD;

// The text of the item being placed, in the forms the fitting needs: the display text (what is measured)
// and the stored one (where breaks are looked for), as code units.
struct TRunText {
  // The four views do not own their text, and an index counts the same code unit in the display
  // and the stored form. A preparation step that changed the text's length would break both the
  // fitting and the break search.
  bool Unicode = false;
  std::string_view AnsiDisplay;
  std::string_view AnsiStored;
  std::u16string_view WideDisplay;
  std::u16string_view WideStored;

  // The views point into the arguments, so those strings must outlive this object. FormatItemRun
  // passes its own parameters and the wide strings kept in the formatting state.
  TRunText(const AnsiString& display, const AnsiString& stored, bool unicode, const WideString& wideDisplay,
           const WideString& wideStored)
      : Unicode(unicode),
        AnsiDisplay(display),
        AnsiStored(stored),
        WideDisplay(wideDisplay),
        WideStored(wideStored) {}
  // The index is zero-based, unlike the one-based CharOffset of a draw item. The cast through Byte
  // keeps a character above 127 from being sign-extended: 0xE9 gives 233.
  WideChar StoredAt(int i) const {
    return Unicode ? WideStored[static_cast<size_t>(i)]
                   : static_cast<Byte>(AnsiStored[static_cast<size_t>(i)]);
  }
  WideChar DisplayAt(int i) const {
    return Unicode ? WideDisplay[static_cast<size_t>(i)]
                   : static_cast<Byte>(AnsiDisplay[static_cast<size_t>(i)]);
  }
  // The width comes from the display form. A hidden soft hyphen is measured there as a zero-width
  // space, so callers that may end a line on one add the hyphen's width themselves.
  Longint Measure(IRPTextMeasurer& m, int pos, int count) const {
    if (count <= 0) return 0;
    if (Unicode) return GetUnicodeTextExtent(m, WideDisplay.substr(pos, count)).cx;
    return m.ExtentA(AnsiDisplay.substr(static_cast<size_t>(pos), static_cast<size_t>(count))).cx;
  }
};

// A soft hyphen that the display text holds as a zero-width space.
bool IsHiddenSoftHyphen(const TRunText& t, int i) {
  return t.Unicode && t.StoredAt(i) == kSoftHyphen && t.DisplayAt(i) == kZeroWidthSpace;
}

// Steps back to the boundary before b and then forward again; inside a sequence the forward step
// overshoots b. For a base, a combining mark and "x", b = 1 goes back to 0 and forward to 2, so it
// is no boundary, while b = 2 comes back to 2 and is one.
bool IsGraphemeBoundary(std::u16string_view w, size_t b) {
  if (b == 0 || b >= w.size()) return true;
  return NextGraphemeBoundary(w, PrevGraphemeBoundary(w, b)) == b;
}

}  // namespace

// --------------------------------------------------------------------------------------------- items

void TCustomRPFormattedData::FormatItems(int firstItem, int lastItem, TRPFormattingState& state) {
  TRPStyle* style = GetRPStyle();
  const bool showSpecial = GetOptions().Contains(rpoShowSpecialCharacters);
  for (int i = firstItem; i <= lastItem; ++i) {
    TCustomRPItemInfo* item = GetItem(i);
    // The cached UTF-16 text is recognised by item number and length alone, so it is dropped here
    // lest different text of equal length be taken for it.
    state.WideItemNo = -1;
    if (item->StartsParagraph()) state.ParaStartNo = i;
    if (item->StyleNo < 0) {
      // A non-text item needs no strings: FormatItemRun branches on the negative style before it
      // looks at the count, so this zero does not mean an empty text.
      FormatItemRun({}, {}, 0, 0, i, state);
    } else if (GetItemParaStyle(i)->Alignment == rpaJustify) {
      // FinishLine can stretch a line only between draw items, so a justified paragraph's text has
      // to arrive there as separate words.
      FormatItemByWords(i, state);
    } else {
      const AnsiString& stored = GetItemText(i);
      const TFontInfo* textStyle = style->TextStyles()->GetItem(GetActualStyleNo(item));
      const AnsiString display = PrepareItemTextForDisplay(stored, *textStyle, /*atLineEnd=*/false,
                                                           showSpecial, /*removeZeroWidth=*/false);
      FormatItemRun(display, stored, 0, GetItemTextLength(stored, item->ItemOptions), i, state);
    }
  }
}

void TCustomRPFormattedData::FormatItemByWords(int itemNo, TRPFormattingState& state) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  const AnsiString& stored = GetItemText(itemNo);
  const TFontInfo* textStyle = GetRPStyle()->TextStyles()->GetItem(GetActualStyleNo(item));
  const AnsiString display =
      PrepareItemTextForDisplay(stored, *textStyle, /*atLineEnd=*/false,
                                GetOptions().Contains(rpoShowSpecialCharacters), /*removeZeroWidth=*/false);
  const int length = GetItemTextLength(stored, item->ItemOptions);
  state.WideItemNo = -1;
  if (length == 0) {
    // An empty item still goes through the run formatter, which gives it a zero-width draw item
    // and so a line height.
    FormatItemRun(display, stored, 0, 0, itemNo, state);
    return;
  }
  // Chunks of an optional leading space and everything up to the next space: each is its own draw item,
  // and justification widens the space at its start.
  int i = 0;
  // "ab cd ef" becomes "ab", " cd" and " ef"; with two spaces, "a  b" becomes "a", " " and " b".
  // Each pass takes at least one character, either the leading space or the first letter, so the
  // loop ends.
  while (i < length) {
    const int start = i;
    if (IsItemCharSpace(stored, i + 1, item->ItemOptions)) ++i;
    while (i < length && !IsItemCharSpace(stored, i + 1, item->ItemOptions)) ++i;
    FormatItemRun(display, stored, start, i - start, itemNo, state);
  }
}

// LastTextStyle must receive the outgoing style before GetItem runs and before CurStyleNo changes.
// Code that may have changed the font sets CurStyleNo to -1, which makes the next text run come
// back here. The canvas is replaced only when the cached font brings its own.
void TCustomRPFormattedData::LoadTextStyle(Longint styleNo, int itemNo, TRPFormattingState& state) {
  state.FontCache->LastTextStyle = state.CurStyleNo;
  state.FontCache->CurrentBiDiMode = GetParaBiDiMode(GetItemPara(itemNo));
  state.Font = state.FontCache->GetItem(styleNo);
  state.CurStyleNo = styleNo;
  state.Metrics = state.Font->Metrics;
  state.VShiftPx = state.Font->VerticalShift;
  if (state.Font->Canvas) state.Canvas = state.Font->Canvas;
}

// The draw item goes in at DrawCount, so callers find it at DrawCount - 1 afterwards. The item's
// DrawItemNo is set from its first draw item, and is left alone when the items are shared.
void TCustomRPFormattedData::InsertDrawItem(TRPDrawLineInfo* drawItem, int itemNo, bool firstOfItem,
                                            TRPFormattingState& state) {
  DrawItems.InsertDrawItem(state.DrawCount, drawItem);
  if (firstOfItem && !ShareItems()) GetItem(itemNo)->DrawItemNo = state.DrawCount;
  ++state.DrawCount;
}

// The rectangle is copied from the draw item at this moment, so the draw item must already be
// placed, sized and inserted.
void TCustomRPFormattedData::AddJump(int drawItemNo, Longint id, TCursor cursor) {
  const TRPDrawLineInfo* d = DrawItems[drawItemNo];
  auto jump = Own(Create<TRPJumpInfo>());
  jump->RPData = this;
  jump->X = d->Left;
  jump->Y = d->Top;
  jump->W = d->Width;
  jump->H = d->Height;
  jump->Id = id;
  jump->DrawItemNo = drawItemNo;
  jump->Cursor = cursor;
  Jumps.push_back(std::move(jump));
}

// ---------------------------------------------------------------------------------------------- lines

void TCustomRPFormattedData::RaiseLine(Longint ascent, TRPFormattingState& state) {
  // Makes room above the baseline for something taller while the line's top stays put. With an
  // ascent of 10 and a new one of 14, the draw items already on the line and the baseline move
  // down by 4. A smaller ascent changes nothing, and the caller places its own draw item
  // afterwards, from the new BaseY.
  if (ascent <= state.Ascent) return;
  const Longint d = ascent - state.Ascent;
  for (int i = state.DrawCount - 1; i >= 0; --i) {
    TRPDrawLineInfo* item = DrawItems[i];
    item->Top = Sum(item->Top, d);
    // The item that starts the line is moved as well, and the walk stops there so that earlier
    // lines keep their place.
    if (item->StartsLine) break;
  }
  state.BaseY = Sum(state.BaseY, d);
  state.Ascent = ascent;
}

void TCustomRPFormattedData::EndLine(bool isLastLineOfPara, TRPFormattingState& state) {
  // A pending tab must be settled first: it moves the text after it, and FinishLine takes the free
  // space from the last draw item's right edge.
  FinishTab(state);
  // FinishLine returns the extra line spacing, which pushes down the baseline from which the next
  // line is placed.
  state.BaseY = Sum(state.BaseY, FinishLine(Sum(state.LineLeft, state.LineWidth), state.DrawCount,
                                            isLastLineOfPara, state.SkipFinish));
}

// Returns null for a paragraph outside a list. The paragraph's own marker is preferred; the
// continued marker is asked for only when printing resumes inside a paragraph.
const TRPListLevel* TCustomRPFormattedData::ParagraphListLevel(int paraStart, bool continuesPrinted) {
  if (auto* marker = dynamic_cast<const TRPMarkerItemInfo*>(GetItem(paraStart)))
    if (const TRPListLevel* level = marker->GetLevelInfo(GetRPStyle())) return level;
  if (!continuesPrinted) return nullptr;
  int listNo = -1, levelNo = -1;
  bool found = false;
  GetContinuedListMarker(listNo, levelNo, found);
  return found ? GetListLevelInfo(GetRPStyle(), listNo, levelNo) : nullptr;
}

void TCustomRPFormattedData::GetLineIndents(int itemNo, bool newPara, Longint& lineIndent,
                                            Longint& paraLeftIndent, Longint& paraRightIndent) {
  const TParaInfo* para = GetItemParaStyle(itemNo);
  const TCustomRPItemInfo* item = GetItem(itemNo);
  const int paraStart = GetParaStart(itemNo);
  // A print copy that begins inside a paragraph lays its first lines out as that paragraph's continuation,
  // under the list the paragraph belongs to.
  const bool continuesPrinted = (State & rpstFirstParaContinuesList) && paraStart == 0;
  // Without this the continuation would take the marker indent or the first-line indent of a
  // paragraph that began earlier.
  if (continuesPrinted) newPara = false;
  // Lines of a list paragraph are indented by the marker's level: the marker's own line from the marker
  // indent, the others (wrapped lines, lines after a line break) from the level's left indent.
  if (const TRPListLevel* level = ParagraphListLevel(paraStart, continuesPrinted)) {
    // The marker indent applies to the line that the marker item itself opens. A later item of the
    // same paragraph has another number than paraStart and so gets the left indent.
    const Longint listIndent = paraStart == itemNo && newPara ? level->MarkerIndent : level->LeftIndent;
    const bool rtl = GetParaBiDiMode(GetItemPara(itemNo)) == rpbdRightToLeft;
    // In a right-to-left paragraph the list indent belongs to the right side, and the left side
    // keeps the paragraph's own indent.
    lineIndent = paraLeftIndent = ScreenToDeviceX(rtl ? para->LeftIndent : listIndent, FRes);
    paraRightIndent = ScreenToDeviceX(rtl ? listIndent : para->RightIndent, FRes);
    return;
  }
  Int64 indent = para->LeftIndent;
  // The first-line indent is added to this line but kept out of paraLeftIndent, which the tab
  // stops use. With a left indent of 20 and a first indent of 15 the first line begins at 35 and
  // wrapped lines at 20. An item after a line break or one of full line width gets no first
  // indent.
  if (newPara && !item->GetLineBreakBefore() && !item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine))
    indent += para->FirstIndent;
  lineIndent = ScreenToDeviceX(Clamp32(indent), FRes);
  paraLeftIndent = ScreenToDeviceX(para->LeftIndent, FRes);
  paraRightIndent = ScreenToDeviceX(para->RightIndent, FRes);
}

// Closes the current line and then sets up the geometry of the next. The order matters: the
// trailing space and the hyphen change the last draw item's width, EndLine aligns by that width
// using the old LineLeft and LineWidth, and only then are these replaced. The caller must set
// NewPara beforehand and place the first draw item of the new line afterwards.
void TCustomRPFormattedData::StartNewLine(int itemNo, bool softWrap, TRPFormattingState& state) {
  if (softWrap && state.DrawCount > 0) {
    TRPDrawLineInfo* last = DrawItems[state.DrawCount - 1];
    TCustomRPItemInfo* lastItem = GetItem(last->ItemNo);
    if (lastItem->StyleNo >= 0 && last->Length > 0) {
      const AnsiString& text = GetItemText(last->ItemNo);
      const Byte options = lastItem->ItemOptions;
      const WideChar lastChar = GetItemChar(text, last->CharOffset + last->Length - 1, options);
      // The space at a soft wrap is not shown at the line's end.
      bool beginsLine = last->StartsLine != 0;
      if (!beginsLine && state.DrawCount >= 2) {
        // A space right after a list marker counts as the beginning of the line, so it is kept
        // like one that starts the line itself.
        const TRPDrawLineInfo* prev = DrawItems[state.DrawCount - 2];
        beginsLine = prev->StartsLine && prev->ItemNo != last->ItemNo &&
                     GetItem(prev->ItemNo)->StyleNo == rpsnListMarker;
      }
      if (!state.SpaceEaten && lastChar == ' ' && !beginsLine) {
        // A draw item with CharOffset 1 is shortened even to zero length and not removed, because
        // the item's DrawItemNo refers to its first draw item. A lone space further inside the
        // item can be deleted.
        if (last->Length > 1 || last->CharOffset == 1) {
          --last->Length;
          TRPFontInfoCache* cache = state.FontCache;
          // The state may already hold the next item's font, so the shortened text is measured in
          // its own style and the state's font is fetched again afterwards. JustifyExtra is added
          // back because the new measurement does not contain it.
          const Longint own = GetActualStyleNo(lastItem);
          cache->LastTextStyle = state.CurStyleNo;
          TRPFontInfoCacheItem* font = cache->GetItem(own);
          const AnsiString display = PrepareItemTextForDisplay(
              CopyItemText(text, last->CharOffset, last->Length, options), *font->TextStyle,
              /*atLineEnd=*/false, /*showSpecial=*/false, /*removeZeroWidth=*/false);
          last->Width = GetItemTextWidth(display, font->Measurer(), options) + last->JustifyExtra;
          if (state.CurStyleNo >= 0 && state.CurStyleNo != own) {
            cache->LastTextStyle = own;
            state.Font = cache->GetItem(state.CurStyleNo);
          }
        } else {
          DrawItems.DeleteDrawItem(state.DrawCount - 1);
          --state.DrawCount;
          last = nullptr;
        }
        // Tells FormatItemRun that the space of this wrap is gone, so that it does not also skip
        // one at the start of the new line.
        state.SpaceEaten = true;
      }
      // A soft hyphen where the line wraps shows as "-".
      const bool hyphensShown =
          GetOptions().Contains(rpoShowSpecialCharacters) && (VisibleSpecialCharacters & 8);
      // The hyphen's width is added only now, when it is certain that the line ends here. A last
      // character that was a trimmed space does not match, so a deleted draw item is not touched.
      if (last && lastItem->IsUnicode() && lastChar == kSoftHyphen && !hyphensShown) {
        TRPFontInfoCache* cache = state.FontCache;
        cache->LastTextStyle = state.CurStyleNo;
        last->Width += cache->GetItem(GetActualStyleNo(lastItem))->HyphenSize.cx;
        if (state.CurStyleNo >= 0) state.Font = cache->GetItem(state.CurStyleNo);
      }
    }
  }
  // NewPara is also set for an item after a line break, so the line before such a break counts as
  // a last line and is not justified.
  EndLine(state.NewPara, state);
  Longint lineIndent = 0;
  GetLineIndents(itemNo, state.NewPara, lineIndent, state.ParaLeftIndent, state.ParaRightIndent);
  TCustomRPItemInfo* item = GetItem(itemNo);
  if (state.NewPara && !item->GetLineBreakBefore()) {
    // The previous paragraph's space after and this one's space before add up, and go into Descent
    // because the next line's top is BaseY + Descent. A descent of 4 with spaces of 6 and 10
    // device pixels puts that top 20 below the old baseline.
    Int64 gap = ScreenToDeviceY(GetItemParaStyle(itemNo)->SpaceBefore, FRes);
    if (itemNo > 0) gap += ScreenToDeviceY(GetItemParaStyle(itemNo - 1)->SpaceAfter, FRes);
    state.Descent = Clamp32(state.Descent + gap);
  }
  const TParaInfo* para = GetItemParaStyle(itemNo);
  const Longint width = para->Options.Contains(rppaoNoWrap) ? DocumentWidth : TextWidth;
  // LineX is measured from LineLeft, so it can be compared directly with this width.
  state.LineWidth = Clamp32(Int64{width} - state.ParaRightIndent - lineIndent);
  state.LineLeft = Clamp32(Int64{FScaledLeftMargin} + lineIndent);
}

// Right and centre tabs are placed narrow and widened here, once the text after them is known.
// Call this before a new tab is positioned and before a line is aligned. A negative TabDrawItem
// means that no tab is waiting.
void TCustomRPFormattedData::FinishTab(TRPFormattingState& state) {
  if (state.TabDrawItem < 0) return;
  // A stop beyond the line's right edge is pulled back to that edge.
  const Longint stop = std::min<Longint>(state.TabPos, Clamp32(Int64{state.LineLeft} + state.LineWidth));
  TRPDrawLineInfo* tab = DrawItems[state.TabDrawItem];
  const TRPDrawLineInfo* last = DrawItems[state.DrawCount - 1];
  Int64 shift;
  // Right: with the stop at 200 and the text ending at 150, the shift is 50. Centre: with the tab
  // ending at 100 and the text at 160, it is (400 - 260) / 2 = 70, so the text runs from 170 to
  // 230 around 200. Text too wide for its place gives a negative shift, which is cut to zero.
  if (state.TabAlign == rptaRight)
    shift = Int64{stop} - (Int64{last->Left} + last->Width);
  else
    shift = (2 * Int64{stop} - tab->Left - tab->Width - last->Left - last->Width) / 2;
  const Longint s = Clamp32(std::max<Int64>(shift, 0));
  tab->Width += s;
  if (auto* item = dynamic_cast<TRPTabItemInfo*>(GetItem(tab->ItemNo)); item && !(GetFlags() & rpdfPrinting))
    item->LastWidth = tab->Width;
  for (int i = state.TabDrawItem + 1; i < state.DrawCount; ++i) DrawItems[i]->Left += s;
  // The insertion point moves with the text, so that an item added to the same line follows on
  // without overlap.
  state.LineX += s;
  state.TabDrawItem = -1;
}

// Aligns the draw items of the last line, from the one that starts it up to drawCount, and returns
// the extra spacing below it. The caller has to add that result to the baseline.
Longint TCustomRPFormattedData::FinishLine(Longint lineRight, int drawCount, bool isLastLineOfPara,
                                           bool& skipFinish) {
  // A request to skip holds for one line: it is cleared as it is used.
  if (skipFinish) {
    skipFinish = false;
    return 0;
  }
  if (drawCount <= 0) return 0;
  TRPDrawLineInfo* last = DrawItems[drawCount - 1];
  // Items of full line width were already aligned when they were placed.
  if (GetItem(last->ItemNo)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) return 0;
  int first = drawCount - 1;
  while (first > 0 && !DrawItems[first]->StartsLine) --first;

  const TParaInfo* para = GetItemParaStyle(last->ItemNo);
  TRPAlignment align = para->Alignment;
  // Justified text with an explicit direction is set flush left instead of being spread.
  if (align == rpaJustify && para->BiDiMode != rpbdUnspecified) align = rpaLeft;
  Int64 free = 0;
  if (align != rpaLeft && !(align == rpaJustify && isLastLineOfPara)) {
    // This is the space to the right of the last draw item. It stays zero for left-aligned lines
    // and for the last line of a justified paragraph, which are therefore not moved.
    free = Int64{lineRight} - last->Left - last->Width;
    if (align == rpaCenter) free = std::max<Int64>(0, free / 2);
  }

  Int64 gap = 0;
  if (para->LineSpacingType == rplsSpaceBetween && para->LineSpacing >= 0) {
    // Percentage spacing works on the height covered by the line's text alone: 20 pixels at 150
    // give a gap of 10, at 80 a gap of -4. On a line without text, top stays above bottom and the
    // gap is zero.
    gap = ScreenToDeviceY(para->LineSpacing, FRes);
  } else if (para->LineSpacingType == rplsPercent && para->LineSpacing >= 50) {
    Int64 top = INT64_MAX, bottom = INT64_MIN;
    for (int i = first; i < drawCount; ++i)
      if (GetItem(DrawItems[i]->ItemNo)->StyleNo >= 0) {
        top = std::min<Int64>(top, DrawItems[i]->Top);
        bottom = std::max<Int64>(bottom, Int64{DrawItems[i]->Top} + DrawItems[i]->Height);
      }
    if (top <= bottom) gap = (bottom - top) * (Int64{para->LineSpacing} - 100) / 100;
  }
  const Longint lineGap = Clamp32(gap);
  if (lineGap != 0)
    for (int i = first; i < drawCount; ++i) DrawItems[i]->LineGap = lineGap;

  if (align != rpaJustify || isLastLineOfPara) {
    const Longint s = Clamp32(free);
    if (s != 0)
      for (int i = first; i < drawCount; ++i) DrawItems[i]->Left += s;
    OrderBiDiLine(first, drawCount - 1);
    return lineGap;
  }
  // A single draw item offers no place to spread the line.
  if (drawCount - first < 2) {
    OrderBiDiLine(first, drawCount - 1);
    return lineGap;
  }
  // The spread starts after the line's last tab, or after its first draw item.
  int start = first + 1;
  for (int i = drawCount - 1; i > first; --i)
    if (GetItem(DrawItems[i]->ItemNo)->StyleNo == rpsnTab) {
      start = i + 1;
      break;
    }
  auto startsWithSpace = [&](const TRPDrawLineInfo* d) {
    const TCustomRPItemInfo* item = GetItem(d->ItemNo);
    return item->StyleNo >= 0 && d->Length > 0 &&
           GetItemChar(GetItemText(d->ItemNo), d->CharOffset, item->ItemOptions) == ' ';
  };
  int spaces = 0;
  for (int i = start; i < drawCount; ++i)
    if (startsWithSpace(DrawItems[i])) ++spaces;
  // A line that is too wide is not squeezed: the free space counts as zero.
  free = std::max<Int64>(free, 0);
  for (int i = start; i < drawCount; ++i) {
    TRPDrawLineInfo* d = DrawItems[i];
    if (spaces > 0 && startsWithSpace(d)) {
      // Dividing what is left by the spaces still to come uses up the rounding remainder. Ten
      // pixels over three spaces give 3, then 7 / 2 = 3, then 4.
      const Longint extra = Clamp32(free / spaces);
      d->JustifyExtra = extra;
      d->Width += extra;
      free -= extra;
      --spaces;
    }
    // Positions are rebuilt from the left neighbour, so the widening of one item carries on to
    // those after it. The start is at least first + 1, so a neighbour exists.
    const TRPDrawLineInfo* prev = DrawItems[i - 1];
    d->Left = prev->Left + prev->Width;
  }
  OrderBiDiLine(first, drawCount - 1);
  return lineGap;
}

// --------------------------------------------------------------------------------------------- text

namespace {

// How many leading characters of text[pos, pos + count) fit within avail: an interpolation search over
// measured widths. Widths times character counts are computed in 64 bits.
// A count inside a character sequence (a surrogate pair, a base and its combining marks) moved forward to
// the sequence's end.
int ToCharacterEnd(const TRunText& t, int pos, int count, int fit) {
  // A fit of zero counts as a boundary and stays zero, so "nothing fits" still reaches
  // NextRunPiece.
  if (!t.Unicode || !IsWinNT) return fit;
  const auto run = t.WideStored.substr(static_cast<size_t>(pos), static_cast<size_t>(count));
  if (IsGraphemeBoundary(run, static_cast<size_t>(fit))) return fit;
  return static_cast<int>(NextGraphemeBoundary(run, static_cast<size_t>(fit)));
}

// The device's own count of the characters within avail (GetTextExtentExPoint), used when laying out for
// printing: there the device measures a run as it prints it.
int FitByExtent(const TRunText& t, int pos, int count, Longint avail, Longint hyphenWidth,
                IRPTextMeasurer& m) {
  TRPTextSize size;
  if (!t.Unicode)
    return m.FitA(t.AnsiDisplay.substr(static_cast<size_t>(pos), static_cast<size_t>(count)), avail, nullptr,
                  size);
  const auto w = t.WideDisplay.substr(static_cast<size_t>(pos), static_cast<size_t>(count));
  int fit = MeasureTextFit(m, WideToRawUnicode(w), size, rpUnicodeOption, nullptr, avail);
  // A soft hyphen that ends the line shows as "-", which must fit too.
  if (fit > 0 && IsHiddenSoftHyphen(t, pos + fit - 1) && Int64{t.Measure(m, pos, fit)} + hyphenWidth > avail)
    --fit;
  // When the next character is a soft hyphen, the letter before it moves to the next line too, so
  // that the hyphen does not begin a line. The correction to whole sequences comes last, as this
  // step could land inside one.
  if (fit > 0 && fit < count && t.StoredAt(pos + fit) == kSoftHyphen) --fit;
  return ToCharacterEnd(t, pos, count, fit);
}

int FitRun(const TRunText& t, int pos, int count, Longint avail, Longint hyphenWidth, bool noWrap,
           bool byExtent, IRPTextMeasurer& m) {
  // Without wrapping the whole run is taken, however wide it is.
  if (noWrap) return count;
  if (byExtent) return FitByExtent(t, pos, count, avail, hyphenWidth, m);
  const Longint whole = t.Measure(m, pos, count);
  if (whole <= avail && whole >= 0) return count;
  // The search keeps low as a count that fits and high as one that does not. With 20 characters
  // 200 wide and 75 available, the first guess is 75 * 20 / 200 = 7; if those measure 63, the next
  // is 7 + 12 * 13 / 137 = 8. The clamp keeps the guess strictly between the bounds, so the range
  // shrinks on every pass, and the span is made 1 when both widths are equal, to avoid dividing by
  // zero.
  int low = 0, high = count;
  Int64 lowW = 0, highW = whole;
  while (low + 1 < high) {
    const Int64 span = highW == lowW ? highW + 1 - lowW : highW - lowW;
    Int64 guess = low + (Int64{avail} - lowW) * (high - low) / span;
    guess = std::clamp<Int64>(guess, low + 1, high - 1);
    const int g = static_cast<int>(guess);
    Int64 w = t.Measure(m, pos, g);
    // Ending the line on this character would show a hyphen, so its width counts towards the fit.
    if (IsHiddenSoftHyphen(t, pos + g - 1)) w += hyphenWidth;
    if (w == avail) {
      low = g;
      break;
    }
    if (w < avail) {
      low = g;
      lowW = w;
    } else {
      high = g;
      highW = w;
    }
  }
  if (!t.Unicode) return low;
  // A line does not end right before a soft hyphen.
  if (low > 0 && low < count && t.StoredAt(pos + low) == kSoftHyphen) --low;
  // A count inside a sequence is first extended to the sequence's end; if that no longer fits, it
  // is cut back to the sequence's start. The result can then be zero.
  const int next = ToCharacterEnd(t, pos, count, low);
  if (next == low || t.Measure(m, pos, next) <= avail) return next;
  const auto run = t.WideStored.substr(static_cast<size_t>(pos), static_cast<size_t>(count));
  return static_cast<int>(PrevGraphemeBoundary(run, static_cast<size_t>(low)));
}

// What stays the same while one run is cut into line pieces.
struct TRunBreaking {
  // Text and Measurer are references, so this must not outlive the FormatItemRun call that builds
  // it.
  const TRunText& Text;
  IRPTextMeasurer& Measurer;
  Longint HyphenWidth;
  bool NoWrap;
  bool ByExtent;   // measured by extent (printing)
  bool Trim;       // a space at a soft line break is consumed
  bool NextJoins;  // the next item continues the line
};

// The next piece of a run that goes on the current line: Piece characters from pos, then one space eaten
// when Eat; Wrap when nothing fits and the line may not be cut (mayCut), so the run goes on a new line.
struct TRunPiece {
  // With Wrap set nothing is consumed, and the caller must ask again for the same position on a
  // new line.
  int Piece = 0;
  bool Eat = false;
  bool Wrap = false;
};

// Prefers, in this order, the whole rest, a break opportunity, a fresh line, and a cut inside the
// word. The result is either Wrap or at least one character, which keeps the caller's loop moving.
TRunPiece NextRunPiece(const TRunBreaking& b, int pos, int remaining, Longint avail, bool mayCut) {
  const TRunText& text = b.Text;
  int fitted = FitRun(text, pos, remaining, avail, b.HyphenWidth, b.NoWrap, b.ByExtent, b.Measurer);
  if (fitted == 0) {
    if (!mayCut) return {0, false, true};
    // On a line narrower than one character, one is placed regardless; for Unicode text it is a
    // whole sequence, so that a pair is not split.
    fitted = 1;
    if (text.Unicode && IsWinNT)
      fitted = static_cast<int>(NextGraphemeBoundary(
          text.WideStored.substr(static_cast<size_t>(pos), static_cast<size_t>(remaining)), 0));
  }
  if (fitted >= remaining) return {fitted};
  // A break opportunity within what fits (the character after it counts unless it ends the run).
  int k = -1;
  if (text.Unicode) {
    k = FindUnicodeLineBreak(text.WideStored.substr(static_cast<size_t>(pos), static_cast<size_t>(remaining)),
                             fitted, fitted + 1 == remaining);
  } else {
    // The character after the fitting part is examined too, since a space there may hang over the
    // edge. For "abc def" with 3 characters fitting, the limit is 4 and the space at index 3 is
    // found, so "abc" is placed.
    const int limit = fitted + 1 == remaining ? fitted : fitted + 1;
    for (int i = limit - 1; i >= 0; --i)
      if (text.StoredAt(pos + i) == ' ') {
        k = i;
        break;
      }
  }
  // Takes the space just after the fitting part as the break. As the run's last character it
  // counts only when another item continues the line.
  if (k < 0 && b.Trim && (remaining > fitted + 1 || b.NextJoins) && text.StoredAt(pos + fitted) == ' ')
    k = fitted;
  if (k >= 0) {
    const bool space = text.StoredAt(pos + k) == ' ';
    // A space at index 0 is placed as a piece of its own, because eating it would leave an empty
    // piece. Otherwise the text before the space is placed and the space is eaten. Without
    // trimming, or after another break character, that character stays at the line's end.
    if (b.Trim && space) return {k == 0 ? 1 : k, k != 0};
    return {k + 1};
  }
  if (!mayCut) return {0, false, true};
  return {fitted};
}

}  // namespace

// Places characters from + 1 to from + count of an item, cutting them into one draw item per line.
// The strings hold the whole item, not just this chunk. A justified item calls this once per word,
// and the work done once per item, such as starting a paragraph or numbering a jump, is tied to
// from being 0.
void TCustomRPFormattedData::FormatItemRun(const AnsiString& displayText, const AnsiString& storedText,
                                           int from, int count, int itemNo, TRPFormattingState& state) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  // Set before the branch for non-text items, because they too read NewPara when they start a
  // line.
  if (!item->GetJoinsPrevious() && from == 0) {
    state.NewPara = true;
    state.SpaceEaten = false;
  }
  if (item->StyleNo < 0) {
    FormatNonTextItem(itemNo, state);
    return;
  }
  const Longint styleNo = GetActualStyleNo(item);
  if (styleNo != state.CurStyleNo || !state.Font) LoadTextStyle(styleNo, itemNo, state);
  const Word flags = GetFlags();
  const Longint extraLeading = (flags & rpdfExternalLeading) ? state.Metrics.ExternalLeading : 0;
  // Raising the text moves height from the descent to the ascent: 12 and 4 with a shift of 3
  // become 15 and 1.
  const Longint runAscent = Clamp32(Int64{state.Metrics.Ascent} + extraLeading + state.VShiftPx);
  const Longint runDescent = Clamp32(Int64{state.Metrics.Descent} - state.VShiftPx);
  const TFontInfo* textStyle = state.Font->TextStyle;
  const bool jumps = textStyle->Jump && (flags & rpdfJumps);

  // When startsLine is set, StartNewLine must have run, since LineLeft and the paragraph gap in
  // Descent come from it. The top is then the old baseline plus that descent. Otherwise the line
  // is raised first and the run hangs from the common baseline.
  auto placeRun = [&](int charOffset, int length, Longint width, Longint height, bool startsLine,
                      bool firstOfItem) {
    auto* d = Create<TRPDrawLineInfo>();
    Longint top;
    if (startsLine) {
      state.LineX = 0;
      top = Sum(state.BaseY, state.Descent);
      state.Ascent = runAscent;
      state.BaseY = Sum(top, state.Ascent);
      state.Descent = runDescent;
    } else {
      RaiseLine(runAscent, state);
      top = Sum(state.BaseY, -Int64{runAscent});
      state.Descent = std::max(state.Descent, runDescent);
    }
    d->SetData(Clamp32(Int64{state.LineX} + state.LineLeft), top, itemNo, startsLine);
    d->SetSize(width, height);
    d->CharOffset = charOffset;
    d->Length = length;
    InsertDrawItem(d, itemNo, from == 0 && firstOfItem, state);
    state.LineX = Clamp32(Int64{state.LineX} + width);
    // From here on, a further line of this paragraph is a soft wrap.
    state.NewPara = false;
  };

  if (count == 0) {
    const bool joins = item->GetJoinsPrevious() && state.DrawCount > 0;
    if (!joins) StartNewLine(itemNo, false, state);
    // The empty draw item takes its height from the hyphen's size, as there is no text to measure.
    placeRun(from + 1, 0, 0, state.Font->HyphenSize.cy, !joins, true);
    // Nothing to click on: an empty hypertext item gets no jump area and the id of none.
    if (textStyle->Jump) item->JumpID = -3;
    return;
  }

  // The UTF-16 forms once per item, not once per chunk of a justified item.
  if (item->IsUnicode() &&
      (state.WideItemNo != itemNo || state.WideDisplay.size() * 2 != displayText.size())) {
    state.WideItemNo = itemNo;
    state.WideDisplay = RawUnicodeToWide(displayText);
    state.WideStored = RawUnicodeToWide(storedText);
  }
  const TRunText text(displayText, storedText, item->IsUnicode(), state.WideDisplay, state.WideStored);
  IRPTextMeasurer& measurer = state.Font->Measurer();
  const bool trim = flags & rpdfTrimSpaces;
  const bool noWrap = GetItemParaStyle(itemNo)->Options.Contains(rppaoNoWrap);
  const bool byExtent = (flags & rpdfPrinting) && (text.Unicode || !IsWinNT);
  // Text right after a list marker may be cut at once; if it were sent to a new line, the marker
  // would stand alone.
  const bool afterMarker =
      itemNo > 0 && item->GetJoinsPrevious() && GetItem(itemNo - 1)->StyleNo == rpsnListMarker;
  const bool nextJoins = itemNo + 1 < GetItemCount() && GetItem(itemNo + 1)->GetJoinsPrevious();
  const TRunBreaking breaking{text, measurer, state.Font->HyphenSize.cx, noWrap, byExtent, trim, nextJoins};
  int pos = from;
  int remaining = count;
  bool firstPiece = true;
  bool pieceStartsLine = !item->GetJoinsPrevious() && from == 0;
  while (remaining > 0) {
    if (pieceStartsLine) {
      StartNewLine(itemNo, !state.NewPara, state);
      state.LineX = 0;
      // Skips a leading space on a soft-wrapped line when the wrap has not consumed one yet. A
      // space that is all the run has left is kept.
      if (trim && !state.SpaceEaten && !state.NewPara && remaining > 1 && text.StoredAt(pos) == ' ') {
        ++pos;
        --remaining;
      }
      state.SpaceEaten = false;
    }
    // An overfull line gives zero, not a negative width, to the fitting.
    const Longint avail = std::max<Longint>(0, Clamp32(Int64{state.LineWidth} - state.LineX));
    const bool mayCut = pieceStartsLine || (firstPiece && afterMarker);
    const TRunPiece next = NextRunPiece(breaking, pos, remaining, avail, mayCut);
    if (next.Wrap) {
      // The next pass starts a line and may therefore cut, so Wrap cannot come back twice in a
      // row. Clearing NewPara makes StartNewLine treat this as a soft wrap.
      pieceStartsLine = true;
      state.NewPara = false;
      continue;
    }
    const int piece = next.Piece;
    const bool eat = next.Eat;
    const int charOffset = pos + 1;
    pos += piece;
    remaining -= piece;
    if (eat) {
      ++pos;
      --remaining;
      // Set when the eaten space was the run's last character. If a joined item then starts the
      // next line, no second space is removed.
      state.SpaceEaten = remaining == 0;
    }
    const Longint width = text.Measure(measurer, charOffset - 1, piece);
    placeRun(charOffset, piece, width, state.Font->Metrics.Height, pieceStartsLine, firstPiece);
    // The first chunk of an item uses NextJumpId and the end of that call advances it, so later
    // chunks go back by one: the first word gets 7, the counter becomes 8, and the other words get
    // 7 again.
    if (jumps) AddJump(state.DrawCount - 1, from > 0 ? NextJumpId - 1 : NextJumpId, textStyle->JumpCursor);
    firstPiece = false;
    pieceStartsLine = true;
  }
  // The id is handed out even when no jump areas are built, so the numbering does not depend on
  // that flag.
  if (textStyle->Jump && from == 0) item->JumpID = NextJumpId++;
}

// ----------------------------------------------------------------------------------------- non-text

void TCustomRPFormattedData::FormatNonTextItem(int itemNo, TRPFormattingState& state) {
  // Rectangular items sit in a line beside text; the others take a whole line to themselves.
  if (Is<TRPRectItemInfo>(GetItem(itemNo)))
    FormatRectItem(itemNo, state);
  else
    FormatFullLineItem(itemNo, state);
}

// The caller owns the result. Its exact type carries meaning: the callers compare it with the
// plain class to detect a draw item that the item made for printing.
TRPDrawLineInfo* TCustomRPFormattedData::NewDrawItem(TCustomRPItemInfo* item) {
  if (GetFlags() & rpdfPrintDrawItems)
    if (TRPDrawLineInfo* d = item->CreatePrintingDrawItem(this, FRes)) return d;
  return Create<TRPDrawLineInfo>();
}

// Ends the current line itself instead of using StartNewLine, so it adds the paragraph gap on its
// own. It leaves NewPara set, which makes the following item begin after it as a new paragraph.
void TCustomRPFormattedData::FormatFullLineItem(int itemNo, TRPFormattingState& state) {
  auto* item = static_cast<TRPNonTextItemInfo*>(GetItem(itemNo));
  FinishTab(state);
  EndLine(true, state);
  const TParaInfo* para = GetItemParaStyle(itemNo);
  Int64 gap = ScreenToDeviceY(para->SpaceBefore, FRes);
  if (itemNo > 0) gap += ScreenToDeviceY(GetItemParaStyle(itemNo - 1)->SpaceAfter, FRes);
  // Held by an owner until InsertDrawItem takes it; the raw pointer is still used afterwards for
  // the jumps.
  TOwned<TRPDrawLineInfo> owned(item->StyleNo == rpsnBreak ? Create<TRPDrawLineInfo>() : NewDrawItem(item));
  TRPDrawLineInfo* d = owned.get();
  if (item->StyleNo == rpsnBreak) {
    gap += ScreenToDeviceY(GetRPStyle()->ParaStyles()->GetItem(0)->SpaceBefore, FRes);
    state.Descent = Clamp32(state.Descent + gap);
    // The baseline is put on the middle row. If b is 5, the height is 11, BaseY is 6 below the top
    // and Descent is 5, so the next line starts exactly 11 below the top.
    const Longint b = ScreenToDeviceY(5, FRes);
    d->SetData(FScaledLeftMargin, Sum(state.BaseY, state.Descent), itemNo, true);
    d->SetSize(TextWidth, 2 * b + 1);
    state.BaseY = Sum(state.BaseY, Int64{state.Descent} + b + 1);
    state.Descent = state.Ascent = b;
  } else {
    state.Descent = Clamp32(state.Descent + gap);
    state.LineWidth = Clamp32(Int64{TextWidth} - ScreenToDeviceX(para->LeftIndent, FRes) -
                              ScreenToDeviceX(para->RightIndent, FRes));
    Longint extra = 0, descent = 0;
    item->UpdateForDocWidth(state.LineWidth, d, GetFlags() & rpdfPrinting, state.Canvas, this, &FRes, extra,
                            descent, state.LayoutOption2, state.LayoutOption1);
    // The item may have selected another font, so the next text run has to load its style again.
    if (item->GetBoolProperty(TRPItemBoolProperty::ibpChangesFont)) state.CurStyleNo = -1;
    // A print draw item that the item laid out (a table's print layout) keeps the size it was given: the
    // item's own size is the screen's.
    const bool printSized = typeid(*d) != typeid(TRPDrawLineInfo) && (d->Width != 0 || d->Height != 0);
    const Longint w = printSized ? d->Width : ScreenToDeviceX(item->GetWidth(), FRes);
    const Longint h = printSized ? d->Height : ScreenToDeviceY(item->GetHeight(), FRes);
    Int64 shift = 0;
    if (para->Alignment == rpaRight) shift = Int64{state.LineWidth} - w;
    // An item wider than the line gives a negative shift, which is raised to zero below so that it
    // begins at the left indent.
    if (para->Alignment == rpaCenter) shift = (Int64{state.LineWidth} - w) / 2;
    const Int64 x = Int64{FScaledLeftMargin} + ScreenToDeviceX(para->LeftIndent, FRes) +
                    std::max<Int64>(shift, 0) + extra;
    d->SetData(Clamp32(x), Sum(state.BaseY, state.Descent), itemNo, true);
    d->SetSize(w, h);
    // The baseline is the item's bottom edge with no descent, so the next line follows directly,
    // apart from its own spacing.
    state.BaseY = Sum(state.BaseY, Int64{state.Descent} + h);
    state.Ascent = h;
    state.Descent = 0;
  }
  InsertDrawItem(owned.release(), itemNo, true, state);
  if (GetFlags() & rpdfJumps) item->BuildJumps(d->Left, d->Top, NextJumpId, this);
  state.NewPara = true;
}

// Measures the item, decides whether it stays on the line, and then places it. For a tab the width
// depends on the position, so it is worked out once to make the decision and again at the final
// place.
void TCustomRPFormattedData::FormatRectItem(int itemNo, TRPFormattingState& state) {
  auto* item = static_cast<TRPRectItemInfo*>(GetItem(itemNo));
  TRPStyle* style = GetRPStyle();
  const TParaInfo* para = GetItemParaStyle(itemNo);
  const bool isTab = item->StyleNo == rpsnTab;
  TOwned<TRPDrawLineInfo> owned(NewDrawItem(item));
  TRPDrawLineInfo* d = owned.get();
  // A draw item that a print layout splits over pages takes a line of its own.
  const bool multiPart = typeid(*d) != typeid(TRPDrawLineInfo);
  Longint extra = 0, descent = 1, w = 0, h = 0;
  if (isTab) {
    // A tab is as high as its text style's font; its width comes from the tab stops.
    FinishTab(state);
    state.FontCache->LastTextStyle = state.CurStyleNo;
    const TRPFontInfoCacheItem* font = state.FontCache->GetItem(item->GetAssociatedTextStyleNo());
    state.CurStyleNo = -1;
    h = font->Metrics.Height;
    descent = font->Metrics.Descent;
  } else {
    const Int64 width = Int64{TextWidth} - ScreenToDeviceX(para->LeftIndent, FRes) -
                        ScreenToDeviceX(para->RightIndent, FRes) - ScreenToDeviceX(para->FirstIndent, FRes);
    item->UpdateForDocWidth(Clamp32(width), d, GetFlags() & rpdfPrinting, state.Canvas, this, &FRes, extra,
                            descent, state.LayoutOption2, state.LayoutOption1);
    if (item->GetBoolProperty(TRPItemBoolProperty::ibpChangesFont)) state.CurStyleNo = -1;
    Longint spaceBefore = 0;
    // A layout box given by the item comes first, then the size that a width-dependent item left
    // in its draw item, and last the item's own size scaled to the device.
    if (item->GetLayoutBox(w, h, spaceBefore)) {
      d->JustifyExtra = spaceBefore;
    } else if (item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbWidthDependent, style)) {
      w = d->Width;
      h = d->Height;
    } else {
      w = ScreenToDeviceX(item->GetWidth(), FRes);
      h = ScreenToDeviceY(item->GetHeight(), FRes);
      descent = ScreenToDeviceY(descent, FRes);
    }
  }
  AnsiString leader;
  TRPTabAlign align = rptaLeft;
  Longint stop = 0;
  // The width of a tab at x: up to the next stop; right and centre tabs wait for the text after them.
  auto tabWidth = [&](Longint x, bool onlyWithinLine) {
    style->GetNextTab(item->ParaNo, x, FRes, stop, leader, align, rpbdUnspecified, state.ParaLeftIndent,
                      state.ParaRightIndent);
    Int64 tw = Int64{stop} - x;
    if (!onlyWithinLine || Int64{state.LineWidth} >= Int64{stop} - state.LineLeft) {
      if (align == rptaRight) tw = 0;
      // Leaves as much room left of the stop as there is to its right. For a line of 300 from 0, a
      // stop at 200 and x at 50, the width is 150 - 100 = 50, and the text may fill 100 to 300.
      if (align == rptaCenter) tw = std::max<Int64>(0, tw - (Int64{state.LineLeft} + state.LineWidth - stop));
    }
    return Clamp32(tw);
  };
  if (isTab) w = tabWidth(Clamp32(Int64{state.LineX} + state.LineLeft), true);

  Int64 shift;
  const Longint textStyle = item->GetAssociatedTextStyleNo();
  if (textStyle >= 0)
    shift = Int64{h} * style->TextStyles()->GetItem(textStyle)->VShift / 100;
  else if (item->VShiftAbs)
    shift = ScreenToDeviceY(item->VShift, FRes);
  else
    shift = Int64{h} * item->VShift / 100;
  // The part above the baseline: with a height of 20, a descent of 4 and no shift it is 16. VAlign
  // 1 puts the item's middle on the baseline instead.
  const Longint above = Clamp32((item->VAlign == 1 ? h / 2 : Int64{h} - descent) + shift);

  // Without wrapping, or right after a list marker, a joined item stays even when it is too wide.
  // The first item of the layout starts a line in any case.
  const bool stays =
      item->GetJoinsPrevious() && state.DrawCount > 0 && !multiPart &&
      (Int64{state.LineWidth} >= Int64{state.LineX} + w || para->Options.Contains(rppaoNoWrap) ||
       (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpsnListMarker));
  Longint top;
  if (stays) {
    RaiseLine(above, state);
    top = Sum(state.BaseY, -Int64{above});
    state.Descent = std::max(state.Descent, Sum(h, -Int64{above}));
  } else {
    // A joined item that reaches this point did not fit or needs its own line, so this is a soft
    // wrap and not a new paragraph.
    if (item->GetJoinsPrevious()) state.NewPara = false;
    StartNewLine(itemNo, item->GetJoinsPrevious(), state);
    state.LineX = 0;
    top = Sum(state.BaseY, state.Descent);
    state.Ascent = above;
    state.BaseY = Sum(top, state.Ascent);
    state.Descent = Sum(h, -Int64{state.Ascent});
  }
  const Longint left = Clamp32(Int64{state.LineX} + state.LineLeft + extra);
  if (isTab) {
    // The item may have moved to a new line since the first estimate, so the stop is looked up
    // again from the final left edge.
    w = tabWidth(left, false);
    if (auto* tab = dynamic_cast<TRPTabItemInfo*>(item)) {
      tab->Leader = leader;
      if (!(GetFlags() & rpdfPrinting)) {
        tab->LastWidth = w;
        tab->LastHeight = h;
      }
    }
    if (align != rptaLeft) {
      // This is the index that InsertDrawItem gives the tab below, so nothing may be inserted in
      // between.
      state.TabDrawItem = state.DrawCount;
      state.TabAlign = align;
      state.TabPos = stop;
    }
  }
  d->SetData(left, top, itemNo, !stays);
  d->SetSize(w, h);
  d->CharOffset = 0;
  d->Length = 0;
  state.LineX = Clamp32(Int64{state.LineX} + w + extra);
  InsertDrawItem(owned.release(), itemNo, true, state);
  state.NewPara = false;
  if (GetFlags() & rpdfJumps) item->BuildJumps(d->Left, d->Top, NextJumpId, this);
  if (item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, style)) {
    if (GetFlags() & rpdfJumps) AddJump(state.DrawCount - 1, NextJumpId, item->GetHypertextCursor(style));
    item->JumpID = NextJumpId++;
  }
}

}  // namespace tk
