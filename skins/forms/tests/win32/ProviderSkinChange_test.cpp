// A skin change over real forms with real providers under the generated test skin: a shown form its
// manager's provider serves is held still (WM_SETREDRAW False) while the skin is applied and refreshed,
// and lets go once, while a form of another manager's provider is left alone; the form keeps its skin.
#include "skins/forms/win32/ProviderSkinChange.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/FormLocking.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

// What the form's window was sent during a change: WM_SETREDRAW (1 on, 0 off) and, for each skin command
// that applies or refreshes the skin, whether the form was held still then (2) or not (3).
struct TChangeSeen {
  HWND wnd = nullptr;
  TObject* provider = nullptr;
  std::vector<int> events{};
};
TChangeSeen* watched = nullptr;

LRESULT CALLBACK WatchChange(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && watched && sent->hwnd == watched->wnd) {
    if (sent->message == WM_SETREDRAW) watched->events.push_back(sent->wParam ? 1 : 0);
    const Word command = HIWORD(sent->wParam);
    if (sent->message == SkinCommandMessage && (command == CmdSetNewSkin || command == CmdRefresh)) {
      const bool held =
          FormChangeFlag(watched->provider, TFormChangeFlag::RedrawLocked) && AnimationRunning();
      watched->events.push_back(held ? 2 : 3);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TOwned<TForm> ShownForm(TsSkinManager* manager) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(40, 40, 320, 240);
  auto* provider = Create<TsSkinProvider>(form.get());
  provider->SkinData()->SetSkinManager(manager);
  form->Show();
  Application->ProcessMessages();
  return form;
}

using ProviderSkinChange = formtests::ComposedTest;

TEST_P(ProviderSkinChange, TheManagersShownFormsAreHeldStillWhileTheSkinChanges) {
  REQUIRE_TEST_SKINS();
  RegisterSkinLoader();
  RegisterProviderSkinChange();
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  TOwned<TsSkinManager> other = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(skintests::GeneratedSkins() + "skins"));
  manager->SetSkinName(u"TestSkin");
  ASSERT_TRUE(manager->Active());
  ASSERT_TRUE(manager->IsDefault());

  TOwned<TForm> served = ShownForm(manager.get());
  TOwned<TForm> otherManagers = ShownForm(other.get());
  TChangeSeen seenServed{served->Handle()}, seenOther{otherManagers->Handle()};
  seenServed.provider =
      reinterpret_cast<TObject*>(served->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0));
  seenOther.provider = reinterpret_cast<TObject*>(
      otherManagers->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0));
  ASSERT_NE(seenServed.provider, nullptr);
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchChange, nullptr, GetCurrentThreadId());
  ScopeGuard unhook([&] {
    UnhookWindowsHookEx(hook);
    watched = nullptr;
  });

  for (TChangeSeen* seen : {&seenServed, &seenOther}) {
    SCOPED_TRACE(seen == &seenServed ? "the manager's form" : "another manager's form");
    watched = seen;
    manager->UpdateSkin(true);
    const std::vector<int> expected =
        seen == &seenServed ? std::vector<int>{0, 2, 2, 1} : std::vector<int>{3, 3};
    EXPECT_EQ(seen->events, expected);
    EXPECT_FALSE(FormChangeFlag(seen->provider, TFormChangeFlag::Animating));
    EXPECT_FALSE(AnimationRunning());
  }
  EXPECT_TRUE(IsWindowVisible(served->Handle()));
}

// Applying the skin tells every form of it while the skin still reads as not applied: a provider that
// dropped its section then drew its form natively from that change on.
TEST_P(ProviderSkinChange, AFormKeepsItsSkinWhenItsManagerLoadsASkinAgain) {
  REQUIRE_TEST_SKINS();
  RegisterSkinLoader();
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(skintests::GeneratedSkins() + "skins"));
  manager->SetSkinName(u"TestSkin");
  TOwned<TForm> served = ShownForm(manager.get());
  auto* provider = reinterpret_cast<TsSkinProvider*>(
      served->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0));
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->SkinData()->IsSkinned(true));

  manager->SetSkinName(u"TestSkin");
  EXPECT_TRUE(provider->SkinData()->IsSkinned(true));
  EXPECT_EQ(provider->SkinData()->SectionIndex, manager->Model().GetSectionIndex("FORM"));
  manager->BeginUpdate();
  manager->SetSkinName(u"TestSkin");
  manager->EndUpdate(/*repaint=*/false, /*allowAnimation=*/false);
  EXPECT_TRUE(provider->SkinData()->IsSkinned(true));
}

INSTANTIATE_TEST_SUITE_P(Composition, ProviderSkinChange, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
