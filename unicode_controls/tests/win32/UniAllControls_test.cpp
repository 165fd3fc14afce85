// A form with the Unicode controls, read from its definition with captions and hints that no 8-bit code
// page holds: every window is Unicode, of its "<class>.UnicodeClass" class, with the wide text of the
// definition; the texts survive writing and reading the form again; and a screenshot shows the glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniForms.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"
// After the Windows header it needs.
#include <commctrl.h>

namespace tk {
namespace {

using namespace controlstest;

// The form under test. Reading its definition sets these pointers through the TK_FIELDS table
// below, so a field added here needs an entry there and an object of the same name in the
// definition, or it stays null.
class TfrmUniAllControls : public TUniForm {
  TK_CLASS(TfrmUniAllControls)
  TK_PUBLISHED_FIELDS
  explicit TfrmUniAllControls(TComponent* owner) : TUniForm(owner) {}
  TUniPanel* pnlTop = nullptr;
  TUniBevel* bvlLine = nullptr;
  TUniLabel* lblName = nullptr;
  TUniComboBox* cmbLang = nullptr;
  TUniMemo* memNotes = nullptr;
  TUniImage* imgLogo = nullptr;
  TUniGroupBox* grpOptions = nullptr;
  TUniCheckBox* chkAuto = nullptr;
  TUniRadioButton* rbFirst = nullptr;
  TUniRadioButton* rbSecond = nullptr;
  TUniButton* btnGo = nullptr;
  TUniSpeedButton* sbtZoom = nullptr;
  TUniBitBtn* bbtSwap = nullptr;
  TUniPageControl* pgcPages = nullptr;
  TUniTabSheet* tshFirst = nullptr;
  TUniTabSheet* tshSecond = nullptr;
  TUniTrackBar* trkLevel = nullptr;
  TUniStatusBar* stbMain = nullptr;
  TMainMenu* mnuMain = nullptr;
  TUniMenuItem* miFile = nullptr;
  TUniMenuItem* miOpen = nullptr;
  TUniMenuItem* miHelp = nullptr;
  TUniPopupMenu* pmContext = nullptr;
  TUniMenuItem* miCopy = nullptr;
};
TK_IMPLEMENT_CLASS(TfrmUniAllControls, TUniForm)
TK_FIELDS(TfrmUniAllControls, TK_FIELD(pnlTop), TK_FIELD(bvlLine), TK_FIELD(lblName), TK_FIELD(cmbLang),
          TK_FIELD(memNotes), TK_FIELD(imgLogo), TK_FIELD(grpOptions), TK_FIELD(chkAuto), TK_FIELD(rbFirst),
          TK_FIELD(rbSecond), TK_FIELD(btnGo), TK_FIELD(sbtZoom), TK_FIELD(bbtSwap), TK_FIELD(pgcPages),
          TK_FIELD(tshFirst), TK_FIELD(tshSecond), TK_FIELD(trkLevel), TK_FIELD(stbMain), TK_FIELD(mnuMain),
          TK_FIELD(miFile), TK_FIELD(miOpen), TK_FIELD(miHelp), TK_FIELD(pmContext), TK_FIELD(miCopy))

class UniAllControls : public testing::Test {
 protected:
  // Creating the form also reads its definition, so the fields are set when a test starts. No
  // owner component is given, which leaves form_ to delete the form, and a fresh one for each test
  // keeps changes from reaching the next.
  void SetUp() override { form_.reset(Create<TfrmUniAllControls>(nullptr)); }
  TOwned<TfrmUniAllControls> form_;
};

TEST_F(UniAllControls, EveryWindowIsUnicodeWithTheDefinitionsText) {
  TfrmUniAllControls* f = form_.get();
  struct Row {
    const char* name;
    TWinControl* control;
    WideString caption;
  };
  // The memo's text ends each line with CR LF, so its two lines give a trailing one. The page
  // control and the track bar have no caption and must report an empty text. U+1D11E takes two
  // UTF-16 units, which exposes code that converts or cuts unit by unit.
  const Row rows[] = {
      {"form", f, u"\u0416\u4E2D\u20AC \U0001D11E"},
      {"panel", f->pnlTop, u"\u041F\u0430\u043D\u0435\u043B\u044C \u9762\u677F \u20AC \U0001D11E"},
      {"combo box", f->cmbLang, u"\u4E2D\u6587"},
      {"memo", f->memNotes,
       u"\u0416\u4E2D\u20AC \U0001D11E\r\n\u041F\u0440\u0438\u0432\u0435\u0442, \u4E16\u754C\r\n"},
      {"group box", f->grpOptions, u"\u041F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B \u9009\u9879"},
      {"check box", f->chkAuto, u"&\u0410\u0432\u0442\u043E \u81EA\u52A8 \u20AC"},
      {"radio button", f->rbFirst, u"\u041F\u0435\u0440\u0432\u044B\u0439 \u7B2C\u4E00"},
      {"second radio button", f->rbSecond, u"\u0412\u0442\u043E\u0440\u043E\u0439 \u7B2C\u4E8C \U0001D11E"},
      {"button", f->btnGo, u"\u041F\u0435\u0440\u0435\u0432\u043E\u0434 \u7FFB\u8BD1"},
      {"bitmap button", f->bbtSwap, u"\u041E\u0431\u043C\u0435\u043D \u4EA4\u6362 \u20AC"},
      {"first sheet", f->tshFirst, u"\u041F\u0435\u0440\u0432\u0430\u044F \u7B2C\u4E00\u9875"},
      {"second sheet", f->tshSecond, u"\u0412\u0442\u043E\u0440\u0430\u044F \u7B2C\u4E8C\u9875 \U0001D11E"},
      {"page control", f->pgcPages, u""},
      {"track bar", f->trkLevel, u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // A fatal assertion leaves only this lambda, so a field that was not filled ends its row here,
    // before the null pointer is used.
    ASSERT_NE(r.control, nullptr);
    HWND wnd = r.control->Handle();
    // Built from the control's actual class, so the form's row expects
    // TfrmUniAllControls.UnicodeClass. Copying char by char into the wstring is enough because
    // these class names are plain ASCII.
    const std::string className = std::string(r.control->ClassName()) + ".UnicodeClass";
    EXPECT_EQ(ClassNameOf(wnd), std::wstring(className.begin(), className.end()));
    EXPECT_TRUE(IsWindowUnicode(wnd));
    // Window and control are asked separately, because a control can hold the right wide caption
    // while its window was given a narrowed one.
    EXPECT_EQ(WindowText(wnd), r.caption);
    EXPECT_EQ(GetWideControlText(r.control), r.caption);
  });
  // The label is a graphic control without a window of its own, so it cannot be a row above and
  // only its control text is compared.
  EXPECT_EQ(GetWideControlText(f->lblName), u"&\u0416\u0443\u043A \u4E2D\u6587 \u20AC \U0001D11E");
  ASSERT_EQ(f->cmbLang->Items()->Count(), 4);
  EXPECT_EQ(f->cmbLang->Items()->Strings(2), u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC");
  EXPECT_EQ(f->memNotes->Lines()->Strings(1), u"\u041F\u0440\u0438\u0432\u0435\u0442, \u4E16\u754C");

  EXPECT_EQ(f->Hint(), u"\u0424\u043E\u0440\u043C\u0430|\u7A97\u53E3");
  EXPECT_EQ(f->btnGo->Hint(),
            u"\u041F\u0435\u0440\u0435\u0432\u0435\u0441\u0442\u0438|\u7FFB\u8BD1\u6587\u672C");
  EXPECT_EQ(f->bvlLine->Hint(), u"\u041B\u0438\u043D\u0438\u044F|\u7EBF");
  EXPECT_EQ(f->imgLogo->Hint(), u"\u041A\u0430\u0440\u0442\u0438\u043D\u043A\u0430");
  // The lookup starts at the radio button and goes through its parents; the short form is the part
  // of a hint before the bar.
  EXPECT_EQ(WideShortHint(GetWideHintFromParents(f->rbFirst)), u"\u0413\u0440\u0443\u043F\u043F\u0430");
  EXPECT_EQ(GetWideControlText(f->sbtZoom), u"\u041B\u0443\u043F\u0430 \u653E\u5927");
  EXPECT_EQ(f->trkLevel->Hint(), u"\u0423\u0440\u043E\u0432\u0435\u043D\u044C");
}

// The texts of the windows the system draws from items: tabs, status bar parts and menu entries.
TEST_F(UniAllControls, ItemsOfTabsStatusBarAndMenusAreWide) {
  TfrmUniAllControls* f = form_.get();
  wchar_t text[128] = {};
  TCITEMW tab{};
  // The mask tells the tab control which members to fill; without TCIF_TEXT the buffer would stay
  // empty. Tab indexes count from 0, so index 1 in the message below is the second sheet.
  tab.mask = TCIF_TEXT;
  tab.pszText = text;
  tab.cchTextMax = 128;
  ASSERT_TRUE(SendMessageW(f->pgcPages->Handle(), TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&tab)));
  // wchar_t and char16_t are both 16 bits wide on Windows, so the buffer can be read as either.
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)),
            u"\u0412\u0442\u043E\u0440\u0430\u044F \u7B2C\u4E8C\u9875 \U0001D11E");

  // SB_GETTEXTW takes a part index but no buffer length, so text must be large enough for whatever
  // the part holds.
  SendMessageW(f->stbMain->Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)),
            u"\u0413\u043E\u0442\u043E\u0432\u043E \u5C31\u7EEA");
  SendMessageW(f->stbMain->Handle(), SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)), u"\u4E2D\u6587 \u20AC");

  HMENU bar = GetMenu(f->Handle());
  ASSERT_NE(bar, nullptr);
  // MF_BYPOSITION makes the second argument a position counted from 0; without it the number would
  // be taken for a command identifier.
  GetMenuStringW(bar, 0, text, 128, MF_BYPOSITION);
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)), u"&\u0424\u0430\u0439\u043B \u6587\u4EF6");
  GetMenuStringW(bar, 1, text, 128, MF_BYPOSITION);
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)),
            u"&\u0421\u043F\u0440\u0430\u0432\u043A\u0430 \u5E2E\u52A9");
  // A popup menu is not attached to the form's window, so GetMenu cannot reach it and the
  // component supplies the handle.
  GetMenuStringW(f->pmContext->Handle(), 0, text, 128, MF_BYPOSITION);
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)),
            u"\u041A\u043E\u043F\u0438\u0440\u043E\u0432\u0430\u0442\u044C \u590D\u5236");

  // The menu's wide hints reach the application through the form.
  ScopeGuard clear([] { UniApplication()->SetHint(WideString()); });
  // Stands in for the user highlighting the entry: the low word is the command, the high word the
  // flags, and the handle is the menu that contains the entry, here the File submenu. SendMessageW
  // returns only after the form has handled it, so the hint can be checked at once.
  SendMessageW(f->Handle(), WM_MENUSELECT, MAKEWPARAM(f->miOpen->Command(), MF_HILITE),
               reinterpret_cast<LPARAM>(f->miFile->Handle()));
  EXPECT_EQ(UniApplication()->Hint(), u"\u6253\u5F00\u6587\u4EF6");
}

// The wide texts of a form's controls, in the order of its components.
std::vector<WideString> WideTexts(TfrmUniAllControls* form) {
  std::vector<WideString> texts{GetWideControlText(form), form->Hint()};
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    // Menus and their items are components but not controls, so they add nothing to the list.
    if (!control) continue;
    texts.push_back(GetWideControlText(control));
    texts.push_back(GetWideControlHint(control));
  }
  // The combo box's own text does not cover its list, so the items are appended one by one.
  for (int i = 0; i < form->cmbLang->Items()->Count(); ++i)
    texts.push_back(form->cmbLang->Items()->Strings(i));
  return texts;
}

TEST_F(UniAllControls, WideTextsSurviveWritingAndReadingTheForm) {
  TMemoryStream written;
  WriteComponent(&written, form_.get());
  TDefinitions definitions;
  // The length is passed explicitly so that zero bytes inside the written stream do not cut the
  // definition short.
  definitions.Add("TfrmUniAllControls", std::string(static_cast<const char*>(written.Memory()),
                                                    static_cast<size_t>(written.Size())));
  // The new definition has to be added before this, since creating the form reads it. The first
  // form stays alive for the comparison.
  TOwned<TfrmUniAllControls> again(Create<TfrmUniAllControls>(nullptr));
  const std::vector<WideString> before = WideTexts(form_.get()), after = WideTexts(again.get());
  EXPECT_EQ(after, before);
  // The selection is not among the collected texts, so it is compared on its own.
  EXPECT_EQ(again->cmbLang->ItemIndex(), 1);
}

TEST_F(UniAllControls, ScreenshotShowsTheGlyphs) {
  form_->Show();
  form_->Update();
  // The pixels are read from the screen, so the paint messages must have been handled before the
  // copy.
  Pump(100);
  HWND wnd = form_->Handle();
  // The whole window, with its menu bar.
  RECT r;
  // The rectangle is in screen coordinates; only its differences are used, as the width and height
  // of the bitmap.
  GetWindowRect(wnd, &r);
  TOwned<TBitmap> shot(Create<TBitmap>());
  shot->SetPixelFormat(pf24bit);
  shot->SetSize(r.right - r.left, r.bottom - r.top);
  // A window DC has its origin at the window's outer corner, so title bar and menu are copied too;
  // GetDC would begin at the client area.
  HDC dc = GetWindowDC(wnd);
  BitBlt(shot->Canvas()->Handle(), 0, 0, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
  ReleaseDC(wnd, dc);
  // Kept beside the test program for a look; the label's caption must have drawn something dark.
  shot->SaveToFile(AnsiString("UniAllControls.bmp"));
  // BoundsRect is relative to the parent and ClientPixel to the form's client area, so the two
  // agree only for controls placed directly on the form.
  const TRect label = form_->lblName->BoundsRect();
  int dark = 0;
  // The mask keeps the three colour bytes. Black, 0x000000, counts as dark; a light grey such as
  // 0xF0F0F0 does not.
  for (int y = label.Top; y < label.Bottom; ++y)
    for (int x = label.Left; x < label.Right; ++x) dark += (ClientPixel(wnd, x, y) & 0xFFFFFF) < 0x404040;
  EXPECT_GT(dark, 20);
  // The speed button, a graphic control, draws its wide caption too.
  const TRect speed = form_->sbtZoom->BoundsRect();
  dark = 0;
  // Four pixels are left out on each side so that the button's edge is not counted as caption; a
  // button 30 pixels high is scanned over 22 rows.
  for (int y = speed.Top + 4; y < speed.Bottom - 4; ++y)
    for (int x = speed.Left + 4; x < speed.Right - 4; ++x)
      dark += (ClientPixel(wnd, x, y) & 0xFFFFFF) < 0x404040;
  EXPECT_GT(dark, 20);
}

}  // namespace
}  // namespace tk
