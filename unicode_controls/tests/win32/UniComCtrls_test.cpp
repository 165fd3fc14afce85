// Unicode common controls: Unicode windows of the system classes, tab captions that are their sheets'
// wide captions through every change of the tabs, status-bar panels and simple text in wide text with
// their alignment, and a wide application hint shown by a status bar with AutoHint.
#include "unicode_controls/win32/UniComCtrls.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/WindowText.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniExtCtrls.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

WideString PartText(HWND bar, int part) {
  wchar_t text[256] = {};
  SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return WideString(reinterpret_cast<const char16_t*>(text));
}

class UniComCtrlsTest : public TFormTest {
 protected:
  UniComCtrlsTest() : TFormTest(Bounds(40, 40, 400, 300)) {}

  TUniTabSheet* Sheet(TUniPageControl* pages, const WideString& caption) {
    auto* sheet = new TUniTabSheet(form_.get());
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
  }
};

TEST_F(UniComCtrlsTest, WindowsAreUnicodeOfTheirToolkitClassNames) {
  auto* pages = Add<TUniPageControl>(Bounds(0, 0, 200, 100));
  TUniTabSheet* sheet = Sheet(pages, u"a");
  auto* track = Add<TUniTrackBar>(Bounds(0, 110, 200, 30));
  auto* bar = Add<TUniStatusBar>(Bounds(0, 150, 200, 20));
  struct Row {
    const char* name;
    TWinControl* control;
    const wchar_t* className;
  };
  const Row rows[] = {
      {"page control", pages, L"TUniPageControl.UnicodeClass"},
      {"tab sheet", sheet, L"TUniTabSheet.UnicodeClass"},
      {"track bar", track, L"TUniTrackBar.UnicodeClass"},
      {"status bar", bar, L"TUniStatusBar.UnicodeClass"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_TRUE(IsWindowUnicode(r.control->Handle()));
    EXPECT_EQ(ClassNameOf(r.control->Handle()), r.className);
  });
  // The system classes are behind them: the track bar answers its own messages.
  track->SetMax(50);
  track->SetPosition(20);
  EXPECT_EQ(SendMessageW(track->Handle(), TBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 1);
  track->SetHint(kMixed);
  EXPECT_EQ(track->Hint(), kMixed);
}

TEST_F(UniComCtrlsTest, TabCaptionsAreTheSheetsWideCaptions) {
  auto* pages = Add<TUniPageControl>(Bounds(0, 0, 300, 150));
  Sheet(pages, kMixed);
  TUniTabSheet* second = Sheet(pages, u"\u65E5\u672C\u8A9E");
  pages->HandleNeeded();
  EXPECT_EQ(TabText(pages->Handle(), 0), kMixed);
  EXPECT_EQ(TabText(pages->Handle(), 1), u"\u65E5\u672C\u8A9E");
  // A new caption, a hidden tab, a new page and a new window: the tabs follow the sheets.
  second->SetCaption(u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  EXPECT_EQ(TabText(pages->Handle(), 1), u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  Sheet(pages, u"\u05E2\u05D1\u05E8\u05D9\u05EA");
  EXPECT_EQ(TabText(pages->Handle(), 2), u"\u05E2\u05D1\u05E8\u05D9\u05EA");
  second->SetTabVisible(false);
  EXPECT_EQ(SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(TabText(pages->Handle(), 1), u"\u05E2\u05D1\u05E8\u05D9\u05EA");
  second->SetTabVisible(true);
  pages->RecreateWnd();
  EXPECT_EQ(TabText(pages->Handle(), 0), kMixed);
  EXPECT_EQ(TabText(pages->Handle(), 1), u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  // The toolkit's 8-bit view of the tabs is the conversion.
  EXPECT_EQ(pages->Tabs()->Strings(0), WideToAnsi(kMixed));
}

TEST_F(UniComCtrlsTest, StatusPanelsAndTheSimpleTextAreWide) {
  auto* bar = Add<TUniStatusBar>(Bounds(0, 200, 400, 20));
  TUniStatusPanel* left = bar->Panels()->Add();
  left->SetWidth(120);
  left->SetText(kMixed);
  TUniStatusPanel* centred = bar->Panels()->Add();
  centred->SetWidth(120);
  centred->SetAlignment(taCenter);
  centred->SetText(u"\u4E2D\u592E");
  TUniStatusPanel* right = bar->Panels()->Add();
  right->SetAlignment(taRightJustify);
  right->SetText(u"\u53F3");
  bar->HandleNeeded();
  // The system keeps the alignment tabs in front of the text.
  EXPECT_EQ(PartText(bar->Handle(), 0), kMixed);
  EXPECT_EQ(PartText(bar->Handle(), 1), u"\t\u4E2D\u592E");
  EXPECT_EQ(PartText(bar->Handle(), 2), u"\t\t\u53F3");
  EXPECT_EQ(left->Text(), kMixed);
  EXPECT_EQ(left->TStatusPanel::Text(), WideToAnsi(kMixed));
  // An 8-bit change of the panel wins.
  left->TStatusPanel::SetText("plain");
  EXPECT_EQ(left->Text(), u"plain");
  EXPECT_EQ(PartText(bar->Handle(), 0), u"plain");
  // Assigned panels take the wide text.
  TOwned<TUniStatusPanels> copies(Create<TUniStatusPanels>(bar, &TUniStatusPanel::ClassInfo));
  copies->Add()->Assign(centred);
  EXPECT_EQ(copies->Items(0)->Text(), u"\u4E2D\u592E");

  bar->SetSimplePanel(true);
  bar->SetSimpleText(u"\u7C21\u5358 " + kMixed);
  // In simple mode the one part is read as part 0.
  EXPECT_EQ(PartText(bar->Handle(), 0), u"\u7C21\u5358 " + kMixed);
  EXPECT_EQ(
      bar->SimpleText(),
      u"\u7C21\u5358 " + kMixed);  // The window's text length is the wide simple text's, in UTF-16 units.
  EXPECT_EQ(SendMessageW(bar->Handle(), WM_GETTEXTLENGTH, 0, 0), LRESULT(bar->SimpleText().size()));
}

TEST_F(UniComCtrlsTest, AStatusBarWithAutoHintShowsAWideHint) {
  auto* bar = Add<TUniStatusBar>(Bounds(0, 200, 400, 20));
  bar->SetAutoHint(true);
  bar->Panels()->Add()->SetWidth(150);
  bar->Panels()->Add();
  bar->HandleNeeded();
  TOwned<TUniHintAction> hint(Create<TUniHintAction>(nullptr));
  hint->SetHint(kMixed);
  EXPECT_TRUE(bar->ExecuteAction(hint.get()));
  EXPECT_EQ(bar->Panels()->Items(0)->Text(), kMixed);
  EXPECT_EQ(PartText(bar->Handle(), 0), kMixed);
  // With SimplePanel the simple text shows it.
  bar->SetSimplePanel(true);
  hint->SetHint(u"\u7C21\u5358");
  EXPECT_TRUE(bar->ExecuteAction(hint.get()));
  EXPECT_EQ(bar->SimpleText(), u"\u7C21\u5358");
  EXPECT_EQ(PartText(bar->Handle(), 0), u"\u7C21\u5358");
  // OnHint takes it first.
  TEventCounter hints;
  bar->OnHint = TNotifyEvent(&hints, &TEventCounter::Notify);
  hint->SetHint(u"\u5225");
  bar->ExecuteAction(hint.get());
  EXPECT_EQ(hints.Count, 1);
  EXPECT_EQ(bar->SimpleText(), u"\u7C21\u5358");
}

}  // namespace
}  // namespace tk
