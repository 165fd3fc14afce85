// The editor control under Wine with real input: keys typed with xdotool on the test display (ASCII and
// other keysyms), the undo and redo shortcuts, the editing and caret keys, UTF-16 characters and surrogate
// pairs arriving as WM_CHAR, pastes from a clipboard the test prepares, the edit-control messages, the
// input-method handlers with a fake input method, read-only and OnChanging refusals, the application's
// calls and its text-file open.
#include "richtext/editing/win32/RichPaneEdit.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/InputMethod.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/layout/win32/SmartPopupProperties.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using controlstest::BringToForeground;
using controlstest::Pump;
using controlstest::PumpUntil;
using controlstest::XdoTool;

// The editor with its beeps counted instead of sounded.
class TTestEdit : public TRichPaneEdit {
 public:
  using TRichPaneEdit::TRichPaneEdit;
  int Beeps = 0;
  void HostBeep() override { ++Beeps; }
};

// An input method that records what the editor asks of it.
class TFakeInputMethod : public IRPInputMethod {
 public:
  HIMC Context = reinterpret_cast<HIMC>(static_cast<UINT_PTR>(0x4711));
  int Gets = 0, Releases = 0;
  LOGFONTA Font{};
  COMPOSITIONFORM Form{};
  bool FontSet = false, FormSet = false;
  std::u16string Result;
  LANGID Language = 0x0409;

  HIMC GetContext(HWND) override {
    ++Gets;
    return Context;
  }
  void ReleaseContext(HWND, HIMC) override { ++Releases; }
  void SetCompositionFont(HIMC, const LOGFONTA& font) override {
    Font = font;
    FontSet = true;
  }
  void SetCompositionWindow(HIMC, const COMPOSITIONFORM& form) override {
    Form = form;
    FormSet = true;
  }
  std::string AnsiResult;
  int WideReads = 0, AnsiReads = 0;
  std::u16string GetResultString(HIMC) override {
    ++WideReads;
    return Result;
  }
  std::string ImmGetCompositionStringA(HIMC) override {
    ++AnsiReads;
    return AnsiResult;
  }
  LANGID KeyboardLanguage() override { return Language; }
};

class RichPaneEditTest : public controlstest::TFormTest {
 protected:
  RichPaneEditTest() : TFormTest({120, 120, 620, 520}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    TFontInfos* fonts = style_->TextStyles();
    while (fonts->Count() < 2) fonts->Add();
    // Style 0 as the application has it: Unicode text; style 1 8-bit text.
    for (int i = 0; i < 2; ++i) {
      TFontInfo* f = fonts->GetItem(i);
      f->FontName = "Arial";
      f->Size = 12;
      f->Unicode = i == 0;
    }
    style_->DefUnicodeStyle = 0;
    form_->Show();
    edit_ = Add<TTestEdit>({10, 10, 460, 360});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
    edit_->Format();
    edit_->SetFocus();
    Pump(20);
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // The document as text: paragraphs after "\n", line breaks after "|".
  std::u16string Text() {
    std::u16string text;
    for (int i = 0; i < edit_->GetItemCount(); ++i) {
      if (i > 0 && edit_->IsFromNewLine(i))
        text += (edit_->GetItem(i)->ItemOptions & rpioLineBreakBefore) ? u"|" : u"\n";
      text += edit_->GetItemTextW(i);
    }
    return text;
  }

  // Pumps until the document reads `expected` (input from another program arrives when Wine reads it).
  bool Shows(const std::u16string& expected) {
    return PumpUntil([&] { return Text() == expected; }, 3000);
  }

  // Keys typed on the display go to the focused window: the form must be in front of other tests' windows.
  void Xdo(const std::string& args) {
    ASSERT_TRUE(BringToForeground(form_->Handle()));
    edit_->SetFocus();
    // The display's focus follows the foreground window when Wine has handled the change.
    Pump(150);
    ASSERT_TRUE(XdoTool(args)) << args;
  }

  void PostChar(WideChar c) { PostMessageW(edit_->Handle(), WM_CHAR, c, 1); }

  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(edit_->Handle(), msg, wParam, lParam);
  }

  TOwned<TRPStyle> style_;
  TTestEdit* edit_ = nullptr;
};

TEST_F(RichPaneEditTest, ANewEditorHasTheDocumentedDefaults) {
  TOwned<TRichPaneEdit> fresh(Create<TRichPaneEdit>(nullptr));
  EXPECT_EQ(fresh->EditorOptions(), (TRPEditorOptions{rpoCtrlJumps, rpoWantTabs}));
  EXPECT_EQ(fresh->AcceptDragDropFormats(), (TRPDragDropFormats{rpddRPF, rpddRTF, rpddText, rpddUnicodeText,
                                                                rpddBitmap, rpddMetafile, rpddFiles}));
  EXPECT_FALSE(fresh->GetReadOnly());
  EXPECT_EQ(fresh->UndoLimit(), -1);
  EXPECT_EQ(fresh->GetUndoLimit(), -1);
  EXPECT_EQ(fresh->TabNavigation(), rptnNone);
  EXPECT_EQ(fresh->Cursor(), crIBeam);
  EXPECT_EQ(fresh->LiveSpellingMode(), rplspOnChange);
  // Links are not live in an editor (bit 0) and bit 3 is off; bit 7 is on.
  EXPECT_EQ(fresh->GetDocFlags() & 0x89, 0x80);
  EXPECT_TRUE(fresh->KeepVScrollBar());
  EXPECT_FALSE(fresh->KeyboardScroll());
}

TEST_F(RichPaneEditTest, TabNavigationOtherThanNoneIsNotSupported) {
  edit_->SetTabNavigation(rptnNone);
  for (TRPTabNavigationType value : {rptnTab, rptnCtrlTab}) {
    try {
      edit_->SetTabNavigation(value);
      ADD_FAILURE() << "no exception for " << int{value};
    } catch (const ERichPaneError& e) {
      EXPECT_EQ(e.Message, "Not supported in editor");
    }
  }
  EXPECT_EQ(edit_->TabNavigation(), rptnNone);
}

TEST_F(RichPaneEditTest, WideCharactersAndSurrogatePairsLandAsUtf16) {
  PostChar(u'a');
  PostChar(0x0416);  // Cyrillic Zhe
  PostChar(0xD83D);  // U+1F600 as a pair
  PostChar(0xDE00);
  PostChar(0xDC00);  // half a pair alone is no text
  PostChar(u'z');
  EXPECT_TRUE(Shows(u"a\u0416\U0001F600z")) << "got " << Text().size() << " units";
  ASSERT_GE(edit_->GetItemCount(), 1);
  EXPECT_TRUE(edit_->GetItem(0)->IsUnicode());
  EXPECT_TRUE(edit_->Modified());
}

TEST_F(RichPaneEditTest, TypedAsciiAndOtherKeysymsReachTheDocument) {
  Xdo("type --delay 40 'Hello'");
  EXPECT_TRUE(Shows(u"Hello"));
  // Characters beyond ASCII, on the keys the test displays give them (tools/test.sh).
  Xdo("type --delay 80 '\xC3\xA9\xD0\xB6'");  // e acute, Cyrillic zhe
  EXPECT_TRUE(Shows(u"Hello\u00E9\u0436"));
  for (int i = 0; i < edit_->GetItemCount(); ++i) EXPECT_TRUE(edit_->GetItem(i)->IsUnicode()) << i;
}

TEST_F(RichPaneEditTest, UndoAndRedoShortcutsAndMessages) {
  Xdo("type --delay 40 'ab'");
  ASSERT_TRUE(Shows(u"ab"));
  EXPECT_EQ(Send(EM_CANUNDO), 1);
  EXPECT_EQ(Send(EM_CANREDO), 0);
  Xdo("key ctrl+z");
  EXPECT_TRUE(Shows(u"a"));
  EXPECT_EQ(Send(EM_CANREDO), 1);
  Xdo("key ctrl+shift+z");
  EXPECT_TRUE(Shows(u"ab"));
  EXPECT_EQ(Send(EM_UNDO), 1);
  EXPECT_TRUE(Shows(u"a"));
  EXPECT_EQ(Send(EM_REDO), 1);
  EXPECT_TRUE(Shows(u"ab"));
  EXPECT_EQ(Send(EM_REDO), 0) << "nothing left to redo";
  edit_->SetUndoLimit(0);
  edit_->ClearUndo();
  EXPECT_EQ(Send(EM_CANUNDO), 0);
  const int beeps = edit_->Beeps;
  Xdo("key ctrl+z");
  EXPECT_TRUE(PumpUntil([&] { return edit_->Beeps > beeps; }, 2000)) << "nothing to undo beeps";
  EXPECT_EQ(Text(), u"ab");
}

TEST_F(RichPaneEditTest, EditingAndCaretKeys) {
  Xdo("type --delay 40 'hello'");
  ASSERT_TRUE(Shows(u"hello"));
  Xdo("key --delay 40 Home Right Delete");
  EXPECT_TRUE(Shows(u"hllo"));
  Xdo("key --delay 40 End BackSpace");
  EXPECT_TRUE(Shows(u"hll"));
  Xdo("key --delay 40 Left Return");
  EXPECT_TRUE(Shows(u"hl\nl"));
  Xdo("key --delay 40 Prior x Next y");
  EXPECT_TRUE(Shows(u"xhl\nly"));
  Xdo("key --delay 40 ctrl+z");
  EXPECT_TRUE(Shows(u"xhl\nl"));
}

// ------------------------------------------------------------------------------------ clipboard

// The clipboard block of "RichPane Format": a length, then the RPF.
std::string RPFBlock(std::string_view rpf, uint32_t announced) {
  std::string block(4, '\0');
  for (int i = 0; i < 4; ++i) block[i] = static_cast<char>(announced >> (8 * i));
  return block + std::string(rpf);
}

constexpr std::string_view kRPF = "-8 1 3\r\n0 2 0 0 0 0\r\nrpf\r\nsecond\r\n";

struct TClipCase {
  const char* name;
  bool unicodeText, ansiText;
  const char* rtf;   // nil: none
  const char* rpf;   // the whole block; nil: none
  Longint curStyle;  // 0 Unicode, 1 8-bit
  std::u16string expected;
  int beeps = 0;
};

class RichPaneEditPaste : public RichPaneEditTest, public testing::WithParamInterface<TClipCase> {};

TEST_P(RichPaneEditPaste, TakesTheFirstFormatItCanRead) {
  const TClipCase& c = GetParam();
  TClipboard* clip = Clipboard();
  clip->Open();
  if (c.unicodeText) {
    const std::u16string wide = u"wide \u0416";
    clip->SetBuffer(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * 2);
  }
  if (c.ansiText) clip->SetBuffer(CF_TEXT, "ansi", 5);
  if (c.rtf) clip->SetBuffer(CFRP_RTF, c.rtf, std::strlen(c.rtf) + 1);
  std::string rpf;
  if (c.rpf) {
    rpf = c.rpf == std::string_view("good") ? RPFBlock(kRPF, kRPF.size()) : RPFBlock(kRPF, kRPF.size() + 1);
    clip->SetBuffer(CFRP_RPF, rpf.data(), rpf.size());
  }
  clip->Close();
  edit_->SetCurTextStyleNo(c.curStyle);
  edit_->Paste();
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(edit_->Beeps, c.beeps);
  // A paste is one undo step.
  if (!c.expected.empty()) {
    edit_->Undo();
    EXPECT_EQ(Text(), u"");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RichPaneEditPaste,
    testing::Values(
        TClipCase{"UnicodeTextAlone", true, false, nullptr, nullptr, 0, u"wide \u0416"},
        TClipCase{"BothTextsUnicodeStyle", true, true, nullptr, nullptr, 0, u"wide \u0416"},
        TClipCase{"BothTextsAnsiStyle", true, true, nullptr, nullptr, 1, u"ansi"},
        TClipCase{"AnsiTextAlone", false, true, nullptr, nullptr, 0, u"ansi"},
        TClipCase{"RtfBeforeText", true, true, "{\\rtf1 first\\par {\\b bold}}", nullptr, 0, u"first\nbold"},
        TClipCase{"UnreadableRtfFallsBackToText", true, false, "}", nullptr, 0, u"wide \u0416", 1},
        TClipCase{"RpfBeforeRtfAndText", true, true, "{\\rtf1 rtf}", "good", 0, u"rpf\nsecond"},
        TClipCase{"RpfLongerThanItsBlockIsRefused", true, true, "{\\rtf1 rtf}", "hostile", 0, u"", 1}),
    [](const testing::TestParamInfo<TClipCase>& info) { return std::string(info.param.name); });

// A pasted metafile shows at its own size, which belongs to the inserted picture: one undo step takes both
// away, and redo brings the picture back at that size.
TEST_F(RichPaneEditTest, APastedMetafileKeepsItsSizeThroughUndoAndRedo) {
  const RECT frame{0, 0, 2000, 1000};  // hundredths of a millimetre
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(dc, nullptr);
  Rectangle(dc, 0, 0, 40, 20);
  HENHMETAFILE emf = CloseEnhMetaFile(dc);
  TClipboard* clip = Clipboard();
  clip->Open();
  clip->Clear();
  clip->SetAsHandle(CF_ENHMETAFILE, emf);
  clip->Close();
  TOwned<TMetafile> expected(Create<TMetafile>());
  expected->Assign(clip);
  if (expected->Inch() == 0) expected->SetInch(1440);
  ASSERT_GT(expected->Width(), 0);

  const auto size = [&](int itemNo) {
    Longint w = -1, h = -1;
    edit_->GetItem(itemNo)->GetIntProperty(3, w);
    edit_->GetItem(itemNo)->GetIntProperty(4, h);
    return std::pair<Longint, Longint>(w, h);
  };
  edit_->PasteMetafile(false);
  ASSERT_EQ(edit_->GetItemCount(), 1);
  ASSERT_EQ(edit_->GetItem(0)->StyleNo, rpsnPicture);
  const std::pair<Longint, Longint> shown(expected->Width(), expected->Height());
  EXPECT_EQ(size(0), shown);
  edit_->Undo();
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone) << "one step";
  edit_->Redo();
  ASSERT_EQ(edit_->GetItemCount(), 1);
  EXPECT_EQ(edit_->GetItem(0)->StyleNo, rpsnPicture);
  EXPECT_EQ(size(0), shown);
}

// Pictures of pasted RTF: a device-independent bitmap and a JPEG in the data, and a picture file named
// relative to the page the RTF was copied from, which the clipboard's HTML block names.
TEST_F(RichPaneEditTest, PastedRtfBringsItsPictures) {
  auto hex = [](std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
  };
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(3);
  bitmap->SetHeight(2);
  TMemoryStream bmp;
  bitmap->SaveToStream(&bmp);
  const std::string_view bmpBytes(static_cast<const char*>(bmp.Memory()), static_cast<size_t>(bmp.Size()));
  TOwned<TJPEGImage> jpeg(Create<TJPEGImage>());
  jpeg->Assign(bitmap.get());
  TMemoryStream jpg;
  jpeg->SaveToStream(&jpg);
  const std::string_view jpgBytes(static_cast<const char*>(jpg.Memory()), static_cast<size_t>(jpg.Size()));

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"zelmo-paste-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  bitmap->SaveToFile(WideString(folder.begin(), folder.end()) + u"\\pic.bmp");
  std::string url = "file:///";
  for (wchar_t c : folder) url += c == L'\\' ? '/' : static_cast<char>(c);
  const std::string html = "Version:0.9\r\nSourceURL:" + url + "/page.html\r\n<html></html>";

  const std::string rtf =
      "{\\rtf1 a{\\pict\\dibitmap0\\picwgoal900\\pichgoal600 " + hex(bmpBytes.substr(14)) +
      "}b{\\pict\\jpegblip\\picscalex200 " + hex(jpgBytes) +
      "}c{\\field{\\*\\fldinst INCLUDEPICTURE \"pic.bmp\"}{\\fldrslt }}d"
      "{\\field{\\*\\fldinst INCLUDEPICTURE \"\\\\\\\\host\\\\share\\\\pic.bmp\"}{\\fldrslt }}}";
  TClipboard* clip = Clipboard();
  clip->Open();
  clip->SetBuffer(CFRP_RTF, rtf.c_str(), rtf.size() + 1);
  clip->SetBuffer(CFRP_HTML, html.c_str(), html.size() + 1);
  clip->Close();
  edit_->Paste();
  DeleteFileW((folder + L"\\pic.bmp").c_str());
  RemoveDirectoryW(folder.c_str());

  std::vector<std::pair<Longint, Longint>> pictures;
  for (int i = 0; i < edit_->GetItemCount(); ++i)
    if (auto* p = dynamic_cast<TRPGraphicItemInfo*>(edit_->GetItem(i)))
      pictures.emplace_back(p->GetImageWidth(nullptr), p->GetImageHeight(nullptr));
  // The bitmap at its own size, the JPEG twice as wide, the file beside the page; the share is not read.
  const std::vector<std::pair<Longint, Longint>> expected = {{3, 2}, {6, 2}, {3, 2}};
  EXPECT_EQ(pictures, expected);
  EXPECT_EQ(Text(), u"abcd");
  EXPECT_TRUE(GetRTFReadProperties(edit_->EditData())->BasePath.empty()) << "the base is the paste's only";
}

TEST_F(RichPaneEditTest, OnPasteCanTakeOverThePaste) {
  Clipboard()->SetAsText("text");
  int calls = 0;
  struct THandler {
    int* calls;
    void Paste(TCustomRichPaneEdit*, bool& doDefault) {
      ++*calls;
      doDefault = false;
    }
  } handler{&calls};
  edit_->OnPaste = TRPPasteEvent(&handler, &THandler::Paste);
  Send(WM_PASTE);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Text(), u"");
}

TEST_F(RichPaneEditTest, CanPasteAnswersPerFormat) {
  Clipboard()->SetAsText("text");
  EXPECT_EQ(Send(EM_CANPASTE, 0), 1);
  EXPECT_EQ(Send(EM_CANPASTE, CF_TEXT), 1);
  EXPECT_EQ(Send(EM_CANPASTE, CF_BITMAP), 0);
  EXPECT_EQ(Send(EM_CANPASTE, CFRP_RPF), 0);
  EXPECT_EQ(Send(EM_CANPASTE, CF_DIF), 0) << "not a format the editor reads";
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetWidth(4);
  bitmap->SetHeight(4);
  Clipboard()->Assign(bitmap.get());
  EXPECT_EQ(Send(EM_CANPASTE, CF_BITMAP), 1);
  EXPECT_EQ(Send(EM_CANPASTE, 0), 1);
  edit_->SetReadOnly(true);
  EXPECT_EQ(Send(EM_CANPASTE, 0), 0) << "read-only";
}

// ------------------------------------------------------------------------------------ input method

TEST_F(RichPaneEditTest, InputMethodWindowAndResult) {
  TFakeInputMethod ime;
  IRPInputMethod* previous = SetRPInputMethod(&ime);
  struct TRestore {
    IRPInputMethod* p;
    ~TRestore() { SetRPInputMethod(p); }
  } restore{previous};

  EXPECT_EQ(Send(WM_IME_STARTCOMPOSITION), 1);
  ASSERT_TRUE(ime.FontSet);
  EXPECT_STREQ(ime.Font.lfFaceName, "Arial");
  ASSERT_TRUE(ime.FormSet);
  EXPECT_EQ(ime.Form.dwStyle, static_cast<DWORD>(CFS_RECT));
  EXPECT_EQ(ime.Form.rcArea.left, edit_->LeftMargin());
  EXPECT_EQ(ime.Form.rcArea.right, edit_->ClientWidth() - edit_->RightMargin());
  EXPECT_EQ(ime.Gets, ime.Releases);

  ime.Language = 1042;  // Korean composes at the caret
  Send(WM_IME_STARTCOMPOSITION);
  EXPECT_EQ(ime.Form.rcArea.left, ime.Form.ptCurrentPos.x);
  EXPECT_EQ(ime.Form.rcArea.top, ime.Form.ptCurrentPos.y + 1);
  ime.Language = 0x0409;

  ime.Result = std::u16string(u"\u65E5\u672C\0junk", 8);
  EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR), 0);
  EXPECT_EQ(Text(), u"") << "no result string yet";
  EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR), 0);
  EXPECT_EQ(Text(), u"\u65E5\u672C") << "cut at the NUL";
  EXPECT_EQ(ime.Gets, ime.Releases);
  EXPECT_EQ(ime.AnsiReads, 0) << "the wide result where the system has the wide call";

  // A system without the wide call answers in the keyboard's code page.
  IsWinNT = false;
  ScopeGuard nt([] { IsWinNT = true; });
  ime.AnsiResult = std::string("ok\0junk", 7);
  const int wideReads = ime.WideReads;
  EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR), 0);
  EXPECT_EQ(Text(), u"\u65E5\u672Cok") << "cut at the NUL";
  EXPECT_EQ(ime.AnsiReads, 1);
  EXPECT_EQ(ime.WideReads, wideReads);
  EXPECT_EQ(ime.Gets, ime.Releases);
  IsWinNT = true;

  edit_->SetReadOnly(true);
  Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  EXPECT_EQ(Text(), u"\u65E5\u672Cok") << "read-only";
}

// ------------------------------------------------------------------------------------ refusals

TEST_F(RichPaneEditTest, ReadOnlyAndOnChangingRefuseWithABeep) {
  edit_->SetReadOnly(true);
  PostChar(u'x');
  Pump(50);
  EXPECT_EQ(Text(), u"");
  EXPECT_GE(edit_->Beeps, 1);
  edit_->SetReadOnly(false);
  struct THandler {
    bool allow = false;
    void Changing(TCustomRichPaneEdit*, bool& canEdit) { canEdit = allow; }
  } handler;
  edit_->OnChanging = TRPChangingEvent(&handler, &THandler::Changing);
  const int beeps = edit_->Beeps;
  PostChar(u'y');
  Pump(50);
  EXPECT_EQ(Text(), u"");
  EXPECT_GT(edit_->Beeps, beeps);
  handler.allow = true;
  PostChar(u'z');
  EXPECT_TRUE(Shows(u"z"));
}

TEST_F(RichPaneEditTest, AChangeDropsTheSoftPageBreaksAndTheSmartPopupButton) {
  edit_->InsertTextW(u"one");
  TRPEditRPData* data = edit_->EditData();
  TOwned<TControl> button(Create<TControl>(nullptr));
  // A refused change keeps what the screen shows.
  data->SoftPageBreaks = {{0, 2, 1, -1}};
  edit_->SetReadOnly(true);
  EXPECT_FALSE(edit_->CanChange(false));
  EXPECT_EQ(data->SoftPageBreaks.size(), 1u);
  edit_->SetReadOnly(false);
  // An allowed one drops the breaks before it happens.
  EXPECT_TRUE(edit_->CanChange(false));
  EXPECT_TRUE(data->SoftPageBreaks.empty());
  // A change done drops them again, and the button of the item as it was.
  data->SoftPageBreaks = {{0, 2, 1, -1}};
  edit_->SmartPopupProperties()->SetButton(button.get());
  edit_->InsertTextW(u" two");
  EXPECT_EQ(Text(), u"one two");
  EXPECT_TRUE(data->SoftPageBreaks.empty());
  EXPECT_EQ(edit_->SmartPopupProperties()->Button(), nullptr);
}

// An editor made for a table cell gets every handler of the editor it is made for.
TEST_F(RichPaneEditTest, AssignEventsGivesACellEditorEveryHandler) {
  struct THandlers {
    void URLNeeded(TCustomRichPane*, Longint, AnsiString&) {}
    void SaveItemToFile(TCustomRichPane*, const WideString&, TCustomRPData*, int, TRPSaveFormat, bool,
                        AnsiString&, bool&) {}
    void PictureNeeded(TCustomRichPane*, const AnsiString&, const TRPTag&, TGraphic*&) {}
    void ItemAction(TCustomRichPane*, TRPItemAction, TCustomRPItemInfo*, AnsiString&, TCustomRPData*) {}
    void Notify(TObject*) {}
    void Key(TObject*, Word&, TShiftState) {}
    void Paste(TCustomRichPaneEdit*, bool&) {}
  } h;
  edit_->OnURLNeeded = {&h, &THandlers::URLNeeded};
  edit_->OnSaveItemToFile = {&h, &THandlers::SaveItemToFile};
  edit_->OnRPFPictureNeeded = {&h, &THandlers::PictureNeeded};
  edit_->OnItemAction = {&h, &THandlers::ItemAction};
  edit_->OnClick = {&h, &THandlers::Notify};
  edit_->OnKeyDown = {&h, &THandlers::Key};
  edit_->OnPaste = {&h, &THandlers::Paste};
  edit_->HTMLImagePrefix = "cellimg";
  TOwned<TRichPaneEdit> cell(Create<TRichPaneEdit>(nullptr));
  cell->AssignEvents(edit_);
  EXPECT_TRUE(cell->OnURLNeeded == edit_->OnURLNeeded);
  EXPECT_TRUE(cell->OnSaveItemToFile == edit_->OnSaveItemToFile);
  EXPECT_TRUE(cell->OnRPFPictureNeeded == edit_->OnRPFPictureNeeded);
  EXPECT_TRUE(cell->OnItemAction == edit_->OnItemAction);
  EXPECT_TRUE(cell->OnClick == edit_->OnClick);
  EXPECT_TRUE(cell->OnKeyDown == edit_->OnKeyDown);
  EXPECT_TRUE(cell->OnPaste == edit_->OnPaste);
  EXPECT_EQ(cell->HTMLImagePrefix, "cellimg");
}

// ------------------------------------------------------------------------------------ the application

TEST_F(RichPaneEditTest, TheApplicationsCallsAndTextFileOpen) {
  edit_->Clear();
  edit_->AddTextWTag(u"", 0, 0, TRPTag(Longint{0}));
  edit_->SetItemTextW(0, u"first \u0416");
  edit_->Format();
  EXPECT_EQ(edit_->GetItemTextW(0), u"first \u0416");
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  const std::string file = std::string(path) + "zelmo-editor-open.txt";
  std::ofstream(file, std::ios::binary) << "line one\r\nline two\r\n";
  edit_->LoadText(WideString(file.begin(), file.end()), 0, 0, true);
  edit_->Format();
  std::remove(file.c_str());
  // Appended as one paragraph of lines, the last one empty after the final line end.
  EXPECT_EQ(Text(), u"first \u0416\nline one|line two|");
  // Typing goes on in the filled pane.
  edit_->SetFocus();
  PostChar(u'!');
  EXPECT_TRUE(PumpUntil([&] { return Text().find(u'!') != std::u16string::npos; }, 2000));
}

}  // namespace
}  // namespace tk
