// What the children of a skinned system dialog stand on: a message box opened under the dialog hook, its
// text read from the screen. Its static takes a section that lets its parent show through, as a skin's
// check-box section usually does: the text must stand on the face the dialog paints, whether that is the
// face of the active or the inactive dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/DialogTestWindows.h"
#include "tests/support/Table.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::dialogtests {
namespace {

using skintests::OnScreen;
using skintests::TPixels;

// What the timer saw of the message box before it closed it: the box active, then inactive while another
// window of the program was.
struct TSeenBox {
  HWND wnd = nullptr;
  HWND other = nullptr;  // the window activated over the box
  int width = 0;
  TPixels active, inactive;
  TColor activeColor = clNone, inactiveColor = clNone;  // the colour the box answers a child's question with
  RECT text{};                                          // the text's static, in the window
};
TSeenBox seen;

void CALLBACK LookAtBox(HWND, UINT, UINT_PTR timer, DWORD) {
  seen.wnd = FindOpenedDialog();
  if (!seen.wnd) return;
  KillTimer(nullptr, timer);
  RECT window{};
  GetWindowRect(seen.wnd, &window);
  seen.width = window.right - window.left;
  for (HWND child = GetWindow(seen.wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (std::wstring_view(name) != L"Static" || GetWindowTextLengthW(child) == 0) continue;
    GetWindowRect(child, &seen.text);
    OffsetRect(&seen.text, -window.left, -window.top);
  }
  seen.active = OnScreen(seen.wnd);
  seen.activeColor = GetWindowBgColor(seen.wnd);
  SetActiveWindow(seen.other);
  // The paints the change left waiting, as the message loop would deliver them.
  RedrawWindow(seen.wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  seen.inactive = OnScreen(seen.wnd);
  seen.inactiveColor = GetWindowBgColor(seen.wnd);
  PostMessageW(seen.wnd, WM_COMMAND, IDOK, 0);
}

class SystemDialogFace : public DialogHookTest {
 protected:
  void SetUp() override {
    DialogHookTest::SetUp();
    if (IsSkipped()) return;
    TsGeneralData& section = manager_->Model().Section(manager_->Model().GetSectionIndex("CHECKBOX"));
    section.Transparency = section.HotTransparency = 100;
    for (TsGenState& state : section.Props) state.Transparency = 100;
  }
};

TEST_F(SystemDialogFace, AMessageBoxTextStandsOnTheFaceTheDialogPaints) {
  seen = {};
  // A window beside the box, away from it, to be activated over it.
  seen.other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 700, 600, 60, 40, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  dialogs_.push_back(seen.other);
  SetTimer(nullptr, 0, 50, &LookAtBox);
  MessageBoxW(nullptr, L"The words of a message box", L"Box", MB_OK);
  ASSERT_NE(seen.wnd, nullptr);
  ASSERT_FALSE(IsRectEmpty(&seen.text)) << "no text static";
  struct Row {
    const char* name;
    const TPixels& shown;
    TColor answered;
  };
  const Row rows[] = {{"the box active", seen.active, seen.activeColor},
                      {"the box inactive", seen.inactive, seen.inactiveColor}};
  std::uint32_t faces[2] = {};
  int row = 0;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const auto at = [&](LONG x, LONG y) { return r.shown[size_t(y * seen.width + x)]; };
    // The dialog's face just left of the text, and what the static shows most, around its letters.
    const std::uint32_t face = faces[row++] = at(seen.text.left - 2, seen.text.top + 1);
    std::map<std::uint32_t, int> counts;
    for (LONG y = seen.text.top; y < seen.text.bottom; ++y)
      for (LONG x = seen.text.left; x < seen.text.right; ++x) ++counts[at(x, y)];
    const std::uint32_t behindLetters = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                          return a.second < b.second;
                                        })->first;
    EXPECT_EQ(behindLetters, face) << std::hex << "around the letters " << behindLetters << ", the face "
                                   << face;
    EXPECT_GT(counts.size(), 1u) << "no letters";
    EXPECT_EQ(SwapRB(Cardinal(r.answered)), face) << "the colour a child is told it stands on";
  });
  EXPECT_NE(faces[0], faces[1]) << "the skin gives the active and the inactive dialog one face";
}

}  // namespace
}  // namespace tk::dialogtests
