// The form provider over real toolkit forms: what it accepts as its owner, one provider per form (at
// design time an error, at run time a dormant second one or a pending one replaced), how it takes the
// form's WindowProc and gives it back (also when a skin handler or another party chained on top of it),
// the registry of skinned forms, MDI parent mode, and the colour and blending rules it applies to the
// form under the generated test skin.
#include "skins/forms/win32/SkinProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

TOwned<TForm> MakeForm() {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(40, 40, 320, 240);
  form->HandleNeeded();
  return form;
}

bool IsRegistered(TForm* form) {
  for (TForm* f : SkinnedFormRegistry())
    if (f == form) return true;
  return false;
}

int ProvidersOn(TForm* form) {
  int count = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) count += Is<TsSkinProvider>(form->Components(i));
  return count;
}

// A WindowProc put on a form by a test: it records the messages it sees and passes them on to the
// WindowProc it replaced. The form owns it, so that it outlives every message the form passes on.
class TProcSpy : public TComponent {
 public:
  explicit TProcSpy(TForm* form) : TComponent(form), saved_(form->WindowProc) {
    form->WindowProc = Installed();
  }
  TWndMethod Installed() { return TWndMethod(this, &TProcSpy::WindowProc); }
  int Count(UINT msg) const { return int(std::count(seen_.begin(), seen_.end(), msg)); }

 private:
  void WindowProc(TMessage& message) {
    seen_.push_back(message.Msg);
    saved_(message);
  }
  TWndMethod saved_;
  std::vector<UINT> seen_;
};

constexpr UINT kProbe = WM_APP + 17;

using SkinProviderConstruction = formtests::ComposedTest;

TEST_P(SkinProviderConstruction, OnlyAFormOwnsAProvider) {
  TOwned<TForm> form = MakeForm();
  auto* button = new TButton(form.get());
  try {
    Create<TsSkinProvider>(button);
    FAIL() << "a provider was made for a button";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "TsSkinProvider component may be used with forms only!");
  }
  // The failed provider left its owner again.
  EXPECT_EQ(button->ComponentCount(), 0);
}

TEST_P(SkinProviderConstruction, ASecondProviderAtDesignTimeFailsAndLeavesTheFirstAlone) {
  TOwned<TForm> form = MakeForm();
  form->SetDesigning(true);
  const TWndMethod own = form->WindowProc;
  auto* first = Create<TsSkinProvider>(form.get());
  first->SetTitleSkin("MYTITLE");
  try {
    Create<TsSkinProvider>(form.get());
    FAIL() << "a second provider was made";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Only one instance of the TsSkinProvider component is allowed!");
  }
  EXPECT_EQ(ProvidersOn(form.get()), 1);
  EXPECT_EQ(first->OwnerForm, form.get());
  EXPECT_EQ(first->TitleSkin(), "MYTITLE");
  // At design time no provider takes the form's messages or enters the registry.
  EXPECT_TRUE(form->WindowProc == own);
  EXPECT_FALSE(IsRegistered(form.get()));
}

TEST_P(SkinProviderConstruction, ARunTimeProviderReplacesAPendingOneAndDefersToAStartedOne) {
  struct Row {
    const char* name;
    bool firstPending;
  };
  const Row rows[] = {
      {"a provider made by CreateAuto that saw no message yet is freed", true},
      {"a started provider makes the new one dormant", false},
  };
  ForEachRow(rows, [](const Row& row) {
    TOwned<TForm> form = MakeForm();
    TProcSpy& spy = *new TProcSpy(form.get());
    TsSkinProvider* first =
        row.firstPending ? TsSkinProvider::CreateAuto(form.get()) : Create<TsSkinProvider>(form.get());
    EXPECT_EQ(first->InitPending, row.firstPending);
    auto* second = Create<TsSkinProvider>(form.get());
    EXPECT_EQ(second->Dormant, !row.firstPending);
    EXPECT_EQ(ProvidersOn(form.get()), row.firstPending ? 1 : 2);
    TsSkinProvider* serving = row.firstPending ? second : first;
    // One provider serves the form, in front of what the form had.
    EXPECT_TRUE(serving->SavedFormProc == spy.Installed());
    EXPECT_EQ(form->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0),
              reinterpret_cast<LRESULT>(static_cast<TObject*>(serving)));
    EXPECT_TRUE(IsRegistered(form.get()));
    // A dormant provider goes without touching the form.
    Free(second);
    if (!row.firstPending) {
      EXPECT_EQ(form->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0),
                reinterpret_cast<LRESULT>(static_cast<TObject*>(first)));
      EXPECT_TRUE(IsRegistered(form.get()));
      Free(first);
    }
    EXPECT_TRUE(form->WindowProc == spy.Installed());
    EXPECT_FALSE(IsRegistered(form.get()));
  });
}

TEST_P(SkinProviderConstruction, TheFormsWindowProcComesBackWhateverSitsOnTopOfOurs) {
  enum class Top { Nothing, SkinHandler, OtherParty };
  struct Row {
    const char* name;
    Top top;
  };
  const Row rows[] = {
      {"nothing on top: the form's own WindowProc is put back", Top::Nothing},
      {"a skin handler on top is unhooked first, then ours is put back", Top::SkinHandler},
      {"another party on top keeps calling ours, which passes every message through", Top::OtherParty},
  };
  ForEachRow(rows, [](const Row& row) {
    TOwned<TForm> form = MakeForm();
    TProcSpy& below = *new TProcSpy(form.get());
    auto* provider = Create<TsSkinProvider>(form.get());
    TProcSpy* above = nullptr;
    if (row.top == Top::SkinHandler) {
      auto* handler =
          Create<TskMainWnd>(form->Handle(), provider->SkinData(), nullptr, AnsiString("FORM"), false);
      ASSERT_EQ(handler->HookedControl(), form.get());
      ASSERT_FALSE(form->WindowProc == provider->SavedFormProc);
    } else if (row.top == Top::OtherParty) {
      above = new TProcSpy(form.get());
    }
    Free(provider);
    EXPECT_EQ(form->WindowProc == below.Installed(), row.top != Top::OtherParty);
    // Messages still reach the form through whatever is left, none of it freed.
    form->Perform(kProbe, 0, 0);
    EXPECT_EQ(below.Count(kProbe), 1);
    if (above) {
      EXPECT_EQ(above->Count(kProbe), 1);
    }
  });
}

using SkinProviderLinks = formtests::ComposedTest;

TEST_P(SkinProviderLinks, ComponentsOfTheFormAreLinkedWhileTheyLive) {
  TOwned<TForm> form = MakeForm();
  auto* provider = Create<TsSkinProvider>(form.get());
  ASSERT_EQ(provider->SkinData()->SkinManager(), nullptr);
  // A manager made elsewhere and handed to the form; the default one is no skin data's own.
  TOwned<TsSkinManager> defaultManager(Create<TsSkinManager>(nullptr));
  auto* manager = Create<TsSkinManager>(nullptr);
  ASSERT_NE(DefaultManager, manager);
  form->InsertComponent(manager);
  EXPECT_EQ(provider->SkinData()->SkinManager(), manager);
  auto* menu = new TPopupMenu(form.get());
  provider->SysSubMenu()->SetPopupMenu(menu);
  Free(menu);
  EXPECT_EQ(provider->SysSubMenu()->PopupMenu(), nullptr);
  Free(manager);
  EXPECT_EQ(provider->SkinData()->SkinManager(), nullptr);
}

TEST_P(SkinProviderLinks, OnlyTheLinkedTitleBarTakesItsLinkAlongWhenItGoes) {
  TOwned<TForm> form = MakeForm();
  auto* linked = new TsTitleBar(form.get());
  auto* other = new TsTitleBar(form.get());
  // The dialog hook's provider links the form's first title bar.
  TsSkinProvider* provider = TsSkinProvider::CreateAuto(form.get());
  ASSERT_EQ(provider->TitleBar(), linked);
  Free(other);
  EXPECT_EQ(provider->TitleBar(), linked);
  Free(linked);
  EXPECT_EQ(provider->TitleBar(), nullptr);
}

using SkinProviderFrame = formtests::ComposedTest;

TEST_P(SkinProviderFrame, TheSystemDrawsCaptionButtonsOnlyWhereTheProviderDoesNot) {
  struct Row {
    const char* name;
    bool drawNonClient, apply, systemMenuIcon, sysMenuBefore, sysMenuAfter;
  };
  const Row rows[] = {
      {"the provider draws the frame", true, true, true, true, false},
      {"the system draws the frame", false, true, true, false, true},
      {"the skin goes", true, false, true, false, true},
      {"the skin goes from a form without a system menu", true, false, false, false, false},
  };
  ForEachRow(rows, [](const Row& row) {
    TOwned<TForm> form = MakeForm();
    form->SetBorderIcons(row.systemMenuIcon ? TBorderIcons{biSystemMenu, biMinimize} : TBorderIcons{});
    auto* provider = Create<TsSkinProvider>(form.get());
    if (!row.drawNonClient) provider->SetDrawNonClientArea(false);
    const HWND wnd = form->Handle();
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU);
    SetWindowLongPtrW(wnd, GWL_STYLE, row.sysMenuBefore ? style | WS_SYSMENU : style);
    provider->SetSysMenuStyle(row.apply);
    EXPECT_EQ((GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU) != 0, row.sysMenuAfter);
  });
}

using SkinProviderMdi = formtests::ComposedTest;

TEST_P(SkinProviderMdi, AChildsProviderRepaintsTheParentsFrameAndTheParentsClearsItsLink) {
  TOwned<TForm> parent = MakeForm();
  TProcSpy& parentSpy = *new TProcSpy(parent.get());
  auto* parentProvider = Create<TsSkinProvider>(parent.get());
  parentProvider->SetMdiParentMode(true);
  ASSERT_EQ(MdiParentProvider, parentProvider);
  ScopeGuard unlink([] { MdiParentProvider = nullptr; });

  // A child of the parent's (no window needed to stand for one) with a menu in the parent's menu line.
  TOwned<TForm> child(Create<TForm>(nullptr, CreateNew));
  child->SetFormStyle(fsMDIChild);
  child->SetMenu(new TMainMenu(child.get()));
  auto* childProvider = Create<TsSkinProvider>(child.get());
  parentProvider->MenuLineCount = 3;
  parentProvider->SkinData()->BackgroundChanged = false;
  Free(childProvider);
  EXPECT_EQ(parentSpy.Count(WM_NCPAINT), 1);
  EXPECT_EQ(parentProvider->MenuLineCount, -1);
  EXPECT_TRUE(parentProvider->SkinData()->BackgroundChanged);

  Free(parentProvider);
  EXPECT_EQ(MdiParentProvider, nullptr);
}

// A form with a manager showing the generated test skin.
class SkinnedProvider : public skintests::SkinnedTest, public formtests::CompositionOnAndOff {
 protected:
  void SetUp() override {
    // The forms get the test's providers, not ones of the dialog hook's.
    SkinManagerServices().DialogHookEvent = nullptr;
    SkinnedTest::SetUp();
  }
};

// Each run of the provider's tests is under the composition it names: the provider takes it as it is made.
TEST_P(SkinnedProvider, TheProviderTakesTheDesktopsCompositionAsItIsMade) {
  TOwned<TForm> form = MakeForm();
  auto* provider = Create<TsSkinProvider>(form.get());
  EXPECT_EQ(provider->CompositionOn, CompositionOn());
}

TEST_P(SkinnedProvider, TheFormTakesTheGlobalColourAndClBtnFaceWithoutIt) {
  TOwned<TForm> form = MakeForm();
  form->SetColor(clTeal);
  auto* provider = Create<TsSkinProvider>(form.get());
  ASSERT_TRUE(provider->SkinData()->IsSkinned());
  const TColor global = manager_->Model().GetGlobalColor();
  ASSERT_NE(global, TColor(clBtnFace));
  EXPECT_EQ(form->Color(), global);
  provider->SetUseGlobalColor(false);
  EXPECT_EQ(form->Color(), TColor(clBtnFace));
  provider->SetUseGlobalColor(true);
  EXPECT_EQ(form->Color(), global);
}

TEST_P(SkinnedProvider, TheFirstPreparationTakesTheSystemsCaptionButtonsAndTheUsersGlyphs) {
  TOwned<TForm> form = MakeForm();
  auto* menu = new TMainMenu(form.get());
  menu->SetOwnerDraw(true);
  form->SetMenu(menu);
  auto* provider = Create<TsSkinProvider>(form.get());
  EXPECT_FALSE(provider->FirstPreparePending);
  EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU, 0);
  // A menu drawn by its owner before the skin came is left to its owner.
  EXPECT_TRUE(provider->MenuOwnerDrawn);
  EXPECT_TRUE(provider->MenusReady);

  auto* skinned = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  auto* own = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
  own->SetUseSkinData(false);
  provider->InitRuntime();
  const int titleButton = manager_->Model().GetMaskIndex("GLOBALINFO", "TITLEBUTTON");
  ASSERT_GE(titleButton, 0);
  EXPECT_EQ(skinned->BtnData.GlyphMaskIndex, titleButton);
  EXPECT_EQ(own->BtnData.GlyphMaskIndex, -1);
  EXPECT_EQ(skinned->Name(), "TsTitleButton");
}

TEST_P(SkinnedProvider, TheFormsColourIsItsSectionsInTheStateItIsDrawnIn) {
  // The generator's FORM section: two states, COLOR and HOTCOLOR of their own.
  constexpr TColor kNormal = 0xD8C8B8, kActive = 0xE8D8C8;
  struct Row {
    const char* name;
    bool active, customColor;
    TColor expected;
  };
  const Row rows[] = {
      {"an active form shows the hot colour", true, false, kActive},
      {"an inactive form the normal one", false, false, kNormal},
      {"a form with a colour of its own shows it", true, true, TColor(0x123456)},
  };
  ForEachRow(rows, [](const Row& row) {
    TOwned<TForm> form = MakeForm();
    auto* provider = Create<TsSkinProvider>(form.get());
    provider->SkinData()->SetCustomColor(row.customColor);
    form->SetColor(0x123456);
    provider->FormIsActive = row.active;
    EXPECT_EQ(provider->GetFormColor(), row.expected);
  });
}

TEST_P(SkinnedProvider, ASizeableToolWindowNeverBlendsWhileMoving) {
  struct Row {
    const char* name;
    TFormBorderStyle style;
    bool blends;
  };
  const Row rows[] = {
      {"a sizeable tool window", bsSizeToolWin, false},
      {"a sizeable form", bsSizeable, true},
      {"a tool window", bsToolWindow, true},
  };
  ForEachRow(rows, [](const Row& row) {
    TOwned<TForm> form = MakeForm();
    form->SetBorderStyle(row.style);
    auto* provider = Create<TsSkinProvider>(form.get());
    provider->SetUseGlobalColor(false);
    provider->SetAllowBlendOnMoving(true);
    provider->InitRuntime();
    EXPECT_EQ(provider->AllowBlendOnMoving(), row.blends);
    EXPECT_EQ(provider->UseGlobalColor(), !row.blends);
  });
}

INSTANTIATE_TEST_SUITE_P(Composition, SkinnedProvider, testing::Bool(), formtests::CompositionName);

INSTANTIATE_TEST_SUITE_P(Composition, SkinProviderConstruction, testing::Bool(), formtests::CompositionName);

INSTANTIATE_TEST_SUITE_P(Composition, SkinProviderFrame, testing::Bool(), formtests::CompositionName);

INSTANTIATE_TEST_SUITE_P(Composition, SkinProviderLinks, testing::Bool(), formtests::CompositionName);

INSTANTIATE_TEST_SUITE_P(Composition, SkinProviderMdi, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
