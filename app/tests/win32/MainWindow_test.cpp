// The main window as the program makes it, from its definition: the settings file it loads and the
// defaults it writes, the interface language of its captions and lists, its life in the notification
// area, the pane text rules, and (with the stand-in of the service as the program's origin) the whole
// translation road: the wait state with its animation, the outcome shown, AutoCopy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/LanguageDocument.h"
#include "app/Settings.h"
#include "app/TranslationRequest.h"
#include "app/TranslationSession.h"
#include "app/tests/win32/MessageBoxAnswer.h"
#include "app/tests/win32/ProgramIni.h"
#include "app/tests/win32/StandIn.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/MainForm.h"
#include "app/win32/SettingsFile.h"
#include "app/win32/WindowTarget.h"
#include "net/http/HTTP.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RTFImport.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/RTFFixtureTexts.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/TrayIcon.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniClipboard.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"
#include "xml/XmlDocument.h"

namespace tk {
namespace {

using controlstest::PumpUntil;

// The Windows locale of an interface language's code: the service's lists name four languages by codes
// Windows gives others; a language Windows has no locale for sorts as the invariant locale does.
std::wstring WindowsLocaleOf(const AnsiString& code) {
  static const std::pair<const char*, const wchar_t*> renamed[] = {
      {"iw", L"he"}, {"jw", L"jv"}, {"no", L"nb"}, {"tl", L"fil"}};
  for (const auto& [ours, windows] : renamed)
    if (code == ours) return windows;
  const std::wstring locale(code.begin(), code.end());
  return IsValidLocaleName(locale.c_str()) ? locale : LOCALE_NAME_INVARIANT;
}

// The first two neighbours of `names` that the system's comparison for `locale` puts the other way round,
// as "a > b"; empty when they are in its order.
std::string OutOfOrder(const std::vector<WideString>& names, const std::wstring& locale) {
  for (size_t i = 1; i < names.size(); ++i) {
    const auto* a = reinterpret_cast<const wchar_t*>(names[i - 1].c_str());
    const auto* b = reinterpret_cast<const wchar_t*>(names[i].c_str());
    if (CompareStringEx(locale.c_str(), 0, a, -1, b, -1, nullptr, nullptr, 0) == CSTR_GREATER_THAN)
      return UTF8Encode(names[i - 1]) + " > " + UTF8Encode(names[i]);
  }
  return {};
}

class MainWindowTest : public ::testing::Test {
 protected:
  // An exception that reaches the application fails the test instead of waiting in a message box.
  void SetUp() override { Application->OnException = TExceptionEvent(this, &MainWindowTest::Unexpected); }
  void TearDown() override {
    Close();
    Application->OnException = nullptr;
  }
  void Unexpected(TObject*, Exception* e) {
    ADD_FAILURE() << "exception reached the application: " << e->Message;
  }

  // The window as the program's entry makes it, shown unless the settings start it hidden.
  TfrmMain* Open() {
    AppParams = TParams{};
    Application->CreateForm(frmMain);
    window = frmMain;
    if (!AppParams.Minimize) window->Show();
    controlstest::Pump(50);
    return window;
  }
  void Close() {
    if (!window) return;
    Free(window);
    window = nullptr;
    AppParams = TParams{};
  }
  WideString PaneText(TCustomRichPane* pane) { return window->GetPaneText(pane); }
  std::vector<AnsiString> Codes(TUniComboBox* list) {
    std::vector<AnsiString> codes;
    for (int i = 0; i < list->Items()->Count(); ++i) codes.push_back(LanguageCodeAt(list, i));
    return codes;
  }

  TProgramIni ini;
  TfrmMain* window = nullptr;
};

TEST_F(MainWindowTest, FirstShowWritesTheLanguageDefaultsAndEachShowReloadsTheFile) {
  Open();
  EXPECT_EQ(ini.Read("General", "FromLang"), "auto");
  EXPECT_EQ(ini.Read("General", "DisplayLanguageCode"), "en");
  // The test runs' locales (en-US, ru-RU, ja-JP) name no target language, their languages do.
  EXPECT_EQ(ini.Read("General", "ToLang"), GetLocaleString(LOCALE_SISO639LANGNAME));
  EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), GetLocaleString(LOCALE_SISO639LANGNAME));
  EXPECT_EQ(AppParams.FontSize, 14);
  EXPECT_EQ(AppParams.NoProxy, 1);
  TFontInfo* normal = window->RPStyle1->TextStyles()->GetItem(0);
  EXPECT_EQ(normal->FontName, "Arial");
  EXPECT_EQ(normal->Size, 14);
  EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "auto");

  // The file changed by hand (or by Options) while the window sits in the tray: the next showing
  // reads it again, and the pair the user swapped is replaced by the stored one.
  ini.Write("General", "FontSize", "40");
  ini.Write("General", "ToLang", "de");
  ini.Write("General", "FromLang", "fr");
  ini.Write("General", "AutoCopy", "1");
  ini.Write("Connection", "NoProxy", "0");
  ini.Write("Connection", "Address", "127.0.0.1");
  ini.Write("Connection", "Port", "3128");
  window->btnSwapClick(window->btnSwap);
  window->Hide();
  window->Show();
  EXPECT_EQ(AppParams.FontSize, 40);
  EXPECT_EQ(normal->Size, 40);
  EXPECT_EQ(AppParams.AutoCopy, 1);
  EXPECT_EQ(AppParams.NoProxy, 0);
  EXPECT_EQ(AppParams.Port, "3128");
  EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "fr");
  EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), "de");
}

TEST_F(MainWindowTest, CaptionsAndListsFollowEveryInterfaceLanguage) {
  Open();
  const auto document = LoadLanguageResource();
  const std::vector<TLanguageEntry> interfaces = ReadInterfaceLanguages(*document);
  ASSERT_EQ(interfaces.size(), 69u);
  for (const TLanguageEntry& language : interfaces) {
    SCOPED_TRACE(language.Code);
    AppParams.DisplayLanguageCode = language.Code;
    AppParams.FromLang = "auto";
    AppParams.ToLang = "en";
    window->ApplyInterfaceLanguage();
    const TLanguageBlock block = ReadLanguageBlock(*document, language.Code);
    ASSERT_EQ(window->cmbFromLang->Items()->Count(), static_cast<int>(block.Languages.size()));
    EXPECT_EQ(window->cmbToLang->Items()->Count(), static_cast<int>(block.Languages.size()) - 1);
    const std::vector<AnsiString> from = Codes(window->cmbFromLang), to = Codes(window->cmbToLang);
    EXPECT_EQ(from.front(), "auto");
    EXPECT_EQ(std::count(to.begin(), to.end(), "auto"), 0);
    // The stored pair is selected again whatever the interface language.
    EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "auto");
    EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), "en");
    for (const TInterfaceText& t : block.Texts) {
      if (t.Id == "Trans") {
        EXPECT_EQ(window->btnTrans->Caption(), t.Text);
      }
      if (t.Id == "Source") {
        EXPECT_EQ(window->labFrom->Caption(), t.Text);
      }
      if (t.Id == "Target") {
        EXPECT_EQ(window->labTo->Caption(), t.Text);
      }
      if (t.Id == "About") {
        EXPECT_EQ(window->miAbout->Caption(), t.Text);
      }
      if (t.Id == "Close") {
        EXPECT_EQ(window->miClose->Caption(), t.Text);
      }
      if (t.Id == "Pleasewait") {
        EXPECT_EQ(UiStrings.Pleasewait, t.Text);
      }
    }
    // The button hints and the status notice follow it too.
    const std::pair<const char*, WideString> windowTexts[] = {
        {"Open", GetWideControlHint(window->btnOpen)},
        {"CopyToClipboard", GetWideControlHint(window->btnCopy2)},
        {"Swap", GetWideControlHint(window->btnSwap)},
        {"StatusNotice", window->Bar->Panels()->Items(0)->Text()}};
    for (const TInterfaceText& t : block.Texts) {
      for (const auto& [id, shown] : windowTexts) {
        if (t.Id == id) {
          EXPECT_EQ(shown, t.Text) << id;
        }
      }
    }
    // The target list in the order the interface language's own locale sorts, behind the languages a
    // block lists first as well (the German block's English).
    std::vector<WideString> sorted;
    for (int i = 0; i < window->cmbToLang->Items()->Count(); ++i)
      if (std::count(to.begin() + i, to.end(), to[static_cast<size_t>(i)]) == 1)
        sorted.push_back(window->cmbToLang->Items()->Strings(i));
    EXPECT_EQ(OutOfOrder(sorted, WindowsLocaleOf(language.Code)), "");
    // The lists start right of the longer label.
    EXPECT_GE(window->cmbFromLang->Left(), window->labFrom->Left() + window->labFrom->Width() + 10);
    EXPECT_GE(window->cmbToLang->Left(), window->labTo->Left() + window->labTo->Width() + 10);
  }

  // A code that names no block (an edited settings file): English, and the file keeps the code.
  ini.Write("General", "DisplayLanguageCode", "xx");
  window->Hide();
  window->Show();
  EXPECT_EQ(window->btnTrans->Caption(), u"Translate");
  EXPECT_EQ(GetWideControlHint(window->btnPaste), u"Paste From Clipboard");
  EXPECT_EQ(window->Bar->Panels()->Items(0)->Text(), kStatusNotice);
  EXPECT_GT(window->cmbToLang->Items()->Count(), 70);
  EXPECT_EQ(ini.Read("General", "DisplayLanguageCode"), "xx");
}

TEST_F(MainWindowTest, GermanNamesTheLanguagesInGermanAndItsDuplicatedCodeStays) {
  ini.Write("General", "DisplayLanguageCode", "de");
  Open();
  EXPECT_NE(window->btnTrans->Caption(), u"Translate");
  const std::vector<AnsiString> codes = Codes(window->cmbToLang);
  bool duplicate = false;
  for (size_t i = 0; i < codes.size() && !duplicate; ++i)
    duplicate = std::count(codes.begin(), codes.end(), codes[i]) > 1;
  EXPECT_TRUE(duplicate) << "the German block lists one code twice";
}

// The text of the message box this thread shows next, which the timer closes with OK.
WideString boxText;
void CALLBACK ReadAndCloseMessageBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = FindWindowW(L"#32770", nullptr);
  if (!box || GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId()) return;
  tk::KillThreadTimer(id);
  constexpr int kMessageTextId = 0xFFFF;  // the box's static control that holds its text
  wchar_t text[256] = {};
  GetDlgItemTextW(box, kMessageTextId, text, 256);
  boxText = reinterpret_cast<const char16_t*>(text);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(MainWindowTest, TranslateWithAListWithoutSelectionAsksForBothLanguagesAndSendsNothing) {
  ini.Write("General", "FromLang", "auto");
  ini.Write("General", "ToLang", "xx");  // an edited file
  Open();
  ASSERT_EQ(window->cmbToLang->ItemIndex(), -1);
  window->SetPaneText(window->E1, u"Hello World");
  boxText.clear();
  const UINT_PTR timer = tk::SetThreadTimer(50, ReadAndCloseMessageBox);
  window->btnTrans->Click();
  tk::KillThreadTimer(timer);
  EXPECT_EQ(boxText, u"Please choose the source and target languages.");
  EXPECT_EQ(window->cmbToLang->ItemIndex(), -1) << "nothing is chosen for the user";
  EXPECT_EQ(ini.Read("General", "ToLang"), "xx") << "nothing is stored";
  EXPECT_FALSE(window->Session().Pending());
  EXPECT_TRUE(window->btnTrans->Enabled());
  EXPECT_EQ(PaneText(window->E2), u"");
}

TEST_F(MainWindowTest, CloseHidesToTheTrayAndOpenBringsTheWindowBack) {
  Open();
  EXPECT_TRUE(window->TrayIcon1->IconVisible());
  EXPECT_EQ(window->CloseToTray, 1);
  window->Close();
  controlstest::Pump(50);
  EXPECT_FALSE(window->Visible());
  EXPECT_FALSE(IsWindowVisible(window->Handle()));
  EXPECT_TRUE(window->TrayIcon1->IconVisible());

  // The tray icon's click: shown again, the settings read again, active with the source pane focused.
  ini.Write("General", "FontSize", "22");
  window->TrayIcon1Click(window->TrayIcon1);
  controlstest::Pump(50);
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_EQ(AppParams.FontSize, 22);
  EXPECT_EQ(GetForegroundWindow(), window->Handle());
  EXPECT_EQ(GetFocus(), window->E1->Handle());

  // Windows asks whether the session may end: yes, and the close that follows goes through; a cancelled
  // end puts the close box back to hiding.
  EXPECT_EQ(SendMessageW(window->Handle(), WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_EQ(window->SessionEnding, 1);
  bool canClose = false;
  window->FormCloseQuery(window, canClose);
  EXPECT_TRUE(canClose);
  SendMessageW(window->Handle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(window->SessionEnding, 0);
  window->FormCloseQuery(window, canClose);
  EXPECT_FALSE(canClose);
}

// Any process can set a list entry's item data: the lists' codes are the program's, whatever it holds.
TEST_F(MainWindowTest, TheLanguageListsCodesDoNotLiveInTheirItemData) {
  Open();
  SelectLanguage(window->cmbFromLang, "auto");
  SelectLanguage(window->cmbToLang, "de");
  const std::vector<AnsiString> codes = Codes(window->cmbToLang);
  for (TUniComboBox* list : {window->cmbFromLang, window->cmbToLang})
    for (int i = 0; i < list->Items()->Count(); ++i)
      SendMessageW(list->Handle(), CB_SETITEMDATA, static_cast<WPARAM>(i), 0x10);  // an address nobody maps
  EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "auto");
  EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), "de");
  EXPECT_EQ(Codes(window->cmbToLang), codes);
  window->ApplyInterfaceLanguage();  // the lists emptied and filled again
  EXPECT_EQ(Codes(window->cmbToLang), codes);
}

TEST_F(MainWindowTest, AStoredPortThatIsNoPortMeansNoProxyAndIsToldOnce) {
  struct Row {
    const char* name;
    bool minimize;  // the hidden start, which runs while the window is being made
  };
  const Row rows[] = {{"shown at start", false}, {"started hidden", true}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    ini.Write("General", "Minimize", r.minimize ? "1" : "0");
    ini.Write("Connection", "NoProxy", "0");
    ini.Write("Connection", "Address", "127.0.0.1");
    ini.Write("Connection", "Port", "eighty");
    TMessageBoxAnswer answer;
    Open();
    EXPECT_EQ(window->Visible(), !r.minimize);
    EXPECT_GT(window->cmbFromLang->Items()->Count(), 70) << "the start loaded everything";
    EXPECT_TRUE(PumpUntil([&] { return !answer.Boxes.empty(); }, 2000));
    ASSERT_EQ(answer.Boxes.size(), 1u);
    EXPECT_EQ(answer.Boxes[0].Text, u"The proxy port must be a number from 1 to 65535.");
    TNetProxyConnectionInfo* proxy = window->Session().Http()->ProxyParams();
    EXPECT_EQ(proxy->ProxyServer(), "") << "no proxy";
    EXPECT_EQ(AppParams.Port, "eighty") << "kept for Options to show";

    // Hidden to the tray and opened again: still no proxy, and no second message.
    window->Close();
    window->miOpenClick(window->miOpen);
    EXPECT_TRUE(PumpUntil([&] { return window->Visible(); }));
    controlstest::Pump(300);
    EXPECT_EQ(answer.Boxes.size(), 1u);
    EXPECT_EQ(proxy->ProxyServer(), "");

    // Mended in the file, the next showing uses the proxy.
    ini.Write("Connection", "Port", "8080");
    window->Close();
    window->miOpenClick(window->miOpen);
    EXPECT_EQ(proxy->ProxyServer(), "127.0.0.1");
    EXPECT_EQ(proxy->ProxyPort(), 8080);
    Close();
  });
}

TEST_F(MainWindowTest, PaneTextIsOneLinePerParagraphAndEveryLineEndSplits) {
  Open();
  struct Row {
    const char* name;
    WideString text;
    std::vector<WideString> items;
    WideString read;
  };
  const WideString longLine(40000, u'x');
  const Row rows[] = {
      {"empty", u"", {}, u""},
      {"CR LF", u"a\r\nb", {u"a", u"b"}, u"a\r\nb"},
      {"lone LF and lone CR", u"a\nb\rc", {u"a", u"b", u"c"}, u"a\r\nb\r\nc"},
      {"blank lines kept inside, trimmed outside",
       u"\r\n a\r\n\r\nb \r\n",
       {u"", u" a", u"", u"b "},
       u"a\r\n\r\nb"},
      {"a line longer than a memo takes", longLine, {longLine}, longLine},
      {"outside the Basic Multilingual Plane",
       u"\U0001F600 \u4E16",
       {u"\U0001F600 \u4E16"},
       u"\U0001F600 \u4E16"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    window->SetPaneText(window->E2, r.text);
    ASSERT_EQ(window->E2->GetItemCount(), static_cast<int>(r.items.size()));
    for (size_t i = 0; i < r.items.size(); ++i)
      EXPECT_EQ(window->E2->GetItemTextW(static_cast<int>(i)), r.items[i]);
    EXPECT_EQ(PaneText(window->E2), r.read);
  });

  // The source pane is an editor, whose lines may hold several runs (a pasted document's styles): a run
  // that continues its line joins it, a line break or a new paragraph ends a line.
  TRichPaneEdit* source = window->E1;
  source->Clear();
  source->AddTextWTag(u"Hello ", 0, 0, {});
  source->AddTextWTag(u"bold", 3, -1, {});
  source->AddTextWTag(u" world", 0, -1, {});
  source->AddTextWTag(u"next", 0, 0, {});
  source->Format();
  ASSERT_EQ(source->GetItemCount(), 4);
  EXPECT_EQ(PaneText(source), u"Hello bold world\r\nnext");
  // A typed tab is an item of its own, which keeps the words apart.
  window->btnClearClick(window->btnClear);
  source->SetFocus();
  controlstest::Pump(20);
  for (WideChar c : std::u16string(u"a\tb")) SendMessageW(source->Handle(), WM_CHAR, c, 1);
  EXPECT_EQ(source->GetItemCount(), 3);
  EXPECT_EQ(PaneText(source), u"a\tb");
  // Cleared, the editor keeps the empty paragraph its caret stands in, which is no text.
  window->btnClearClick(window->btnClear);
  EXPECT_EQ(source->GetItemCount(), 1);
  EXPECT_EQ(PaneText(source), u"");
  EXPECT_TRUE(TfrmMain::HoldsNoText(source));
}

TEST_F(MainWindowTest, PasteCopySwapAndTheAutomaticPaste) {
  Open();
  TUniClipboard* clipboard = GetUniClipboard();
  clipboard->SetWideText(u"Guten Morgen");
  window->btnPasteClick(window->btnPaste);
  EXPECT_EQ(PaneText(window->E1), u"Guten Morgen");
  EXPECT_EQ(window->SourceText, u"Guten Morgen");
  // The result pane's Paste remembers the text as the last result; the automatic paste skips it.
  clipboard->SetWideText(u"Good morning");
  window->btnPasteClick(window->btnPaste2);
  EXPECT_EQ(PaneText(window->E2), u"Good morning");
  EXPECT_EQ(window->LastResult, u"Good morning");
  window->PasteInto(0, TPasteSource::Automatic);
  EXPECT_EQ(PaneText(window->E1), u"Guten Morgen");
  clipboard->SetWideText(u"");
  window->PasteInto(0, TPasteSource::Automatic);
  EXPECT_EQ(PaneText(window->E1), u"Guten Morgen");
  clipboard->SetWideText(u"Neu");
  window->PasteInto(0, TPasteSource::Automatic);
  EXPECT_EQ(PaneText(window->E1), u"Neu");
  // An empty clipboard pasted into the result pane changes nothing; into the source pane it empties it.
  clipboard->SetWideText(u"");
  window->btnPasteClick(window->btnPaste2);
  EXPECT_EQ(PaneText(window->E2), u"Good morning");

  window->btnCopyClick(window->btnCopy2);
  EXPECT_EQ(clipboard->GetWideText(), u"Good morning");

  // Swap: the panes change places; with "auto" the target list keeps its language.
  SelectLanguage(window->cmbFromLang, "auto");
  SelectLanguage(window->cmbToLang, "de");
  window->btnSwapClick(window->btnSwap);
  EXPECT_EQ(PaneText(window->E1), u"Good morning");
  EXPECT_EQ(PaneText(window->E2), u"Neu");
  EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "de");
  EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), "de");
  SelectLanguage(window->cmbToLang, "fr");
  window->btnSwapClick(window->btnSwap);
  EXPECT_EQ(SelectedLanguageCode(window->cmbFromLang), "fr");
  EXPECT_EQ(SelectedLanguageCode(window->cmbToLang), "de");

  window->btnClearClick(window->btnClear);
  EXPECT_TRUE(TfrmMain::HoldsNoText(window->E1));
  window->btnClearClick(window->btnClear2);
  EXPECT_EQ(window->E2->GetItemCount(), 0);
  clipboard->SetWideText(u"Neu");
  window->btnPasteClick(window->btnPaste);
  clipboard->SetWideText(u"");
  window->btnPasteClick(window->btnPaste);  // an empty clipboard empties the source pane
  EXPECT_EQ(PaneText(window->E1), u"");
}

// Answers the next file dialog with a typed name and its OK button, as a user does.
struct TFileDialogAnswer {
  std::wstring Name;
  bool Done = false;
};
TFileDialogAnswer* gAnswer = nullptr;

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (!gAnswer || gAnswer->Done) return;
  HWND dlg = FindWindowW(L"#32770", nullptr);
  if (!dlg || !IsWindowVisible(dlg)) return;
  gAnswer->Done = true;
  // The file name box: an edit (edt1) or a combo box (cmb13), by the system's version of the dialog.
  if (!SetDlgItemTextW(dlg, 0x480, gAnswer->Name.c_str())) SetDlgItemTextW(dlg, 0x47C, gAnswer->Name.c_str());
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void AnsweringFileDialog(const std::wstring& name, const std::function<void()>& command) {
  TFileDialogAnswer answer{name};
  gAnswer = &answer;
  const UINT_PTR timer = tk::SetThreadTimer(30, &AnswerFileDialog);
  command();
  tk::KillThreadTimer(timer);
  gAnswer = nullptr;
  EXPECT_TRUE(answer.Done) << "no file dialog";
}

// RTF pasted into a pane from the clipboard, as another program puts it there.
void PasteRtf(TRichPaneEdit* pane, const std::string& rtf) {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  clipboard->Clear();
  clipboard->SetBuffer(CFRP_RTF, rtf.data(), rtf.size() + 1);
  clipboard->Close();
  pane->Paste();
}

// The source pane's definition reads pasted RTF in mixed Unicode mode: \u escapes become the characters
// they name, never the fallback question marks.
TEST_F(MainWindowTest, PastedRtfKeepsItsUnicodeCharacters) {
  Open();
  RegisterRichPaneFormats();
  EXPECT_EQ(window->E1->RTFReadProperties()->UnicodeMode, rpruMixed);
  const std::string rtf = "{\\rtf1\\ansi\\uc1 \\u1071?\\u1079?\\u1099?\\u1082? \\u-29715?\\u-30208?}";
  PasteRtf(window->E1, rtf);
  EXPECT_EQ(PaneText(window->E1), u"\u042F\u0437\u044B\u043A \u8BED\u8A00");
}

// RTF in fonts of other scripts, as the source pane's definition reads it: each file's text shows as
// written, \u and \'xx alike, whatever the system's code page (this test runs again under 1251).
TEST_F(MainWindowTest, PastedRtfInOtherScriptsShowsAsWritten) {
  Open();
  RegisterRichPaneFormats();
  for (const test::TRTFFixture& c : test::RTFFixtures()) {
    if (c.codePage == 0) continue;
    SCOPED_TRACE(c.name);
    const std::string rtf = test::ReadFileBytes(test::RTFFixturePath(c, /*fromSourceRoot=*/true));
    ASSERT_FALSE(rtf.empty());
    window->btnClearClick(window->btnClear);
    PasteRtf(window->E1, rtf);
    std::string expected;
    for (const std::string& paragraph : c.paragraphs)
      expected += (expected.empty() ? "" : "\r\n") + paragraph;
    EXPECT_EQ(PaneText(window->E1), platform::UTF8Decode(expected));
  }
}

TEST_F(MainWindowTest, OpenReadsWhatSaveWroteUnderANameBeyondTheAnsiCodePage) {
  Open();
  testsupport::TempFolder folder;
  // Cyrillic and Chinese: no ANSI code page holds both.
  const std::u16string wide = folder.WidePath(u"\u041F\u0435\u0440\u0435\u0432\u043E\u0434-\u7FFB\u8BD1.txt");
  const std::wstring name(wide.begin(), wide.end());
  window->SetPaneText(window->E2, u"Hallo Welt\r\n\u00DCbersetzung \u7FFB\u8BD1");
  AnsweringFileDialog(name, [&] { window->btnSaveClick(window->btnSave2); });
  // Into the empty source pane, whose caret's empty paragraph the file's first line takes.
  ASSERT_TRUE(TfrmMain::HoldsNoText(window->E1));
  AnsweringFileDialog(name, [&] { window->btnOpenClick(window->btnOpen); });
  EXPECT_EQ(PaneText(window->E1), u"Hallo Welt\r\n\u00DCbersetzung \u7FFB\u8BD1");
  ASSERT_EQ(window->E1->GetItemCount(), 2);
  EXPECT_EQ(window->E1->GetItemTextW(0), u"Hallo Welt");
  // Opened again, its text comes twice: Open appends.
  AnsweringFileDialog(name, [&] { window->btnOpenClick(window->btnOpen); });
  EXPECT_EQ(window->E1->GetItemCount(), 4);
  EXPECT_EQ(PaneText(window->E1),
            u"Hallo Welt\r\n\u00DCbersetzung \u7FFB\u8BD1\r\n"
            u"Hallo Welt\r\n\u00DCbersetzung \u7FFB\u8BD1");

  // A file of another editor, 8-bit and ending with a line end: its lines as that editor shows them, the
  // last one empty, and saved and opened again it neither gains nor loses a line.
  const std::u16string other = folder.WidePath(u"other.txt");
  std::ofstream(std::filesystem::path(other), std::ios::binary) << "one\r\n\r\ntwo\r\n";
  const std::vector<WideString> lines = {u"one", u"", u"two", u""};
  auto expectLines = [&] {
    ASSERT_EQ(window->E1->GetItemCount(), static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(window->E1->GetItemTextW(static_cast<int>(i)), lines[i]) << i;
  };
  window->btnClearClick(window->btnClear);
  AnsweringFileDialog(std::wstring(other.begin(), other.end()),
                      [&] { window->btnOpenClick(window->btnOpen); });
  expectLines();
  const std::u16string again = folder.WidePath(u"again.txt");
  AnsweringFileDialog(std::wstring(again.begin(), again.end()),
                      [&] { window->btnSaveClick(window->btnSave); });
  window->btnClearClick(window->btnClear);
  AnsweringFileDialog(std::wstring(again.begin(), again.end()),
                      [&] { window->btnOpenClick(window->btnOpen); });
  expectLines();

  // An empty pane opens no dialog to save.
  window->btnClearClick(window->btnClear2);
  window->btnSaveClick(window->btnSave2);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(wide)));
}

// Ctrl+key (with Shift when asked) to the window, as the keyboard gives it.
void PressCtrlKey(HWND wnd, WPARAM key, bool shift = false) {
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE control = keys[VK_CONTROL], shifted = keys[VK_SHIFT];
  keys[VK_CONTROL] = 0x80;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  controlstest::PressKey(wnd, key);
  keys[VK_CONTROL] = control;
  keys[VK_SHIFT] = shifted;
  SetKeyboardState(keys);
}

// Open is one step of the source pane's undo list: Ctrl+Z takes the whole file back out and leaves what
// was typed before it, which stays undoable itself; Ctrl+Shift+Z brings the file back.
TEST_F(MainWindowTest, OpenIsOneStepThatUndoTakesBack) {
  Open();
  testsupport::TempFolder folder;
  const std::string file = folder.Path("opened.txt");
  std::ofstream(file, std::ios::binary) << "one\r\ntwo";
  const std::wstring name(file.begin(), file.end());
  TRichPaneEdit* source = window->E1;
  const HWND editor = source->Handle();
  source->SetFocus();
  controlstest::Pump(20);
  for (WideChar c : std::u16string(u"ab")) SendMessageW(editor, WM_CHAR, c, 1);
  AnsweringFileDialog(name, [&] { window->btnOpenClick(window->btnOpen); });
  EXPECT_EQ(PaneText(source), u"ab\r\none\r\ntwo");

  PressCtrlKey(editor, 'Z');
  EXPECT_EQ(PaneText(source), u"ab");
  EXPECT_EQ(source->GetItemCount(), 1);
  PressCtrlKey(editor, 'Z', true);
  EXPECT_EQ(PaneText(source), u"ab\r\none\r\ntwo");
  // Undone to the start, the typing goes too: the pane is as it was before anything happened.
  for (int i = 0; i < 5 && source->CurrentUndoType() != TRPUndoType::rputNone; ++i) PressCtrlKey(editor, 'Z');
  EXPECT_EQ(source->CurrentUndoType(), TRPUndoType::rputNone);
  EXPECT_EQ(PaneText(source), u"");
  EXPECT_TRUE(TfrmMain::HoldsNoText(source));

  // Into the empty pane the file's first line takes the caret's empty paragraph; undone, that paragraph
  // is back, and typing goes on in it.
  AnsweringFileDialog(name, [&] { window->btnOpenClick(window->btnOpen); });
  ASSERT_EQ(source->GetItemCount(), 2);
  EXPECT_EQ(source->GetItemTextW(0), u"one");
  PressCtrlKey(editor, 'Z');
  EXPECT_EQ(source->GetItemCount(), 1);
  EXPECT_TRUE(TfrmMain::HoldsNoText(source));
  SendMessageW(editor, WM_CHAR, u'x', 1);
  EXPECT_EQ(PaneText(source), u"x");
}

TEST_F(MainWindowTest, TheWindowKeepsItsSmallestSize) {
  Open();
  window->SetBounds(window->Left(), window->Top(), 300, 400);
  controlstest::Pump(20);
  EXPECT_EQ(window->Width(), 370);
  EXPECT_EQ(window->Height(), 550);
  window->SetBounds(window->Left(), window->Top(), 800, 700);
  controlstest::Pump(20);
  // The source panel takes half of what the top, bottom and status bar leave.
  const int rest = window->ClientHeight() - (window->pnlTop->ClientHeight() +
                                             window->pnlBottom->ClientHeight() + window->Bar->ClientHeight());
  EXPECT_EQ(window->pnlFrom->ClientHeight(), rest / 2);
}

// The Windows side of the result pane's print test (richtext/layout's print_to_pdf.sh with a private CUPS
// server whose PDF queue is the default printer): the Print button prints the result pane with the program's
// title as the job's, and the test leaves the pane's text for the script to compare with the PDF's.
class PrintToPdf : public MainWindowTest {};

TEST_F(PrintToPdf, ThePrintButtonPrintsTheResultPane) {
  const char* armed = std::getenv("ZELMO_PDF_TITLE");
  const char* textOut = std::getenv("ZELMO_PDF_TEXT_OUT");
  if (!armed || !textOut) GTEST_SKIP() << "run by print_to_pdf.sh with a CUPS PDF printer";
  Open();
  ASSERT_TRUE(window->btnPrint->Enabled());
  window->SetPaneText(window->E2,
                      u"Hallo Welt\r\n\u00DCbersetzung mit Umlauten: \u00E4\u00F6\u00FC\u00DF\r\n"
                      u"Die dritte Zeile");
  EXPECT_EQ(window->rpprnt1->LeftMarginMM(), 20);
  EXPECT_EQ(window->rpprnt1->BottomMarginMM(), 20);
  window->btnPrint->Click();
  std::ofstream(textOut, std::ios::binary) << UTF8Encode(PaneText(window->E2));
}

// The road through the window, against the stand-in: runs when the program's origin is the stand-in's
// (the test "app_main_window" starts the tests that way).
class MainWindowRoadTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (apptest::StandInPort("service") == 0 || BaseURL != apptest::ServiceOrigin())
      GTEST_SKIP() << "the program's origin is not the stand-in's";
    ini.Write("General", "FromLang", "auto");
    ini.Write("General", "ToLang", "de");
    ini.Write("General", "AutoCopy", "1");
    Open();
    window->Session().SetReadTimeout(3500);  // the program waits 30 seconds; "slow" answers after 2
  }
  // Translates `text` and waits for the window to be idle again.
  void Translate(const WideString& text) {
    window->SetPaneText(window->E1, text);
    window->btnTrans->Click();
    EXPECT_TRUE(PumpUntil([&] { return window->btnTrans->Enabled(); }, 20000)) << "no outcome shown";
  }
};

TEST_F(MainWindowRoadTest, ATranslationIsShownAndCopiedAndTheWindowIsIdleAgain) {
  GetUniClipboard()->SetWideText(u"before");
  Translate(u"Hello World");
  EXPECT_EQ(PaneText(window->E2), u"Hallo Welt");
  EXPECT_EQ(GetUniClipboard()->GetWideText(), u"Hallo Welt");
  EXPECT_EQ(window->LastResult, u"Hallo Welt");
  EXPECT_EQ(window->ImgLoad->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(window->Session().Pending());
  // The pair is stored with every translation.
  EXPECT_EQ(ini.Read("General", "ToLang"), "de");
  const auto log = apptest::LoggedRequests();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().Target, "/translate_a/single?client=gtx&sl=auto&tl=de&dt=t&q=Hello+World");
}

TEST_F(MainWindowRoadTest, FailuresShowTheirLineAndLeaveTheClipboardAlone) {
  struct Row {
    const char* name;
    WideString text;
    WideString shown;
  };
  const Row rows[] = {
      {"refused", u"refuse", u"Translate Engine disabled, Please try again later."},
      {"closed", u"close", u"Internet Connection Closed."},
      {"stalled", u"stall", u"Connection timed out. ( Blocked? )"},
      {"failed", u"fail",
       u"The translation service could not handle the request. (HTTP/1.1 500 Internal Server Error)"},
      {"too many requests", u"busy", u"HTTP/1.1 429 Too Many Requests"},
      {"not a reply", u"garbage", u"ERROR: Failed to parse translation results."},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    GetUniClipboard()->SetWideText(u"the user's");
    Translate(r.text);
    EXPECT_EQ(PaneText(window->E2), r.shown);
    EXPECT_EQ(GetUniClipboard()->GetWideText(), u"the user's");
    EXPECT_EQ(window->ImgLoad->Picture()->Graphic(), nullptr);
  });
}

// The window's own numbers, posted by anyone else (the worker's end of a request, the proxy warning): the
// request in flight still shows its reply, and nothing runs without one.
TEST_F(MainWindowRoadTest, TheWindowsOwnNumbersPostedByAnyoneElseDoNothing) {
  TMessageBoxAnswer answer;
  window->SetPaneText(window->E2, u"before");
  const UINT numbers[] = {WM_TRANSLATE_DONE, WM_TRANSLATE_FAILED, WM_STARTUP_FAILED, WM_INVALID_PROXY_PORT};
  for (UINT number : numbers) PostMessageW(window->Handle(), number, 0, 0);
  controlstest::Pump(100);
  EXPECT_EQ(PaneText(window->E2), u"before");
  EXPECT_TRUE(answer.Boxes.empty());

  window->SetPaneText(window->E1, u"slow");
  window->btnTrans->Click();
  for (UINT number : numbers) PostMessageW(window->Handle(), number, 0, 0);
  controlstest::Pump(100);
  EXPECT_FALSE(window->btnTrans->Enabled()) << "the request still runs";
  EXPECT_TRUE(PumpUntil([&] { return window->btnTrans->Enabled(); }, 20000));
  EXPECT_EQ(PaneText(window->E2), u"slow");
  EXPECT_TRUE(answer.Boxes.empty());
}

TEST_F(MainWindowRoadTest, WhileWaitingTheButtonIsOffTheAnimationRunsAndASecondTranslateDoesNothing) {
  window->SetPaneText(window->E1, u"slow");
  const size_t logged = apptest::LoggedRequests().size();
  window->btnTrans->Click();
  EXPECT_FALSE(window->btnTrans->Enabled());
  EXPECT_EQ(PaneText(window->E2), UiStrings.Pleasewait);
  ASSERT_NE(window->ImgLoad->Picture()->Graphic(), nullptr);
  window->StartTranslation();  // pending: nothing more is sent

  // The animation's pixels change while the reply is awaited.
  const HWND panel = window->Panel5->Handle();
  const TRect r = window->ImgLoad->BoundsRect();
  auto sample = [&] {
    std::vector<TColor> pixels;
    for (int y = r.Top; y < r.Bottom; y += 3)
      for (int x = r.Left; x < r.Right; x += 3) pixels.push_back(controlstest::ClientPixel(panel, x, y));
    return pixels;
  };
  const std::vector<TColor> first = sample();
  bool changed = false;
  PumpUntil([&] { return (changed = sample() != first) || window->btnTrans->Enabled(); }, 1500);
  EXPECT_TRUE(changed) << "the busy animation did not move";

  EXPECT_TRUE(PumpUntil([&] { return window->btnTrans->Enabled(); }, 20000));
  EXPECT_EQ(PaneText(window->E2), u"slow");
  EXPECT_EQ(window->ImgLoad->Picture()->Graphic(), nullptr);
  EXPECT_EQ(apptest::LoggedRequests().size(), logged + 1);
}

}  // namespace
}  // namespace tk
