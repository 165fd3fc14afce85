// The editing actions' test cases: a fixture with protected and list styles, a table runner that applies,
// undoes and redoes each case, and the shape of a document in one line for the expectations: items in
// order, each text item as its text with {style} when not style 0, a non-text item by kind, and between
// items " " (continues the line), " / " (line break), " | " (new paragraph) or " |pb| " (page break).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richtext/editing/tests/TestEditData.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {

inline std::string Shape(const TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    if (i > 0) {
      if (item->GetJoinsPrevious())
        s += " ";
      else if (item->GetLineBreakBefore())
        s += " / ";
      else if (item->GetPageBreakBefore())
        s += " |pb| ";
      else
        s += " | ";
    }
    switch (item->StyleNo) {
      case rpsnListMarker:
        s += "<marker>";
        continue;
      case rpsnTab:
        s += "<tab>";
        continue;
      case rpsnBreak:
        s += "<break>";
        continue;
      default:
        break;
    }
    if (item->StyleNo < 0) {
      s += "<item>";
      continue;
    }
    const AnsiString& text = d.GetItemText(i);
    std::string shown = item->IsUnicode() ? std::string(platform::UTF8Encode(RawUnicodeToWide(text))) : text;
    s += shown.empty() ? "''" : shown;
    if (item->StyleNo != 0) s += "{" + std::to_string(item->StyleNo) + "}";
  }
  return s;
}

// Besides the common styles: text style 3 protected against modification, paragraph style 3 read-only,
// and a numbered list style.
struct TActionFixture : TEditFixture {
  TActionFixture() {
    while (Style->TextStyles()->Count() < 4) Style->TextStyles()->Add();
    Style->TextStyles()->GetItem(3)->Protection = {rpprModifyProtect};
    while (Style->ParaStyles()->Count() < 4) Style->ParaStyles()->Add();
    Style->ParaStyles()->GetItem(3)->Options = {rppaoReadOnly};
    TRPListLevel* level = Style->ListStyles()->Add()->Levels.Add();
    level->ListType = rplstDecimal;
    level->FormatString = "%0:s.";
  }
  void AddListParagraph(const char* text) {
    auto* m = TRPMarkerItemInfo::CreateEx(Doc.get(), 0, 0, 0, false);
    Doc->AddItem("", m);
    Doc->AddMarkerToList(Doc->GetItemCount() - 1);
    Doc->AddTextItem(text, 0, -1, TRPTag());
  }
  void Caret(int itemNo, Longint offs) { Doc->SetCaretPosition(itemNo, offs); }
  void Select(int s, Longint so, int e, Longint eo) {
    Doc->SetCaretPosition(e, eo);
    Doc->StoreSelectionBounds(s, e, so, eo);
  }
};

inline TCustomRPItemInfo* NewPicture(TRPEditRPData& d) {
  auto* item = Create<TRPRectItemInfo>(&d);
  item->StyleNo = rpsnPicture;
  return item;
}

struct EditCase {
  const char* Name;
  std::function<void(TActionFixture&)> Build;  // the document and the caret or selection
  std::function<void(TRPEditRPData&)> Apply;
  const char* Shape;  // after
  int CaretItem = -1;
  Longint CaretOffs = 0;
  int Undos = 1;  // the undo groups the action makes
};

// Applies each case (in an undo group when openGroup, for operations that the editor groups), then undoes
// and redoes it.
inline void RunEditCases(const std::vector<EditCase>& cases, TRPUndoType undoType, bool openGroup = true) {
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    c.Build(f);
    const std::string before = Dump(*f.Doc);
    if (openGroup) f.Doc->BeginUndoGroup(undoType, false);
    c.Apply(*f.Doc);
    EXPECT_EQ(Shape(*f.Doc), c.Shape);
    if (c.CaretItem >= 0) {
      EXPECT_EQ(f.Doc->GetCaretItemNo(), c.CaretItem);
      EXPECT_EQ(f.Doc->GetCaretOffs(), c.CaretOffs);
    }
    EXPECT_EQ(f.Host.Beeps, 0);
    const std::string after = Dump(*f.Doc);
    for (int i = 0; i < c.Undos; ++i) {
      ASSERT_GT(f.Doc->UndoList->Count(), 0);
      f.Doc->UndoList->Undo(f.Doc.get());
    }
    EXPECT_EQ(Dump(*f.Doc), before);
    for (int i = 0; i < c.Undos; ++i) {
      ASSERT_GT(f.Doc->RedoList->Count(), 0);
      f.Doc->RedoList->Redo(f.Doc.get());
    }
    EXPECT_EQ(Dump(*f.Doc), after);
  }
}

inline void Text(TActionFixture& f, std::initializer_list<const char*> paragraphs, int caretItem,
                 Longint caretOffs) {
  for (const char* p : paragraphs) f.Doc->AddText(p, 0, 0);
  f.Format();
  f.Caret(caretItem, caretOffs);
}

inline AnsiString Utf16(std::u16string_view s) { return WideToRawUnicode(s); }

}  // namespace tk::test
