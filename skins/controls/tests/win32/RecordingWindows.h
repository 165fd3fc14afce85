// Test peers of the skin handlers: a foreign window procedure and a toolkit WindowProc that record every
// message reaching them and pass it on, placed under a handler (what it passes on must arrive unchanged)
// or over it (another party that subclassed the window after the handler).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/controls/Control.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk::skintests {

// Answered by every recorder itself, from both parameters in full width: a truncated wParam, lParam or
// result shows.
constexpr UINT kEchoMessage = WM_APP + 7;
inline LRESULT EchoOf(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam ^ WPARAM(lParam)) + 1; }

struct TRecorded {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  std::string AnsiText;     // WM_SETTEXT's text as the recorder got it, in an ANSI window...
  std::u16string WideText;  // ...or in a wide one
};

// The messages a recorder saw.
class TSeenMessages {
 public:
  // The messages of number `msg`.
  std::vector<TRecorded> Seen(UINT msg) const {
    std::vector<TRecorded> out;
    for (const TRecorded& r : seen_)
      if (r.Msg == msg) out.push_back(r);
    return out;
  }
  void Clear() { seen_.clear(); }
  // Every message, in the order they came.
  const std::vector<TRecorded>& All() const { return seen_; }

 protected:
  std::vector<TRecorded> seen_;
};

// A window procedure put in front of a foreign window's own, in the window's character set.
class TProcRecorder : public TSeenMessages {
 public:
  enum TPlace { Under, Over };
  TProcRecorder(HWND wnd, TPlace place) : wnd_(wnd), place_(place), unicode_(IsWindowUnicode(wnd)) {
    Recorders(place_)[wnd_] = this;
    const WNDPROC proc = place_ == Under ? &UnderProc : &OverProc;
    previous_ = reinterpret_cast<WNDPROC>(
        unicode_ ? SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc))
                 : SetWindowLongPtrA(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
  }
  ~TProcRecorder() { Recorders(place_).erase(wnd_); }
  TProcRecorder(const TProcRecorder&) = delete;
  TProcRecorder& operator=(const TProcRecorder&) = delete;

  // Puts back the procedure it replaced (only right while it is the window's).
  void Remove() {
    if (unicode_)
      SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    else
      SetWindowLongPtrA(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  }

 private:
  static std::map<HWND, TProcRecorder*>& Recorders(TPlace place) {
    static std::map<HWND, TProcRecorder*> under, over;
    return place == Under ? under : over;
  }
  static LRESULT CALLBACK UnderProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    return Recorders(Under).at(wnd)->Handle(msg, w, l);
  }
  static LRESULT CALLBACK OverProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    return Recorders(Over).at(wnd)->Handle(msg, w, l);
  }
  LRESULT Handle(UINT msg, WPARAM w, LPARAM l) {
    TRecorded r{msg, w, l, {}, {}};
    if (msg == WM_SETTEXT && l) {
      if (unicode_)
        r.WideText = reinterpret_cast<const char16_t*>(l);
      else
        r.AnsiText = reinterpret_cast<const char*>(l);
    }
    seen_.push_back(r);
    if (msg == kEchoMessage) return EchoOf(w, l);
    return unicode_ ? CallWindowProcW(previous_, wnd_, msg, w, l)
                    : CallWindowProcA(previous_, wnd_, msg, w, l);
  }

  HWND wnd_;
  TPlace place_;
  bool unicode_;
  WNDPROC previous_ = nullptr;
};

// A WindowProc put in front of a toolkit control's.
class TWindowProcRecorder : public TSeenMessages {
 public:
  explicit TWindowProcRecorder(tk::TControl* control) : control_(control), previous_(control->WindowProc) {
    control_->WindowProc = Installed();
  }
  // Puts back the WindowProc it replaced (only right while it is the control's).
  void Remove() { control_->WindowProc = previous_; }

 private:
  tk::TWndMethod Installed() const {
    return tk::TWndMethod(const_cast<TWindowProcRecorder*>(this), &TWindowProcRecorder::WindowProc);
  }
  void WindowProc(tk::TMessage& m) {
    seen_.push_back({m.Msg, m.WParam, m.LParam, {}, {}});
    if (m.Msg == kEchoMessage)
      m.Result = EchoOf(m.WParam, m.LParam);
    else
      previous_(m);
  }

  tk::TControl* control_;
  tk::TWndMethod previous_;
};

}  // namespace tk::skintests
