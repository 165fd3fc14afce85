// Benchmark, on real windows under Wine: the skins sample's all-controls form (toolkit, Unicode and system
// windows of every kind the scrolling, edit, list, container, bar and tab handlers serve), skinned by the
// generated test skin (with plain sections for the handlers it has none for) beside the same form never
// skinned, both shown in the same run and taking turns:
//   - a full repaint of each (frame, client and every window, all painted before RedrawWindow returns)
//     with the caches ready; goal: the skinned repaint within 3 times the unskinned one;
//   - a thumb drag over the form's memo of a thousand lines: the press on the thumb, 100 mouse moves down
//     its track, each painted before the next, and the release; the ratio is reported, without a goal.
// The moves are queued before the press, so that the system's own drag of an unskinned bar, which runs a
// loop of its own until the release, takes them as the skin's drag does from the program's loop.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/bench/BenchSkins.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/skins-sample/SampleAllControlsForm.h"
#include "tools/skins-sample/SampleHandlers.h"

namespace tk {
namespace {

using sample::TSampleAllControlsForm;

constexpr int kWarmUps = 3;
constexpr int kTurns = 21;
constexpr int kDragTurns = 9;
constexpr int kDragSteps = 100;
constexpr double kGoal = 3.0;

const auto kAllControlsSkinUnits = SkinUnits();

void HandleQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double FullRepaintSeconds(TForm* form) {
  return testsupport::BestWallSeconds(1, [&] {
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
  });
}

// The memo being dragged: painted before each queued move the system's own drag loop takes.
HWND DraggedMemo = nullptr;
LRESULT CALLBACK PaintBeforeEachMove(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_SCROLLBAR && msg->message == WM_MOUSEMOVE && DraggedMemo) UpdateWindow(DraggedMemo);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Where a drag of the window's vertical thumb starts and ends, in screen coordinates: the middle of the
// thumb as the skin's bar or else the system's places it, and the end of the track.
struct TDragLine {
  int X = 0, From = 0, To = 0;
};
TDragLine ThumbDragLine(HWND wnd) {
  if (auto* handler = dynamic_cast<TskScrollWnd*>(GetWndHandler(wnd)); handler && handler->VertBar) {
    const TRect bar = GetBarRect(SB_VERT, wnd);
    const TThumbGeometry thumb = GetThumbGeometry(handler->VertBar.get(), bar);
    const int arrow = bar.Right - bar.Left;
    return {(bar.Left + bar.Right) / 2, thumb.Pos + thumb.Size / 2, bar.Bottom - arrow - thumb.Size / 2};
  }
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(wnd, OBJID_VSCROLL, &info);
  const RECT& bar = info.rcScrollBar;
  const int thumb = info.xyThumbBottom - info.xyThumbTop;
  return {int(bar.left + bar.right) / 2, int(bar.top) + info.xyThumbTop + thumb / 2,
          int(bar.bottom) - info.dxyLineButton - thumb / 2};
}

// One drag of the memo's thumb from the top of its track to its end, in kDragSteps moves.
double ThumbDragSeconds(TMemo* memo) {
  HWND wnd = memo->Handle();
  SendMessageW(wnd, WM_VSCROLL, SB_TOP, 0);
  HandleQueuedMessages();
  const TDragLine line = ThumbDragLine(wnd);
  POINT client{0, 0};
  ClientToScreen(wnd, &client);
  const auto clientPoint = [&](int y) { return MAKELPARAM(line.X - client.x, y - client.y); };
  DraggedMemo = wnd;
  const double seconds = testsupport::BestWallSeconds(1, [&] {
    for (int step = 1; step <= kDragSteps; ++step)
      PostMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON,
                   clientPoint(line.From + step * (line.To - line.From) / kDragSteps));
    PostMessageW(wnd, WM_LBUTTONUP, 0, clientPoint(line.To));
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(line.X, line.From));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
      UpdateWindow(wnd);
    }
    GdiFlush();
  });
  DraggedMemo = nullptr;
  ReleaseCapture();
  return seconds;
}

// `measure` on each form in turns, each first in every other turn; the medians, skinned first.
template <class F>
std::pair<double, double> InTurns(TSampleAllControlsForm* skinned, TSampleAllControlsForm* twin, int turns,
                                  F measure) {
  TSampleAllControlsForm* forms[] = {skinned, twin};
  std::vector<double> seconds[2];
  for (int turn = 0; turn < turns; ++turn)
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      seconds[i].push_back(measure(forms[i]));
    }
  return {testsupport::Median(seconds[0]), testsupport::Median(seconds[1])};
}

void Report(const char* what, std::pair<double, double> medians, double goal) {
  const double ratio = medians.first / medians.second;
  std::printf("%s\n  skinned       %8.2f ms\n  never skinned %8.2f ms\n  ratio %.2f", what,
              medians.first * 1e3, medians.second * 1e3, ratio);
  if (goal > 0) std::printf(" (goal: within %.1f) %s", goal, ratio <= goal ? "met" : "NOT MET");
  std::printf("\n");
}

bool Served(HWND wnd) {
  return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1;
}

int Run() {
  Application->Initialize();
  TOwned<TsSkinManager> manager(Create<TsSkinManager>(nullptr));
  TOwned<TSampleAllControlsForm> skinned(Create<TSampleAllControlsForm>(nullptr, manager.get()));
  TOwned<TSampleAllControlsForm> twin(Create<TSampleAllControlsForm>(nullptr, nullptr));
  skinned->SetBounds(0, 0, skinned->Width(), skinned->Height());
  twin->SetBounds(skinned->Width(), 0, twin->Width(), twin->Height());
  skinned->Show();
  twin->Show();
  manager->SetSkinDirectory(AnsiToWide(benchskins::BenchSkinFolder()));
  manager->SetSkinName(u"TestSkin");
  skinned->Handlers().RefreshFrames();
  HandleQueuedMessages();
  if (!manager->Active()) {
    std::printf("the generated skin did not load\n");
    return 1;
  }
  std::printf("The skins sample's all-controls form (%d x %d, %zu windows) under Wine, median of turns:\n",
              skinned->Width(), skinned->Height(), skinned->Windows().size());
  for (int i = 0; i < kWarmUps; ++i)
    for (TForm* form : {static_cast<TForm*>(skinned.get()), static_cast<TForm*>(twin.get())})
      FullRepaintSeconds(form);
  Report("Full repaint, caches ready:", InTurns(skinned.get(), twin.get(), kTurns, FullRepaintSeconds),
         kGoal);
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &PaintBeforeEachMove, nullptr, GetCurrentThreadId());
  const auto drag = InTurns(skinned.get(), twin.get(), kDragTurns,
                            [](TSampleAllControlsForm* form) { return ThumbDragSeconds(form->Memo()); });
  UnhookWindowsHookEx(hook);
  // A drag that did not scroll compares nothing: said beside the figures.
  const int skinnedLine = int(SendMessageW(skinned->Memo()->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  const int twinLine = int(SendMessageW(twin->Memo()->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  std::printf(
      "(the memo's bar drawn by the skin: %s; first line shown after the drag: %d skinned, %d not%s)\n",
      Served(skinned->Memo()->Handle()) ? "yes" : "no", skinnedLine, twinLine,
      skinnedLine == 0 || twinLine == 0 ? "; a drag that did not scroll: the ratio compares nothing" : "");
  Report("Thumb drag over the 1,000-line memo, 100 moves:", drag, 0);
  return 0;
}

}  // namespace
}  // namespace tk

int main() {
  tk::TUnitScope units;
  return tk::Run();
}
