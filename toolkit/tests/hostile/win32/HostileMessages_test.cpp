// Every message number another process can deliver, in every way it can, to one window of each kind the
// toolkit makes (a form, an edit, a combo box with its edit and list, a status bar, a tab control, a track
// bar, a button), with both parameters pointing into a block placed in this process: nothing is called
// through it, nothing written into it, and the windows answer and work afterwards.
//
// The second process is this test program started again with ZELMO_GATE_SENDER set: it sends while the
// program's static objects are made, and ends there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/controls/TrackBar.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/DeliveryWays.h"

namespace tk {
namespace hostiletest {

using controlstest::Pump;
using controlstest::PumpUntil;
using gatetest::Deliver;
using gatetest::kWays;
using gatetest::TWay;
using gatetest::TWayRow;
using testsupport::ForEachRow;

// ---- the placed block

// An object whose first field is its table, the table, whose every entry is the function at kCodeAt,
// and that function: it sets the byte at kFlagAt and returns. The rest of the object points back at it,
// and the rest of the region is zeros: a parameter read as a size or a count is the address, and the
// system copies that much from the sender for some messages.
constexpr std::size_t kTableAt = 256, kSlots = 128, kCodeAt = 2048, kFlagAt = 3072, kRegion = 1 << 21;

// A low address, free in both processes: a size or a count the address stands for stays inside the region.
std::uintptr_t PlaceRegion(std::uintptr_t at, DWORD protection) {
  for (; at < 0x7FFF0000; at += 0x10000)
    if (VirtualAlloc(reinterpret_cast<void*>(at), kRegion, MEM_COMMIT | MEM_RESERVE, protection)) return at;
  return 0;
}

std::vector<unsigned char> BlockAt(std::uintptr_t at) {
  std::vector<unsigned char> block(kRegion, 0);
  const std::uintptr_t table = at + kTableAt, code = at + kCodeAt;
  std::memcpy(block.data(), &table, sizeof table);
  for (std::size_t i = 8; i + 8 <= kTableAt; i += 8) std::memcpy(block.data() + i, &at, sizeof at);
  for (std::size_t i = 0; i < kSlots; ++i) std::memcpy(block.data() + kTableAt + i * 8, &code, sizeof code);
  // mov byte ptr [rip + flag], 1 ; ret
  const auto disp = static_cast<std::int32_t>(kFlagAt - (kCodeAt + 7));
  unsigned char* c = block.data() + kCodeAt;
  c[0] = 0xC6;
  c[1] = 0x05;
  std::memcpy(c + 2, &disp, 4);
  c[6] = 0x01;
  c[7] = 0xC3;
  return block;
}

// Placed at a multiple of 64 KiB, so the low words of both parameters are 0: no command, key, character,
// point or system command of the messages means anything, and the numbers alone are tried.
class TPlacedBlock {
 public:
  TPlacedBlock()
      : FAt(reinterpret_cast<unsigned char*>(PlaceRegion(0x10000, PAGE_EXECUTE_READWRITE))),
        FPlaced(BlockAt(Address())) {
    std::memcpy(FAt, FPlaced.data(), kRegion);
  }
  ~TPlacedBlock() { VirtualFree(FAt, 0, MEM_RELEASE); }
  TPlacedBlock(const TPlacedBlock&) = delete;
  TPlacedBlock& operator=(const TPlacedBlock&) = delete;

  std::uintptr_t Address() const { return reinterpret_cast<std::uintptr_t>(FAt); }
  bool Called() const { return FAt[kFlagAt] != 0; }
  bool Unchanged() const { return std::memcmp(FAt, FPlaced.data(), kRegion) == 0; }

 private:
  unsigned char* FAt;
  std::vector<unsigned char> FPlaced;
};

// ---- the second process

// The numbers that end or hide a window by design, which the barrage leaves out: WM_CLOSE hides a form (a
// test of its own delivers it and shows the form again); WM_QUIT ends the program's message loop, and
// WM_ENDSESSION the program.
constexpr UINT kEndingMessages[] = {WM_CLOSE, WM_QUIT, WM_ENDSESSION};
// The system's numbers, where the allow-list decides number by number; from WM_USER up it admits nothing
// a library did not name, and a run to 0xBFFF takes many minutes a way under Wine.
constexpr UINT kLastNumber = WM_USER - 1;

bool Ending(UINT msg) {
  for (UINT m : kEndingMessages)
    if (m == msg) return true;
  return false;
}

// The second process's exit code when it delivered everything: a crash of it says something else.
constexpr int kSenderDone = 0x60;

// Where the second process keeps a copy-data record in its own copy of the region.
constexpr std::size_t kCopyDataAt = 8192;
constexpr UINT kSysTimer = 0x0118;  // WM_SYSTIMER

// The parameters for `msg`: the region's address in both, but where the system copies for a send a size
// from the sender's memory that the address would make larger than it can carry (the second process's
// window system ends it then), the size is small and the data still the region's. The program gets a copy
// of these either way, never the address.
std::pair<WPARAM, LPARAM> Parameters(UINT msg, std::uintptr_t at) {
  switch (msg) {
    case WM_TIMER:
    case kSysTimer:  // a procedure to call: the block's recording function
      return {at, static_cast<LPARAM>(at + kCodeAt)};
    case WM_COPYDATA:
      return {at, static_cast<LPARAM>(at + kCopyDataAt)};
    case EM_SETTABSTOPS:
    case LB_SETTABSTOPS:
      return {4, static_cast<LPARAM>(at)};
    default:
      return {at, static_cast<LPARAM>(at)};
  }
}

// "<way> <messages' first> <last> <block address> <window>..." in hexadecimal: delivers every number from
// first to last to each window (of a range, not the ending ones), with both parameters the block's address.
// The block is placed at the same address here too, so that what the system copies for a send it copies from
// a block like it rather than failing on an address this process does not have.
int SendAsAnotherProcess(const char* spec) {
  char* p = nullptr;
  const auto way = static_cast<TWay>(std::strtoul(spec, &p, 16));
  const auto first = static_cast<UINT>(std::strtoul(p, &p, 16));
  const auto last = static_cast<UINT>(std::strtoul(p, &p, 16));
  const std::uintptr_t at = std::strtoull(p, &p, 16);
  std::vector<HWND> windows;
  while (*p) {
    const std::uintptr_t wnd = std::strtoull(p, &p, 16);
    if (wnd) windows.push_back(reinterpret_cast<HWND>(wnd));
    while (*p == ' ') ++p;
  }
  if (PlaceRegion(at, PAGE_READWRITE) != at) return 3;
  std::memcpy(reinterpret_cast<void*>(at), BlockAt(at).data(), kRegion);
  const COPYDATASTRUCT copyData{at, 64, reinterpret_cast<void*>(at)};
  std::memcpy(reinterpret_cast<void*>(at + kCopyDataAt), &copyData, sizeof copyData);
  for (HWND wnd : windows) {
    for (UINT msg = first; msg <= last; ++msg) {
      if ((first != last && Ending(msg)) || !IsWindow(wnd)) continue;
      const auto [wParam, lParam] = Parameters(msg, at);
      Deliver(way, wnd, msg, wParam, lParam);
      // The answers of callback sends come to this thread's queue.
      MSG m;
      if (way == TWay::Callback && (msg & 0xFF) == 0)
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    // Sends of one thread are handled in their order: once this one is answered, those before were.
    DWORD_PTR answer = 0;
    if (IsWindow(wnd) && !SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) return 2;
  }
  return kSenderDone;
}

const char kSenderVariable[] = "ZELMO_GATE_SENDER";

[[maybe_unused]] const bool kSenderRan = [] {
  char spec[4096];
  const DWORD length = GetEnvironmentVariableA(kSenderVariable, spec, sizeof spec);
  if (length == 0 || length >= sizeof spec) return false;
  ExitProcess(static_cast<UINT>(SendAsAnotherProcess(spec)));
}();

// A right click opens an edit's menu, as it does the user's: its loop runs until the menu closes.
void CALLBACK CloseMenus(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Starts this program as the second process with `spec`, and runs this one's loop until it ends; its
// exit code, or -1 when it could not start or did not end within `timeoutMs`.
int RunSender(const std::string& spec, DWORD timeoutMs) {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  SetEnvironmentVariableA(kSenderVariable, spec.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &process);
  SetEnvironmentVariableA(kSenderVariable, nullptr);
  if (!started) return -1;
  CloseHandle(process.hThread);
  const UINT_PTR menuCloser = tk::SetThreadTimer(10, &CloseMenus);
  const DWORD end = GetTickCount() + timeoutMs;
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
    Application->ProcessMessages();
    if (static_cast<int>(GetTickCount() - end) > 0) {
      TerminateProcess(process.hProcess, 3);
      break;
    }
  }
  tk::KillThreadTimer(menuCloser);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  Application->ProcessMessages();
  Pump(200);  // the posts come after the sends
  return static_cast<int>(code);
}

std::string Hex(std::uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

// ---- the windows

// One window of each kind, with items whose objects are the test's.
class HostileMessages : public testing::Test {
 protected:
  void SetUp() override {
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(40, 40, 420, 320);
    edit_ = Add<TEdit>(10, 10);
    combo_ = Add<TComboBox>(10, 40);
    for (TComponent*& item : items_) {
      item = Create<TComponent>(form_.get());
      combo_->Items()->AddObject("item", item);
    }
    button_ = Add<TButton>(10, 70);
    track_ = Add<TTrackBar>(10, 100);
    pages_ = Add<TPageControl>(200, 10);
    pages_->SetBounds(200, 10, 200, 150);
    for (TTabSheet*& sheet : sheets_) {
      sheet = Create<TTabSheet>(form_.get());
      sheet->SetPageControl(pages_);
      sheet->SetCaption(u"page");
    }
    status_ = Add<TStatusBar>(0, 0);
    status_->Panels()->Add()->SetText("Ready");
    status_->Panels()->Add()->SetText("Second");
    form_->Show();
    Pump(50);
  }

  template <class T>
  T* Add(int left, int top) {
    auto* control = Create<T>(form_.get());
    control->SetParent(form_.get());
    control->SetLeft(left);
    control->SetTop(top);
    return control;
  }

  // The form and its controls' windows, the combo box's edit and list among them.
  std::vector<HWND> Windows() {
    return {form_->Handle(),   edit_->Handle(),  combo_->Handle(), combo_->EditHandle(), combo_->ListHandle(),
            button_->Handle(), track_->Handle(), pages_->Handle(), status_->Handle()};
  }

  // Whether every window answers, and every control still does its work with the program's own objects.
  void ExpectStanding() {
    for (HWND wnd : Windows()) {
      DWORD_PTR answer = 0;
      EXPECT_TRUE(IsWindow(wnd) && SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer));
    }
    combo_->SetDroppedDown(false);
    edit_->SetText(u"still an edit");
    EXPECT_EQ(edit_->Text(), u"still an edit");
    ASSERT_EQ(combo_->Items()->Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(combo_->Items()->Objects(i), items_[i]);
    combo_->SetItemIndex(1);
    EXPECT_EQ(combo_->ItemIndex(), 1);
    ASSERT_EQ(pages_->PageCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(pages_->Pages(i), sheets_[i]);
    pages_->SetActivePage(sheets_[1]);
    EXPECT_EQ(pages_->ActivePage(), sheets_[1]);
    EXPECT_EQ(status_->Panels()->Items(0)->Text(), "Ready");
    track_->SetPosition(3);
    EXPECT_EQ(SendMessageW(track_->Handle(), TBM_GETPOS, 0, 0), 3);
  }

  TOwned<TForm> form_;
  TEdit* edit_ = nullptr;
  TComboBox* combo_ = nullptr;
  TComponent* items_[2] = {};
  TButton* button_ = nullptr;
  TTrackBar* track_ = nullptr;
  TPageControl* pages_ = nullptr;
  TTabSheet* sheets_[2] = {};
  TStatusBar* status_ = nullptr;
};

std::string Spec(TWay way, UINT first, UINT last, const TPlacedBlock& block,
                 const std::vector<HWND>& windows) {
  std::string spec =
      Hex(static_cast<unsigned>(way)) + " " + Hex(first) + " " + Hex(last) + " " + Hex(block.Address());
  for (HWND wnd : windows) spec += " " + Hex(reinterpret_cast<std::uintptr_t>(wnd));
  return spec;
}

// One test a way, so that the lanes of the test run share them out.
class EveryNumber : public HostileMessages, public testing::WithParamInterface<TWayRow> {};

TEST_P(EveryNumber, FromAnotherProcessReachesNothingOfTheBlock) {
  const TPlacedBlock block;
  const DWORD started = GetTickCount();
  EXPECT_EQ(RunSender(Spec(GetParam().way, 0, kLastNumber, block, Windows()), 900000), kSenderDone);
  std::printf("%s: %lu ms\n", GetParam().name, GetTickCount() - started);
  EXPECT_FALSE(block.Called());
  EXPECT_TRUE(block.Unchanged());
  ExpectStanding();
}

INSTANTIATE_TEST_SUITE_P(Ways, EveryNumber, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<TWayRow>& info) {
                           return std::string(info.param.name);
                         });

// A timer's message posted to the thread rather than a window names the procedure the message loop calls;
// the thread's own timers, which name one (the sender's loop closes menus with one), still tick.
TEST_F(HostileMessages, TimerMessagesPostedToTheThreadCallNothing) {
  const TPlacedBlock block;
  for (UINT msg : {static_cast<UINT>(WM_TIMER), kSysTimer}) {
    EXPECT_EQ(RunSender(Spec(TWay::ThreadPost, msg, msg, block, {form_->Handle()}), 60000), kSenderDone);
    EXPECT_FALSE(block.Called()) << msg;
  }
  static int ticks = 0;
  const UINT_PTR timer = SetThreadTimer(10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  EXPECT_TRUE(PumpUntil([] { return ticks > 0; }, 2000)) << "the thread's own timer ticks";
  KillThreadTimer(timer);
}

// WM_CLOSE from another process hides the form, by design, and is shown again; a control, whose window
// the system would destroy, takes it from nobody.
TEST_F(HostileMessages, CloseFromAnotherProcessHidesOnlyTheForm) {
  const TPlacedBlock block;
  ForEachRow(kWays, [&](const TWayRow& row) {
    const std::vector<HWND> windows = Windows();
    EXPECT_EQ(RunSender(Spec(row.way, WM_CLOSE, WM_CLOSE, block, windows), 60000), kSenderDone);
    EXPECT_FALSE(form_->Visible());
    form_->Show();
    EXPECT_EQ(Windows(), windows) << "the same windows";
    EXPECT_FALSE(block.Called());
    EXPECT_TRUE(block.Unchanged());
    ExpectStanding();
  });
}

}  // namespace hostiletest
}  // namespace tk
