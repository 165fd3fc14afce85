// The base form, the About dialog, the program's message boxes and the Options dialog, built from their
// window definitions: texts, the settings shown and saved on every way of closing, Default, the font size
// sample, the proxy rules and the Run value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/LanguageDocument.h"
#include "app/Settings.h"
#include "app/tests/win32/MessageBoxAnswer.h"
#include "app/win32/AboutForm.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/OptionsForm.h"
#include "app/win32/SettingsFile.h"
#include "tests/support/Table.h"
#include "toolkit/classes/win32/Registry.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/WindowText.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniStdCtrls.h"
#include "xml/XmlDocument.h"

namespace tk {
namespace {

using controlstest::WindowText;

// Runs `step` from the modal loop's idle time until it returns true.
class TWhileModal {
 public:
  // The handler is installed for the object's whole lifetime, so a test declares it before the
  // call that opens the dialog: that call returns only once the dialog is closed, and code placed
  // after it comes too late to act on the form. There is one OnIdle slot, so two of these must not
  // live at once.
  explicit TWhileModal(std::function<bool()> step) : FStep(std::move(step)) {
    Application->OnIdle = TIdleEvent(this, &TWhileModal::Idle);
  }
  // The slot is emptied because the handler points into this object and the step usually captures
  // locals of the test by reference.
  ~TWhileModal() { Application->OnIdle = nullptr; }
  TWhileModal(const TWhileModal&) = delete;
  TWhileModal& operator=(const TWhileModal&) = delete;

 private:
  void Idle(TObject*, bool& done) {
    // Once the step has returned true it is not run again, even if idle time comes before the
    // posted close has been handled and the form is still visible. Without this latch a test would
    // press its button twice.
    if (!FDone) FDone = FStep();
    // Not done means idle time is asked for again, so a step that found no form yet gets its next
    // try without waiting for user input.
    done = false;
  }
  std::function<bool()> FStep;
  bool FDone = false;
};

// The modal form of class T, when one is shown.
template <class T>
T* ShownForm() {
  // The form is found by its dynamic type among all forms of the screen, and a hidden one does not
  // count. A null result therefore serves twice: inside a step it means "not shown yet, try
  // again", and after the dialog call it shows that the form has gone.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* form = dynamic_cast<T*>(Screen->Forms(i)); form && form->Visible()) return form;
  return nullptr;
}

TEST(AboutDialog, ShowsTheVersionWhateverItsDefinitionSays) {
  // The texts are copied out while the form is shown and compared after the dialog call has
  // returned, when there is no form left to ask.
  WideString version, product, caption;
  TWhileModal step([&] {
    TfrmAbout* about = ShownForm<TfrmAbout>();
    if (!about) return false;
    version = about->labVer->Caption();
    product = about->labProduct->Caption();
    caption = WindowText(about->Handle());
    EXPECT_EQ(about->ClientWidth(), 359);
    EXPECT_EQ(about->ClientHeight(), 192);
    // The click is posted, not sent, so the step finishes and returns true before the modal loop
    // handles the click and closes the form.
    PostMessageW(about->btnOk->Handle(), BM_CLICK, 0, 0);
    return true;
  });
  ShowAboutDialog();
  EXPECT_EQ(version, u"Ver 5.1.0");
  EXPECT_EQ(product, u"Zelmo Translator Pro");
  EXPECT_EQ(caption, u"About");
  EXPECT_EQ(ShownForm<TfrmAbout>(), nullptr);
}

TEST(RootForm, OnlyPanelsWithAColourOfTheirOwnLoseTheParentBackground) {
  TOwned<TfrmAbout> about(Create<TfrmAbout>(nullptr));
  auto* plain = new TPanel(about.get());
  auto* coloured = new TPanel(about.get());
  coloured->SetColor(clRed);
  // Both panels start with the parent background on, so a false afterwards can only come from
  // FixPanelBackgrounds, and the plain panel shows that the call leaves the others as they were.
  for (TPanel* p : {plain, coloured}) p->SetParentBackground(true);
  about->FixPanelBackgrounds();
  EXPECT_TRUE(plain->ParentBackground());
  EXPECT_FALSE(coloured->ParentBackground());
}

TEST(MessageBoxes, EachKindHasItsIconAndButtons) {
  struct Row {
    const char* name;
    // A plain int, cast at the call, so that the table can also hold 7, for which the box is
    // expected to have no icon but still its text, caption and OK button.
    int kind;
    int press;  // the button pressed
    bool icon;
  };
  const Row rows[] = {{"warning", 0, IDOK, true},
                      {"error", 1, IDOK, true},
                      {"information", 2, IDOK, true},
                      {"question, OK", 3, IDOK, true},
                      {"question, Cancel", 3, IDCANCEL, true},
                      {"any other kind", 7, IDOK, false}};
  Application->SetTitle("Zelmo Translator Pro");
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The answer has to exist before the box opens, because ShowMessageBox does not return until a
    // button is pressed. It presses the row's button and records each box, so the size check also
    // catches a second one.
    TMessageBoxAnswer answer(r.press);
    EXPECT_EQ(ShowMessageBox(u"The program has been running.", static_cast<TMessageBoxKind>(r.kind)),
              r.press);
    ASSERT_EQ(answer.Boxes.size(), 1u);
    EXPECT_EQ(answer.Boxes[0].Caption, u"Zelmo Translator Pro");
    EXPECT_EQ(answer.Boxes[0].Text, u"The program has been running.");
    EXPECT_EQ(answer.Boxes[0].Icon, r.icon);
  });
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path of the settings file is global. It points into the test's own folder from here on,
    // before anything is saved, and TearDown puts the old one back.
    savedIniPath = IniPath;
    IniPath = folder.Path(kIniFileName);
    // The dialog takes its captions from the global UiStrings. They are filled from the English
    // block, since the tests compare English texts; an id for which UiStringFor has no string is
    // skipped.
    const TLanguageBlock english = ReadLanguageBlock(*LoadLanguageResource(), "en");
    for (const TInterfaceText& t : english.Texts)
      if (WideString* s = UiStringFor(UiStrings, t.Id)) *s = t.Text;
    // The starting values differ from what Default sets (language de against en, size 20 against
    // 14, AutoCopy 1 against 0, a manual proxy against none), so a test can tell a stored setting
    // from a restored one.
    AppParams = TParams{};
    AppParams.FromLang = "auto";
    AppParams.ToLang = "de";
    AppParams.DisplayLanguageCode = "de";
    AppParams.FontSize = 20;
    AppParams.AutoCopy = 1;
    AppParams.NoProxy = 0;
    AppParams.Address = "proxy.example";
    AppParams.Port = "8080";
    AppParams.UserName = "ann";
    AppParams.Password = "secret";
    // This is the user's real registry key, not a copy in the temporary folder. The value is
    // removed before and after each test, so each one starts without it.
    run.OpenKey(kRunKey, true);
    if (run.ValueExists(kRunValueName)) run.DeleteValue(kRunValueName);
  }
  void TearDown() override {
    if (run.ValueExists(kRunValueName)) run.DeleteValue(kRunValueName);
    IniPath = savedIniPath;
    AppParams = TParams{};
  }
  // Shows the dialog the way the Options command does; `act` runs once it is shown, and again (with
  // `second`) when the first close was refused.
  int Show(const std::function<void(TfrmOptions*)>& act) {
    int reloads = 0;
    // The step returns true right after `act`, so `act` runs once per call and must itself lead to
    // a close that the dialog accepts; otherwise ShowOptionsDialog would not return. The result
    // counts how often the dialog called its reload callback.
    TWhileModal step([&] {
      TfrmOptions* dialog = ShownForm<TfrmOptions>();
      if (!dialog) return false;
      act(dialog);
      return true;
    });
    ShowOptionsDialog([&] { ++reloads; });
    return reloads;
  }
  // Reads the file afresh on each call. The tests take an empty result both for a key not written
  // yet and for a value stored empty.
  AnsiString Key(const char* section, const char* key) { return ReadIniString(IniPath, section, key); }

  testsupport::TempFolder folder;
  AnsiString savedIniPath;
  TRegistry run;
};

TEST_F(OptionsDialogTest, EveryWayOfClosingSavesEverySetting) {
  struct Row {
    const char* name;
    std::function<void(TfrmOptions*)> close;
  };
  const Row rows[] = {
      {"the OK button", [](TfrmOptions* d) { PostMessageW(d->btnOk->Handle(), BM_CLICK, 0, 0); }},
      {"the close box", [](TfrmOptions* d) { PostMessageW(d->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"a close message", [](TfrmOptions* d) { PostMessageW(d->Handle(), WM_CLOSE, 0, 0); }},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Without a file left by the row before, each key read below must have been written by this
    // row's way of closing.
    DeleteFileA(IniPath.c_str());
    EXPECT_EQ(Show(r.close), 1) << "the main window reloads after the dialog";
    EXPECT_EQ(ShownForm<TfrmOptions>(), nullptr);
    EXPECT_EQ(Key("General", "Translator"), "0");
    EXPECT_EQ(Key("General", "AutoRun"), "0");
    EXPECT_EQ(Key("General", "Minimize"), "0");
    EXPECT_EQ(Key("General", "AutoPaste"), "0");
    EXPECT_EQ(Key("General", "AutoCopy"), "1");
    EXPECT_EQ(Key("General", "DisplayLanguageCode"), "de");
    EXPECT_EQ(Key("General", "FontSize"), "20");
    EXPECT_EQ(Key("Connection", "NoProxy"), "0");
    EXPECT_EQ(Key("Connection", "Address"), "proxy.example");
    EXPECT_EQ(Key("Connection", "Port"), "8080");
    EXPECT_EQ(Key("Connection", "UserName"), "ann");
    EXPECT_EQ(Key("Connection", "Password"), "secret");
  });
}

TEST_F(OptionsDialogTest, WithoutAnInterfaceLanguageSelectedTheStoredOneStays) {
  // The code stands in the file as well as in AppParams, as after a normal load. FontSize and
  // Password are not in the file yet, so finding them afterwards shows that the close went on
  // saving past the language.
  WriteIniString(IniPath, "General", "DisplayLanguageCode", "xx");
  AppParams.DisplayLanguageCode = "xx";  // an edited settings file: no such block
  int selected = 0;
  Show([&](TfrmOptions* d) {
    selected = d->cmbLang->ItemIndex();
    PostMessageW(d->btnOk->Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(selected, -1);
  EXPECT_EQ(ShownForm<TfrmOptions>(), nullptr) << "the dialog closed";
  EXPECT_EQ(Key("General", "DisplayLanguageCode"), "xx");
  EXPECT_EQ(Key("General", "FontSize"), "20");
  EXPECT_EQ(Key("Connection", "Password"), "secret") << "the keys after it were written too";
}

TEST_F(OptionsDialogTest, AManualProxyNeedsAddressAndAPort) {
  struct Row {
    const char* name;
    const char16_t* address;
    const char16_t* port;
    bool closes;
    const char* focused;  // the edit that gets the focus when the dialog stays
    bool message;         // the port's message was shown
  };
  // An empty edit only gets the focus, while a port that is filled in but wrong also brings the
  // message. The range is tested on both sides of its ends: 0 and 65536 are refused, 65535 passes.
  // "+80" is refused although it could be read as 80.
  const Row rows[] = {{"no address", u"", u"8080", false, "edtAddress", false},
                      {"no port", u"proxy.example", u"", false, "edtPort", false},
                      {"blanks count as an address", u" ", u"8080", true, "", false},
                      {"a port that is no number", u"proxy.example", u"abc", false, "edtPort", true},
                      {"blanks are no port", u"proxy.example", u" ", false, "edtPort", true},
                      {"port 0", u"proxy.example", u"0", false, "edtPort", true},
                      {"a port beyond 65535", u"proxy.example", u"65536", false, "edtPort", true},
                      {"a signed port", u"proxy.example", u"+80", false, "edtPort", true},
                      {"the highest port", u"proxy.example", u"65535", true, "", false}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    DeleteFileA(IniPath.c_str());
    bool stayed = false;
    AnsiString focused;
    int steps = 0;
    TMessageBoxAnswer answer;
    TWhileModal step([&] {
      TfrmOptions* d = ShownForm<TfrmOptions>();
      if (!d) return false;
      // The first run fills in the edits, posts the close and returns false to be called again. If
      // the close is accepted, the dialog is gone and there is no second run with a form; if it is
      // refused, the second run finds the form still shown.
      if (steps++ == 0) {
        // Starting on the other page makes the later check meaningful: the refused close must
        // itself have switched to the connection page.
        d->PageControl1->SetActivePage(d->tsGeneral);
        d->edtAddress->SetText(r.address);
        d->edtPort->SetText(r.port);
        PostMessageW(d->Handle(), WM_CLOSE, 0, 0);
        return false;
      }
      // Still shown once the close has been handled.
      stayed = true;
      EXPECT_EQ(d->PageControl1->ActivePage(), d->tsConnection);
      if (Screen->ActiveControl()) focused = AnsiString(Screen->ActiveControl()->Name());
      // With No Proxy chosen the address and port no longer matter, so the second close goes
      // through. Without it a refused row would stay in the modal loop for good.
      d->rbNoProxy->SetChecked(true);  // now it may close
      PostMessageW(d->Handle(), WM_CLOSE, 0, 0);
      return true;
    });
    ShowOptionsDialog(nullptr);
    EXPECT_EQ(stayed, !r.closes);
    EXPECT_EQ(focused, r.focused);
    ASSERT_EQ(answer.Boxes.size(), r.message ? 1u : 0u);
    if (r.message) {
      EXPECT_EQ(answer.Boxes[0].Text, u"The proxy port must be a number from 1 to 65535.");
    }
    // A refused row was closed in the end as No Proxy, so the stored port is compared only where
    // the first close succeeded.
    if (r.closes) {
      EXPECT_EQ(Key("Connection", "Port"), WideToAnsi(r.port));
    }
  });
}

TEST_F(OptionsDialogTest, DefaultRestoresTheUsualValuesAndKeepsTheRest) {
  // All three start at 1, so the results separate them: Default turns AutoPaste off but leaves
  // AutoRun and Minimize on.
  AppParams.AutoRun = 1;
  AppParams.Minimize = 1;
  AppParams.AutoPaste = 1;
  Show([&](TfrmOptions* d) {
    // Click runs the handler directly, so the edits' new state can be checked in the next lines,
    // while the OK button is posted to close the dialog after the step.
    d->btnDefault->Click();
    EXPECT_TRUE(d->edtAddress->ReadOnly());
    EXPECT_EQ(d->edtAddress->Color(), clBtnFace);
    PostMessageW(d->btnOk->Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(Key("General", "DisplayLanguageCode"), "en");
  EXPECT_EQ(Key("General", "FontSize"), "14");
  EXPECT_EQ(Key("General", "AutoPaste"), "0");
  EXPECT_EQ(Key("General", "AutoCopy"), "0");
  EXPECT_EQ(Key("Connection", "NoProxy"), "1");
  EXPECT_EQ(Key("General", "AutoRun"), "1");
  EXPECT_EQ(Key("General", "Minimize"), "1");
  EXPECT_EQ(Key("Connection", "Address"), "proxy.example") << "the edits keep their texts";
  EXPECT_EQ(Key("Connection", "Password"), "") << "but no proxy keeps no password";
}

TEST_F(OptionsDialogTest, TheSettingsShownAndTheControlsRules) {
  Show([&](TfrmOptions* d) {
    EXPECT_EQ(WindowText(d->Handle()), u"Options");
    EXPECT_EQ(d->ClientWidth(), 620);
    EXPECT_EQ(d->ClientHeight(), 321);
    EXPECT_EQ(SelectedLanguageCode(d->cmbLang), "de");
    EXPECT_EQ(d->cmbLang->Items()->Count(), 69);
    EXPECT_EQ(d->cmbLang->Items()->Strings(0), u"English : English");
    EXPECT_TRUE(d->chkAutoCopy->Checked());
    EXPECT_FALSE(d->chkAutoPaste->Checked());
    EXPECT_EQ(d->tbFont->Position(), 20);
    EXPECT_EQ(WindowText(d->rgFont->Handle()), u"Font Size (20px)");
    EXPECT_EQ(d->pnlTest->Font()->Size(), 20);
    EXPECT_TRUE(d->rbManuallyProxy->Checked());
    EXPECT_FALSE(d->edtPort->ReadOnly());
    EXPECT_EQ(d->edtPort->Color(), clWindow);
    EXPECT_EQ(d->edtPassword->AnsiText(), "secret");
    EXPECT_EQ(d->edtPassword->PasswordChar(), u'*');

    // Setting the position must update the caption as well, and with the limited value: 40 becomes
    // 28, which is also what the file holds after closing.
    d->tbFont->SetPosition(40);  // the track bar keeps to 12 .. 28
    EXPECT_EQ(WindowText(d->rgFont->Handle()), u"Font Size (28px)");
    d->rbNoProxy->SetChecked(true);
    EXPECT_TRUE(d->edtPort->ReadOnly());
    EXPECT_EQ(d->edtPort->Color(), clBtnFace);
    PostMessageW(d->btnOk->Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(Key("General", "FontSize"), "28");
  EXPECT_EQ(Key("Connection", "NoProxy"), "1");
  EXPECT_EQ(Key("Connection", "Password"), "") << "No Proxy clears the stored password";
}

TEST_F(OptionsDialogTest, TheAutoRunBoxWritesTheRunValueAtOnce) {
  // The running program here is the test itself, so its own path is what the Run value must hold.
  // The quotes keep a path with blanks together as one program name.
  const AnsiString exe = platform::ModuleFileName(0);
  Show([&](TfrmOptions* d) {
    d->chkAutoRun->SetChecked(true);
    EXPECT_EQ(AppParams.AutoRun, 1);
    EXPECT_EQ(run.ReadString(kRunValueName), "\"" + exe + "\"");
    EXPECT_EQ(Key("General", "AutoRun"), "") << "the settings file only on close";
    d->chkAutoRun->SetChecked(false);
    EXPECT_EQ(AppParams.AutoRun, 0);
    EXPECT_FALSE(run.ValueExists(kRunValueName));
    // Left on, so that the close has a 1 to save and the Run value can be seen to outlive the
    // dialog; TearDown removes it.
    d->chkAutoRun->SetChecked(true);
    PostMessageW(d->Handle(), WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(run.ValueExists(kRunValueName));
  EXPECT_EQ(Key("General", "AutoRun"), "1");
}

// Every caption of the dialog fits its room in every interface language, measured with the font the
// control draws it in: a label ends before the control right of it, a check box's or radio button's text
// fits the control beside its box and the control the page, a group's caption its frame, a button's text
// the button.
TEST_F(OptionsDialogTest, EveryCaptionFitsItsRoomInEveryInterfaceLanguage) {
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;  // a check box's box and the gap after it
  constexpr int kGap = 4;                                // between a label and the control it names
  const auto document = LoadLanguageResource();
  HDC dc = GetDC(nullptr);
  const TUiStrings saved = UiStrings;
  for (const TLanguageEntry& language : ReadInterfaceLanguages(*document)) {
    // Emptied for each language, so a text its block lacks stays empty instead of being measured
    // in the language before.
    UiStrings = TUiStrings{};
    for (const TInterfaceText& t : ReadLanguageBlock(*document, language.Code).Texts)
      if (WideString* s = UiStringFor(UiStrings, t.Id)) *s = t.Text;
    // Made anew for each language, after UiStrings is filled, and never shown: sizes, fonts and
    // captions can be read without a modal loop.
    TOwned<TfrmOptions> d = MakeOptionsDialog();
    d->tbFont->SetPosition(28);  // the widest the font group's caption gets
    struct Row {
      const char* name;
      TControl* control;
      int decoration;  // what the control draws beside its text
      int room;        // from the control's left edge
    };
    // Both Left values count from the same parent. A label at 16 whose edit starts at 120 has 120
    // - 4 - 16 = 100 pixels.
    const auto upTo = [](TControl* c, TControl* next) { return next->Left() - kGap - c->Left(); };
    // A control may be wider than what its parent shows of it, so the smaller of its own width and
    // the distance to the parent's right edge counts.
    const auto inside = [](TControl* c) {
      return std::min(c->Width(), c->Parent()->ClientWidth() - c->Left());
    };
    const Row rows[] = {
        {"labLang", d->labLang, 0, upTo(d->labLang, d->cmbLang)},
        {"labAddress", d->labAddress, 0, upTo(d->labAddress, d->edtAddress)},
        {"labPort", d->labPort, 0, upTo(d->labPort, d->edtPort)},
        {"labUserName", d->labUserName, 0, upTo(d->labUserName, d->edtUserName)},
        {"labPassword", d->labPassword, 0, upTo(d->labPassword, d->edtPassword)},
        {"chkAutoRun", d->chkAutoRun, box, inside(d->chkAutoRun)},
        {"chkMinimize", d->chkMinimize, box, inside(d->chkMinimize)},
        {"chkAutoPaste", d->chkAutoPaste, box, inside(d->chkAutoPaste)},
        {"chkAutoCopy", d->chkAutoCopy, box, inside(d->chkAutoCopy)},
        {"rbNoProxy", d->rbNoProxy, box, inside(d->rbNoProxy)},
        {"rbManuallyProxy", d->rbManuallyProxy, box, inside(d->rbManuallyProxy)},
        {"rgLang", d->rgLang, 16, d->rgLang->Width()},
        {"rgFont", d->rgFont, 16, d->rgFont->Width()},
        {"rgProxySettings", d->rgProxySettings, 16, d->rgProxySettings->Width()},
        {"btnDefault", d->btnDefault, 8, d->btnDefault->Width()},
    };
    for (const Row& r : rows) {
      const WideString text = GetWideControlText(r.control);
      // Each control's own font is selected, since the width depends on it. The old one goes back
      // before the next row, so the device context does not hold on to a font that belongs to a
      // dialog about to be freed.
      HGDIOBJ old = SelectObject(dc, r.control->Font()->Handle());
      SIZE size{};
      GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()),
                            &size);
      SelectObject(dc, old);
      // A caption that is too wide does not stop the loop, so one run lists every misfit in every
      // language and still reaches the release of the device context and the restoring of
      // UiStrings.
      EXPECT_LE(size.cx + r.decoration, r.room)
          << language.Code << ": " << r.name << " \"" << UTF8Encode(text) << "\"";
    }
  }
  ReleaseDC(nullptr, dc);
  UiStrings = saved;
}

}  // namespace
}  // namespace tk
