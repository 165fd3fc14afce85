// A form streamed from its text definition with one control of each class of buttons and common controls
// (speed and bitmap buttons, tool bar and tool buttons, page control and sheets, track bar, list view, tree
// view, status bar) and two frames of one class placed "inline": every control comes from the
// definition, the frames own their controls and take the form's changes, the form shows and focus runs
// through the frames' controls in tab order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/controls/TrackBar.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

class TEntryFrame : public TFrame {
  TK_CLASS(TEntryFrame)
  TK_PUBLISHED_FIELDS

  explicit TEntryFrame(TComponent* owner) : TFrame(owner) {}

  TLabel* lblEntry = nullptr;
  TEdit* edtEntry = nullptr;
  int LoadedCalls = 0;
  // What the frame's edit held when the frame was told Loaded: the form's change came first.
  WideString TextAtLoaded;

 protected:
  void Loaded() override {
    TFrame::Loaded();
    ++LoadedCalls;
    if (edtEntry) TextAtLoaded = edtEntry->Text();
  }
};
TK_IMPLEMENT_CLASS(TEntryFrame, TFrame)
TK_FIELDS(TEntryFrame, TK_FIELD(lblEntry), TK_FIELD(edtEntry))

// A frame class nobody wrote a definition for.
class TMissingFrame : public TFrame {
  TK_CLASS(TMissingFrame)
  explicit TMissingFrame(TComponent* owner) : TFrame(owner) {}
};
TK_IMPLEMENT_CLASS(TMissingFrame, TFrame)

class TCommonControlsForm : public TForm {
  TK_CLASS(TCommonControlsForm)
  TK_PUBLISHED_FIELDS

  explicit TCommonControlsForm(TComponent* owner) : TForm(owner) {}

  TToolBar* tbMain = nullptr;
  TToolButton* tbOpen = nullptr;
  TToolButton* tbSep = nullptr;
  TToolButton* tbBold = nullptr;
  TSpeedButton* sbtFlat = nullptr;
  TBitBtn* bbtOK = nullptr;
  TPageControl* pgcPages = nullptr;
  TTabSheet* tshFirst = nullptr;
  TTabSheet* tshSecond = nullptr;
  TTrackBar* trkLevel = nullptr;
  TListView* lvwFiles = nullptr;
  TTreeView* tvwTree = nullptr;
  TEntryFrame* fraFirst = nullptr;
  TEntryFrame* fraSecond = nullptr;
  TStatusBar* stbStatus = nullptr;
};
TK_IMPLEMENT_CLASS(TCommonControlsForm, TForm)
TK_FIELDS(TCommonControlsForm, TK_FIELD(tbMain), TK_FIELD(tbOpen), TK_FIELD(tbSep), TK_FIELD(tbBold),
          TK_FIELD(sbtFlat), TK_FIELD(bbtOK), TK_FIELD(pgcPages), TK_FIELD(tshFirst), TK_FIELD(tshSecond),
          TK_FIELD(trkLevel), TK_FIELD(lvwFiles), TK_FIELD(tvwTree), TK_FIELD(fraFirst), TK_FIELD(fraSecond),
          TK_FIELD(stbStatus))

std::string ReadText(const std::string& name) {
  std::ifstream in(testsupport::DataPath("controls/" + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommonControlsFormTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClass(&TEntryFrame::ClassInfo);
    definitions_.Add("TCommonControlsForm", ReadText("CommonControlsForm.txt"));
    definitions_.Add("TEntryFrame", ReadText("EntryFrame.txt"));
    form_.reset(Create<TCommonControlsForm>(nullptr));
  }

  void ShowAndPaint() {
    form_->Show();
    form_->Update();
    controlstest::Pump(50);
  }

  controlstest::TDefinitions definitions_;
  TOwned<TCommonControlsForm> form_;
};

TEST_F(CommonControlsFormTest, EveryControlComesFromTheDefinition) {
  const struct {
    const char* name;
    TComponent* field;
    TClass cls;
  } rows[] = {
      {"tbMain", form_->tbMain, &TToolBar::ClassInfo},
      {"tbBold", form_->tbBold, &TToolButton::ClassInfo},
      {"sbtFlat", form_->sbtFlat, &TSpeedButton::ClassInfo},
      {"bbtOK", form_->bbtOK, &TBitBtn::ClassInfo},
      {"pgcPages", form_->pgcPages, &TPageControl::ClassInfo},
      {"tshSecond", form_->tshSecond, &TTabSheet::ClassInfo},
      {"trkLevel", form_->trkLevel, &TTrackBar::ClassInfo},
      {"lvwFiles", form_->lvwFiles, &TListView::ClassInfo},
      {"tvwTree", form_->tvwTree, &TTreeView::ClassInfo},
      {"fraFirst", form_->fraFirst, &TEntryFrame::ClassInfo},
      {"fraSecond", form_->fraSecond, &TEntryFrame::ClassInfo},
      {"stbStatus", form_->stbStatus, &TStatusBar::ClassInfo},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    ASSERT_NE(row.field, nullptr);
    EXPECT_EQ(row.field, form_->FindComponent(row.name));
    EXPECT_EQ(row.field->ClassType(), row.cls);
  });
  // The tool bar holds its buttons in their order.
  ASSERT_EQ(form_->tbMain->ButtonCount(), 3);
  EXPECT_EQ(form_->tbMain->Buttons(0), form_->tbOpen);
  EXPECT_EQ(form_->tbMain->Buttons(2), form_->tbBold);
  EXPECT_EQ(form_->tbSep->Style(), tbsSeparator);
  EXPECT_EQ(form_->tbBold->Style(), tbsCheck);
  EXPECT_TRUE(form_->tbMain->ShowCaptions());
  // The buttons.
  EXPECT_TRUE(form_->sbtFlat->Flat());
  EXPECT_EQ(form_->sbtFlat->GroupIndex(), 1);
  EXPECT_EQ(form_->bbtOK->Kind(), bkOK);
  EXPECT_EQ(form_->bbtOK->ModalResult(), mrOk);
  EXPECT_EQ(form_->bbtOK->Caption(), u"OK");
  // The pages and what sits on them.
  EXPECT_EQ(form_->pgcPages->PageCount(), 2);
  EXPECT_EQ(form_->pgcPages->ActivePage(), form_->tshSecond);
  EXPECT_EQ(form_->trkLevel->Parent(), form_->tshSecond);
  EXPECT_EQ(form_->trkLevel->Max(), 20);
  EXPECT_EQ(form_->trkLevel->Position(), 5);
  // The collections.
  ASSERT_EQ(form_->lvwFiles->Columns()->Count(), 2);
  EXPECT_EQ(form_->lvwFiles->Columns()->Items(1)->Caption(), "Size");
  EXPECT_EQ(form_->lvwFiles->Columns()->Items(1)->Alignment(), taRightJustify);
  EXPECT_EQ(form_->lvwFiles->ViewStyle(), vsReport);
  ASSERT_EQ(form_->stbStatus->Panels()->Count(), 2);
  EXPECT_EQ(form_->stbStatus->Panels()->Items(0)->Text(), "Ready");
  EXPECT_EQ(form_->stbStatus->Panels()->Items(1)->Width(), 80);
  EXPECT_FALSE(form_->tvwTree->ShowRoot());
}

TEST_F(CommonControlsFormTest, FramesOwnTheirControlsAndTakeTheFormsChanges) {
  TEntryFrame* first = form_->fraFirst;
  TEntryFrame* second = form_->fraSecond;
  // Each frame made the controls of its own definition and owns them: one class, two sets of controls.
  ASSERT_NE(first->edtEntry, nullptr);
  ASSERT_NE(second->edtEntry, nullptr);
  EXPECT_NE(first->edtEntry, second->edtEntry);
  EXPECT_EQ(first->edtEntry->Owner(), first);
  EXPECT_EQ(first->edtEntry->Parent(), first);
  EXPECT_EQ(form_->FindComponent("edtEntry"), nullptr);
  EXPECT_EQ(first->Owner(), form_.get());
  EXPECT_EQ(first->Parent(), form_.get());
  EXPECT_TRUE(first->ComponentState().Contains(csInline));
  // The form's record changes the frame's position and its edit's text; the rest is the frame's.
  EXPECT_EQ(first->BoundsRect(), Rect(266, 200, 266 + 220, 200 + 36));
  EXPECT_EQ(second->Top(), 250);
  EXPECT_EQ(first->edtEntry->Text(), u"first");
  EXPECT_EQ(second->edtEntry->Text(), u"from the frame");
  EXPECT_EQ(first->Color(), clTeal);
  // Loaded once each, after the form's changes were read.
  EXPECT_EQ(first->LoadedCalls, 1);
  EXPECT_EQ(second->LoadedCalls, 1);
  EXPECT_EQ(first->TextAtLoaded, u"first");
  EXPECT_FALSE(first->ComponentState().Contains(csLoading));
  EXPECT_FALSE(first->edtEntry->ComponentState().Contains(csLoading));
  // A field follows its component when the component goes.
  Free(second->lblEntry);
  EXPECT_EQ(second->lblEntry, nullptr);
}

// The record a form writes for an inline frame is what differs from a new frame of the class: changed
// properties of the frame and of its controls (in "inherited" records), references named from the
// frame; reading it back gives the same frames.
TEST_F(CommonControlsFormTest, WrittenFormsKeepOnlyWhatTheyChangedInTheirFrames) {
  TEntryFrame* first = form_->fraFirst;
  TEntryFrame* second = form_->fraSecond;
  first->edtEntry->SetText(u"changed");
  first->lblEntry->SetFocusControl(first->edtEntry);
  second->lblEntry->SetCaption(u"Second");
  second->lblEntry->SetFocusControl(form_->trkLevel);
  // A component without a parent the frame owns goes into its record too.
  auto* menu = new TPopupMenu(second);
  menu->SetName("pmEntry");
  second->edtEntry->SetPopupMenu(menu);

  TMemoryStream binary;
  WriteComponent(&binary, form_.get());
  binary.SetPosition(0);
  TStringStream textStream;
  ObjectBinaryToText(&binary, &textStream);
  const AnsiString text = textStream.DataString();
  const size_t inlineFirst = text.find("  inline fraFirst: TEntryFrame\r\n");
  const size_t inlineSecond = text.find("  inline fraSecond: TEntryFrame\r\n");
  ASSERT_NE(inlineFirst, AnsiString::npos);
  ASSERT_NE(inlineSecond, AnsiString::npos);
  const AnsiString firstRecord = text.substr(inlineFirst, inlineSecond - inlineFirst);
  EXPECT_EQ(firstRecord,
            "  inline fraFirst: TEntryFrame\r\n"
            "    Left = 266\r\n"
            "    Top = 200\r\n"
            "    TabOrder = 5\r\n"
            "    inherited lblEntry: TLabel\r\n"
            "      FocusControl = edtEntry\r\n"
            "    end\r\n"
            "    inherited edtEntry: TEdit\r\n"
            "      Text = #$0063'hanged'\r\n"  // a wide string, marked as one
            "    end\r\n"
            "  end\r\n");
  EXPECT_NE(text.find("FocusControl = CommonControlsForm.trkLevel", inlineSecond), AnsiString::npos);
  EXPECT_NE(text.find("Caption = #$0053'econd'", inlineSecond), AnsiString::npos);

  definitions_.Add("TCommonControlsForm", text);
  TOwned<TCommonControlsForm> back(Create<TCommonControlsForm>(nullptr));
  EXPECT_EQ(back->fraFirst->edtEntry->Text(), u"changed");
  EXPECT_EQ(back->fraFirst->lblEntry->FocusControl(), back->fraFirst->edtEntry);
  EXPECT_EQ(back->fraSecond->lblEntry->FocusControl(), back->trkLevel);
  EXPECT_EQ(back->fraSecond->lblEntry->Caption(), u"Second");
  EXPECT_EQ(back->fraSecond->edtEntry->Text(), u"from the frame");
  TComponent* backMenu = back->fraSecond->FindComponent("pmEntry");
  EXPECT_TRUE(Is<TPopupMenu>(backMenu));
  EXPECT_EQ(back->fraSecond->edtEntry->PopupMenu(), backMenu);
  EXPECT_EQ(back->fraFirst->BoundsRect(), first->BoundsRect());
  EXPECT_EQ(back->fraFirst->Color(), clTeal);
  EXPECT_EQ(back->fraFirst->LoadedCalls, 1);
  EXPECT_EQ(back->fraFirst->ComponentCount(), 2);
}

// Against an ancestor form the frames compare with the ancestor's frames.
TEST_F(CommonControlsFormTest, DescendantsWriteTheChangesOfTheAncestorsFrames) {
  TOwned<TCommonControlsForm> ancestor(Create<TCommonControlsForm>(nullptr));
  form_->fraSecond->edtEntry->SetText(u"descendant");
  TMemoryStream binary;
  WriteDescendent(&binary, form_.get(), ancestor.get());
  binary.SetPosition(0);
  TStringStream textStream;
  ObjectBinaryToText(&binary, &textStream);
  const AnsiString text = textStream.DataString();
  const size_t second = text.find("  inherited fraSecond: TEntryFrame\r\n");
  ASSERT_NE(second, AnsiString::npos);
  EXPECT_EQ(text.substr(second, text.find("\r\n  end\r\n", second) - second),
            "  inherited fraSecond: TEntryFrame\r\n"
            "    inherited lblEntry: TLabel\r\n"
            "    end\r\n"
            "    inherited edtEntry: TEdit\r\n"
            "      Text = #$0064'escendant'\r\n"
            "    end");
  EXPECT_EQ(text.find("Text = #$0066'irst'"), AnsiString::npos);  // the ancestor's own change stays out

  TOwned<TCommonControlsForm> changed(Create<TCommonControlsForm>(nullptr));
  ReadComponentDefinition(text, changed.get());
  EXPECT_EQ(changed->fraSecond->edtEntry->Text(), u"descendant");
  EXPECT_EQ(changed->fraFirst->edtEntry->Text(), u"first");
  EXPECT_EQ(changed->fraSecond->ComponentCount(), 2);
}

TEST_F(CommonControlsFormTest, ShowsItsControlsAndTheirPixels) {
  form_->tvwTree->Items()->AddChild(nullptr, "Root");
  ShowAndPaint();
  EXPECT_TRUE(form_->tbMain->Showing());
  EXPECT_TRUE(form_->trkLevel->Showing());
  EXPECT_FALSE(form_->tshFirst->Showing());
  EXPECT_TRUE(form_->fraSecond->edtEntry->Showing());
  // The tool bar sits at the top, the status bar at the bottom.
  EXPECT_EQ(form_->tbMain->Top(), 0);
  EXPECT_EQ(form_->stbStatus->Top() + form_->stbStatus->Height(), form_->ClientHeight());
  // The frame's own colour around its controls; the list and tree views show the window colour.
  form_->fraFirst->Update();
  EXPECT_EQ(controlstest::ClientPixel(form_->fraFirst->Handle(), 2, 2), clTeal);
  EXPECT_EQ(controlstest::ClientPixel(form_->lvwFiles->Handle(), 200, 120), ColorToRGB(clWindow));
  EXPECT_EQ(controlstest::ClientPixel(form_->tvwTree->Handle(), 200, 80), ColorToRGB(clWindow));
  // The frame's edit draws its own text over the window colour.
  EXPECT_EQ(controlstest::ClientPixel(form_->fraFirst->edtEntry->Handle(), 140, 3), ColorToRGB(clWindow));
}

TEST_F(CommonControlsFormTest, TabRunsThroughTheFramesControls) {
  ShowAndPaint();
  form_->fraFirst->edtEntry->SetFocus();
  EXPECT_EQ(form_->ActiveControl(), form_->fraFirst->edtEntry);
  controlstest::PressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), form_->fraSecond->edtEntry);
  EXPECT_TRUE(form_->fraSecond->edtEntry->Focused());
}

TEST_F(CommonControlsFormTest, FramesMadeInCodeReadTheirDefinitionUnderNamesOfTheirOwn) {
  auto* a = Create<TEntryFrame>(form_.get());
  auto* b = Create<TEntryFrame>(form_.get());
  EXPECT_EQ(a->Name(), "EntryFrame");
  EXPECT_EQ(b->Name(), "EntryFrame_1");
  ASSERT_NE(b->edtEntry, nullptr);
  EXPECT_EQ(b->edtEntry->Text(), u"from the frame");
  EXPECT_EQ(b->Width(), 220);
  EXPECT_EQ(b->LoadedCalls, 1);
  // A frame class without a definition is refused; a plain frame reads none.
  try {
    Create<TMissingFrame>(form_.get());
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TMissingFrame not found");
  }
  auto* plain = Create<TFrame>(form_.get());
  EXPECT_EQ(plain->ComponentCount(), 0);
  EXPECT_EQ(plain->Width(), 320);
}

}  // namespace
}  // namespace tk
