// The face of a skinned system dialog as a user meets it: dialogs opened under the dialog hook, read from
// the screen. A message box's static takes a section that lets its parent show through, as a skin's
// check-box section usually does: the text must stand on the face the dialog paints, whether that is the
// face of the active or the inactive dialog. Printed through WM_PRINT, a dialog shows what the screen
// shows: title, frame, face and children.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/core/SkinColors.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/DialogTestWindows.h"
#include "skins/forms/win32/DialogWnd.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ThreadTimers.h"
#include "tools/samples/MouseInput.h"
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
  tk::KillThreadTimer(timer);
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
  tk::SetThreadTimer(50, &LookAtBox);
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

// Children the skinned dialog leaves to the system that paint only part of their rectangle, or nothing of
// it: a frame static, and button kinds the system's classic buttons do not draw. Each stands on the
// dialog's face; where the face stopped at their edges, the screen showed them as black bars.
TEST_F(SystemDialogFace, ChildrenLeftToTheSystemStandOnTheFace) {
  struct Row {
    const char* name;
    TDialogChild child;
  };
  const Row rows[] = {
      {"a grey frame", {L"Static", SS_GRAYFRAME | WS_VISIBLE}},
      {"a split button", {L"Button", BS_SPLITBUTTON | WS_VISIBLE}},
      {"a default split button", {L"Button", BS_DEFSPLITBUTTON | WS_VISIBLE}},
      {"a command link", {L"Button", BS_COMMANDLINK | WS_VISIBLE}},
      {"a default command link", {L"Button", BS_DEFCOMMANDLINK | WS_VISIBLE}},
      {"a push box", {L"Button", BS_PUSHBOX | WS_VISIBLE}},
  };
  std::vector<TDialogChild> children;
  for (const Row& row : rows) children.push_back(row.child);
  HWND dialog = MakeDialog(children);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(GetWndHandler(dialog), nullptr) << "the hook skinned the dialog";
  const TPixels shown = OnScreen(dialog);
  RECT window{};
  GetWindowRect(dialog, &window);
  const int width = window.right - window.left;
  WORD id = kFirstChildId;
  testsupport::ForEachRow(rows, [&](const Row&) {
    HWND child = GetDlgItem(dialog, id++);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetWndHandler(child), nullptr) << "left to the system";
    RECT r{};
    GetWindowRect(child, &r);
    OffsetRect(&r, -window.left, -window.top);
    int black = 0;
    for (LONG py = r.top; py < r.bottom; ++py)
      for (LONG px = r.left; px < r.right; ++px) black += shown[size_t(py * width + px)] == 0;
    EXPECT_EQ(black, 0) << "black pixels of " << (r.right - r.left) * (r.bottom - r.top);
  });
}

// ---- printed as shown

// What the timer saw of the dialog before it closed it: the window on the screen and printed, where its
// client area and its visible children lie in it, and which of its pixels its region keeps.
struct TPrintedBox {
  HWND wnd = nullptr;
  int width = 0, height = 0, titleHeight = 0;
  bool bordered = false;  // its handler has a border window
  TRect client;
  std::vector<std::pair<std::wstring, TRect>> children;  // class name, window coordinates
  TPixels shown, printed;
  std::vector<bool> inRegion;
};
TPrintedBox box;

// The whole window with its children on the screen, after they all painted.
TPixels ShownWithChildren(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return OnScreen(wnd);
}

// The whole window printed as a program takes a picture of it, into a bitmap filled white.
TPixels PrintedWhole(HWND wnd, int w, int h) {
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  PatBlt(bmp->Canvas()->Handle(), 0, 0, w, h, WHITENESS);
  SendMessageW(wnd, WM_PRINT, WPARAM(bmp->Canvas()->Handle()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND | PRF_OWNED);
  GdiFlush();
  return skintests::PixelsOf(bmp.get(), 0, 0, w, h);
}

void CALLBACK PrintBox(HWND, UINT, UINT_PTR timer, DWORD) {
  box.wnd = FindOpenedDialog();
  if (!box.wnd) return;
  tk::KillThreadTimer(timer);
  RECT window{};
  GetWindowRect(box.wnd, &window);
  box.width = window.right - window.left;
  box.height = window.bottom - window.top;
  if (auto* handler = dynamic_cast<TskDialogWnd*>(GetWndHandler(box.wnd))) {
    box.titleHeight = handler->TitleStripHeight();
    box.bordered = handler->BorderWindow != nullptr;
  }
  box.client = GetClientRectInWindow(box.wnd);
  for (HWND child = GetWindow(box.wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT r{};
    GetWindowRect(child, &r);
    box.children.emplace_back(
        name, TRect{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top});
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool cut = GetWindowRgn(box.wnd, region) != ERROR;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) box.inRegion.push_back(!cut || PtInRegion(region, x, y));
  DeleteObject(region);
  // The caret shows on the screen alone.
  HideCaret(nullptr);
  box.shown = ShownWithChildren(box.wnd);
  box.printed = PrintedWhole(box.wnd, box.width, box.height);
  PostMessageW(box.wnd, WM_COMMAND, IDCANCEL, 0);
  PostMessageW(box.wnd, WM_COMMAND, IDOK, 0);
}

void OpenAndPrint(TOpened opened) {
  box = {};
  OpenModally(opened, &PrintBox, 50);
}

TEST_F(SystemDialogFace, ASystemDialogPrintsWhatItShows) {
  struct Row {
    const char* name;
    TOpened opened;
    bool borderWindow;  // the frame and title on a window of their own, outside the dialog's region
  };
  const Row rows[] = {{"a message box", TOpened::MessageBox, false},
                      {"the file-open dialog", TOpened::OpenDialog, false},
                      {"a message box with a border window", TOpened::MessageBox, true}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    manager_->SetExtendedBorders(r.borderWindow);
    if (r.borderWindow && !manager_->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
    OpenAndPrint(r.opened);
    ASSERT_NE(box.wnd, nullptr);
    ASSERT_GT(box.titleHeight, 0) << "the dialog has no skinned handler";
    ASSERT_EQ(box.bordered, r.borderWindow);
    // How many of the visible children cover a pixel of the window.
    const auto covering = [&](int x, int y) {
      return std::count_if(box.children.begin(), box.children.end(), [&](const auto& child) {
        const TRect& c = child.second;
        return x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom;
      });
    };
    // The pixels of `part` the window's region keeps that print otherwise than they show, of those that
    // `layers` children cover (any number when -1).
    const auto differing = [&](const TRect& part, int layers) {
      int count = 0;
      for (int y = std::max(part.Top, 0); y < std::min(part.Bottom, box.height); ++y)
        for (int x = std::max(part.Left, 0); x < std::min(part.Right, box.width); ++x) {
          const size_t i = size_t(y * box.width + x);
          if (box.inRegion[i] && box.shown[i] != box.printed[i])
            count += layers < 0 || covering(x, y) == layers;
        }
      return count;
    };
    EXPECT_EQ(differing(TRect{0, 0, box.width, box.titleHeight}, -1), 0) << "the title";
    EXPECT_EQ(differing(TRect{0, 0, box.width, box.height}, -1) - differing(box.client, -1), 0)
        << "the frame";
    EXPECT_EQ(differing(box.client, 0), 0) << "the face around the children";
    // Where siblings overlap, the screen shows the one that painted last.
    for (const auto& [name, rect] : box.children)
      EXPECT_EQ(differing(rect, 1), 0) << "a child of the class " << testing::PrintToString(name);
  });
}

// ---- the font dialog's sample

// What the timer saw of the font dialog's sample box: the pixels of the hidden static whose place the
// dialog writes its sample in, as the first paint left them and after a larger size was chosen and the
// children over the box painted again; and the face the dialog answers a child's question with.
struct TSeenSample {
  HWND wnd = nullptr;
  RECT place{};  // on the screen
  TPixels opened, larger;
  TColor face = clNone;
};
TSeenSample sample;

TPixels SampleShown() {
  return skintests::ScreenArea(
      TRect{sample.place.left, sample.place.top, sample.place.right, sample.place.bottom});
}

void CALLBACK LookAtSample(HWND, UINT, UINT_PTR timer, DWORD) {
  sample.wnd = FindOpenedDialog();
  if (!sample.wnd) return;
  tk::KillThreadTimer(timer);
  constexpr int kSampleStatic = 0x444, kSizeCombo = 0x472;  // stc5 and cmb3 of the system's template
  HWND place = GetDlgItem(sample.wnd, kSampleStatic), sizes = GetDlgItem(sample.wnd, kSizeCombo);
  if (place && sizes) {
    GetWindowRect(place, &sample.place);
    skintests::PumpMessagesFor(100);
    sample.opened = SampleShown();
    sample.face = GetWindowBgColor(sample.wnd);
    SendMessageW(sizes, CB_SETCURSEL, WPARAM(SendMessageW(sizes, CB_GETCOUNT, 0, 0) - 1), 0);
    SendMessageW(sample.wnd, WM_COMMAND, MAKEWPARAM(kSizeCombo, CBN_SELCHANGE), LPARAM(sizes));
    skintests::PumpMessagesFor(100);
    // A hover or a focus change has the children over the box paint again by themselves.
    for (HWND child = GetWindow(sample.wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r{}, common{};
      GetWindowRect(child, &r);
      if (IsWindowVisible(child) && IntersectRect(&common, &r, &sample.place))
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
    sample.larger = SampleShown();
  }
  PostMessageW(sample.wnd, WM_COMMAND, IDCANCEL, 0);
}

// The font dialog writes its sample in its own WM_PAINT: the skinned dialog shows the sample's letters on
// the skin's face, in a colour that stands out from it, from its first paint and in the size chosen after.
TEST_F(SystemDialogFace, TheFontDialogsSampleShowsOnTheSkinsFace) {
  sample = {};
  OpenModally(TOpened::FontDialog, &LookAtSample, 50);
  ASSERT_NE(sample.wnd, nullptr);
  ASSERT_FALSE(sample.opened.empty()) << "no sample box";
  const auto lightness = [](std::uint32_t p) {
    return int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
  };
  const int w = sample.place.right - sample.place.left, h = sample.place.bottom - sample.place.top;
  // The letters: pixels far from the face in lightness, inside the box's sunken edge.
  const auto inkOf = [&](const TPixels& shown) {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t p : shown) ++counts[p];
    const std::uint32_t behind = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                   return a.second < b.second;
                                 })->first;
    EXPECT_EQ(behind, SwapRB(Cardinal(ColorToRGB(sample.face))) & 0xFFFFFF) << "the face behind the sample";
    int ink = 0;
    for (int y = 3; y < h - 3; ++y)
      for (int x = 3; x < w - 3; ++x)
        ink += std::abs(lightness(shown[size_t(y * w + x)]) - lightness(behind)) > 150;
    return ink;
  };
  const int opened = inkOf(sample.opened), larger = inkOf(sample.larger);
  EXPECT_GT(opened, 40) << "readable letters of the sample as the dialog opens";
  EXPECT_GT(larger, opened * 5 / 4) << "the larger size chosen";
}

}  // namespace
}  // namespace tk::dialogtests
