// Typing: a character goes into the caret's text item when it has the current text style (one typing
// undo group for a run of characters), into the next item of that style at an item boundary, or
// otherwise into a new item at the caret.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

void TRPEditRPData::TypeChar(char ch) {
  TRPStyle* style = GetRPStyle();
  if (!style) return Beep();
  const AnsiString byte(1, ch);
  if (!style->TextStyles()->GetItem(GetActualCurTextStyleNo())->Unicode)
    return TypeText(byte, static_cast<Byte>(ch));
  const AnsiString raw = AnsiToRawUnicode(byte, 0);
  if (raw.size() >= 2) TypeText(raw, GetItemChar(raw, 1, rpioUnicode));
}

void TRPEditRPData::TypeCharW(std::u16string_view chars) {
  TRPStyle* style = GetRPStyle();
  if (!style) return Beep();
  if (chars.empty()) return;
  const Longint styleNo = GetActualCurTextStyleNo();
  const AnsiString raw = WideToRawUnicode(chars);
  if (style->TextStyles()->GetItem(styleNo)->Unicode)
    TypeText(raw, chars[0]);
  else
    TypeText(RawUnicodeToAnsi(raw, GetStyleCodePage(styleNo)), chars[0]);
}

void TRPEditRPData::TypeText(const AnsiString& text, WideChar ch) {
  if (!GetRPStyle() || GetPartialSelectedItemNo() >= 0 || !CanDeleteSelection()) return Beep();
  if (text.empty() || CaretStop < 0 || CaretStop >= CharEnds->Count()) return;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  const int d = stop->DrawItemNo;
  CaretDrawItemNo = d;
  int i;
  Longint p;
  DrawItemToItem(d, stop->DrawOffs, i, p);
  if (IsItemParaReadOnly(i)) return Beep();

  int t = -1;
  Longint q = 0;
  bool stopMoved = false;
  if (GetItem(i)->StyleNo == CurTextStyleNo) {
    t = i;
    q = p;
  } else if (p >= GetOffsAfterItem(i) && d + 1 < DrawItems.Count()) {
    // At an item boundary the next item of the current style on the line takes the character.
    const int next = DrawItems[d + 1]->ItemNo;
    if (next != i && GetItem(next)->GetJoinsPrevious() && GetItem(next)->StyleNo == CurTextStyleNo &&
        CaretStop + 1 < CharEnds->Count()) {
      t = next;
      q = GetOffsBeforeItem(next);
      ++CaretStop;
      stopMoved = true;
    }
  }
  if (t >= 0 && ItemHasProtection(t, rpprConcateProtect)) {
    t = -1;
  } else if (t >= 0 && ItemHasProtection(t, rpprModifyProtect)) {
    if (q > GetOffsBeforeItem(t) && q < GetOffsAfterItem(t)) return Beep();
    t = -1;
  }
  if (t < 0) {
    if (stopMoved) --CaretStop;
    if (!EditorHost()->CanChange()) return;
    BeginUndoGroup(TRPUndoType::rputInsert, true);
    AnsiString s = text;
    InsertTextItemAtCaret(s, CurTextStyleNo, false, true);
    RefreshHost();
    Change();
    return;
  }

  TCustomRPItemInfo* item = GetItem(t);
  const Longint count = GetItemTextLength(text, item->ItemOptions);
  for (Longint k = 0; k < count; ++k) UndoList->AddTyping(t, q + k, item->IsUnicode());
  if (GetItemText(t).empty()) item->ParaNo = CurParaStyleNo;
  AnsiString s = GetItemText(t);
  InsertItemChars(text, s, q, item->ItemOptions);
  EditorHost()->LiveSpellingTextInserted(GetSourceData(), t, ch, q);
  DoItemAction(TRPItemAction::rpiaTextModifying, item, s, this);
  SetItemText(t, std::move(s));
  if (CalcParaMinWidth(t) > DocumentWidth) {
    FormatAll(false);
    InvalidateHost();
  } else {
    FormatPartial(CharEnds->Items(0)->DrawItemNo, CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo, 0);
  }
  SetCaretPosition(t, q + count);
  UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/false);
  Change();
}

}  // namespace tk
