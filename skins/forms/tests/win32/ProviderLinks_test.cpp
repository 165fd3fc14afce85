// The components a skinned form's provider takes when they are made straight onto its form, read from the
// screen: a title bar's items show in the title, and go with the bar; a manager of the form's own is the
// one whose skin the form follows.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinBroadcast.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleBarItem.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

class ProviderLinks : public formtests::SkinnedForms {
 protected:
  // The form's title as the screen shows it, once the form has painted what it holds now.
  std::vector<COLORREF> TitleShown() {
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Application->ProcessMessages();
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    const int height = provider_->TitleBottom;
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = 2; y < height; y += 2)
      for (int x = r.left + 4; x < r.right - 4; x += 2) pixels.push_back(GetPixel(screen, x, r.top + y));
    ReleaseDC(nullptr, screen);
    return pixels;
  }
  static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(ProviderLinks, ATitleBarShowsItsItemsInTheTitleTillItGoes) {
  struct TRow {
    const char* name;
    bool ownForm;  // made onto the skinned form, or onto another and given to the provider
  };
  const TRow rows[] = {
      {"made onto the form", true},
      {"of another form, given to the provider", false},
  };
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    MakeForm({});
    SetCursorPos(2, 2);  // no item hot under the pointer
    const std::vector<COLORREF> plain = TitleShown();
    ASSERT_FALSE(plain.empty());

    TOwned<TForm> other = Own(Create<TForm>(nullptr, CreateNew));
    auto* bar = Create<TsTitleBar>(row.ownForm ? static_cast<TForm*>(form_.get()) : other.get());
    for (int i = 0; i < 3; ++i) {
      auto* item = static_cast<TskTitleBarItem*>(bar->Items()->Add());
      item->SetStyle(bsButton);
      item->SetCaption(u"Item");
    }
    if (!row.ownForm) provider_->SetTitleBar(bar);
    EXPECT_GT(Differing(TitleShown(), plain), 20) << "the items show in the title";

    Free(bar);
    EXPECT_EQ(Differing(TitleShown(), plain), 0) << "the title shows no item once the bar is gone";
  });
}

// Another manager than the default one, made onto the form, skins it: when that manager's skin goes, the
// form takes the system's look, though the default manager keeps its own skin.
TEST_F(ProviderLinks, AManagerMadeOntoTheFormIsTheOneItsSkinComesFrom) {
  RegisterSkinBroadcast();
  MakeForm({});
  SetCursorPos(2, 2);
  const std::vector<COLORREF> skinned = TitleShown();

  auto* own = Create<TsSkinManager>(form_.get());
  own->SetSkinDirectory(AnsiToWide(skintests::GeneratedSkins() + "skins"));
  own->SetSkinName(u"TestSkin");
  ASSERT_TRUE(own->Active());
  ASSERT_TRUE(manager_->IsDefault());
  EXPECT_EQ(Differing(TitleShown(), skinned), 0) << "the same skin from the form's own manager";

  own->SetActive(false);
  ASSERT_TRUE(manager_->Active());
  EXPECT_GT(Differing(TitleShown(), skinned), int(skinned.size() / 2)) << "the form in the system's look";

  Free(own);
  // The form goes back to the default manager; what it shows is that manager's business, but it paints
  // without reaching the manager that went.
  TitleShown();
}

}  // namespace
}  // namespace tk
