// The translator's own windows (its main window, Options and About, made by the program's own routines
// from their definitions) under the generated test skin. The program makes no skin manager: the test makes
// one, whose thread hook gives each form a provider, and whose ThirdParty lists name the Unicode controls,
// so that the control adapter serves them. Pictures of the skinned windows are kept in the test's folder to
// be looked at; once the skin is removed each window and each of its controls prints as the same window of
// a twin that was never skinned.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "app/tests/win32/ProgramIni.h"
#include "app/win32/AboutForm.h"
#include "app/win32/MainForm.h"
#include "app/win32/OptionsForm.h"
#include "codecs/png/win32/PNGObject.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"
#include "tools/skins-sample/SampleNativeCheck.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace tk {
namespace {

// The Unicode controls of the program's windows: the ThirdParty list that names each class, and the
// handler that list gives its windows. Speed buttons have no window: the adapter serves them by a graphic
// item.
struct TListedClass {
  const char* className;
  int list;
  const char* handler;
};
constexpr TListedClass kListedClasses[] = {
    {"TUniMemo", 0, "TskEditWnd"},
    {"TEdit", 0, "TskEditWnd"},
    {"TUniButton", 1, "TskBtnWnd"},
    {"TUniBitBtn", 2, "TskBitBtnWnd"},
    {"TUniCheckBox", 3, "TskCheckBoxWnd"},
    {"TUniRadioButton", 3, "TskCheckBoxWnd"},
    {"TUniComboBox", 4, "TskComboBoxWnd"},
    {"TUniGroupBox", 6, "TskGroupBoxWnd"},
    {"TUniPanel", 8, "TskPanelWnd"},
    {"TUniPageControl", 13, "TskPageControlWnd"},
    {"TUniStatusBar", 16, "TskStatusBarWnd"},
    {"TUniSpeedButton", 17, nullptr},
};

const TListedClass* ListedClass(std::string_view className) {
  for (const TListedClass& c : kListedClasses)
    if (className == c.className) return &c;
  return nullptr;
}

// The program's three windows, shown side by side as the program makes them.
struct TTranslatorWindows {
  TOwned<TfrmMain> Main;
  TOwned<TfrmOptions> Options;
  TOwned<TfrmAbout> About;

  std::vector<TCustomForm*> Forms() const { return {Main.get(), Options.get(), About.get()}; }
};

TTranslatorWindows ShowTranslatorWindows() {
  TTranslatorWindows windows;
  windows.Main = Own(Create<TfrmMain>(nullptr));
  windows.Main->Show();
  // Options takes its texts from the interface language the main window loaded when it showed.
  windows.Options = MakeOptionsDialog();
  windows.About = Own(Create<TfrmAbout>(nullptr));
  for (TCustomForm* dialog : std::vector<TCustomForm*>{windows.Options.get(), windows.About.get()}) {
    dialog->Show();
  }
  // Apart, so that a picture of the screen shows each whole.
  const int lefts[] = {0, 760, 760}, tops[] = {0, 0, 420};
  int i = 0;
  for (TCustomForm* form : windows.Forms()) {
    form->SetBounds(lefts[i], tops[i], form->Width(), form->Height());
    ++i;
  }
  Application->ProcessMessages();
  return windows;
}

// The form in front and active, painted.
void BringForward(TCustomForm* form) {
  SetForegroundWindow(form->Handle());
  Application->ProcessMessages();
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CALLBACK CollectChildWindow(HWND wnd, LPARAM windows) {
  const TWinControl* control = FindControl(wnd);
  const std::string name =
      control ? std::string(control->ClassName()) + " " + control->Name().c_str() : "foreign";
  reinterpret_cast<std::vector<sample::TSampleWindow>*>(windows)->push_back({name, wnd, nullptr});
  return TRUE;
}

// Every window in the form, in the order the system keeps them (the same in two forms of one definition).
std::vector<sample::TSampleWindow> ChildWindows(TCustomForm* form) {
  std::vector<sample::TSampleWindow> windows;
  EnumChildWindows(form->Handle(), &CollectChildWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The windowed and graphic controls in `parent`, at every depth.
void CollectControls(TWinControl* parent, std::vector<TControl*>& controls) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    controls.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) CollectControls(windowed, controls);
  }
}

// What the screen shows of the form, brought forward and active.
TOwned<TBitmap> ScreenOf(TCustomForm* form) {
  BringForward(form);
  RECT r{};
  GetWindowRect(form->Handle(), &r);
  TOwned<TBitmap> shot = CreateBmp32(r.right - r.left, r.bottom - r.top);
  // The system shows what was drawn in a window once the queue is flushed, not when drawing ends.
  UpdateWindow(form->Handle());
  GdiFlush();
  Application->ProcessMessages();
  HDC screen = GetDC(nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return shot;
}

// What the screen shows of the control's rectangle, the form brought forward and painted (text is never
// compared: the system's fonts differ).
TOwned<TBitmap> ScreenOfControl(TCustomForm* form, TControl* control) {
  TOwned<TBitmap> whole = ScreenOf(form);
  RECT window{};
  GetWindowRect(form->Handle(), &window);
  const TPoint topLeft = control->Parent()->ClientToScreen(TPoint{control->Left(), control->Top()});
  TOwned<TBitmap> shot = CreateBmp32(control->Width(), control->Height());
  BitBlt(shot->Canvas()->Handle(), 0, 0, control->Width(), control->Height(), whole->Canvas()->Handle(),
         topLeft.X - window.left, topLeft.Y - window.top, SRCCOPY);
  return shot;
}

// The number of distinct colours in the picture.
size_t ColourCount(TBitmap* shot) {
  std::set<COLORREF> colours;
  HDC dc = shot->Canvas()->Handle();
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x) colours.insert(GetPixel(dc, x, y));
  return colours.size();
}

// The labels of About show at the first paint: each label's rectangle holds more than one colour.
void ExpectAboutLabelsShown(TfrmAbout* about) {
  for (TControl* label : std::vector<TControl*>{about->labProduct, about->labVer, about->labCopy}) {
    SCOPED_TRACE(label->Name().c_str());
    EXPECT_GT(ColourCount(ScreenOfControl(about, label).get()), 1u);
  }
}

// Kept as a PNG picture in the current folder (the test's folder), to be looked at.
void KeepPicture(TBitmap* shot, const std::string& fileName) {
  TOwned<TPNGObject> png(Create<TPNGObject>());
  png->Assign(shot);
  png->SaveToFile(AnsiString(fileName));
}

// Each form printed, with its controls, while it is the active one.
std::vector<std::vector<sample::TPrintedWindow>> PrintForms(const TTranslatorWindows& windows) {
  std::vector<std::vector<sample::TPrintedWindow>> printed;
  for (TCustomForm* form : windows.Forms()) {
    BringForward(form);
    printed.push_back(
        sample::PrintWindows(std::string(form->ClassName()), form->Handle(), ChildWindows(form)));
  }
  return printed;
}

class TranslatorWindows : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    // An exception that reaches the application fails the test instead of waiting in a message box.
    Application->OnException = TExceptionEvent(this, &TranslatorWindows::Unexpected);
    AppParams = TParams{};
  }
  void TearDown() override {
    Application->OnException = nullptr;
    AppParams = TParams{};
  }
  void Unexpected(TObject*, Exception* e) {
    ADD_FAILURE() << "exception reached the application: " << e->Message;
  }

  // A manager of the test's own with the generated skin, its ThirdParty lists naming the Unicode controls.
  static TOwned<TsSkinManager> MakeManager() {
    TOwned<TsSkinManager> manager = skintests::MakeTestSkinManager();
    for (int i = 0; i < kThirdPartyCategoryCount; ++i) manager->ThirdParty()->SetCategory(i, " ");
    for (const TListedClass& c : kListedClasses) {
      const AnsiString listed = manager->ThirdParty()->Category(c.list);
      manager->ThirdParty()->SetCategory(c.list,
                                         (listed == " " ? AnsiString() : listed + "\n") + c.className);
    }
    manager->InitThirdPartyLists(false);
    return manager;
  }

  TProgramIni ini_;  // the settings file beside the program, which the main window reads and writes
};

// Every control of a listed class is served by the handler its list names, once it has its window (a hidden
// memo, the controls of a page not shown yet have none, and asking for one here would make it).
void ExpectListedControlsServed(TCustomForm* form) {
  std::vector<TControl*> controls;
  CollectControls(form, controls);
  int served = 0;
  for (TControl* control : controls) {
    const TListedClass* listed = ListedClass(control->ClassName());
    SCOPED_TRACE(std::string(form->ClassName()) + " " + control->Name().c_str());
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!listed || (windowed && !windowed->HandleAllocated())) continue;
    ++served;
    if (!windowed) {
      EXPECT_EQ(QueryControlSkinCommand(control, CmdIsHandled), 1);
      continue;
    }
    const TskMainWnd* handler = GetWndHandler(windowed->Handle());
    EXPECT_EQ(handler ? std::string(handler->ClassName()) : "no handler", listed->handler);
  }
  EXPECT_GT(served, 0);
}

TEST_F(TranslatorWindows, AreSkinnedWithTheirUnicodeControlsAndLookNativeOnceTheSkinGoes) {
  TOwned<TsSkinManager> manager = MakeManager();
  ASSERT_TRUE(manager->Active());
  // The program's forms carry no provider: the manager's thread hook gives each one as its window is made.
  TTranslatorWindows skinned = ShowTranslatorWindows();
  const char* const names[] = {"TranslatorMainWindow", "TranslatorOptions", "TranslatorAbout"};
  ExpectAboutLabelsShown(skinned.About.get());
  for (size_t i = 0; i < std::size(names); ++i) {
    TCustomForm* form = skinned.Forms()[i];
    SCOPED_TRACE(form->ClassName());
    EXPECT_EQ(QueryControlSkinCommand(form, CmdIsHandled), 1);
    ExpectListedControlsServed(form);
    KeepPicture(ScreenOf(form).get(), std::string(names[i]) + ".png");
  }

  manager->SetActive(false);
  Application->ProcessMessages();
  // The help picture is on the screen again: its rectangle is not one colour.
  EXPECT_GT(ColourCount(ScreenOfControl(skinned.Main.get(), skinned.Main->imgHelp).get()), 1u);
  const auto unskinned = PrintForms(skinned);
  const TTranslatorWindows twins = ShowTranslatorWindows();
  const auto native = PrintForms(twins);
  for (size_t i = 0; i < unskinned.size(); ++i) {
    const std::string report =
        sample::NativeLookReport(unskinned[i], native[i], skinned.Forms()[i]->Handle());
    SCOPED_TRACE(report);
    EXPECT_EQ(unskinned[i].size(), native[i].size());
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      const bool same = line.size() > 5 && line.compare(line.size() - 5, 5, " same") == 0;
      EXPECT_TRUE(same || line == "region none") << line;
    }
  }
}

}  // namespace
}  // namespace tk
