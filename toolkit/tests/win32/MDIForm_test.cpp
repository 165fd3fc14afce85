// Forms with menus of other forms: an MDI frame read from its definition with its client window below its
// aligned controls and two child forms in it (the children follow activation, the window menu lists them,
// the active child's menu shows in the frame's bar and leaves with it, closing a child), and a plain
// form whose auto-merging menu shows in the main form's bar.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// Creates an MDI frame and its children from definition texts and checks their windows, menus and
// closing against what Windows reports. The fixture registers both texts before it creates a form,
// makes the frame the application's main form, and frees the children before the frame. Tests keep
// children in a_ and b_, where TearDown finds them, and read menus as lists of captions. The two
// tests outside the fixture also need a program without a main form and skip themselves otherwise;
// the last one builds its forms and menus in code.
const char* const kFrameText = R"(object MDIFrame: TMDIFrame
  Left = 60
  Top = 60
  Width = 600
  Height = 450
  Caption = 'Frame'
  FormStyle = fsMDIForm
  Menu = mnuFrame
  WindowMenu = miWindow
  object pnlTools: TPanel
    Left = 0
    Top = 0
    Width = 592
    Height = 30
    Align = alTop
  end
  object mnuFrame: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miExit: TMenuItem
        Caption = 'E&xit'
      end
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
      GroupIndex = 1
      object miUndo: TMenuItem
        Caption = '&Undo'
      end
    end
    object miWindow: TMenuItem
      Caption = '&Window'
      GroupIndex = 9
      object miCascade: TMenuItem
        Caption = '&Cascade'
      end
    end
  end
end
)";

// The group indexes decide the merged bar. Text has group 1 and takes the place of the frame's
// Edit, also 1; Tools has 5 and goes in between 1 and 9; File (0) and Window (9) stay. The result
// is File, Text, Tools, Window.
const char* const kChildText = R"(object MDIChild: TMDIChild
  Left = 10
  Top = 10
  Width = 240
  Height = 160
  Caption = 'Child'
  FormStyle = fsMDIChild
  Menu = mnuChild
  OnClose = FormClose
  object mnuChild: TMainMenu
    AutoMerge = True
    object miText: TMenuItem
      Caption = '&Text'
      GroupIndex = 1
      object miCopy: TMenuItem
        Caption = '&Copy'
        OnClick = CopyClick
      end
    end
    object miTools: TMenuItem
      Caption = 'T&ools'
      GroupIndex = 5
      object miOptions: TMenuItem
        Caption = '&Options'
      end
    end
  end
end
)";

// The field names are those of objects in kFrameText; objects such as miFile appear in the text
// without a field here.
class TMDIFrame : public TForm {
  TK_CLASS(TMDIFrame)
  TK_PUBLISHED_FIELDS

  explicit TMDIFrame(TComponent* owner) : TForm(owner) {}

  TPanel* pnlTools = nullptr;
  TMainMenu* mnuFrame = nullptr;
  TMenuItem* miWindow = nullptr;
};
// A published field is declared in the class and listed again in this table, so a new one needs
// both.
TK_IMPLEMENT_CLASS(TMDIFrame, TForm)
TK_FIELDS(TMDIFrame, TK_FIELD(pnlTools), TK_FIELD(mnuFrame), TK_FIELD(miWindow))

class TMDIChild : public TForm {
  TK_CLASS(TMDIChild)
  TK_PUBLISHED_METHODS
  TK_PUBLISHED_FIELDS

  explicit TMDIChild(TComponent* owner) : TForm(owner) {}

  TMainMenu* mnuChild = nullptr;
  TMenuItem* miCopy = nullptr;
  TMenuItem* miTools = nullptr;
  // Counted per child, which shows whose menu item a command reached.
  int Copies = 0;
  std::optional<TCloseAction> CloseAction;  // the action OnClose chooses; none leaves the default
  // Starts as caNone, so a close that never reached the handler cannot pass for the expected
  // caMinimize.
  TCloseAction DefaultCloseAction = caNone;

  void CopyClick(TObject*) { ++Copies; }
  void FormClose(TObject*, TCloseAction& action) {
    // Recorded before the override, so tests see the action the form proposed even when they
    // choose another.
    DefaultCloseAction = action;
    if (CloseAction) action = *CloseAction;
  }
};
// OnClose and OnClick in kChildText refer to these two methods by name, so a renamed method must
// change in the text and here.
TK_IMPLEMENT_CLASS(TMDIChild, TForm)
TK_METHODS(TMDIChild, TK_METHOD(CopyClick), TK_METHOD(FormClose))
TK_FIELDS(TMDIChild, TK_FIELD(mnuChild), TK_FIELD(miCopy), TK_FIELD(miTools))

using TCaptions = std::vector<std::string>;

// Reads by position, so submenus count like plain items, and one without text adds an empty
// string. Ampersands stay in the captions. For an invalid menu GetMenuItemCount gives -1, the loop
// does not run and the list is empty.
TCaptions Captions(HMENU menu) {
  TCaptions captions;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    captions.push_back(WideToAnsi(reinterpret_cast<const char16_t*>(text)));
  }
  return captions;
}

// Searches within each caption because Windows puts a number in front of a child's title in the
// window menu.
bool Lists(const TCaptions& captions, const std::string& text) {
  for (const std::string& c : captions)
    if (c.find(text) != std::string::npos) return true;
  return false;
}

// The frame as the program's main form, read from its definition and shown.
class MDIFormTest : public testing::Test {
 protected:
  void SetUp() override {
    if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
    definitions_.Add("TMDIFrame", kFrameText);
    definitions_.Add("TMDIChild", kChildText);
    // The definitions have to be registered by now, since the frame is read from its text. As the
    // first form created this way it becomes the main form, which the next line confirms.
    Application->CreateForm(frame_);
    ASSERT_EQ(Application->MainForm(), frame_);
    frame_->Show();
  }
  // Children go first, while the frame and its client window still exist. The message loop then
  // handles what their destruction left in the queue, so that nothing waits for the next test.
  void TearDown() override {
    Free(b_);
    Free(a_);
    Free(frame_);
    Application->ProcessMessages();
  }

  // The child has no owner, so the caller must store it in a_ or b_ or free it itself.
  TMDIChild* NewChild(const char16_t* caption) {
    auto* child = Create<TMDIChild>(nullptr);
    child->SetCaption(caption);
    return child;
  }
  void FreeChild(TMDIChild*& child) {
    Free(child);
    // Cleared so that TearDown does not free the child a second time.
    child = nullptr;
  }
  // Asks for the menu anew on each call, because merging may change what the frame shows.
  TCaptions Bar() { return Captions(GetMenu(frame_->Handle())); }
  TCaptions WindowList() { return Captions(frame_->miWindow->Handle()); }
  // Takes the way Windows itself uses: the message goes to the client window, with the handle of
  // the child to activate in wParam.
  void Activate(TMDIChild* child) {
    SendMessageW(frame_->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->Handle()), 0);
  }

  TDefinitions definitions_;
  TMDIFrame* frame_ = nullptr;
  TMDIChild* a_ = nullptr;
  TMDIChild* b_ = nullptr;
};

TEST_F(MDIFormTest, ChildrenLiveInTheClientWindowAndFollowActivation) {
  HWND client = frame_->ClientHandle();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(_wcsicmp(ClassNameOf(client).c_str(), L"MDICLIENT"), 0);
  EXPECT_EQ(GetParent(client), frame_->Handle());
  EXPECT_EQ(frame_->MDIChildCount(), 0);
  EXPECT_EQ(frame_->ActiveMDIChild(), nullptr);

  a_ = NewChild(u"Alpha");
  b_ = NewChild(u"Beta");
  for (TMDIChild* child : {a_, b_}) {
    EXPECT_EQ(GetParent(child->Handle()), client);
    EXPECT_TRUE(child->FormState().Contains(fsCreatedMDIChild));
    EXPECT_TRUE(IsWindowVisible(child->Handle()));
    EXPECT_EQ(child->MDIChildCount(), 0);
  }
  EXPECT_EQ(frame_->MDIChildCount(), 2);
  EXPECT_EQ(frame_->ActiveMDIChild(), b_);
  // The active child comes first, so the order here is the reverse of creation and changes with
  // every activation.
  EXPECT_EQ(frame_->MDIChildren(0), b_);
  EXPECT_EQ(frame_->MDIChildren(1), a_);
  // Two children make 0 and 1 the valid indexes.
  EXPECT_THROW(frame_->MDIChildren(2), EListError);

  Activate(a_);
  EXPECT_EQ(frame_->ActiveMDIChild(), a_);
  EXPECT_EQ(frame_->MDIChildren(0), a_);
  EXPECT_TRUE(a_->Active());
  EXPECT_FALSE(b_->Active());
  // With two children, the next one after Alpha can only be Beta.
  frame_->Next();
  EXPECT_EQ(frame_->ActiveMDIChild(), b_);

  // A child cannot hide: the client window would go on listing it.
  try {
    a_->Hide();
    // Reached only if Hide returns normally. A plain EXPECT_THROW would not let the test compare
    // the message.
    ADD_FAILURE() << "a child hid";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, SMDIChildNotVisible);
  }
  EXPECT_TRUE(IsWindowVisible(a_->Handle()));
}

TEST_F(MDIFormTest, TheWindowMenuListsTheChildren) {
  a_ = NewChild(u"Alpha");
  b_ = NewChild(u"Beta");
  TCaptions list = WindowList();
  ASSERT_FALSE(list.empty());
  // The frame's own item keeps position 0 and the children come after it.
  EXPECT_EQ(list[0], "&Cascade");
  EXPECT_TRUE(Lists(list, "Alpha"));
  EXPECT_TRUE(Lists(list, "Beta"));

  // A rebuild of the window menu keeps the list.
  frame_->miWindow->Items(0)->SetCaption("C&ascade all");
  // Read again through miWindow's Handle(), since the menu may have a new handle after the
  // rebuild.
  list = WindowList();
  EXPECT_EQ(list[0], "C&ascade all");
  EXPECT_TRUE(Lists(list, "Alpha"));
  EXPECT_TRUE(Lists(list, "Beta"));

  FreeChild(b_);
  list = WindowList();
  EXPECT_TRUE(Lists(list, "Alpha"));
  EXPECT_FALSE(Lists(list, "Beta"));
}

TEST_F(MDIFormTest, TheActiveChildsMenuShowsInTheFramesBar) {
  const TCaptions own{"&File", "&Edit", "&Window"};
  EXPECT_EQ(Bar(), own);
  a_ = NewChild(u"Alpha");
  EXPECT_EQ(Bar(), (TCaptions{"&File", "&Text", "T&ools", "&Window"}));
  b_ = NewChild(u"Beta");
  // Both children have the same menu text, so Beta's gets a caption of its own to tell them apart.
  // The change must show in the frame's bar at once.
  b_->miTools->SetCaption("T&ools of Beta");
  EXPECT_EQ(Bar(), (TCaptions{"&File", "&Text", "T&ools of Beta", "&Window"}));

  Activate(a_);
  EXPECT_EQ(Bar(), (TCaptions{"&File", "&Text", "T&ools", "&Window"}));
  // The frame runs the command of the merged item for the child.
  SendMessageW(frame_->Handle(), WM_COMMAND, MAKEWPARAM(a_->miCopy->Command(), 0), 0);
  // The command number was taken from Alpha's miCopy. Beta has an item of the same name, and its
  // count must stay 0.
  EXPECT_EQ(a_->Copies, 1);
  EXPECT_EQ(b_->Copies, 0);

  // The menu of a closed child goes; the next child's comes.
  FreeChild(a_);
  // Closing Alpha activates Beta, whose changed caption proves that the bar now holds Beta's menu.
  EXPECT_EQ(Bar(), (TCaptions{"&File", "&Text", "T&ools of Beta", "&Window"}));
  FreeChild(b_);
  EXPECT_EQ(Bar(), own);
}

TEST_F(MDIFormTest, CtrlF6FromTheMessageLoopActivatesTheNextChild) {
  a_ = NewChild(u"Alpha");
  b_ = NewChild(u"Beta");
  ASSERT_EQ(frame_->ActiveMDIChild(), b_);
  SetForegroundWindow(frame_->Handle());
  Application->ProcessMessages();

  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE control = keys[VK_CONTROL];
  // A posted key message does not alter the key state of the thread, so Ctrl is marked as held
  // here; 0x80 is the bit for a key that is down.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  // Posted and not sent, because the MDI shortcut is recognised in the message loop, before the
  // message reaches a window.
  PostMessageW(b_->Handle(), WM_KEYDOWN, VK_F6, 1);
  Application->ProcessMessages();
  // Puts the old state of Ctrl back, or later tests would run with the key held.
  keys[VK_CONTROL] = control;
  SetKeyboardState(keys);

  EXPECT_EQ(frame_->ActiveMDIChild(), a_);
}

TEST_F(MDIFormTest, ClosingAChild) {
  const struct {
    const char* name;
    std::optional<TCloseAction> chosen;
    bool freed;
  } rows[] = {
      {"by default the child goes to an icon", std::nullopt, false},
      {"caFree frees the child and its menu leaves", caFree, true},
  };
  // Each row makes its own child and leaves none behind, so the count of 1 in the icon case holds.
  testsupport::ForEachRow(rows, [&](const auto& row) {
    a_ = NewChild(u"Alpha");
    a_->CloseAction = row.chosen;
    a_->Close();
    EXPECT_EQ(a_->DefaultCloseAction, caMinimize);
    if (row.freed) {
      // The child is freed only while messages are handled, after Close has returned, so the test
      // pumps until the frame counts no children.
      EXPECT_TRUE(PumpUntil([&] { return frame_->MDIChildCount() == 0; }));
      a_ = nullptr;  // it freed itself
      EXPECT_EQ(Bar(), (TCaptions{"&File", "&Edit", "&Window"}));
    } else {
      EXPECT_TRUE(IsIconic(a_->Handle()));
      EXPECT_EQ(a_->WindowState(), wsMinimized);
      EXPECT_EQ(frame_->MDIChildCount(), 1);
      FreeChild(a_);
    }
  });
}

TEST_F(MDIFormTest, TheClientWindowTakesWhatTheAlignedControlsLeave) {
  auto clientRect = [&] {
    RECT r;
    GetWindowRect(frame_->ClientHandle(), &r);
    // A RECT is laid out as two POINTs, so the count of 2 converts both corners from screen to
    // frame coordinates.
    MapWindowPoints(nullptr, frame_->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return TRect{r.left, r.top, r.right, r.bottom};
  };
  // The tool panel is 30 high and aligned to the top, so the client window starts at 30 and fills
  // the rest; at a height of 50 it must start at 50.
  EXPECT_EQ(clientRect(), (TRect{0, 30, frame_->ClientWidth(), frame_->ClientHeight()}));
  frame_->pnlTools->SetHeight(50);
  EXPECT_EQ(clientRect(), (TRect{0, 50, frame_->ClientWidth(), frame_->ClientHeight()}));
  frame_->SetBounds(frame_->Left(), frame_->Top(), 700, 520);
  EXPECT_EQ(clientRect(), (TRect{0, 50, frame_->ClientWidth(), frame_->ClientHeight()}));
  // Children keep working in a client window that moved.
  a_ = NewChild(u"Alpha");
  EXPECT_EQ(frame_->ActiveMDIChild(), a_);
}

TEST(MDIChild, NeedsAnMDIFrameAsTheMainForm) {
  if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
  TDefinitions definitions;
  definitions.Add("TMDIChild", kChildText);
  try {
    // Creation is expected to throw. Should it succeed, Free removes the form before the failure
    // is recorded.
    Free(Create<TMDIChild>(nullptr));
    ADD_FAILURE() << "a child without a frame";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, SNoMDIForm);
  }
}

// ---- a plain form's menu in the main form's bar

TMainMenu* AddMenu(TForm* form, const std::vector<std::pair<const char*, Byte>>& entries) {
  // The form owns the menu and its items, so callers free none of them. The menu is filled before
  // SetMenu attaches it and returned so that a caller can set AutoMerge.
  auto* menu = new TMainMenu(form);
  for (const auto& [caption, group] : entries) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    menu->Items()->Add(item);
  }
  form->SetMenu(menu);
  return menu;
}

TEST(MenuMergeForm, AnAutoMergeMenuShowsInTheMainFormsBarWhileItsFormIsShown) {
  if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  // Declared before the other two owners, so the main form is destroyed last even when an ASSERT
  // ends the test early.
  TOwned<TForm> freeMain(main);
  main->SetBounds(80, 80, 400, 300);
  AddMenu(main, {{"&File", 0}, {"&Edit", 1}, {"&Help", 9}});
  main->Show();
  const TCaptions own{"&File", "&Edit", "&Help"};
  EXPECT_EQ(Captions(GetMenu(main->Handle())), own);

  TOwned<TForm> merging(Create<TForm>(nullptr, CreateNew));
  merging->SetBounds(140, 140, 300, 200);
  // Group 1 again replaces the main form's Edit, while File (0) and Help (9) stay.
  AddMenu(merging.get(), {{"&Text", 1}})->SetAutoMerge(true);
  TOwned<TForm> plain(Create<TForm>(nullptr, CreateNew));
  plain->SetBounds(200, 200, 300, 200);
  TMainMenu* plainMenu = AddMenu(plain.get(), {{"&Own", 1}});

  merging->Show();
  ASSERT_TRUE(PumpUntil([&] { return merging->Active(); }));
  // While its menu is merged, the form has no bar of its own.
  EXPECT_EQ(GetMenu(merging->Handle()), nullptr);
  EXPECT_EQ(Captions(GetMenu(main->Handle())), (TCaptions{"&File", "&Text", "&Help"}));
  // The menu stays while the user goes to the main form to use it.
  main->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return main->Active(); }));
  EXPECT_EQ(Captions(GetMenu(main->Handle())), (TCaptions{"&File", "&Text", "&Help"}));

  // A menu without AutoMerge stays in its own form's bar.
  plain->Show();
  ASSERT_TRUE(PumpUntil([&] { return plain->Active(); }));
  EXPECT_EQ(GetMenu(plain->Handle()), plainMenu->Handle());
  // The merging form is no longer active but still shown, and being shown is what keeps its menu
  // in the main bar.
  EXPECT_EQ(Captions(GetMenu(main->Handle())), (TCaptions{"&File", "&Text", "&Help"}));

  merging->Hide();
  // Hiding is enough to bring the main form's own Edit back; the merging form still exists here.
  EXPECT_EQ(Captions(GetMenu(main->Handle())), own);
  plain.reset();
  merging.reset();
}

}  // namespace
}  // namespace tk
