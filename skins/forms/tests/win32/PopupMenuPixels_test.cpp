// A skinned popup menu as a keyboard user sees it: opened, and read from the screen before the pointer
// moves over it, every item shows the skin's item face and its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/controls/win32/MnuWnd.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/forms/tests/win32/DialogTestWindows.h"
#include "tests/support/Table.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::dialogtests {
namespace {

// What one item of the open popup showed on the screen.
struct TItemSeen {
  COLORREF face = CLR_INVALID;  // at the item's right end, away from its text
  int ink = 0;                  // pixels of the item's left half that differ from that face
};

// Filled by the timer while the popup is open; the menu ends once it is read.
struct TPopupSeen {
  HMENU menu = nullptr;
  int ticksVisible = 0;
  std::vector<TItemSeen> items;
};
TPopupSeen popupSeen;

TItemSeen ReadItem(HDC screen, const RECT& r) {
  TItemSeen seen;
  const int y = (r.top + r.bottom) / 2;
  seen.face = GetPixel(screen, r.right - 6, y);
  for (int x = r.left; x < (r.left + r.right) / 2; ++x)
    for (int row = r.top + 2; row < r.bottom - 2; ++row) seen.ink += GetPixel(screen, x, row) != seen.face;
  return seen;
}

// Reads each item where the system placed it once the popup has been shown for a tick (its paint is
// done: the timer is the last message a loop hands on).
void CALLBACK ReadOpenPopup(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWnd = FindWindowW(L"#32768", nullptr);
  if (!menuWnd || !IsWindowVisible(menuWnd) || ++popupSeen.ticksVisible < 2) return;
  tk::KillThreadTimer(timer);
  HDC screen = GetDC(nullptr);
  for (int i = 0; i < GetMenuItemCount(popupSeen.menu); ++i) {
    RECT r{};
    if (GetMenuItemRect(nullptr, popupSeen.menu, UINT(i), &r)) popupSeen.items.push_back(ReadItem(screen, r));
  }
  ReleaseDC(nullptr, screen);
  EndMenu();
}

class PopupMenuPixels : public DialogHookTest {
 protected:
  COLORREF ItemFace() {
    const int index = manager_->Model().GetSectionIndex("MENUITEM");
    EXPECT_GE(index, 0);
    return COLORREF(ColorToRGB(TColor(manager_->Model().Section(index).Props[0].Color)));
  }
};

TEST_F(PopupMenuPixels, EveryItemShowsItsFaceAndTextBeforeThePointerMoves) {
  struct TRow {
    const char* name;
    std::vector<const char*> captions;
  };
  const TRow rows[] = {
      {"three items", {"First", "Second", "Third"}},
      {"items around a separator", {"Open", "Save", "-", "Close"}},
  };
  manager_->SetSkinnedPopups(true);
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    TOwned<TPopupMenu> popup = Own(Create<TPopupMenu>(nullptr));
    for (const char* caption : row.captions) {
      auto* item = Create<TMenuItem>(popup.get());
      item->SetCaption(caption);
      popup->Items()->Add(item);
    }
    manager_->SkinableMenus()->HookMenuItems(popup.get(), true);
    // The pointer away from where the popup opens: no item is hot.
    SetCursorPos(4, 4);
    popupSeen = {popup->Items()->Handle(), 0, {}};
    const UINT_PTR timer = tk::SetThreadTimer(30, &ReadOpenPopup);
    ScopeGuard kill([&] { tk::KillThreadTimer(timer); });
    popup->Popup(200, 160);
    ASSERT_EQ(popupSeen.items.size(), row.captions.size()) << "the popup opened and was read";
    for (size_t i = 0; i < row.captions.size(); ++i) {
      if (std::string(row.captions[i]) == "-") continue;
      SCOPED_TRACE(row.captions[i]);
      EXPECT_EQ(popupSeen.items[i].face, ItemFace()) << "the item's face";
      EXPECT_GT(popupSeen.items[i].ink, 4) << "the item's text";
    }
  });
}

}  // namespace
}  // namespace tk::dialogtests
