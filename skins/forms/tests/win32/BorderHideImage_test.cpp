// While the main form hides with animation, its border window shows the frozen image of the whole form and
// takes no new one. The main form cannot be undone, so the case runs in a process of its own (a death test
// that ends with the number of its failed checks).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"

namespace tk {
namespace {

int hideFailures = 0;
int hidePushes = 0;

void CheckHide(bool ok, const char* what) {
  if (ok) return;
  ++hideFailures;
  std::fprintf(stderr, "failed: %s\n", what);
}

BOOL WINAPI CountPush(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
  ++hidePushes;
  return TRUE;
}

void HideBorderedMainForm() {
  // The form gets the test's provider, not one of the dialog hook's.
  SkinManagerServices().DialogHookEvent = nullptr;
  TOwned<TsSkinManager> manager = skintests::MakeTestSkinManager();
  manager->SetExtendedBorders(true);
  manager->AnimEffects()->FormHide()->Active = true;
  SetUpdateLayeredWindowBinding(&CountPush);
  TForm* form = nullptr;
  Application->CreateForm(form);
  CheckHide(Application->MainForm() == form, "the form is the main form");
  auto* provider = Create<TsSkinProvider>(form);
  form->SetBounds(80, 80, 400, 300);
  form->Show();
  provider->PrepareSkinning();
  TskBorderForm* border = provider->ExtBorderForm.get();
  CheckHide(border != nullptr, "a border window");
  if (!border) std::_Exit(hideFailures);
  const HWND wnd = border->BorderWnd->Handle();

  const int before = hidePushes;
  SendMessageW(wnd, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
  CheckHide(provider->HasFormState(TsSkinProvider::HideImage), "the hide image taken");
  CheckHide(border->Frozen, "the image frozen");
  CheckHide(hidePushes == before + 1, "the hide image shown once");
  CheckHide(IsWindowVisible(wnd), "the border window shows it");

  const int shown = hidePushes;
  form->SetBounds(120, 90, 460, 300);
  provider->SkinData()->BackgroundChanged = true;
  border->UpdatePosition(true, 255);
  provider->RepaintNonClient();
  CheckHide(hidePushes == shown, "no new image while frozen");
  // A second hide while the image shows is swallowed.
  CheckHide(SendMessageW(wnd, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING) == 0 && hidePushes == shown,
            "a second hide changes nothing");
  std::fflush(stderr);
  std::_Exit(hideFailures);
}

TEST(BorderHideImage, TheHidingMainFormsBorderShowsItsFrozenImage) {
  REQUIRE_TEST_SKINS();
  EXPECT_EXIT(HideBorderedMainForm(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tk
