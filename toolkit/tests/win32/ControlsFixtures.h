// Helpers of the control tests: message pumping, pixel probes, input injection through the message
// loop, a watcher that answers message boxes, form definitions given as text, a recorder of the exceptions
// the application handles, an event counter, and a fixture of a form that tests add controls onto.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/WindowText.h"

namespace tk {
// Rectangles in failure messages.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace tk

namespace controlstest {

// Runs the application's message loop until `done` holds or `timeoutMs` passed; true when it held.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    tk::Application->ProcessMessages();
    Sleep(5);
  }
  return true;
}

// Handles messages for `ms` milliseconds.
inline void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

// Turns of the application's loop (idle times included, which Pump does not reach) until `done` holds, at
// most 100; a timer's messages end its waits for input.
inline void TurnTheLoopUntil(const std::function<bool()>& done) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  for (int turn = 0; turn < 100 && !done(); ++turn) tk::Application->HandleMessage();
  KillTimer(nullptr, timer);
}

// Makes `window` the foreground window, on top of the windows other test programs show on the same
// display (focus and what lies under a point depend on it); true once it is.
inline bool BringToForeground(HWND window) {
  return PumpUntil([window] {
    SetForegroundWindow(window);
    return GetForegroundWindow() == window;
  });
}

// The colour (0x00BBGGRR) of client pixel (x, y) of `wnd` as the window shows it.
inline tk::TColor ClientPixel(HWND wnd, int x, int y) {
  HDC dc = GetDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return static_cast<tk::TColor>(c);
}

// Posts a click at client point (x, y) of `wnd` and handles it.
inline void Click(HWND wnd, int x, int y) {
  const LPARAM pos = MAKELPARAM(x, y);
  PostMessageW(wnd, WM_MOUSEMOVE, 0, pos);
  PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, pos);
  PostMessageW(wnd, WM_LBUTTONUP, 0, pos);
  tk::Application->ProcessMessages();
}

// Posts a key press (down and up; the message loop's TranslateMessage makes the character) to `wnd` and
// handles it through the loop, so that the toolkit's key routing (shortcuts, dialog keys, accelerators)
// sees it. With `alt` the key comes as a system key, Alt held.
inline void PressKey(HWND wnd, WPARAM key, bool alt = false) {
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  const LPARAM altBit = alt ? 0x20000000 : 0;
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(wnd, down, key, 1 | scan | altBit);
  PostMessageW(wnd, up, key, static_cast<LPARAM>(0xC0000001) | scan | altBit);
  tk::Application->ProcessMessages();
}

// Answers the next message boxes of this thread: presses `button` in each and keeps their texts.
class TMessageBoxWatcher {
 public:
  explicit TMessageBoxWatcher(int button = IDOK) : button_(button) {
    current_ = this;
    timer_ = tk::SetThreadTimer(50, &Tick);
  }
  ~TMessageBoxWatcher() {
    tk::KillThreadTimer(timer_);
    current_ = nullptr;
  }
  TMessageBoxWatcher(const TMessageBoxWatcher&) = delete;
  TMessageBoxWatcher& operator=(const TMessageBoxWatcher&) = delete;

  std::vector<std::wstring> Texts;
  std::vector<std::wstring> Captions;

 private:
  static BOOL CALLBACK Find(HWND wnd, LPARAM) {
    wchar_t cls[32];
    GetClassNameW(wnd, cls, 32);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(wnd)) return TRUE;
    wchar_t text[1024] = {};
    GetDlgItemTextW(wnd, 0xFFFF, text, 1024);
    wchar_t caption[256] = {};
    GetWindowTextW(wnd, caption, 256);
    current_->Texts.push_back(text);
    current_->Captions.push_back(caption);
    PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(current_->button_, BN_CLICKED), 0);
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_) EnumThreadWindows(GetCurrentThreadId(), &Find, 0);
  }

  int button_;
  UINT_PTR timer_ = 0;
  static inline TMessageBoxWatcher* current_ = nullptr;
};

// Form definitions the tests give as text, found by class name while the scope lives.
class TDefinitions {
 public:
  TDefinitions() {
    current_ = this;
    tk::SetDefinitionFinder(&Find);
  }
  ~TDefinitions() {
    tk::SetDefinitionFinder(nullptr);
    current_ = nullptr;
  }
  TDefinitions(const TDefinitions&) = delete;
  TDefinitions& operator=(const TDefinitions&) = delete;

  void Add(const std::string& className, const std::string& text) { texts_[className] = text; }

 private:
  static bool Find(std::string_view className, tk::AnsiString& definition) {
    if (!current_) return false;
    auto found = current_->texts_.find(std::string(className));
    if (found == current_->texts_.end()) return false;
    definition = found->second;
    return true;
  }

  std::map<std::string, std::string> texts_;
  static inline TDefinitions* current_ = nullptr;
};

// Takes the application's exceptions for a scope (its OnException) and keeps what arrives.
class TExceptionRecorder {
 public:
  TExceptionRecorder() : saved_(tk::Application->OnException) {
    tk::Application->OnException = tk::TExceptionEvent(this, &TExceptionRecorder::Handle);
  }
  ~TExceptionRecorder() { tk::Application->OnException = saved_; }
  TExceptionRecorder(const TExceptionRecorder&) = delete;
  TExceptionRecorder& operator=(const TExceptionRecorder&) = delete;

  int Count = 0;
  tk::TObject* LastSender = nullptr;
  std::string LastMessage;

 private:
  void Handle(tk::TObject* sender, tk::Exception* e) {
    ++Count;
    LastSender = sender;
    LastMessage = e->Message;
  }
  tk::TExceptionEvent saved_;
};

// The definition of `root` as text; written as a descendant of `ancestor` when one is given.
inline tk::AnsiString WrittenText(tk::TComponent* root, tk::TComponent* ancestor = nullptr) {
  tk::TMemoryStream binary;
  tk::WriteDescendent(&binary, root, ancestor);
  binary.SetPosition(0);
  tk::TStringStream text;
  tk::ObjectBinaryToText(&binary, &text);
  return text.DataString();
}

// Counts the notifications it receives.
struct TEventCounter {
  int Count = 0;
  tk::TObject* LastSender = nullptr;
  void Notify(tk::TObject* sender) {
    ++Count;
    LastSender = sender;
  }
};

// The class name of a window.
inline std::wstring ClassNameOf(HWND wnd) {
  wchar_t name[256] = {};
  GetClassNameW(wnd, name, 256);
  return name;
}

// A borderless form of each test's own, at the fixture's place, with controls added onto it.
class TFormTest : public testing::Test {
 protected:
  explicit TFormTest(const tk::TRect& formBounds) : formBounds_(formBounds) {}

  void SetUp() override {
    // The display's pointer stays where the program before left it (another test program, a black-box
    // test's clicks): resting over the form, it would send the controls mouse moves that no test made. It
    // waits in the screen's far corner, away from the test forms.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    form_.reset(tk::Create<tk::TForm>(nullptr, tk::CreateNew));
    form_->SetBorderStyle(tk::bsNone);
    form_->SetBoundsRect(formBounds_);
  }

  template <class T>
  T* Add(const tk::TRect& bounds) {
    auto* control = new T(form_.get());
    control->SetParent(form_.get());
    control->SetBoundsRect(bounds);
    return control;
  }

  void ShowAndPaint() {
    form_->Show();
    form_->Update();
    Pump(30);
  }

  tk::TOwned<tk::TForm> form_;

 private:
  tk::TRect formBounds_;
};

}  // namespace controlstest
