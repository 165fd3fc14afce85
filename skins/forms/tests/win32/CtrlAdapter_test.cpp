// The control adapter of a skinned form: which controls the manager's ThirdParty lists hand to which
// handler, the rules and the provider's event that keep controls out, labels and speed buttons, and the
// items' lives as controls, windows and the skin come and go.
#include "skins/forms/win32/CtrlAdapter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/SpeedButtonWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/FrameAdapter.h"
#include "tests/support/Table.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::formtests {
namespace {

// The lists by index.
enum TThirdList : int {
  kEdits = 0,
  kButtons = 1,
  kBitBtns = 2,
  kCheckBoxes = 3,
  kComboBoxes = 4,
  kGroupBoxes = 6,
  kListViews = 7,
  kPanels = 8,
  kTreeViews = 9,
  kPageControls = 13,
  kToolBars = 15,
  kStatusBars = 16,
  kSpeedButtons = 17,
  kScrollBars = 20,
};

class CtrlAdapter : public SkinnedForms, public CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    MakeForm({});
  }

  // A control of class T owned by the form, on `parent` (the form when nil), with its window.
  template <class T>
  T* Add(TWinControl* parent = nullptr, int top = 10, Longint tag = 0) {
    auto* control = Create<T>(form_.get());
    control->SetTag(tag);
    control->SetParent(parent ? parent : form_.get());
    control->SetBounds(10, top, 90, 24);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->HandleNeeded();
    return control;
  }
  // Each named list holds exactly the given class names, the others nothing.
  void SetLists(const std::vector<std::pair<int, std::string>>& lists) {
    for (int i = 0; i < kThirdPartyCategoryCount; ++i) manager_->ThirdParty()->SetCategory(i, " ");
    for (const auto& [index, names] : lists) manager_->ThirdParty()->SetCategory(index, names);
    manager_->InitThirdPartyLists(false);
  }
  TskCtrlAdapter* Adapter() { return provider_->CtrlAdapter.get(); }
  // The class of the handler serving the control's window; empty for none.
  static std::string HandlerClass(TWinControl* control) {
    TskMainWnd* handler = GetWndHandler(control->Handle());
    return handler ? std::string(handler->ClassName()) : std::string();
  }
  static bool Served(TWinControl* control) { return QueryControlSkinCommand(control, CmdIsHandled) == 1; }
};

TEST_P(CtrlAdapter, AListedControlJoiningTheFormIsServedAtOnceAndOnlyOnce) {
  ASSERT_NE(Adapter(), nullptr);
  auto* button = Add<TButton>();
  EXPECT_TRUE(Served(button));
  EXPECT_EQ(HandlerClass(button), "TskBtnWnd");
  EXPECT_EQ(GetWndHandler(button->Handle())->SkinData->SkinSection(), "BUTTON");
  // Walked again (a skin change), a control keeps the one item and handler it has.
  TskMainWnd* handler = GetWndHandler(button->Handle());
  provider_->AttachControlHandlers();
  EXPECT_EQ(Adapter()->Count(), 1);
  EXPECT_EQ(GetWndHandler(button->Handle()), handler);
}

TEST_P(CtrlAdapter, WithoutTheThirdPartyRuleOnlyAnExplicitAddSkinsAControl) {
  manager_->SetSkinningRules(TskSkinningRules{srStdForms, srStdDialogs});
  auto* button = Add<TButton>();
  provider_->AttachControlHandlers();
  EXPECT_EQ(Adapter()->Count(), 0);
  EXPECT_FALSE(Served(button));
  Adapter()->AddNewItem(button);
  EXPECT_EQ(Adapter()->Count(), 1);
  EXPECT_EQ(HandlerClass(button), "TskBtnWnd");
}

TEST_P(CtrlAdapter, EveryControlOfAnAllControlsFormGetsTheHandlerItsListNames) {
  SetLists({{kEdits, "TEdit\nTMemo\nTListBox"},
            {kButtons, "TButton"},
            {kBitBtns, "TBitBtn"},
            {kCheckBoxes, "TCheckBox\nTRadioButton"},
            {kComboBoxes, "TComboBox"},
            {kGroupBoxes, "TGroupBox"},
            {kListViews, "TListView"},
            {kPanels, "TPanel"},
            {kTreeViews, "TTreeView"},
            {kPageControls, "TPageControl"},
            {kToolBars, "TToolBar"},
            {kStatusBars, "TStatusBar"},
            {kSpeedButtons, "TSpeedButton"},
            {kScrollBars, "TScrollBar"}});
  // The test skin has no combo box section: without one the combo box's handler leaves the box alone.
  provider_->OnSkinItem = TAddItemEvent([](TComponent* item, bool&, AnsiString& section) {
    if (dynamic_cast<TComboBox*>(item)) section = "EDIT";
  });
  struct TCase {
    TWinControl* control;
    const char* handler;
  };
  auto* group = Add<TGroupBox>(nullptr, 10);
  group->SetBounds(10, 10, 200, 200);
  auto* panel = Add<TPanel>(nullptr, 10);
  panel->SetBounds(220, 10, 180, 200);
  const TCase cases[] = {
      {group, "TskGroupBoxWnd"},
      {panel, "TskPanelWnd"},
      {Add<TButton>(group, 20), "TskBtnWnd"},
      {Add<TBitBtn>(group, 50), "TskBitBtnWnd"},
      {Add<TCheckBox>(group, 80), "TskCheckBoxWnd"},
      {Add<TRadioButton>(group, 110), "TskCheckBoxWnd"},
      {Add<TEdit>(panel, 10), "TskEditWnd"},
      {Add<TMemo>(panel, 40), "TskEditWnd"},
      {Add<TListBox>(panel, 70), "TskEditWnd"},
      {Add<TComboBox>(panel, 100), "TskComboBoxWnd"},
      {Add<TListView>(panel, 130), "TskListViewWnd"},
      {Add<TTreeView>(panel, 160), "TskTreeViewWnd"},
      {Add<TPageControl>(nullptr, 215), "TskPageControlWnd"},
      {Add<TScrollBar>(nullptr, 245), "TskSBWnd"},
      {Add<TToolBar>(), "TskToolBarTkWnd"},
      {Add<TStatusBar>(), "TskStatusBarWnd"},
  };
  auto* speed = Add<TSpeedButton>(group, 140);
  provider_->AttachControlHandlers();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.control->ClassName()));
    ASSERT_TRUE(Served(c.control));
    EXPECT_EQ(HandlerClass(c.control), c.handler);
    // Every handler paints from a section of the skin.
    EXPECT_NE(GetWndHandler(c.control->Handle())->SkinData->SkinSection(), "UNKNOWN");
  }
  ASSERT_EQ(Adapter()->GraphicItems.size(), 1u);
  EXPECT_EQ(Adapter()->GraphicItems[0]->Control, speed);
  EXPECT_EQ(QueryControlSkinCommand(speed, CmdIsHandled), 1);
  // A press on the skinned scroll bar must not take the focus.
  EXPECT_FALSE(cases[13].control->TabStop());
  provider_->OnSkinItem = nullptr;
}

TEST_P(CtrlAdapter, AClassInTwoListsGetsTheHandlerOfTheLowerList) {
  struct TCase {
    const char* name;
    std::vector<std::pair<int, std::string>> lists;
    const char* handler;
  };
  const TCase cases[] = {
      {"buttons before check boxes", {{kButtons, "TButton"}, {kCheckBoxes, "TButton"}}, "TskBtnWnd"},
      {"check boxes before group boxes",
       {{kGroupBoxes, "TButton"}, {kCheckBoxes, "TButton"}},
       "TskCheckBoxWnd"},
      {"buttons before scroll bars", {{kScrollBars, "TButton"}, {kButtons, "TButton"}}, "TskBtnWnd"},
      {"class names are case-sensitive", {{kButtons, "tbutton"}}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetLists(c.lists);
    auto* button = Add<TButton>();
    EXPECT_EQ(HandlerClass(button), c.handler);
    EXPECT_EQ(Adapter()->Count(), c.handler[0] ? 1 : 0);
    Free(button);
    EXPECT_EQ(Adapter()->Count(), 0);
  }
}

TEST_P(CtrlAdapter, LabelsShowTheSkinsFontColourUnlessTheirTagKeepsTheirLook) {
  struct TCase {
    Longint tag;
    bool takenOver;
  };
  const TColor own = clNavy;
  for (const TCase c : {TCase{0, true}, TCase{98, false}, TCase{-98, false}}) {
    SCOPED_TRACE(c.tag);
    auto* label = Add<TLabel>(nullptr, 10, c.tag);
    label->Font()->SetColor(own);
    TControlStyle style = label->ControlStyle();
    style.Include(csOpaque);
    label->SetControlStyle(style);
    provider_->AttachControlHandlers();
    EXPECT_EQ(label->ControlStyle().Contains(csOpaque), !c.takenOver);
    EXPECT_EQ(label->Font()->Color(), c.takenOver ? manager_->Model().GetGlobalFontColor() : own);
    Free(label);
  }
}

// A label taken over paints no box of its own colour: the skinned form shows through all its rectangle (the
// label has no text, so that every pixel of it can be compared).
TEST_P(CtrlAdapter, ATakenLabelShowsTheSkinnedFormThrough) {
  auto* label = Add<TLabel>(nullptr, 10);
  label->SetAutoSize(false);
  label->SetCaption(u"");
  label->SetBounds(20, 20, 60, 20);
  provider_->AttachControlHandlers();
  EXPECT_TRUE(label->Transparent());
  RedrawWindow(form_->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const TColor beside = controlstest::ClientPixel(form_->Handle(), 10, 30);
  for (const TPoint p : {TPoint{20, 20}, TPoint{50, 30}, TPoint{79, 39}})
    EXPECT_EQ(controlstest::ClientPixel(form_->Handle(), p.X, p.Y), beside) << p.X << "," << p.Y;
}

// Without the skin a label is drawn as before: opaque again, in its own colour or its parent's font.
TEST_P(CtrlAdapter, LabelsGetTheirLookBackWhenTheSkinIsRemoved) {
  auto* own = Add<TLabel>(nullptr, 10);
  own->Font()->SetColor(clNavy);
  auto* inherited = Add<TLabel>(nullptr, 40);
  ASSERT_TRUE(inherited->ParentFont());
  provider_->AttachControlHandlers();
  provider_->AttachControlHandlers();  // a skin change walks the controls again
  ASSERT_FALSE(own->ControlStyle().Contains(csOpaque));
  ASSERT_FALSE(inherited->ParentFont());

  provider_->DetachControlHandlers();  // the skin's removal
  for (TLabel* label : {own, inherited}) {
    EXPECT_TRUE(label->ControlStyle().Contains(csOpaque));
    EXPECT_FALSE(label->Transparent());
  }
  EXPECT_EQ(own->Font()->Color(), clNavy);
  EXPECT_TRUE(inherited->ParentFont());
  EXPECT_EQ(inherited->Font()->Color(), form_->Font()->Color());
}

TEST_P(CtrlAdapter, RemovingTheFirstOfThreeItemsMovesTheLastIntoItsPlace) {
  TButton* buttons[] = {Add<TButton>(nullptr, 10), Add<TButton>(nullptr, 40), Add<TButton>(nullptr, 70)};
  for (TButton* button : buttons) Adapter()->AddNewItem(button);
  ASSERT_EQ(Adapter()->Count(), 3);
  Adapter()->RemoveItem(3);
  Adapter()->RemoveItem(-1);
  EXPECT_EQ(Adapter()->Count(), 3);
  Adapter()->RemoveItem(0);
  ASSERT_EQ(Adapter()->Count(), 2);
  EXPECT_EQ(Adapter()->GetItem(0)->Control, buttons[2]);
  EXPECT_EQ(Adapter()->GetItem(1)->Control, buttons[1]);
  EXPECT_EQ(Adapter()->GetItem(2), nullptr);
  // The removed item's handler gave the window back.
  EXPECT_FALSE(Served(buttons[0]));
}

TEST_P(CtrlAdapter, TheProvidersEventVetoesOrNamesTheSection) {
  static std::set<std::string> asked;
  asked.clear();
  provider_->OnSkinItem = TAddItemEvent([](TComponent* item, bool& canBeAdded, AnsiString& section) {
    asked.insert(item->Name());
    if (item->Name() == "vetoed") canBeAdded = false;
    if (item->Name() == "renamed") section = "CHECKBOX";
  });
  struct TCase {
    const char* name;
    Longint tag;
    const char* section;  // nil: not served
  };
  const TCase cases[] = {
      {"vetoed", 0, nullptr},
      {"renamed", 0, "CHECKBOX"},
      {"plain", 0, "BUTTON"},
      {"never", -98, nullptr},
  };
  int top = 10;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = Create<TButton>(form_.get());
    button->SetName(c.name);
    button->SetTag(c.tag);
    button->SetBounds(10, top += 30, 90, 24);
    button->SetParent(form_.get());
    ASSERT_TRUE(button->HandleAllocated());
    ASSERT_EQ(Served(button), c.section != nullptr);
    if (c.section) {
      EXPECT_EQ(GetWndHandler(button->Handle())->SkinData->SkinSection(), c.section);
    }
  }
  // A control the library must never touch is not even offered.
  EXPECT_EQ(asked, (std::set<std::string>{"vetoed", "renamed", "plain"}));
  provider_->OnSkinItem = nullptr;
}

TEST_P(CtrlAdapter, ARecreatedWindowOrOneLetGoGetsAFreshHandlerThroughItsItem) {
  auto* button = Add<TButton>();
  ASSERT_EQ(Adapter()->Count(), 1);
  button->RecreateWnd();
  button->HandleNeeded();
  provider_->AttachControlHandlers();
  ASSERT_EQ(Adapter()->Count(), 1);
  TskMainWnd* handler = GetWndHandler(button->Handle());
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler, Adapter()->GetItem(0)->SkinHandler.get());
  // A handler that let its window go is dropped at the next walk and a fresh one made.
  DetachWndHandler(button->Handle(), /*freeIt=*/false, /*frameChanged=*/false, handler);
  ASSERT_TRUE(Adapter()->GetItem(0)->SkinHandler->Detached);
  EXPECT_FALSE(Served(button));
  provider_->AttachControlHandlers();
  ASSERT_EQ(Adapter()->Count(), 1);
  EXPECT_TRUE(Adapter()->GetItem(0)->HandlerAlive());
  EXPECT_EQ(GetWndHandler(button->Handle()), Adapter()->GetItem(0)->SkinHandler.get());
}

TEST_P(CtrlAdapter, SpeedButtonsTakeTheSectionOfTheirLook) {
  SetLists({{kSpeedButtons, "TSpeedButton"}});
  for (const bool flat : {false, true}) {
    SCOPED_TRACE(flat);
    auto* speed = Add<TSpeedButton>();
    speed->SetFlat(flat);
    provider_->AttachControlHandlers();
    ASSERT_EQ(Adapter()->GraphicItems.size(), 1u);
    EXPECT_EQ(Adapter()->GraphicItems[0]->SkinData->SkinSection(),
              flat ? "SPEEDBUTTON_SMALL" : "SPEEDBUTTON");
    Free(speed);
    EXPECT_TRUE(Adapter()->GraphicItems.empty());
  }
}

TEST_P(CtrlAdapter, AFormPlacedOnTheFormGetsAProviderOfItsOwn) {
  auto* inner = Create<TForm>(form_.get(), CreateNew);
  inner->SetBorderStyle(bsNone);
  inner->SetParent(form_.get());
  inner->SetBounds(10, 10, 150, 100);
  inner->Show();
  provider_->AttachControlHandlers();
  TsSkinProvider* own = nullptr;
  for (int i = 0; i < inner->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TsSkinProvider*>(inner->Components(i))) own = p;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->SkinData()->SkinSection(), "FORM");
  // Served now, the form is given no second provider by the next walk.
  EXPECT_TRUE(Served(inner));
  provider_->AttachControlHandlers();
  int providers = 0;
  for (int i = 0; i < inner->ComponentCount(); ++i)
    providers += dynamic_cast<TsSkinProvider*>(inner->Components(i)) != nullptr;
  EXPECT_EQ(providers, 1);
}

TEST_P(CtrlAdapter, AFrameJoiningTheFormGetsAFrameAdapterOfItsOwn) {
  auto* frame = Add<TFrame>();
  auto adapters = [&] {
    std::vector<TsFrameAdapter*> found;
    for (int i = 0; i < frame->ComponentCount(); ++i)
      if (auto* a = dynamic_cast<TsFrameAdapter*>(frame->Components(i))) found.push_back(a);
    return found;
  };
  ASSERT_EQ(adapters().size(), 1u);
  EXPECT_EQ(adapters()[0]->SkinData()->SkinSection(), "GROUPBOX");
  EXPECT_TRUE(Served(frame));
  EXPECT_EQ(Adapter()->Count(), 0) << "the frame is no item of the form's adapter";
  provider_->AttachControlHandlers();
  EXPECT_EQ(adapters().size(), 1u) << "a served frame gets no second adapter";
}

TEST_P(CtrlAdapter, TheSkinsRemovalFreesTheAdapterAndGivesTheWindowsBack) {
  auto* button = Add<TButton>();
  provider_->AttachControlHandlers();
  ASSERT_TRUE(Served(button));
  provider_->DetachControlHandlers();
  EXPECT_EQ(Adapter(), nullptr);
  EXPECT_FALSE(Served(button));
}

// Windows a program makes on the skinned form with CreateWindowEx, which no toolkit control stands for,
// look as the toolkit's controls of their kind beside them do, on the screen, served as they join the shown
// form. Without a handler a static showed a grey box of the system's face on the skin's.
TEST_P(CtrlAdapter, SystemWindowsOnTheFormLookAsTheToolkitsControlsOfTheirKind) {
  struct Row {
    const char* name;
    const wchar_t* cls;
    DWORD style, exStyle;
    int height;
    TWinControl* (*twin)(TForm* form);
  };
  const Row rows[] = {
      {"a static, where the toolkit has a label: the form itself", L"STATIC", SS_LEFT, 0, 24, nullptr},
      {"a push button", L"BUTTON", BS_PUSHBUTTON, 0, 26,
       [](TForm* form) -> TWinControl* { return Create<TButton>(form); }},
      {"a check box", L"BUTTON", BS_AUTOCHECKBOX, 0, 24,
       [](TForm* form) -> TWinControl* { return Create<TCheckBox>(form); }},
      {"an edit", L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 24,
       [](TForm* form) -> TWinControl* { return Create<TEdit>(form); }},
      {"a list box", L"LISTBOX", LBS_NOINTEGRALHEIGHT | WS_VSCROLL, WS_EX_CLIENTEDGE, 80,
       [](TForm* form) -> TWinControl* { return Create<TListBox>(form); }},
  };
  SetLists({{kEdits, "TEdit\nTListBox"}, {kButtons, "TButton"}, {kCheckBoxes, "TCheckBox"}});
  // A static takes the check boxes' section, which lets its parent show through in a skin as it is made.
  TsGeneralData& section = manager_->Model().Section(manager_->Model().GetSectionIndex("CHECKBOX"));
  section.Transparency = section.HotTransparency = 100;
  for (TsGenState& state : section.Props) state.Transparency = 100;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    HWND wnd = CreateWindowExW(r.exStyle, r.cls, L"", WS_CHILD | WS_VISIBLE | r.style, 10, 40, 110, r.height,
                               form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(wnd, nullptr);
    TWinControl* twin = r.twin ? r.twin(form_.get()) : nullptr;
    ScopeGuard free([&] {
      DestroyWindow(wnd);
      if (twin) Free(twin);
    });
    if (twin) {
      twin->SetParent(form_.get());
      twin->SetBounds(200, 40, 110, r.height);
      twin->SetText(u"");
      twin->HandleNeeded();
    }
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT at{};
    GetWindowRect(wnd, &at);
    const skintests::TPixels mine = skintests::ScreenArea(TRect{at.left, at.top, at.right, at.bottom});
    OffsetRect(&at, 190, 0);
    const skintests::TPixels theirs = skintests::ScreenArea(TRect{at.left, at.top, at.right, at.bottom});
    ASSERT_EQ(mine.size(), theirs.size());
    int differing = 0;
    for (size_t i = 0; i < mine.size(); ++i) differing += mine[i] != theirs[i];
    EXPECT_LE(differing, int(mine.size()) / 50) << "pixels unlike the toolkit's of " << mine.size();
  });
}

INSTANTIATE_TEST_SUITE_P(Composition, CtrlAdapter, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
