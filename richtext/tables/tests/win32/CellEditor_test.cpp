// The cell editor under Wine: a table of two rows of two cells between two paragraphs of an editor.
// Opening lays the editor over the cell; typing lands in
// the cell; closing moves the items back and reports how it closed; the main editor's read-only state
// reaches the cell; the editor's events fire once on the main editor after the editor's own handling;
// moving to another cell and the release after a selection free the editor only once its handler has
// returned; messages from elsewhere change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/tests/win32/sender/RunSender.h"
#include "richtext/layout/win32/RPMessageData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableUndo.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "tests/support/Table.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

// The main editor's events as they fired: "name sender-is-main argument".
struct TEventLog {
  TObject* Main = nullptr;
  std::vector<std::string> Events;
  void Add(const std::string& name, TObject* sender, const std::string& arg = {}) {
    Events.push_back(name + (sender == Main ? " main" : " other") + (arg.empty() ? "" : " " + arg));
  }
  void Click(TObject* sender) { Add("click", sender); }
  void DblClick(TObject* sender) { Add("dblclick", sender); }
  void Jump(TObject* sender, Longint id) { Add("jump", sender, std::to_string(id)); }
  void RPDblClick(TObject* sender, const AnsiString& word, Longint) { Add("rpdblclick", sender, word); }
  void RPMouseDown(TObject* sender, TMouseButton, TShiftState, int itemNo, Longint x, Longint y) {
    Add("rpmousedown", sender, std::to_string(itemNo) + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> Ends;
  void CellEndEdit(TRPTableItemInfo*, int row, int col, bool clearing) {
    Ends.push_back(std::to_string(row) + "," + std::to_string(col) + (clearing ? " clearing" : ""));
  }
};

// Tells when a component is freed.
class TFreeWatch : public TComponent {
 public:
  explicit TFreeWatch(TComponent* watched) : TComponent(nullptr), Watched(watched) {
    watched->FreeNotification(this);
  }
  TComponent* Watched;
  bool Freed = false;
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Watched) Freed = true;
  }
};

class TCountingEdit : public TRichPaneEdit {
 public:
  using TRichPaneEdit::TRichPaneEdit;
  int Beeps = 0;
  void HostBeep() override { ++Beeps; }
};

std::string Texts(TCustomRPData* d) {
  std::string s;
  for (int i = 0; i < d->GetItemCount(); ++i) s += (i ? "/" : "") + d->GetItemText(i);
  return s;
}

class CellEditor : public test::TEditorFormTest<TCountingEdit> {
 protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    log_.Main = main_;
    main_->OnClick = {&log_, &TEventLog::Click};
    main_->OnDblClick = {&log_, &TEventLog::DblClick};
    main_->OnJump = {&log_, &TEventLog::Jump};
    main_->OnRPDblClick = {&log_, &TEventLog::RPDblClick};
    main_->OnRPMouseDown = {&log_, &TEventLog::RPMouseDown};
    Build();
  }
  // "before", the table, "after", laid out; the cells at the top of their rectangles, cell (0, 1) at least
  // height01 pixels high.
  void Build(Longint height01 = 0) {
    main_->Clear();
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    table_->OnCellEndEdit = {&log_, &TEventLog::CellEndEdit};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) table_->GetCell(r, c)->VAlign = rpcTop;
    table_->GetCell(0, 1)->BestHeight = height01;
    PlaceBetweenParagraphs(table_);
  }
  TRPTableInplaceEdit* Open(int row, int col, bool clickTime = false) {
    TRPTableItemInfo::TCellEditorOpening opening;
    opening.CaretAtStart = true;
    opening.RecordClickTime = clickTime;
    table_->OpenCellEditor(-1, row, col, opening);
    return table_->InplaceEditor;
  }
  TPoint TableClientPos() {
    Longint x = 0, y = 0;
    EXPECT_TRUE(main_->RPData()->GetItemClientPosition(1, x, y));
    return {x, y};
  }
  int MainUndoGroups() { return main_->EditData()->UndoList->Count(); }
  // Tab in the editor, and the move it posts to itself handled at once.
  static void MoveToNextCell(TRPTableInplaceEdit* editor) {
    SendMessageW(editor->Handle(), WM_KEYDOWN, VK_TAB, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, editor->Handle(), kRPCellMoveMessage, kRPCellMoveMessage, PM_REMOVE));
    DispatchMessageW(&msg);
  }

  TRPTableItemInfo* table_ = nullptr;
  TEventLog log_;
};

TEST_F(CellEditor, OpensExactlyOverTheCell) {
  TRPTableInplaceEdit* editor = Open(0, 1);
  ASSERT_NE(editor, nullptr);
  const TPoint at = TableClientPos();
  const TRPTableCellData* cell = table_->GetCell(0, 1);
  ASSERT_GT(cell->Width, 0);
  EXPECT_EQ(editor->Parent(), main_);
  EXPECT_EQ(editor->BoundsRect(), (TRect{at.X + cell->Left, at.Y + cell->Top, at.X + cell->Left + cell->Width,
                                         at.Y + cell->Top + cell->Height}));
  EXPECT_TRUE(editor->Visible());
  // The main editor finds it, and the document knows the cell edited in place.
  EXPECT_EQ(main_->GetActiveEditor(), editor);
  EXPECT_EQ(main_->RPData()->GetActiveInplaceData(), editor->RPData());
  EXPECT_EQ(main_->RPData()->GetInplaceItem(), table_);
  EXPECT_EQ(table_->PartialRow, 0);
  EXPECT_EQ(table_->PartialCol, 1);
}

TEST_F(CellEditor, ATallCellScrollsInsideAnEditorOfAtMostTheLimit) {
  Build(/*height01=*/25000);
  TRPTableInplaceEdit* editor = Open(0, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Height(), kMaxCellEditorHeight);
  EXPECT_TRUE(editor->VScrollAllowed);
}

TEST_F(CellEditor, TypedTextLandsInTheCellAndClosingMovesTheItemsBackInOrder) {
  TRPTableCellData* cell = table_->GetCell(0, 1);
  cell->Clear();
  cell->AddText("one", 0, 0);
  cell->AddText("two", 0, 0);
  cell->AddText("three", 0, 0);
  TRPTableInplaceEdit* editor = Open(0, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(cell->GetItemCount(), 0);
  EXPECT_EQ(Texts(editor->RPData()), "one/two/three");

  main_->InsertText("new ");
  EXPECT_EQ(Texts(editor->RPData()), "new one/two/three");
  EXPECT_EQ(main_->GetItemText(0), "before");

  table_->DestroyCellEditor(/*notify=*/true);
  EXPECT_EQ(table_->InplaceEditor, nullptr);
  EXPECT_EQ(Texts(cell), "new one/two/three");
  EXPECT_EQ(main_->GetActiveEditor(), main_);
  EXPECT_EQ(main_->RPData()->GetInplaceItem(), nullptr);
}

TEST_F(CellEditor, AnEmptyCellHistoryAddsNothingToTheMainUndoList) {
  main_->SetSelectionBounds(0, 7, 0, 7);  // after "before"
  main_->InsertText("!");
  const int groups = MainUndoGroups();
  ASSERT_GT(groups, 0);
  ASSERT_NE(Open(1, 0), nullptr);
  table_->DestroyCellEditor(/*notify=*/true);
  EXPECT_EQ(MainUndoGroups(), groups);
}

TEST_F(CellEditor, TheCellsStepsComeBackAsOneStepThatUndoReplaysInTheCell) {
  const int groups = MainUndoGroups();
  TRPTableInplaceEdit* editor = Open(1, 1);
  ASSERT_NE(editor, nullptr);
  main_->InsertText("a");
  main_->InsertText("b");
  table_->DestroyCellEditor(/*notify=*/true);
  EXPECT_EQ(table_->GetCell(1, 1)->GetItemText(0), "ab");
  ASSERT_EQ(MainUndoGroups(), groups + 1);
  const TRPUndoInfos* step = main_->EditData()->UndoList->LastGroup();
  ASSERT_EQ(step->Count(), 1);
  EXPECT_TRUE(dynamic_cast<TRPUndoCellModify*>(step->Records(0)));

  // Undo in the main editor reopens the cell and undoes its last step there.
  main_->Undo();
  Pump(50);
  ASSERT_NE(table_->InplaceEditor, nullptr);
  EXPECT_EQ(table_->InplaceEditor->Row, 1);
  EXPECT_EQ(table_->InplaceEditor->Col, 1);
  EXPECT_EQ(table_->InplaceEditor->GetItemText(0), "a");
  EXPECT_FALSE(main_->GetReadOnly());
}

TEST_F(CellEditor, CellEndEditReportsHowTheEditorClosed) {
  ASSERT_NE(Open(0, 0), nullptr);
  table_->DestroyCellEditor(/*notify=*/true);
  ASSERT_NE(Open(0, 1), nullptr);
  table_->DestroyCellEditor(/*notify=*/false);
  ASSERT_NE(Open(1, 1), nullptr);
  main_->Clear();  // the table goes with its document
  EXPECT_EQ(log_.Ends, (std::vector<std::string>{"0,0", "0,1 clearing", "1,1 clearing"}));
}

TEST_F(CellEditor, ASecondClickWithinTheDoubleClickTimeIsADoubleClick) {
  TRPTableInplaceEdit* editor = Open(0, 0, /*clickTime=*/true);
  ASSERT_NE(editor, nullptr);
  TFreeWatch watch(editor);
  // Sent at once: the message time is that of the click that opened the editor.
  SendMessageW(editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(editor->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump(30);
  ASSERT_FALSE(watch.Freed);
  // The click time is used up: the next press is a single click.
  SendMessageW(editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(editor->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump(30);
  int dblClicks = 0;
  for (const std::string& e : log_.Events) dblClicks += e.rfind("dblclick", 0) == 0;
  EXPECT_EQ(dblClicks, 1);
}

TEST_F(CellEditor, WithTheMainEditorReadOnlyTheCellsJumpsAreLiveAndReadOnlyIsShared) {
  main_->SetReadOnly(true);
  TRPTableInplaceEdit* editor = Open(0, 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->EditData()->GetFlags() & rpdfJumps);
  EXPECT_TRUE(editor->GetReadOnly());
  editor->SetReadOnly(false);
  EXPECT_FALSE(main_->GetReadOnly());
  editor->SetReadOnly(true);
  EXPECT_TRUE(main_->GetReadOnly());
}

TEST_F(CellEditor, TheEditedCellsLinksAreTheEditorsNumberedOnFromTheTables) {
  TRPStyle* style = style_.get();
  while (style->TextStyles()->Count() < 2) style->TextStyles()->Add();
  style->TextStyles()->GetItem(1)->Jump = true;
  for (auto [row, col] : {std::pair{0, 0}, std::pair{1, 1}}) {
    TRPTableCellData* cell = table_->GetCell(row, col);
    cell->Clear();
    cell->AddText("link", 1, 0);
  }
  main_->SetReadOnly(true);
  main_->Format();
  TRPTableInplaceEdit* editor = Open(0, 0);
  ASSERT_NE(editor, nullptr);
  main_->Format();
  // The main document keeps the area of cell (1, 1); the editor the one of the cell it edits, under the
  // next number, so that no two links share one.
  TCustomRPFormattedData* doc = main_->RPData();
  TCustomRPFormattedData* edited = editor->EditData();
  ASSERT_EQ(doc->Jumps.size(), 1u);
  ASSERT_EQ(edited->Jumps.size(), 1u);
  EXPECT_EQ(doc->Jumps[0]->RPData, table_->GetCell(1, 1));
  const Longint mainId = doc->FirstJumpNo + doc->Jumps[0]->Id;
  const Longint editorId = edited->FirstJumpNo + edited->Jumps[0]->Id;
  EXPECT_NE(mainId, editorId);
  EXPECT_EQ(std::abs(mainId - editorId), 1);
}

TEST_F(CellEditor, EditorEventsFireOnceOnTheMainEditorAfterTheEditorsHandling) {
  TRPTableInplaceEdit* editor = Open(1, 1);
  ASSERT_NE(editor, nullptr);
  log_.Events.clear();
  editor->EditData()->DoJump(7);
  editor->EditData()->DoRPDblClick("word", 0);
  SendMessageW(editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(editor->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(log_.Events.empty());  // posted: nothing before the editor's handling returned
  Pump(50);
  // The press at (5, 5) of the editor, on the table (item 1) at the main editor's point.
  const std::string mouse =
      "rpmousedown main 1@" + std::to_string(editor->Left() + 5) + "," + std::to_string(editor->Top() + 5);
  EXPECT_EQ(log_.Events,
            (std::vector<std::string>{"jump main 7", "rpdblclick main word", mouse, "click main"}));
}

TEST_F(CellEditor, MovingToAnotherCellFreesTheOldEditorAfterItsHandler) {
  TRPTableInplaceEdit* first = Open(0, 0);
  ASSERT_NE(first, nullptr);
  TFreeWatch watch(first);
  MoveToNextCell(first);
  // Closed inside its own handler, freed only after it.
  EXPECT_FALSE(watch.Freed);
  EXPECT_TRUE(first->IsClosing());
  ASSERT_NE(table_->InplaceEditor, nullptr);
  EXPECT_NE(table_->InplaceEditor, first);
  EXPECT_EQ(table_->InplaceEditor->Col, 1);
  Pump(50);
  EXPECT_TRUE(watch.Freed);

  // Tab moves on too; in the last cell it beeps and keeps the editor.
  SendMessageW(table_->InplaceEditor->Handle(), WM_KEYDOWN, VK_TAB, 0);
  Pump(50);
  ASSERT_NE(table_->InplaceEditor, nullptr);
  EXPECT_EQ(table_->InplaceEditor->Row, 1);
  EXPECT_EQ(table_->InplaceEditor->Col, 0);
  MoveToNextCell(table_->InplaceEditor);
  Pump(50);
  TRPTableInplaceEdit* last = table_->InplaceEditor;
  ASSERT_NE(last, nullptr);
  const int beeps = main_->Beeps;
  MoveToNextCell(last);
  Pump(50);
  EXPECT_EQ(table_->InplaceEditor, last);
  EXPECT_EQ(main_->Beeps, beeps + 1);
}

TEST_F(CellEditor, ASelectionOverSeveralCellsReleasesTheEditorAfterItsHandler) {
  TRPTableInplaceEdit* editor = Open(0, 0);
  ASSERT_NE(editor, nullptr);
  TFreeWatch watch(editor);
  editor->SetSelectedLook(true);
  SendMessageW(editor->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(watch.Freed);
  EXPECT_EQ(table_->InplaceEditor, editor);
  Pump(50);
  EXPECT_TRUE(watch.Freed);
  EXPECT_EQ(table_->InplaceEditor, nullptr);
  EXPECT_EQ(log_.Ends, (std::vector<std::string>{"0,0"}));
}

TEST_F(CellEditor, MessagesFromElsewhereChangeNothing) {
  main_->SetSelectionBounds(0, 7, 0, 7);  // after "before"
  main_->InsertText("!");
  main_->InsertText("?");
  const int groups = MainUndoGroups();
  TRPTableInplaceEdit* editor = Open(1, 0);
  ASSERT_NE(editor, nullptr);
  TFreeWatch watch(editor);
  PostMessageW(editor->Handle(), kRPCellUndoReplayMessage, 0, 0);
  PostMessageW(editor->Handle(), kRPCellRedoReplayMessage, 0, 0);
  PostMessageW(editor->Handle(), CM_RELEASE, 0, 0);
  PostMessageW(main_->Handle(), kRPPostedEventMessage, reinterpret_cast<WPARAM>(editor), 0);
  Pump(50);
  EXPECT_EQ(MainUndoGroups(), groups);
  EXPECT_EQ(main_->GetItemText(0), "before!?");
  EXPECT_FALSE(watch.Freed);
  EXPECT_EQ(table_->InplaceEditor, editor);
  EXPECT_TRUE(log_.Events.empty());

  // Another process posts the editors' private messages with the values it likes.
  struct TCase {
    const char* name;
    bool toMain;       // to the main editor, else to the cell editor
    const char* post;  // message, wParam, lParam
  };
  const std::vector<TCase> cases = {
      {"a move to the next cell", false, "0x40A 6 0"},
      {"with a guessed token", false, "0x40A 6 1"},
      {"a move to the right", false, "0x40A 2 0"},
      {"a move up", false, "0x40A 1 0"},
      {"a move to the document's end", false, "0x40A 5 0"},
      {"an undo after the cell editor goes", true, "0x40D 0 0"},
      {"a redo after it goes", true, "0x40E 0 0"},
      {"a replay of the cell's undo", false, "0x40B 0 0"},
  };
  const HWND editorWindow = editor->Handle();
  testsupport::ForEachRow(cases, [&](const TCase& c) {
    const HWND window = c.toMain ? main_->Handle() : editorWindow;
    EXPECT_EQ(hostilesender::Run(window, (std::string("post ") + c.post).c_str()), 0u);
    EXPECT_EQ(main_->GetItemText(0), "before!?");
    EXPECT_EQ(MainUndoGroups(), groups);
    ASSERT_FALSE(watch.Freed);
    EXPECT_EQ(table_->InplaceEditor, editor);
    EXPECT_EQ(std::make_pair(editor->Row, editor->Col), std::make_pair(1, 0));
  });
  ASSERT_FALSE(watch.Freed);

  // The table's own replay runs once per post, however many copies arrive.
  editor->PostUndoReplay(/*redo=*/false);
  PostMessageW(editor->Handle(), kRPCellUndoReplayMessage, 0, 0);
  Pump(50);
  EXPECT_EQ(main_->GetItemText(0), "before!");
}

// A row is as high with its cell's editor open as with the cell closed: the editor's margins are the
// cell's padding, which the row adds once.
TEST_F(CellEditor, ARowIsAsHighWhileItsCellIsEdited) {
  table_->CellPadding = 6;
  main_->Format();
  TRPTableInplaceEdit* editor = Open(0, 0);
  ASSERT_NE(editor, nullptr);
  // A second line makes the row grow while the editor is open.
  main_->InsertText("a\r\nb");
  ASSERT_EQ(editor->RPData()->GetItemCount(), 2);
  const Longint open = table_->FormattingInfo->RowSizes[0];
  table_->DestroyCellEditor(/*notify=*/true);
  main_->Format();
  ASSERT_EQ(table_->GetCell(0, 0)->GetItemCount(), 2);
  EXPECT_EQ(open, table_->FormattingInfo->RowSizes[0]);
}

}  // namespace
}  // namespace tk
