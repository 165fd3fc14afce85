// The end of the window handlers' library-wide lists with the program.
#include "skins/controls/win32/ScrollBarUnit.h"

#include <gtest/gtest.h>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/PageWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// The popup menus' handlers are freed through their slot, each page handler gives its window back and
// goes with the list, and the dialog hook's providers go too.
TEST(ScrollBarUnit, ShutDownFreesTheHandlerLists) {
  REQUIRE_TEST_SKINS();
  static int popupFrees;
  popupFrees = 0;
  const TSkinManagerServices saved = SkinManagerServices();
  ScopeGuard restore([&] { SkinManagerServices() = saved; });
  SkinManagerServices().FreePopupMenuHandlers = [] { ++popupFrees; };
  // The default manager with a skin applied has the dialog hook and its provider list.
  TOwned<TsSkinManager> manager = skintests::MakeTestSkinManager();
  ASSERT_NE(DialogProviders(), nullptr);
  TOwned<TForm> host = skintests::MakeHostForm();
  HWND pages[2];
  for (HWND& wnd : pages) {
    wnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 50, 20, host->Handle(), nullptr,
                          GetModuleHandleW(nullptr), nullptr);
    PageHandlers().push_back(Own(Create<TskPageWnd>(wnd, nullptr, nullptr, AnsiString("CHECKBOX"), false)));
    ASSERT_NE(GetPropW(wnd, L"ACSBSC"), nullptr);
  }
  FreeScrollBarUnit();
  EXPECT_EQ(popupFrees, 1);
  EXPECT_TRUE(PageHandlers().empty());
  for (HWND wnd : pages) {
    EXPECT_EQ(GetPropW(wnd, L"ACSBSC"), nullptr) << "the page's window given back";
    DestroyWindow(wnd);
  }
  EXPECT_EQ(DialogProviders(), nullptr);
}

}  // namespace
}  // namespace tk
