// The main window's one popup menu as it opens: from the Help label without the tray's items, from the tray
// icon with all of them, its captions in the interface language and its pictures, and every item back
// once it has closed.
// (The black-box test runs the items' commands in the real program.)
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "app/tests/win32/MenuItemTexts.h"
#include "app/tests/win32/ProgramIni.h"
#include "app/win32/MainForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/TrayIcon.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace tk {
namespace {

// What the timer saw of the menu that opened ("-" for a separator); empty while none has.
std::vector<WideString> seenItems;

// The menu runs its own loop: a timer of this thread reads the open menu and closes it.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup) || GetWindowThreadProcessId(popup, nullptr) != GetCurrentThreadId())
    return;
  tk::KillThreadTimer(id);
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  for (const std::wstring& text : MenuItemTexts(menu))
    seenItems.emplace_back(reinterpret_cast<const char16_t*>(text.c_str()), text.size());
  EndMenu();
}

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ini.Write("General", "DisplayLanguageCode", "de");
    AppParams = TParams{};
    Application->CreateForm(frmMain);
    window = frmMain;
    window->Show();
    controlstest::Pump(50);
    seenItems.clear();
  }
  void TearDown() override {
    Free(window);
    AppParams = TParams{};
  }
  // Runs `open`, which opens the menu, with the timer that reads and closes it.
  template <class F>
  void WithMenu(F open) {
    const UINT_PTR timer = tk::SetThreadTimer(50, ReadOpenMenu);
    open();
    controlstest::PumpUntil([] { return !seenItems.empty(); }, 5000);
    tk::KillThreadTimer(timer);
  }
  void ExpectEveryItemVisible() {
    for (TUniMenuItem* item : {window->miOpen, window->N5, window->miOptions, window->N3, window->miWebSite,
                               window->miContactUs, window->N1, window->miAbout, window->N4, window->miClose})
      EXPECT_TRUE(item->Visible()) << AnsiString(item->Name());
  }

  TProgramIni ini;
  TfrmMain* window = nullptr;
};

TEST_F(MenusTest, TheHelpLabelShowsTheMenuWithoutTheTraysItems) {
  for (TControl* sender :
       {static_cast<TControl*>(window->labHelp), static_cast<TControl*>(window->imgHelp)}) {
    SCOPED_TRACE(AnsiString(sender->Name()));
    seenItems.clear();
    WithMenu([&] { window->labHelpClick(sender); });
    const std::vector<WideString> expected = {u"Einstellungen", u"-", u"Website besuchen",
                                              u"Kontakt",       u"-", u"Info"};
    EXPECT_EQ(seenItems, expected);
    ExpectEveryItemVisible();
  }
}

TEST_F(MenusTest, TheTrayIconShowsEveryItem) {
  // The shell tells the icons' window of a right click on the icon (the window's only icon), with a
  // notification from a thread of its own.
  WithMenu([&] {
    const HWND handler = TrayIconHandler()->Handle();
    std::thread([&] {
      for (WPARAM id = 1; id <= 4; ++id) SendNotifyMessageW(handler, WM_TRAYNOTIFY, id, WM_RBUTTONDOWN);
    }).join();
  });
  const std::vector<WideString> expected = {u"Öffnen",  u"-", u"Einstellungen", u"-", u"Website besuchen",
                                            u"Kontakt", u"-", u"Info",          u"-", u"Schließen"};
  EXPECT_EQ(seenItems, expected);
  ExpectEveryItemVisible();
}

// The menu's pictures come from the image list the build drew into the window's definition: each one is
// drawn, and its clear corner lets the background through.
TEST_F(MenusTest, EachCommandHasItsPicture) {
  ASSERT_EQ(window->pmHelp->Images(), window->ImageList);
  ASSERT_EQ(window->ImageList->Count(), 6);
  std::set<int> used;
  for (TUniMenuItem* item : {window->miOpen, window->miOptions, window->miWebSite, window->miContactUs,
                             window->miAbout, window->miClose}) {
    SCOPED_TRACE(AnsiString(item->Name()));
    const int index = item->ImageIndex();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, window->ImageList->Count());
    EXPECT_TRUE(used.insert(index).second) << "shared with another item";
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(TRect{0, 0, 16, 16});
    window->ImageList->Draw(picture.Canvas(), 0, 0, index);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) drawn += picture.Canvas()->Pixel(x, y) != clWhite;
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(picture.Canvas()->Pixel(0, 0), clWhite);
  }
}

}  // namespace
}  // namespace tk
