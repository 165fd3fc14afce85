// Inserting plain text at the caret: the text is cut at its line ends, form feeds and (when the style
// sheet keeps tabs as items) tabs; the first piece is placed at the caret like any item, the others follow
// it raw and are recorded as one run; list paragraphs get a marker copy per new paragraph; the edges merge
// with their neighbours.
#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/UndoRecords.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"

namespace tk {

namespace {

constexpr Cardinal cpOem = 1;  // CP_OEMCP

// What ends a piece of the inserted text.
enum class TTextBreak {
  End,        // the end of the text
  Paragraph,  // LF, CR, CR LF, LF CR, U+2029
  Page,       // FF: a paragraph with a page break
  Line,       // VT and U+2028 (UTF-16 only): a line break inside the paragraph
  Tab,        // a tab that becomes a tab item
};

struct TTextPiece {
  size_t Start, Length;
  TTextBreak Break;
};

template <class Char>
std::vector<TTextPiece> SplitText(std::basic_string_view<Char> s, bool wide, bool tabItems) {
  using Unit = std::make_unsigned_t<Char>;
  std::vector<TTextPiece> pieces;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const Unit c = static_cast<Unit>(s[i]);
    TTextBreak br;
    size_t skip = 0;
    if (c == 10 || c == 13) {
      br = TTextBreak::Paragraph;
      // CR LF and LF CR are one break.
      if (i + 1 < s.size()) {
        const Unit n = static_cast<Unit>(s[i + 1]);
        if ((n == 10 || n == 13) && n != c) skip = 1;
      }
    } else if (c == 12) {
      br = TTextBreak::Page;
    } else if (c == 9 && tabItems) {
      br = TTextBreak::Tab;
    } else if (wide && c == 0x2029) {
      br = TTextBreak::Paragraph;
    } else if (wide && (c == 11 || c == 0x2028)) {
      br = TTextBreak::Line;
    } else {
      continue;
    }
    pieces.push_back({start, i - start, br});
    i += skip;
    start = i + 1;
  }
  pieces.push_back({start, s.size() - start, TTextBreak::End});
  return pieces;
}

bool IsMarker(const TCustomRPData& d, int itemNo) { return d.GetItem(itemNo)->StyleNo == rpsnListMarker; }

// The engine's text insertion is one undo step of its own when its caller opened no group to take its
// records (the editor's insertions open one first): the undo list would refuse them, or a typing run or
// the redo list would swallow them.
void EnsureInsertionGroup(TRPEditRPData& d) {
  if (d.UndoDest == TRPUndoDest::rpudUndo && d.UndoList->AcceptsRecords()) return;
  d.BeginUndoGroup(TRPUndoType::rputInsert, false);
}

// Turns the pieces of one insertion into items: the first goes to the caret (and is recorded by the
// placement), the others follow it raw.
class TTextEmitter {
 public:
  TTextEmitter(TRPEditRPData& d, bool takeTag) : D(d), TakeTag(takeTag) {}

  TRPEditRPData& D;
  bool TakeTag;
  int First = -1, Last = -1;
  int MarkerItemNo = -1;  // the list marker that begins the first item's paragraph
  bool NewPara = false, PageBreak = false, LineBreak = false;
  bool Refused = false;
  bool Full = false;

  // False when the placement was refused: the insertion stops.
  bool Emit(AnsiString text, bool tab) {
    if (Refused) return false;
    TCustomRPItemInfo* item;
    if (tab) {
      auto* t = Create<TRPTabItemInfo>(&D);
      t->TextStyleNo = D.CurTextStyleNo;
      t->ParaNo = D.CurParaStyleNo;
      item = t;
    } else {
      item = D.NewTextItem(TRPTag(), D.CurParaStyleNo, false, false, D.CurTextStyleNo);
    }
    if (First < 0) {
      if (PageBreak) item->SetPageBreakBefore(true);
      const TRPEditRPData::TRPItemPlaced placed = D.PlaceItemAtCaret(item, text, TakeTag);
      if (placed.Outcome != TRPEditRPData::TRPPlaceOutcome::Placed) {
        D.Beep();
        Refused = true;
        return false;
      }
      Full = Full || placed.FullReformat;
      const int itemNo = placed.ItemNo;
      First = Last = itemNo;
      const int start = D.GetParaStart(itemNo);
      if (IsMarker(D, start)) MarkerItemNo = start;
    } else {
      int index = Last + 1;
      if (NewPara && MarkerItemNo >= 0 && !LineBreak) {
        static_cast<void>(D.InsertMarkerCopy(MarkerItemNo, index, false));
        if (PageBreak) D.GetItem(index)->SetPageBreakBefore(true);
        D.GetItem(index)->ParaNo = D.CurParaStyleNo;
        ++index;
        item->SetJoinsPrevious(true);
      } else if (!NewPara) {
        item->SetJoinsPrevious(true);
      } else if (LineBreak) {
        item->SetLineBreakBefore(true);
      } else if (PageBreak) {
        item->SetPageBreakBefore(true);
      }
      // Items that continue a paragraph share its style.
      if (!item->StartsParagraph()) item->ParaNo = D.GetItem(index - 1)->ParaNo;
      item->Inserting(&D, text, false);
      D.InsertItemEntry(index, text, item);
      item->Inserted(&D, index);
      Last = index;
    }
    NewPara = PageBreak = LineBreak = false;
    return true;
  }

  void Break(TTextBreak br) {
    NewPara = true;
    LineBreak = br == TTextBreak::Line;
    PageBreak = br == TTextBreak::Page && D.PageBreaksAllowed();
  }
};

// Records the raw run, merges the edges with their neighbours and reformats.
TRPEditRPData::TInsertedRange FinishTextInsertion(TRPEditRPData& d, TTextEmitter& e, bool caretBefore,
                                                  int firstDraw, int lastDraw, int countBefore) {
  TRPEditRPData::TInsertedRange r;
  if (e.First < 0) return r;
  int f = e.First, l = e.Last;
  bool full = e.Full;
  TRPUndoInsertItemsInfo* record = d.AddInsertItemsRecord(f + 1, l - f);
  full |= d.FinishInsertItems(f + 1, l - f, record);
  Longint caretOffs = caretBefore ? d.GetOffsBeforeItem(f) : d.GetOffsAfterItem(l);
  auto length = [&](int i) { return GetItemTextLength(d.GetItemText(i), d.GetItem(i)->ItemOptions); };
  if (l + 1 < d.GetItemCount() && d.CanMergeTextItems(l, d.GetItem(l), d.GetItem(l + 1), false)) {
    const Longint joint = length(l);
    d.ConcateItemsUndoable(l);
    d.GetItem(l)->ClearWordPainters(joint);
  }
  if (f > 0 && d.CanMergeTextItems(f - 1, d.GetItem(f - 1), d.GetItem(f), false)) {
    r.Joint = length(f - 1);
    if (caretBefore || f == l) caretOffs += r.Joint;
    d.ConcateItemsUndoable(f - 1);
    --f;
    --l;
    d.GetItem(f)->ClearWordPainters(r.Joint);
  }
  const int count = d.GetItemCount();
  r.First = std::clamp(f, 0, count - 1);
  r.Last = std::clamp(l, r.First, count - 1);
  r.Full = full || d.CalcItemsMinWidth(r.First, r.Last) > d.DocumentWidth;
  d.ReformatAfterDelete(r.Full, firstDraw, count - countBefore, lastDraw);
  r.CaretItem = caretBefore ? r.First : r.Last;
  r.CaretOffs = std::min<Longint>(caretOffs, d.GetOffsAfterItem(r.CaretItem));
  return r;
}

// The pieces of text (in units Char) become items; convert gives a piece's stored item text.
template <class Char, class Convert>
TRPEditRPData::TInsertedRange InsertTextPieces(TRPEditRPData& d, std::basic_string_view<Char> text, bool wide,
                                               bool takeTag, bool caretBefore, Convert convert) {
  int firstDraw = 0, lastDraw = 0;
  d.GetCaretParagraphDrawRange(firstDraw, lastDraw);
  const int countBefore = d.GetItemCount();
  TRPStyle* style = d.GetRPStyle();
  const bool tabItems = style && style->SpacesInTab < 1;
  TTextEmitter e(d, takeTag);
  for (const TTextPiece& piece : SplitText(text, wide, tabItems)) {
    const AnsiString s = convert(text.substr(piece.Start, piece.Length));
    if (piece.Break == TTextBreak::Tab) {
      if (!s.empty() && !e.Emit(s, false)) break;
      if (!e.Emit("", true)) break;
      continue;
    }
    // The last piece is emitted when empty too where a line would otherwise have no item.
    if (piece.Break == TTextBreak::End && s.empty() && !e.NewPara && e.First >= 0) break;
    if (!e.Emit(s, false)) break;
    if (piece.Break == TTextBreak::End) break;
    e.Break(piece.Break);
  }
  return FinishTextInsertion(d, e, caretBefore, firstDraw, lastDraw, countBefore);
}

}  // namespace

void TRPEditRPData::PlaceCaretAfterText(const TInsertedRange& r) {
  if (r.CaretItem < 0) return;
  SetCaretPosition(r.CaretItem, r.CaretOffs);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
  if (!r.Full && IsMarker(*this, GetParaStart(r.First))) RenumberListsAfter(r.First, r.Last);
  AfterTextChange(r.First, r.Joint + 1, true);
}

void TRPEditRPData::InsertText(AnsiString text, bool takeTag, bool caretBefore) {
  if (text.empty()) {
    InvalidateHost();
    return;
  }
  EnsureInsertionGroup(*this);
  TRPStyle* style = GetRPStyle();
  const Longint styleNo = GetActualCurTextStyleNo();
  const bool unicode = style && style->TextStyles()->GetItem(styleNo)->Unicode;
  const Cardinal codePage = GetStyleCodePage(styleNo);
  const int spaces = style ? style->SpacesInTab : 0;
  PlaceCaretAfterText(
      InsertTextPieces(*this, std::string_view(text), false, takeTag, caretBefore, [&](std::string_view s) {
        AnsiString piece = spaces >= 1 ? ReplaceTabsWithSpaces(s, spaces) : AnsiString(s);
        return unicode ? AnsiToRawUnicode(piece, codePage) : piece;
      }));
}

void TRPEditRPData::InsertTextW(AnsiString text, bool takeTag, bool caretBefore) {
  CheckUnicodeByteLength(text.size());
  WideString w = RawUnicodeToWide(text);
  if (!w.empty() && w[0] == 0xFEFF) w.erase(0, 1);
  if (w.empty()) {
    InvalidateHost();
    return;
  }
  EnsureInsertionGroup(*this);
  TRPStyle* style = GetRPStyle();
  const Longint styleNo = GetActualCurTextStyleNo();
  const bool unicode = !style || style->TextStyles()->GetItem(styleNo)->Unicode;
  const Cardinal codePage = GetStyleCodePage(styleNo);
  const int spaces = style ? style->SpacesInTab : 0;
  PlaceCaretAfterText(
      InsertTextPieces(*this, std::u16string_view(w), true, takeTag, caretBefore, [&](std::u16string_view s) {
        AnsiString raw = WideToRawUnicode(s);
        if (spaces >= 1) raw = ReplaceTabsWithSpacesRaw(raw, spaces);
        return unicode ? raw : RawUnicodeToAnsi(raw, codePage);
      }));
}

bool TRPEditRPData::InsertTextFromStream(TStream* stream, bool oem, bool takeTag) {
  try {
    const Int64 remaining = stream->Size() - stream->Position();
    if (remaining <= 0) return true;
    // One string holds the rest of the stream: refuse what a 32-bit build could not address.
    if (remaining > Int64{0x7FFFFFFF}) return false;
    AnsiString text(static_cast<size_t>(remaining), '\0');
    stream->ReadBuffer(text.data(), static_cast<Longint>(remaining));
    if (std::optional<WideString> w = oem ? std::nullopt : UnicodeFileText(text)) {
      std::replace(w->begin(), w->end(), u'\0', u'?');
      InsertTextW(WideToRawUnicode(*w), takeTag, false);
      return true;
    }
    ReplaceNulChars(text);
    if (oem) {
      // Where the platform knows no OEM code page, the text stays as it is.
      const WideString w = platform::MultiByteToWide(text, cpOem);
      if (!w.empty()) text = platform::WideToMultiByte(w);
    }
    InsertText(std::move(text), takeTag, false);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TRPEditRPData::InsertTextFromFile(const WideString& fileName, bool oem, bool takeTag) {
  try {
    TOwned<TFileStream> stream(Create<TFileStream>(fileName, fmOpenRead));
    return InsertTextFromStream(stream.get(), oem, takeTag);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
