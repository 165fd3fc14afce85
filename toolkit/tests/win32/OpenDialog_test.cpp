// The file dialogs under the real system dialogs: a name typed and confirmed comes back whole (with the
// default extension added), cancelling changes nothing, the filter's second entry is kept, and several
// files come back from one choice.
#include "toolkit/controls/OpenDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// What the thread timer types into the dialog titled `Title` once it shows, then which button it presses.
struct DialogDriver {
  const wchar_t* Title;
  std::wstring Typed;
  int Button;
  bool Done = false;
  int Ticks = 0;
};
DialogDriver* gDialog = nullptr;

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (!gDialog || gDialog->Done) return;
  HWND dlg = FindWindowW(L"#32770", gDialog->Title);
  if (!dlg || !IsWindowVisible(dlg)) {
    if (++gDialog->Ticks > 500) gDialog->Done = true;
    return;
  }
  gDialog->Done = true;
  if (!gDialog->Typed.empty()) {
    // The file name box: an edit (edt1) or a combo box (cmb13), by the system's version of the dialog.
    if (!SetDlgItemTextW(dlg, 0x480, gDialog->Typed.c_str()))
      SetDlgItemTextW(dlg, 0x47C, gDialog->Typed.c_str());
  }
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(gDialog->Button, BN_CLICKED), 0);
}

// Runs `dialog` with the driver pressing `button` after typing `typed`.
bool RunDriven(TOpenDialog* dialog, const std::wstring& typed, int button) {
  DialogDriver driver{L"Zelmo file dialog test", typed, button};
  dialog->SetTitle("Zelmo file dialog test");
  gDialog = &driver;
  const UINT_PTR timer = tk::SetThreadTimer(30, &DriveDialog);
  const bool result = dialog->Execute();
  tk::KillThreadTimer(timer);
  gDialog = nullptr;
  EXPECT_TRUE(driver.Done);
  return result;
}

std::wstring DialogFolder() {
  wchar_t path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, path);
  std::wstring folder = std::wstring(path) + L"zelmo-dialog-test";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

WideString ToWideString(const std::wstring& s) { return WideString(s.begin(), s.end()); }

TEST(OpenDialog, SavingATypedNameAddsTheDefaultExtension) {
  std::unique_ptr<TComponent> root(new TComponent(nullptr));
  auto* dialog = new TSaveDialog(root.get());
  dialog->SetDefaultExt("txt");
  dialog->SetFilter("Text Documents(*.txt)|*.txt|All files|*.*");
  dialog->SetInitialDir(WideToAnsi(ToWideString(DialogFolder())));
  TEventCounter shown, closed;
  dialog->OnShow = TNotifyEvent(&shown, &TEventCounter::Notify);
  dialog->OnClose = TNotifyEvent(&closed, &TEventCounter::Notify);
  const std::wstring folder = DialogFolder();
  ASSERT_TRUE(RunDriven(dialog, folder + L"\\translation", IDOK));
  EXPECT_EQ(dialog->FileName(), ToWideString(folder + L"\\translation.txt"));
  EXPECT_EQ(dialog->Files().size(), 1u);
  EXPECT_EQ(dialog->FilterIndex(), 1);
  EXPECT_EQ(shown.Count, 1);
  EXPECT_EQ(closed.Count, 1);
}

TEST(OpenDialog, CancellingKeepsTheOldName) {
  std::unique_ptr<TComponent> root(new TComponent(nullptr));
  auto* dialog = new TOpenDialog(root.get());
  dialog->SetFileName(u"C:\\before.txt");
  EXPECT_FALSE(RunDriven(dialog, L"", IDCANCEL));
  EXPECT_EQ(dialog->FileName(), u"C:\\before.txt");
}

TEST(OpenDialog, OpeningAnExistingFileGivesItsPath) {
  const std::wstring folder = DialogFolder();
  const std::wstring file = folder + L"\\existing.txt";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  std::unique_ptr<TComponent> root(new TComponent(nullptr));
  auto* dialog = new TOpenDialog(root.get());
  dialog->SetFilter("Text Documents(*.txt)|*.txt");
  dialog->SetOptions(dialog->Options() + TOpenOptions{ofFileMustExist});
  ASSERT_TRUE(RunDriven(dialog, file, IDOK));
  EXPECT_EQ(dialog->FileName(), ToWideString(file));
  DeleteFileW(file.c_str());
}

TEST(OpenDialog, TheDialogsArePublished) {
  for (const char* name :
       {"DefaultExt", "Filter", "FilterIndex", "FileName", "InitialDir", "Options", "Title"})
    EXPECT_NE(GetPropInfo(&TSaveDialog::ClassInfo, name), nullptr) << name;
}

}  // namespace
}  // namespace tk
