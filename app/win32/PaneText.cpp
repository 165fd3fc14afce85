// The panes' text as the commands read and write it: one line per item, one paragraph per line.
#include "app/win32/MainForm.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPTag.h"
#include "unicode_controls/CharacterCategories.h"
#include "unicode_controls/UniStringList.h"

namespace tk {

namespace {
// The new item of AddTextWTag: text style 0, a new paragraph of paragraph style 0, tag 0.
void AddLine(TCustomRichPane* pane, std::u16string_view line) {
  pane->AddTextWTag(u"", 0, 0, TRPTag());
  pane->SetItemTextW(pane->GetItemCount() - 1, line);
}
}  // namespace

WideString TfrmMain::GetPaneText(TCustomRichPane* pane) {
  WideString text;
  const int count = pane->GetItemCount();
  for (int i = 0; i < count; ++i) text += pane->GetItemTextW(i) + u"\r\n";
  return TrimWhiteSpaceAndControls(text);
}

void TfrmMain::SetPaneText(TCustomRichPane* pane, const WideString& text) {
  // Split in code, not by the hidden memo: no line is too long for it, and a lone LF or CR ends a line
  // as CR LF does.
  TUniStringList lines;
  lines.SetText(text);
  pane->Clear();
  for (int i = 0; i < lines.Count(); ++i) AddLine(pane, lines.Strings(i));
  pane->Format();
}

void TfrmMain::ShowPaneLine(TCustomRichPane* pane, const WideString& line) {
  pane->Clear();
  AddLine(pane, line);
  pane->Format();
}

}  // namespace tk
