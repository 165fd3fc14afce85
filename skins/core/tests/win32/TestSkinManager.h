// A skin manager of a test's own with the generated test skin applied, and the fixture the skin libraries'
// tests start from: that manager made and active, the manager services given back as they stood, and a
// host form where a test asks for one.
//   class MyTest : public skintests::SkinnedTest {
//     void SetUp() override {
//       SkinManagerServices() = {};  // what must hold before the manager is made comes first
//       SkinnedTest::SetUp();
//       if (!SkinApplied()) return;
//       form_ = skintests::MakeHostForm();
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk::skintests {

// Registers the skin loader and makes a manager (the default one while there is none) that reads the
// generated skins and applies "TestSkin".
inline TOwned<TsSkinManager> MakeTestSkinManager() {
  RegisterSkinLoader();
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(GeneratedSkins() + "skins"));
  manager->SetSkinName(u"TestSkin");
  return manager;
}

// The same manager inactive, for a test that adds to the skin (sections, flags) before it applies it:
//   manager_ = MakeInactiveTestSkinManager();  ...  manager_->SetSkinName(u"TestSkin");
//   manager_->SetActive(true);
inline TOwned<TsSkinManager> MakeInactiveTestSkinManager() {
  RegisterSkinLoader();
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetActive(false);
  manager->SetSkinDirectory(AnsiToWide(GeneratedSkins() + "skins"));
  return manager;
}

// A top-level 300 x 200 form with its window made, not shown: the parent of a test's windows.
inline TOwned<TForm> MakeHostForm() {
  TOwned<TForm> form = Own(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(0, 0, 300, 200);
  form->HandleNeeded();
  return form;
}

// The manager services as they stood at its making, given back at its end.
class TKeptServices {
 public:
  TKeptServices() : saved_(SkinManagerServices()) {}
  ~TKeptServices() { SkinManagerServices() = saved_; }
  TKeptServices(const TKeptServices&) = delete;
  TKeptServices& operator=(const TKeptServices&) = delete;

 private:
  TSkinManagerServices saved_;
};

// The generated test skin active under the test's own manager. The services come back once the fixture is
// gone, after whatever its members free.
class SkinnedTest : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    manager_ = MakeTestSkinManager();
    ASSERT_TRUE(manager_->Active());
  }
  // The host form goes before the manager that skins it.
  void TearDown() override {
    form_.reset();
    manager_.reset();
  }
  // Whether SetUp applied the skin; a fixture's own set-up returns when it did not (skipped or failed).
  static bool SkinApplied() { return !IsSkipped() && !HasFatalFailure(); }

  TKeptServices keptServices_;  // made first, gone last
  TOwned<TsSkinManager> manager_;
  TOwned<TForm> form_;  // the host form, where the test makes one
};

}  // namespace tk::skintests
