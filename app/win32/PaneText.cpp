// The panes' text as the commands read and write it: one line per line of the pane, one paragraph per
// line, each in the direction it reads in; and the direction of what is typed or pasted into the source
// pane.
#include <algorithm>

#include "app/TextDirection.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/MainForm.h"
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPTag.h"
#include "richtext/model/UnicodeText.h"
#include "unicode_controls/CharacterCategories.h"
#include "unicode_controls/UniStringList.h"

namespace tk {

namespace {
// The panes' paragraph styles (the form's RPStyle1): the plain one, and the one of a paragraph that reads
// right to left, aligned to the right.
constexpr Longint kLeftToRightPara = 0;
constexpr Longint kRightToLeftPara = 2;

// Without a direction a right-to-left line would show its runs of Latin words and digits in the wrong
// order, and a selection in it where the characters are not.
Longint ParaStyleOf(std::u16string_view line, const AnsiString& language) {
  return ReadsRightToLeft(line, language) ? kRightToLeftPara : kLeftToRightPara;
}

// The new item of AddTextWTag: text style 0, a new paragraph of the line's direction, tag 0.
void AddLine(TCustomRichPane* pane, std::u16string_view line) {
  pane->AddTextWTag(u"", 0, ParaStyleOf(line, {}), TRPTag());
  pane->SetItemTextW(pane->GetItemCount() - 1, line);
}

// What an item says in a text-only save: its text, a tab's tab character, a table's cells in reading order
// with the table's own separators (an open cell editor's text included); nothing for a picture.
WideString ItemPlainText(TCustomRichPane* pane, int itemNo) {
  if (pane->GetItemStyle(itemNo) >= 0) return pane->GetItemTextW(itemNo);
  TCustomRPItemInfo* item = pane->GetItem(itemNo);
  if (!item->GetBoolProperty(TRPItemBoolProperty::ibpTextInTextOnly)) return {};
  const bool unicode = item->GetBoolProperty(TRPItemBoolProperty::ibpUnicodeText);
  TCustomRPData* data = pane->RPData();
  AnsiString text;
  item->AsText(0, data, pane->GetItemText(itemNo), {}, /*textOnly=*/true, unicode, text);
  return RawUnicodeToWide(unicode ? text : AnsiToRawUnicode(text, data->GetDefaultCodePage()));
}
}  // namespace

WideString TfrmMain::GetPaneText(TCustomRichPane* pane) {
  // Lines as the pane shows them, which is also how Save writes them: an item that continues its line (a
  // run of another style, as a pasted document has them) joins the text before it, so a sentence is sent
  // for translation as one line and not cut at every change of style.
  WideString text;
  const int count = pane->GetItemCount();
  for (int i = 0; i < count; ++i) {
    if (i > 0 && pane->IsFromNewLine(i)) text += u"\r\n";
    // A tab the user typed is an item of its own, without text: it keeps the words around it apart. A
    // pasted table's cells are sent too.
    text += ItemPlainText(pane, i);
  }
  return TrimWhiteSpaceAndControls(text);
}

bool TfrmMain::HoldsNoText(TCustomRichPane* pane) {
  // An editor keeps one empty paragraph for its caret once it has been focused or formatted.
  const int count = pane->GetItemCount();
  return count == 0 || (count == 1 && pane->GetItemStyle(0) >= 0 && pane->GetItemTextW(0).empty());
}

void TfrmMain::SetPaneText(TCustomRichPane* pane, const WideString& text) {
  // Split in code, not by the hidden memo: no line is too long for it, and a lone LF or CR ends a line
  // as CR LF does. A TAB becomes the pane's tab item, which advances to the next tab stop (in a text item
  // it would be drawn as a missing glyph) and is copied as a TAB again.
  // A line reads right to left in a pane of such a language, else as its first letter does.
  const AnsiString language = SelectedLanguageCode(pane == E2 ? cmbToLang : cmbFromLang);
  TUniStringList lines;
  lines.SetText(text);
  pane->Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    const Longint para = ParaStyleOf(lines.Strings(i), language);
    pane->AddTextBlockW(lines.Strings(i), 0, para, para);
  }
  pane->Format();
}

void TfrmMain::ShowPaneLine(TCustomRichPane* pane, const WideString& line) {
  pane->Clear();
  AddLine(pane, line);
  pane->Format();
}

// ---- the direction of typed and pasted text

void TfrmMain::E1Changing(TCustomRichPaneEdit* sender, bool&) {
  // A change begins at the selection's start or at the caret; the items before it keep their numbers.
  TRPEditRPData* data = sender->EditData();
  FChangeFrom = data->GetCaretItemNo();
  if (data->SelectionExists(/*normalize=*/false, /*countPartial=*/false)) {
    int start = 0, end = 0;
    Longint startOffs = 0, endOffs = 0;
    data->GetSelectionBounds(start, end, startOffs, endOffs, /*ordered=*/true);
    FChangeFrom = std::min(FChangeFrom, start);
  }
}

void TfrmMain::E1Change(TObject* sender) {
  // A cell editor of a pasted table reports its own changes through the pane's handlers.
  auto* editor = static_cast<TCustomRichPaneEdit*>(sender);
  const int caret = editor->EditData()->GetCaretItemNo();
  // One edit may report several changes (a paste deletes the selection, then inserts), each taken from
  // where the edit began; an undo or redo, which asks nothing first, from where the last edit began.
  const int from = FChangeFrom >= 0 ? FChangeFrom : caret;
  TakeTextDirection(editor, std::min(from, caret), std::max(from, caret));
}

void TfrmMain::TakeTextDirection(TCustomRichPaneEdit* editor, int first, int last) {
  TRPEditRPData* data = editor->EditData();
  const int count = data->GetItemCount();
  if (count == 0) return;
  first = data->GetParaStart(std::clamp(first, 0, count - 1));
  last = data->GetParaEndItemNo(std::clamp(last, 0, count - 1));
  const AnsiString language = SelectedLanguageCode(cmbFromLang);
  bool changed = false, fullReformat = false;
  for (int start = first; start <= last;) {
    const int end = data->GetParaEndItemNo(start);
    WideString text;
    for (int i = start; i <= end; ++i)
      if (data->GetItemStyle(i) >= 0) text += editor->GetItemTextW(i);
    const Longint para = data->GetItem(start)->ParaNo;
    // A paragraph of another style (a centred one a paste brought) keeps it.
    const bool directional = para == kLeftToRightPara || para == kRightToLeftPara;
    if (directional && HoldsLetterWithDirection(text)) {
      bool full = false;
      changed = data->ChangeParaNoRange(start, end, full, ParaStyleOf(text, language)) || changed;
      fullReformat = fullReformat || full;
    }
    start = end + 1;
  }
  if (!changed) return;
  // The items stay as they were, so the selection, whose end is the caret, is where it was once the lines
  // are laid out again.
  int selStart = data->GetCaretItemNo(), selEnd = selStart;
  Longint selStartOffs = data->GetCaretOffs(), selEndOffs = selStartOffs;
  if (data->SelectionExists(/*normalize=*/false, /*countPartial=*/false))
    data->GetSelectionBounds(selStart, selEnd, selStartOffs, selEndOffs, /*ordered=*/false);
  if (fullReformat)
    data->FormatAll(false);
  else
    data->FormatPartial(data->GetItemFirstDrawItem(first), data->GetItemLastDrawItem(last), 0);
  data->InvalidateHost();
  data->SetSelectionBounds(selStart, selStartOffs, selEnd, selEndOffs);
  data->UpdateCaret(/*scroll=*/true, /*keepStyles=*/false, /*refresh=*/true);
}

}  // namespace tk
