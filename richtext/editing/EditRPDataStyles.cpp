// Applying paragraph and text styles to the selection (or the caret's paragraph): one given style or the
// answers of the editor's conversion, recorded for undo; partly selected text items are split so that
// exactly the selected characters change, and the results merge with equal neighbours.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

struct TItemPos {
  int Item;
  Longint Offs;
};

// The editor's answer for one style, or the user data itself when the editor gives none.
Longint ConvertStyle(TRPEditRPData& d, Longint oldStyleNo, Longint paraNo, Longint userData, bool toText,
                     bool wholeParagraphs) {
  if (!d.StyleConversion) return userData;
  Longint newStyleNo = oldStyleNo;
  d.StyleConversion(d.EditorHost()->GetControl(), oldStyleNo, paraNo, userData, toText, newStyleNo,
                    wholeParagraphs);
  return newStyleNo;
}

bool IsUnicodeStyle(TRPEditRPData& d, Longint styleNo) {
  TRPStyle* style = d.GetRPStyle();
  return style && style->TextStyles()->GetItem(styleNo)->Unicode;
}

// A stored text of style `from` in the encoding of style `to`.
AnsiString Reencode(TRPEditRPData& d, const AnsiString& text, Longint from, Longint to) {
  const bool fromUnicode = IsUnicodeStyle(d, from), toUnicode = IsUnicodeStyle(d, to);
  if (fromUnicode == toUnicode) return text;
  return fromUnicode ? RawUnicodeToAnsi(text, d.GetStyleCodePage(to))
                     : AnsiToRawUnicode(text, d.GetStyleCodePage(from));
}

// One text-style command over the selection: how it converts an item, and the parts it cuts off items
// that are only partly selected. The parts around the selection keep the old style.
struct TTextStyleCommand {
  TRPEditRPData& D;
  Longint UserData;
  Byte Mode;
  bool WholeParagraphs;
  bool ClearTags;  // the editor clears the tags of restyled text
  bool TagsArePChars;

  // The style a text item gets.
  Longint NewStyleOf(const TCustomRPItemInfo* item) {
    return ConvertStyle(D, D.GetActualStyleNo(item), item->ParaNo, UserData, true, WholeParagraphs);
  }

  // One whole item converted.
  void ConvertItem(int i) {
    TCustomRPItemInfo* item = D.GetItem(i);
    if (item->StyleNo < 0) {
      item->ApplyStyleConversion(&D, i, UserData, Mode);
      return;
    }
    const Longint old = D.GetActualStyleNo(item);
    const Longint styleNo = ConvertStyle(D, old, item->ParaNo, UserData, true, WholeParagraphs);
    if (styleNo == item->StyleNo) return;
    if (ClearTags) D.SetTagUndoable(i, TRPTag(), true);
    D.ChangeTextUndoable(i, Reencode(D, D.GetItemText(i), old, styleNo));
    D.ChangeStyleNoUndoable(i, styleNo);
  }

  // A new item holding text cut from item i (in its stored form), restyled as item i would be.
  TCustomRPItemInfo* NewPart(int i, const AnsiString& text, Longint styleNo, bool joins, AnsiString& stored) {
    TCustomRPItemInfo* source = D.GetItem(i);
    TCustomRPItemInfo* part = D.NewTextItem(ClearTags ? TRPTag() : CopyTag(source->Tag, TagsArePChars),
                                            source->ParaNo, false, joins, styleNo);
    part->Hint = source->Hint;
    stored = Reencode(D, text, D.GetActualStyleNo(source), styleNo);
    return part;
  }

  // A selection inside text item s: the item is cut around it and the middle converted.
  void ConvertInsideItem(int s, Longint so, Longint eo, TItemPos& start, TItemPos& end, bool& full) {
    const Longint length = D.GetItemLength(s);
    TCustomRPItemInfo* item = D.GetItem(s);
    if (eo <= length) {
      AnsiString tail = CopyItemText(D.GetItemText(s), eo, length - eo + 1, item->ItemOptions);
      D.DeleteSubstringUndoable(s, eo, -1);
      TCustomRPItemInfo* last = D.NewTextItemLike(item);
      last->SetJoinsPrevious(true);
      full = D.InsertItemUndoable(s + 1, tail, false, last);
    }
    if (so > 1) {
      AnsiString head = CopyItemText(D.GetItemText(s), 1, so - 1, item->ItemOptions);
      D.DeleteSubstringUndoable(s, 1, so - 1);
      // The head takes the item's place in its line.
      TCustomRPItemInfo* first = D.NewTextItemLike(item);
      first->ItemOptions = item->ItemOptions;
      full = D.InsertItemUndoable(s, head, false, first);
      full = D.SetJoinsPreviousUndoable(s + 1, true, -1);
      if (item->Checkpoint) D.MoveCheckpointUndoable(s + 1, s);
      ++s;
    }
    ConvertItem(s);
    start = {s, 1};
    end = {s, D.GetItemLength(s) + 1};
  }

  // A selection from item s to item e: the items between are converted whole, the selected head of the
  // last and tail of the first become items of their own.
  void ConvertItems(int s, int e, Longint so, Longint eo, TItemPos& start, TItemPos& end, bool& full) {
    AnsiString stored;
    // The last item: its selected head becomes an item of the new style before it.
    if (s < e && D.IsTextItem(e) && eo <= D.GetItemLength(e)) {
      TCustomRPItemInfo* item = D.GetItem(e);
      const Longint styleNo = NewStyleOf(item);
      if (styleNo != item->StyleNo) {
        AnsiString head = CopyItemText(D.GetItemText(e), 1, eo - 1, item->ItemOptions);
        D.DeleteSubstringUndoable(e, 1, eo - 1);
        TCustomRPItemInfo* part = NewPart(e, head, styleNo, item->GetJoinsPrevious(), stored);
        if (item->GetLineBreakBefore()) part->SetLineBreakBefore(true);
        if (item->GetPageBreakBefore()) part->SetPageBreakBefore(true);
        full = D.InsertItemUndoable(e, stored, false, part);
        full = D.SetJoinsPreviousUndoable(e + 1, true, -1);
        if (D.GetItem(e + 1)->Checkpoint) D.MoveCheckpointUndoable(e + 1, e);
      }
      end = {e, D.GetItemLength(e) + 1};
    } else if (s < e) {
      ConvertItem(e);
      end = {e, D.GetOffsAfterItem(e)};
    }
    for (int i = e - 1; i > s; --i) ConvertItem(i);
    // The first item: its selected tail becomes an item of the new style after it.
    if (D.IsTextItem(s) && so > 1) {
      TCustomRPItemInfo* item = D.GetItem(s);
      const Longint styleNo = NewStyleOf(item);
      if (styleNo != item->StyleNo) {
        const Longint length = D.GetItemLength(s);
        AnsiString tail = CopyItemText(D.GetItemText(s), so, length - so + 1, item->ItemOptions);
        D.DeleteSubstringUndoable(s, so, -1);
        TCustomRPItemInfo* part = NewPart(s, tail, styleNo, true, stored);
        full = D.InsertItemUndoable(s + 1, stored, false, part);
        start = {s + 1, 1};
        if (end.Item > s) ++end.Item;
        if (s == e) end = {s + 1, D.GetItemLength(s + 1) + 1};
      }
    } else if (D.IsTextItem(s) || so <= D.GetOffsBeforeItem(s)) {
      ConvertItem(s);
    }
  }
};

// Equal neighbours merge, one item beyond the range on each side; the range follows.
void MergeRestyledNeighbours(TRPEditRPData& d, TItemPos& start, TItemPos& end) {
  const int lo = std::max(start.Item - 1, 0);
  for (int i = std::min(end.Item, d.GetItemCount() - 2); i >= lo; --i) {
    if (!d.CanMergeTextItems(i, d.GetItem(i), d.GetItem(i + 1), false)) continue;
    const Longint joint = d.IsTextItem(i) ? d.GetItemLength(i) : 0;
    d.ConcateItemsUndoable(i);
    d.GetItem(i)->ClearWordPainters(joint);
    for (TItemPos* pos : {&start, &end}) {
      if (pos->Item == i + 1)
        *pos = {i, joint + pos->Offs};
      else if (pos->Item > i + 1)
        --pos->Item;
    }
  }
}

}  // namespace

// ------------------------------------------------------------------------------------ paragraph styles

void TRPEditRPData::ApplyParaStyleConversion(Longint userData, Byte mode) {
  // A table selected inside takes the command to its selected cells.
  if (const int partial = GetPartialSelectedItemNo(); partial >= 0) {
    GetItem(partial)->ApplyStyleConversionInside(this, userData, true, mode);
    return;
  }
  const int caretItem = GetCaretItemNo();
  const Longint caretOffs = GetCaretOffs();
  if (caretItem < 0) return;
  const bool selected = SelectionExists(false, false);
  int selStart = caretItem, selEnd = caretItem;
  Longint selStartOffs = caretOffs, selEndOffs = caretOffs;
  if (selected) GetSelectionBounds(selStart, selEnd, selStartOffs, selEndOffs, false);
  int first = std::min(selStart, selEnd), last = std::max(selStart, selEnd);
  ExpandToPara(first, last, first, last);

  std::vector<Longint> before;
  for (int i = first; i <= last; ++i) before.push_back(GetItem(i)->ParaNo);
  bool full = false;
  if (mode == 0) {
    full = ChangeParaNoRangeUndoable(first, last, userData);
  } else {
    TRPIntegerList list;
    for (int i = first; i <= last; ++i) {
      const Longint paraNo = GetItem(i)->ParaNo;
      list.Add(ConvertStyle(*this, paraNo, paraNo, userData, false, true));
    }
    SetParaNoListUndoable(first, list, full);
  }
  bool changed = false;
  for (int i = first; i <= last; ++i) changed = changed || GetItem(i)->ParaNo != before[i - first];
  // Items wholly inside the selection (a table) convert the documents they hold; an end of the selection
  // that only touches an item leaves it out.
  if (selected) {
    int s, e;
    Longint so, eo;
    GetSelectionBounds(s, e, so, eo, true);
    if (s < e && so >= GetOffsAfterItem(s)) ++s;
    if (s < e && eo <= GetOffsBeforeItem(e)) --e;
    for (int i = s; i <= e; ++i) {
      if (IsTextItem(i)) continue;
      GetItem(i)->ApplyStyleConversionInside(this, userData, false, mode);
      changed = true;
    }
  }

  if (changed) {
    State |= rpstApplyingStyles;
    if (full || DrawItems.Count() == 0) {
      FormatAll(false);
    } else {
      FormatPartial(GetItemFirstDrawItem(first), GetItemLastDrawItem(last), 0);
    }
    State &= ~rpstApplyingStyles;
    InvalidateHost();
    SetCaretPosition(caretItem, caretOffs);
    if (selected) StoreSelectionBounds(selStart, selEnd, selStartOffs, selEndOffs);
  }
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
  Change();
}

// ------------------------------------------------------------------------------------ text styles

void TRPEditRPData::ApplyTextStyleConversion(Longint userData, Byte mode, bool wholeParagraphs) {
  if (const int partial = GetPartialSelectedItemNo(); partial >= 0) {
    GetItem(partial)->ApplyStyleConversionInside(this, userData, true, mode);
    return;
  }
  TRPStyle* style = GetRPStyle();
  if (!style) return;
  StyleWholeParagraphs = wholeParagraphs;
  const bool clearTags = FEditorHost->ClearsTagOnStyleApp();
  const Longint actual = GetActualCurTextStyleNo();
  if (!style->TextStyles()->GetItem(actual)->Protection.Contains(rpprDoNotAutoSwitch))
    LastAutoSwitchTextStyleNo = actual;
  const Longint newCur =
      ConvertStyle(*this, CurTextStyleNo, CurParaStyleNo, userData, false, wholeParagraphs);
  TTextStyleCommand command{*this, userData, mode, wholeParagraphs, clearTags, TagsArePChars()};

  if (!wholeParagraphs && !SelectionExists(false, false)) {
    const int caretItem = GetCaretItemNo();
    if (caretItem >= 0 && IsTextItem(caretItem) && GetItemText(caretItem).empty()) {
      BeginUndoGroup(TRPUndoType::rputTextStyle, true);
      command.ConvertItem(caretItem);
      const int d = GetItemFirstDrawItem(caretItem);
      if (d >= 0) FormatPartial(d, d, 0);
      SetCaretPosition(caretItem, 1);
      SetCurTextStyleNo(newCur);
      UpdateCaret(/*scroll=*/true, /*keepStyles=*/true, /*refresh=*/true);
      Change();
    }
    SetCurTextStyleNo(newCur);
    return;
  }

  BeginUndoGroup(TRPUndoType::rputTextStyle, true);
  int s, e;
  Longint so, eo;
  GetSelectionBounds(s, e, so, eo, true);
  int us, ue;
  Longint uso, ueo;
  GetSelectionBounds(us, ue, uso, ueo, false);
  const bool backwards = us > ue || (us == ue && uso > ueo);
  if (s < 0) {
    s = e = GetCaretItemNo();
    so = eo = GetCaretOffs();
  }
  if (wholeParagraphs) {
    ExpandToPara(s, e, s, e);
    so = GetOffsBeforeItem(s);
    eo = GetOffsAfterItem(e);
  }
  // An end that only touches an item selects none of it.
  if (s < e && so >= GetOffsAfterItem(s)) so = GetOffsBeforeItem(++s);
  if (s < e && eo <= GetOffsBeforeItem(e)) eo = GetOffsAfterItem(--e);
  const Longint oldWidth = CalcItemsMinWidth(s, e);
  int firstDraw = 0, lastDraw = 0;
  if (DrawItems.Count() > 0)
    ExpandToParagraphs(std::max(GetItemFirstDrawItem(s), 0), std::max(GetItemLastDrawItem(e), 0), firstDraw,
                       lastDraw);
  const int countBefore = GetItemCount();
  bool full = false;

  TItemPos start{s, so}, end{e, eo};
  if (s == e && IsTextItem(s) && (so > 1 || eo <= GetItemLength(s)))
    command.ConvertInsideItem(s, so, eo, start, end, full);
  else
    command.ConvertItems(s, e, so, eo, start, end, full);
  MergeRestyledNeighbours(*this, start, end);

  State |= rpstApplyingStyles;
  const int count = GetItemCount();
  start.Item = std::clamp(start.Item, 0, count - 1);
  end.Item = std::clamp(end.Item, start.Item, count - 1);
  const Longint newWidth = CalcItemsMinWidth(start.Item, end.Item);
  full = full || (newWidth != oldWidth && (oldWidth >= DocumentWidth || newWidth > DocumentWidth));
  ReformatAfterDelete(full, firstDraw, count - countBefore, lastDraw);
  State &= ~rpstApplyingStyles;
  SetCaretPosition(backwards ? start.Item : end.Item, backwards ? start.Offs : end.Offs);
  if (backwards)
    StoreSelectionBounds(end.Item, start.Item, end.Offs, start.Offs);
  else
    StoreSelectionBounds(start.Item, end.Item, start.Offs, end.Offs);
  SetCurTextStyleNo(newCur);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/true, /*refresh=*/true);
  InvalidateHost();
  Change();
}

// ------------------------------------------------------------------------------------ items' own styles

void TRPEditRPData::ConvertAssociatedTextStyle(int itemNo, Longint userData) {
  TCustomRPItemInfo* item = GetItem(itemNo);
  const Longint old = item->GetAssociatedTextStyleNo();
  if (old < 0) return;
  ChangeAssociatedStyleNoUndoable(
      itemNo, ConvertStyle(*this, old, item->ParaNo, userData, true, StyleWholeParagraphs));
}

}  // namespace tk
