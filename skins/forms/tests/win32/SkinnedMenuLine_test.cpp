// The items of a skinned form's menu line, painted by the manager's skinned menus over the provider's
// line: each item's face in "MENUITEM" inside the rectangle the system gives its entry, hot when the
// provider repaints it hot, and the line itself around them.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/MenuLineServices.h"
#include "toolkit/controls/Menu.h"

namespace tk {
namespace {

class SkinnedMenuLine : public formtests::SkinnedForms {
 protected:
  Cardinal At(int x, int y) { return ReadPixel32(provider_->SkinData()->CacheBitmap.get(), x, y) & 0xFFFFFF; }
  Cardinal SectionPixel(const char* section, int state) {
    const int index = manager_->Model().GetSectionIndex(section);
    EXPECT_GE(index, 0) << section;
    return tk::SwapRB(Cardinal(ColorToRGB(TColor(manager_->Model().Section(index).Props[state].Color)))) &
           0xFFFFFF;
  }
  // The entries of the form's bar in the window image's coordinates (no border window here).
  std::vector<TRect> Entries() {
    HWND wnd = form_->Handle();
    RECT window{};
    GetWindowRect(wnd, &window);
    std::vector<TRect> entries;
    for (int i = 0; i < GetMenuItemCount(GetMenu(wnd)); ++i) {
      RECT r{};
      if (GetMenuItemRect(wnd, GetMenu(wnd), UINT(i), &r))
        entries.push_back(
            TRect{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top});
    }
    return entries;
  }
};

TEST_F(SkinnedMenuLine, ItemsInTheirFacesOverTheLine) {
  RegisterProviderMenuLine();
  MakeForm({.menu = true});
  provider_->PrepareMenus();
  auto* menu = dynamic_cast<TMainMenu*>(form_->Menu());
  ASSERT_TRUE(menu);
  ASSERT_TRUE(manager_->SkinableMenus()->PaintsMenuLineItem(menu->Items()->Items(0))) << "the bar is hooked";
  provider_->SkinData()->BackgroundChanged = true;
  ASSERT_TRUE(provider_->PaintFormCache());
  GdiFlush();
  const std::vector<TRect> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  for (const TRect& r : entries)
    EXPECT_EQ(At(r.Left + 1, (r.Top + r.Bottom) / 2), SectionPixel("MENUITEM", 0));
  const TRect last = entries.back();
  EXPECT_EQ(At(last.Right + 4, (last.Top + last.Bottom) / 2), SectionPixel("MENULINE", 1)) << "the line";
  provider_->RepaintMenuLineItem(menu->Items()->Items(1), entries[1], 1);
  GdiFlush();
  EXPECT_EQ(At(entries[1].Left + 1, (entries[1].Top + entries[1].Bottom) / 2), SectionPixel("MENUITEM", 1));
  EXPECT_EQ(At(entries[0].Left + 1, (entries[0].Top + entries[0].Bottom) / 2), SectionPixel("MENUITEM", 0));
}

}  // namespace
}  // namespace tk
