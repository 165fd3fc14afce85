// The link to the skin editor against test windows titled as the editor's: one that answers, one that
// never does, and one whose thread hangs; then the editor's skin sent to the form it was told of.
#include "skins/forms/win32/SkinEditorLink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/EditorCopyData.h"
#include "skins/forms/tests/win32/SkinnedForms.h"

namespace tk::formtests {
namespace {

// What the test editor was sent (WParam, LParam of each 0xA400) and what it answers.
struct TEditorSeen {
  std::vector<std::pair<WPARAM, LPARAM>> calls;
  LRESULT answer = 1;
};
TEditorSeen* editorSeen = nullptr;

LRESULT CALLBACK EditorWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kSkinEditorMessage && editorSeen) {
    editorSeen->calls.emplace_back(wParam, lParam);
    return editorSeen->answer;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND MakeEditorWindow() {
  static const ATOM editorClass = skintests::RegisterTestClass(L"ZelmoTestEditorWindow", &EditorWindowProc);
  return CreateWindowW(reinterpret_cast<LPCWSTR>(ULONG_PTR(editorClass)), L"Skin Editor", WS_OVERLAPPED, 0, 0,
                       10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Preview mode as the editor's "/skpreview" start sets it, put back to a plain start afterwards.
class SkinEditorLink : public SkinnedForms, public CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    PreviewMode = true;
    EditorNotifiedWnd = nullptr;
    editorSeen = &seen_;
  }
  void TearDown() override {
    editorSeen = nullptr;
    if (editor_) DestroyWindow(editor_);
    PreviewMode = false;
    EditorNotifiedWnd = nullptr;
    SkinEditorPreviewFlag = false;
    SkinnedForms::TearDown();
  }

  TEditorSeen seen_;
  HWND editor_ = nullptr;
};

TEST_P(SkinEditorLink, TheEditorIsToldOnceUntilItAnswers) {
  struct Row {
    const char* name;
    LRESULT answer;
    size_t sends;
  };
  const Row rows[] = {{"an editor that answers", 1, 1}, {"one that never says yes", 0, 101}};
  editor_ = MakeEditorWindow();
  HWND previewing = GetDesktopWindow();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    seen_ = {};
    seen_.answer = row.answer;
    PreviewMode = true;
    EditorNotifiedWnd = nullptr;
    NotifySkinEditor(previewing);
    NotifySkinEditor(previewing);
    ASSERT_EQ(seen_.calls.size(), row.sends);
    EXPECT_EQ(seen_.calls[0].first, 3u);
    EXPECT_EQ(seen_.calls[0].second, LPARAM(previewing));
    EXPECT_EQ(EditorNotifiedWnd, previewing);
    EXPECT_FALSE(PreviewMode);
  }
}

TEST_P(SkinEditorLink, AHungEditorCostsOneBoundedAttempt) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hung = nullptr;
  std::thread owner([&] {
    hung = MakeEditorWindow();
    SetEvent(created);
    // The window's thread stops pumping until released: the editor hangs.
    WaitForSingleObject(release, INFINITE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    DestroyWindow(hung);
  });
  WaitForSingleObject(created, INFINITE);

  const ULONGLONG start = GetTickCount64();
  NotifySkinEditor(GetDesktopWindow());
  const ULONGLONG spent = GetTickCount64() - start;
  SetEvent(release);
  owner.join();
  CloseHandle(release);
  CloseHandle(created);
  // Far below the 101 bounded attempts a hung editor would otherwise cost.
  EXPECT_LT(spent, 10ull * kSkinEditorAnswerBound);
  EXPECT_EQ(EditorNotifiedWnd, GetDesktopWindow());
  EXPECT_LE(seen_.calls.size(), 1u);
}

TEST_P(SkinEditorLink, TheShownFormIsTheEditorsEvenWhenMadeAnewAndTakesItsSkin) {
  editor_ = MakeEditorWindow();
  form_ = Own(Create<TForm>(nullptr, CreateNew));
  form_->SetBounds(60, 60, 420, 320);
  provider_ = Create<TsSkinProvider>(form_.get());
  // Each provider reads the switch from the command line as it is made: the editor's start set it.
  PreviewMode = true;
  form_->Show();
  ASSERT_EQ(seen_.calls.size(), 1u);
  EXPECT_EQ(seen_.calls[0].second, LPARAM(form_->Handle()));
  EXPECT_EQ(EditorNotifiedWnd, form_->Handle());
  // The form's window made anew: the editor hears of the new one.
  const HWND first = form_->Handle();
  form_->RecreateWnd();
  ASSERT_NE(form_->Handle(), first);
  ASSERT_EQ(seen_.calls.size(), 2u);
  EXPECT_EQ(seen_.calls[1].second, LPARAM(form_->Handle()));
  EXPECT_EQ(EditorNotifiedWnd, form_->Handle());

  std::ifstream in(skintests::GeneratedSkins() + "skins\\TestSkin\\Options.dat", std::ios::binary);
  const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string edited = options + "[EDITED]\r\nCOLOR=255\r\n";
  std::vector<char> bytes(sizeof(EditorCopyDataRecord));
  auto& block = *reinterpret_cast<EditorCopyDataRecord*>(bytes.data());
  block.Signature = kEditorDataSignature;
  std::string("TestSkin").copy(block.SkinName, sizeof block.SkinName - 1);
  (skintests::GeneratedSkins() + "skins").copy(block.SkinDirectory, sizeof block.SkinDirectory - 1);
  edited.copy(block.Options, sizeof block.Options - 1);
  COPYDATASTRUCT data{0, DWORD(bytes.size()), bytes.data()};
  SendMessageW(form_->Handle(), WM_COPYDATA, kEditorDataKind, reinterpret_cast<LPARAM>(&data));
  EXPECT_GE(manager_->Model().GetSectionIndex("EDITED"), 0) << "the editor's text is the skin now";
}

INSTANTIATE_TEST_SUITE_P(Composition, SkinEditorLink, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
