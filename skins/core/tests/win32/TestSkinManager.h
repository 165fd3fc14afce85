// A skin manager of a test's own with the generated test skin applied, for the tests of the skin
// libraries; each fixture keeps or clears the manager's other services as it needs.
//   manager_ = skintests::MakeTestSkinManager();
//   ASSERT_TRUE(manager_->Active());
#pragma once

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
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

}  // namespace tk::skintests
