// Inserting RPF and RTF at the caret: the data's paragraphs split the text at the caret and merge with it
// at both edges, in one undo step; data that breaks off stays (undoable) and reports failure; a document
// that refuses the insertion beeps and keeps what it had.
#include <gtest/gtest.h>

#include "richtext/editing/tests/EditCases.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using test::Dump;
using test::EditCase;
using test::RunEditCases;
using test::Shape;
using test::TActionFixture;
using test::TEditFixture;
using test::Text;

// The RPF of paragraphs of text style 0, as copying writes it.
AnsiString RPFOf(std::initializer_list<const char*> paragraphs) {
  TEditFixture source;
  for (const char* p : paragraphs) source.Doc->AddText(p, 0, 0);
  TMemoryStream s;
  EXPECT_TRUE(WriteRPF(source.Doc.get(), &s, false, nullptr, nullptr, clNone));
  return AnsiString(static_cast<const char*>(static_cast<const TMemoryStream&>(s).Memory()),
                    static_cast<size_t>(s.Size()));
}

bool InsertRPF(TRPEditRPData& d, const AnsiString& rpf) {
  TMemoryStream s;
  s.WriteBuffer(rpf.data(), static_cast<Longint>(rpf.size()));
  s.SetPosition(0);
  return d.InsertRPFFromStream(&s);
}

bool InsertRTF(TRPEditRPData& d, std::string_view rtf) {
  TMemoryStream s;
  s.WriteBuffer(rtf.data(), static_cast<Longint>(rtf.size()));
  s.SetPosition(0);
  // The styles the RTF asks for are taken as they are, so that the shapes show only the structure.
  TRPRTFReaderProperties* props = GetRTFReadProperties(&d);
  props->TextStyleMode = rprsUseSpecified;
  props->ParaStyleMode = rprsUseSpecified;
  return d.InsertRTFFromStream(&s);
}

TEST(InsertingDocuments, MergeWithTheTextAtTheCaretInOneUndoStep) {
  const std::vector<EditCase> cases = {
      {"RPF of one paragraph joins the item at the caret", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { EXPECT_TRUE(InsertRPF(d, RPFOf({"XY"}))); }, "abXYcd", 0, 5},
      {"RPF of two paragraphs splits the paragraph at the caret", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) {
         EXPECT_TRUE(InsertRPF(d, RPFOf({"Hello", "World"})));
       },
       "abHello | Worldcd", 1, 6},
      {"RPF at the end of a paragraph",
       [](auto& f) {
         Text(f, {"ab", "cd"}, 0, 3);
       },
       [](auto& d) {
         EXPECT_TRUE(InsertRPF(d, RPFOf({"1", "2", "3"})));
       },
       "ab1 | 2 | 3 | cd", 2, 2},
      {"RPF at the start of the document", [](auto& f) { Text(f, {"ab"}, 0, 1); },
       [](auto& d) {
         EXPECT_TRUE(InsertRPF(d, RPFOf({"1", "2"})));
       },
       "1 | 2ab", 1, 2},
      {"RTF text joins the item at the caret", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { EXPECT_TRUE(InsertRTF(d, "{\\rtf1 XY}")); }, "abXYcd", 0, 5},
      {"RTF paragraphs split the paragraph at the caret", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { EXPECT_TRUE(InsertRTF(d, "{\\rtf1 1\\par 2\\par 3}")); }, "ab1 | 2 | 3cd", 2, 2},
      {"an RTF line break stays inside the paragraph", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { EXPECT_TRUE(InsertRTF(d, "{\\rtf1 1\\line 2}")); }, "ab1 / 2cd", 1, 2},
      {"an empty RTF stream inserts nothing", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { EXPECT_TRUE(InsertRTF(d, "")); }, "abcd", 0, 3, 0},
  };
  RunEditCases(cases, TRPUndoType::rputInsert, false);
}

// A bullet list, then two numbered lists of the same formatting with two paragraphs each, copied with the
// style sheet as the clipboard carries them.
AnsiString TwoEqualListsAsRPF() {
  TActionFixture source;
  TRPListInfos* lists = source.Style->ListStyles();
  lists->GetItem(0)->Levels[0]->ListType = rplstBullet;
  for (Longint id : {11, 12}) {
    TRPListLevel* level = lists->Add()->Levels.Add();
    level->ListType = rplstDecimal;
    level->FormatString = "%0:s.";
    lists->GetItem(lists->Count() - 1)->SetListID(id);
  }
  for (Longint listNo : {1, 1, 2, 2}) {
    source.Doc->AddItem("", TRPMarkerItemInfo::CreateEx(source.Doc.get(), listNo, 0, 0, false));
    source.Doc->AddMarkerToList(source.Doc->GetItemCount() - 1);
    source.Doc->AddTextItem("item", 0, -1, TRPTag());
  }
  source.Host.Flags |= rpdfRootData;  // a control's document: its RPF has the style sheet's sections
  source.Doc->SetRPFOptions(source.Doc->GetRPFOptions() +
                            TRPFOptions{rpfoSaveTextStyles, rpfoSaveParaStyles});
  TMemoryStream s;
  EXPECT_TRUE(WriteRPF(source.Doc.get(), &s, false, nullptr, nullptr, clNone));
  return AnsiString(static_cast<const char*>(static_cast<const TMemoryStream&>(s).Memory()),
                    static_cast<size_t>(s.Size()));
}

// The target's own numbered list (list 0) has their formatting too: the first pasted list may take it, the
// second may not take it again, or its numbers would run on from the first's. The markers come with the
// numbers of their lists in the target's sheet.
TEST(InsertingDocuments, PastedNumberedListsKeepTheirOwnNumbering) {
  const AnsiString rpf = TwoEqualListsAsRPF();
  TActionFixture f;
  f.Host.Flags |= rpdfRootData;  // which keeps the marker list
  Text(f, {"before", ""}, 1, 1);
  ASSERT_TRUE(InsertRPF(*f.Doc, rpf));
  EXPECT_EQ(Shape(*f.Doc), "before | <marker> item | <marker> item | <marker> item | <marker> item");
  std::vector<std::string> markers;
  TRPMarkerList* list = f.Doc->GetMarkers(false);
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->Count(); ++i)
    markers.push_back(std::to_string(list->GetItem(i)->ListNo) + ":" + list->GetItem(i)->DisplayString);
  EXPECT_EQ(markers, (std::vector<std::string>{"0:1.", "0:2.", "2:1.", "2:2."}));
  ASSERT_EQ(f.Style->ListStyles()->Count(), 3);
  EXPECT_EQ(f.Style->ListStyles()->GetItem(2)->GetListID(), 12);  // the list copied is the source's
}

TEST(InsertingDocuments, DataThatBreaksOffStaysUndoableAndFails) {
  struct Case {
    const char* Name;
    std::function<bool(TRPEditRPData&)> Insert;
    const char* Shape;
  };
  const AnsiString rpf = RPFOf({"1", "2"});
  const std::vector<Case> cases = {
      // Its last run, still pending when the data ended, is kept too.
      {"RTF ending inside a group", [](auto& d) { return InsertRTF(d, "{\\rtf1 1\\par 2\\par 3"); },
       "ab1 | 2 | 3cd"},
      {"RPF ending inside a record", [&](auto& d) { return InsertRPF(d, rpf.substr(0, rpf.size() - 3)); },
       "ab1cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    Text(f, {"abcd"}, 0, 3);
    const std::string before = Dump(*f.Doc);
    EXPECT_FALSE(c.Insert(*f.Doc));
    EXPECT_EQ(Shape(*f.Doc), c.Shape);
    EXPECT_EQ(f.Host.Beeps, 1);
    while (f.Doc->UndoList->Count() > 0) f.Doc->UndoList->Undo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), before);
  }
}

TEST(InsertingDocuments, RefusalsAndUnreadableDataChangeNothing) {
  struct Case {
    const char* Name;
    std::function<bool(TRPEditRPData&)> Insert;
    bool Result;
  };
  const AnsiString rpf = RPFOf({"1", "2"});
  const std::vector<Case> cases = {
      {"RPF into a read-only paragraph", [&](auto& d) { return InsertRPF(d, rpf); }, true},
      {"RTF into a read-only paragraph", [](auto& d) { return InsertRTF(d, "{\\rtf1 1\\par 2}"); }, true},
      {"RPF whose header does not parse", [](auto& d) { return InsertRPF(d, "x y z\r\n"); }, false},
      {"RTF that is no RTF", [](auto& d) { return InsertRTF(d, "}}}"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    const bool readOnly = c.Result;
    f.Doc->AddText("abcd", 0, readOnly ? 3 : 0);
    f.Format();
    f.Caret(0, 3);
    f.Doc->CurParaStyleNo = readOnly ? 3 : 0;
    const std::string before = Dump(*f.Doc);
    EXPECT_EQ(c.Insert(*f.Doc), c.Result);
    EXPECT_EQ(Dump(*f.Doc), before);
    EXPECT_EQ(f.Host.Beeps, 1);
  }
}

}  // namespace
}  // namespace tk
