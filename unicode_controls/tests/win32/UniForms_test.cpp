// TUniForm and TUniApplication: definitions read down to TUniForm, the Unicode window of a form and its
// layered look after re-creation, menu hints in the application's wide hint, the wide hint action, and
// the wide title given before there is an application window.
#include "unicode_controls/win32/UniForms.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniExtCtrls.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

// A form class without any definition.
class TfrmX : public TUniForm {
  TK_CLASS(TfrmX)
  explicit TfrmX(TComponent* owner) : TUniForm(owner) {}
};
TK_IMPLEMENT_CLASS(TfrmX, TUniForm)

class TfrmUniTest : public TUniForm {
  TK_CLASS(TfrmUniTest)
  TK_PUBLISHED_FIELDS
  explicit TfrmUniTest(TComponent* owner) : TUniForm(owner) {}
  // The names equal the object names in FormDefinition and are listed in TK_FIELDS below. No test
  // assigns them: reading the definition fills them in, so a name changed on one side only would
  // break the menu test, which checks miOpen and then uses all three.
  TMainMenu* mnuMain = nullptr;
  TMenuItem* miFile = nullptr;
  TMenuItem* miOpen = nullptr;
};
TK_IMPLEMENT_CLASS(TfrmUniTest, TUniForm)
TK_FIELDS(TfrmUniTest, TK_FIELD(mnuMain), TK_FIELD(miFile), TK_FIELD(miOpen))

// "Ж中€ 𝄞" as a definition writes it.
const char kMixedText[] = "#1046#20013#8364' '#55348#56606";

// Gives the class TfrmUniTest a definition whose caption equals kMixed and whose hint is written
// in decimal character codes, for example #20013#25991 for U+4E2D U+6587. The menu items carry
// hints of the form short|long, and miOpen lies inside miFile so that miFile becomes a submenu,
// which the menu selection test needs.
std::string FormDefinition() {
  return std::string(
             "object frmUniTest: TfrmUniTest\n"
             "  Left = 20\n  Top = 20\n  Width = 300\n  Height = 200\n"
             "  Caption = ") +
         kMixedText +
         "\n  Hint = #20013#25991'|'#1044#1083#1080#1085#1085#1072#1103\n"
         "  Menu = mnuMain\n"
         "  object mnuMain: TMainMenu\n"
         "    object miFile: TMenuItem\n      Caption = 'File'\n      Hint = 'files|all the files'\n"
         "      object miOpen: TMenuItem\n        Caption = 'Open'\n        Hint = 'Open|Opens a file'\n"
         "      end\n    end\n  end\nend\n";
}

TEST(UniForm, ClassWithoutDefinitionNamesIt) {
  try {
    // Nothing was added to TDefinitions for this class, so the constructor throws and FAIL is
    // reached only if it does not.
    TOwned<TfrmX> form(Create<TfrmX>(nullptr));
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TfrmX not found");
  }
}

TEST(UniForm, DefinitionGivesAUnicodeWindowWithWideTexts) {
  TDefinitions definitions;
  // The definition is keyed by the class name, not by the object name frmUniTest, and has to be
  // there before Create because the form reads it while it is being constructed.
  definitions.Add("TfrmUniTest", FormDefinition());
  TOwned<TfrmUniTest> form(Create<TfrmUniTest>(nullptr));
  // The window class is named after the form's own class with .UnicodeClass appended, so a
  // descendant gets its own name rather than that of TUniForm.
  EXPECT_EQ(ClassNameOf(form->Handle()), L"TfrmUniTest.UnicodeClass");
  EXPECT_TRUE(IsWindowUnicode(form->Handle()));
  EXPECT_EQ(WindowText(form->Handle()), kMixed);
  EXPECT_EQ(form->Hint(), u"\u4E2D\u6587|\u0414\u043B\u0438\u043D\u043D\u0430\u044F");
  // Looks the property up by name in the type information, to show that the published Hint is a
  // wide string and not only its getter.
  const TPropInfo* hint = GetPropInfo(form.get(), "Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->PropType->Kind, tkWString);
}

TEST(UniForm, ChildWithoutFrameIsRefused) {
  // CreateNew builds the form without reading a definition; the ordinary constructor would throw
  // EResNotFound here, as the first test shows for TfrmX.
  TOwned<TUniForm> form(Create<TUniForm>(nullptr, CreateNew));
  form->SetFormStyle(fsMDIChild);
  try {
    // The style itself is accepted; the refusal comes when the window is needed. SetFormStyle
    // stays outside the try block so that an exception from it is not mistaken for this one.
    form->HandleNeeded();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "Cannot create form. No MDI forms are currently active");
  }
}

// Records what forms hand the layered-window call.
struct TLayeredCall {
  HWND Wnd;
  BYTE Alpha;
  DWORD Flags;
};
// Global because the binding is a plain function pointer that carries no object. It keeps its
// entries between tests, so a test that uses it clears it first.
std::vector<TLayeredCall> layeredCalls;
// Reports success without calling Windows, so the calls can be inspected but no transparency is
// really applied.
BOOL WINAPI RecordLayered(HWND wnd, COLORREF, BYTE alpha, DWORD flags) {
  layeredCalls.push_back({wnd, alpha, flags});
  return TRUE;
}

TEST(UniForm, AlphaBlendKeptAfterRecreation) {
  layeredCalls.clear();
  const auto old = SetLayeredWindowBinding(&RecordLayered);
  // Declared before the form, so the form is destroyed first, while the recorder is still bound.
  ScopeGuard restore([&] { SetLayeredWindowBinding(old); });
  TOwned<TUniForm> form(Create<TUniForm>(nullptr, CreateNew));
  form->SetAlphaBlendValue(128);
  form->SetAlphaBlend(true);
  HWND first = form->Handle();
  EXPECT_TRUE(GetWindowLongW(first, GWL_EXSTYLE) & WS_EX_LAYERED);
  form->RecreateWnd();
  HWND second = form->Handle();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ClassNameOf(second), L"TUniForm.UnicodeClass");
  EXPECT_TRUE(GetWindowLongW(second, GWL_EXSTYLE) & WS_EX_LAYERED);
  ASSERT_FALSE(layeredCalls.empty());
  // Looks at the last call only, since earlier entries may belong to the first window. The alpha
  // value has to be handed over again because a new window does not inherit it.
  EXPECT_EQ(layeredCalls.back().Wnd, second);
  EXPECT_EQ(layeredCalls.back().Alpha, 128);
  EXPECT_TRUE(layeredCalls.back().Flags & LWA_ALPHA);
}

TEST(UniForm, MenuSelectionSetsAndClearsTheWideHint) {
  TDefinitions definitions;
  definitions.Add("TfrmUniTest", FormDefinition());
  TOwned<TfrmUniTest> form(Create<TfrmUniTest>(nullptr));
  ASSERT_NE(form->miOpen, nullptr);
  HWND wnd = form->Handle();
  // The hint lives in the shared application object and would otherwise leak into later tests.
  ScopeGuard clear([] { UniApplication()->SetHint(WideString()); });

  // For a plain entry the low word is its command and the last parameter is the menu that holds
  // it, here the submenu of miFile. From 'Open|Opens a file' only the part after the bar becomes
  // the hint.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(form->miOpen->Command(), MF_HILITE),
               reinterpret_cast<LPARAM>(form->miFile->Handle()));
  EXPECT_EQ(UniApplication()->Hint(), u"Opens a file");
  EXPECT_EQ(Application->Hint(), "Opens a file");

  // A popup item is found by its submenu.
  HMENU bar = form->mnuMain->Handle();
  // With MF_POPUP the low word is a position instead of a command: 0 is the first entry of the
  // bar, miFile.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(UniApplication()->Hint(), u"all the files");

  // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(UniApplication()->Hint(), u"");
  EXPECT_EQ(Application->Hint(), "");
}

// Keeps the actions the application is offered.
// On a form that is not a TUniForm, the idle-event control is what the toolkit's idle updates reach: a
// visible action client whose Unicode action refreshes the wide hint when updated or executed.
TEST(UniApplication, IdleEventControlIsAnActionClientOfItsForm) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  // Owned by the form, which frees it, hence the raw pointer.
  auto* idle = Create<TUniAppIdleEventControl>(form.get());
  idle->SetParent(form.get());
  auto* action = dynamic_cast<TUniAction*>(idle->Action());
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(idle->Visible());
  EXPECT_TRUE(idle->ControlStyle().Contains(csActionClient));
  EXPECT_TRUE(action->OnUpdate && action->OnExecute);
  EXPECT_TRUE(action->Update());
}

// Notes the class of each action in the order offered, and the text of those that are
// TUniHintAction. The bool argument is left untouched, so the action is not marked as handled.
struct TActionRecorder {
  std::vector<WideString> WideHints;
  std::vector<TClass> Classes;
  void Record(TBasicAction* action, bool&) {
    Classes.push_back(action->ClassType());
    if (auto* wide = dynamic_cast<TUniHintAction*>(action)) WideHints.push_back(wide->Hint());
  }
};

TEST(UniApplication, WideHintReachesHintActionsWide) {
  TActionRecorder recorder;
  const TActionEvent saved = Application->OnActionExecute;
  Application->OnActionExecute = TActionEvent(&recorder, &TActionRecorder::Record);
  ScopeGuard restore([&] {
    // The saved handler goes back before the hint is cleared, so that clearing it does not call
    // the recorder.
    Application->OnActionExecute = saved;
    UniApplication()->SetHint(WideString());
  });
  UniApplication()->SetHint(kMixed);
  EXPECT_EQ(Application->Hint(), WideToAnsi(kMixed));
  EXPECT_EQ(UniApplication()->Hint(), kMixed);
  // One SetHint offers two actions, first the 8-bit one and then the wide one. The count is
  // asserted because the next lines index the vector.
  ASSERT_EQ(recorder.Classes.size(), 2u);
  EXPECT_EQ(recorder.Classes[0], &THintAction::ClassInfo);
  EXPECT_EQ(recorder.Classes[1], &TUniHintAction::ClassInfo);
  ASSERT_EQ(recorder.WideHints.size(), 1u);
  EXPECT_EQ(recorder.WideHints[0], kMixed);

  // Somebody sets the 8-bit hint: the wide one follows it.
  Application->SetHint("plain");
  EXPECT_EQ(UniApplication()->Hint(), u"plain");
}

TEST(UniApplication, WideHintReachesTheStatusBarOfTheActiveForm) {
  TOwned<TUniForm> form(Create<TUniForm>(nullptr, CreateNew));
  form->SetBounds(50, 50, 300, 150);
  auto* bar = new TUniStatusBar(form.get());
  bar->SetParent(form.get());
  bar->SetAutoHint(true);
  // With a simple panel the hint lands in SimpleText, which is what the test reads.
  bar->SetSimplePanel(true);
  form->Show();
  SetForegroundWindow(form->Handle());
  // Activation arrives through messages, so the hint is set only once the form is reported active;
  // otherwise it might not reach this status bar.
  ASSERT_TRUE(PumpUntil([&] { return Screen->ActiveCustomForm() == form.get(); }));
  ScopeGuard clear([] { UniApplication()->SetHint(WideString()); });
  UniApplication()->SetHint(kMixed);
  EXPECT_EQ(bar->SimpleText(), kMixed);
}

TEST(UniApplication, TitleGivenBeforeTheWindowIsAppliedToIt) {
  const WideString saved = Application->WideTitle();
  ScopeGuard restore([&] { Application->SetWideTitle(saved); });
  // A second, unattached object, separate from the shared UniApplication(). It keeps the title
  // itself until Attach passes it to the window.
  TOwned<TUniApplication> uni(Create<TUniApplication>(nullptr));
  uni->SetTitle(kMixed);  // no application window yet
  EXPECT_EQ(uni->Title(), kMixed);
  EXPECT_NE(WindowText(Application->Handle()), kMixed);
  uni->Attach(Application);
  EXPECT_EQ(WindowText(Application->Handle()), kMixed);
  EXPECT_EQ(uni->Title(), kMixed);
  // Detaches before the shared object writes its own title and before this one is destroyed.
  uni->Attach(nullptr);

  UniApplication()->SetTitle(u"\u4E2D");
  EXPECT_EQ(WindowText(Application->Handle()), u"\u4E2D");
  EXPECT_EQ(UniApplication()->Title(), u"\u4E2D");
}

}  // namespace
}  // namespace tk
