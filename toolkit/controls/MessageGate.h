// The gate every toolkit window procedure passes a message through first: which messages a window acts on,
// and from whom.
//
//   const TMessageGate gate(wnd, msg, wParam, lParam);         // a window procedure's first lines
//   if (!gate.Admitted()) return 0;
//   SendPrivateMessage(form->Handle(), CM_ACTIVATE, 0, 0);     // a private message through the window
//   PostPrivateMessage(Handle(), CM_RELEASE, 0);               // (SelfPostedMessages.h) one posted
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The toolkit's private numbers: its notifications (CM_*) and those a parent reflects to its children
// (CN_*), up to the registered window messages. Their parameters are objects of this thread.
bool IsPrivateMessage(UINT msg);

// Whether a handler of `window` reads message `msg` with `wParam` through a pointer that the system does
// not copy for another process: WM_NOTIFY, and the messages RegisterPointerMessage adds.
bool IsPointerMessage(HWND window, UINT msg, WPARAM wParam);
// A library's message whose handlers read or write through a parameter the system copies nothing for: for
// every window and wParam when `carriesPointer` is nil, else for those it names (a number below
// WM_APP means something else to each window class, so a class's handler names its windows). A number
// may be registered more than once; any registration that names the message counts. Registered while the
// library starts, before any window of it is made.
void RegisterPointerMessage(UINT msg, bool (*carriesPointer)(HWND window, WPARAM wParam) = nullptr);

// Whether the message being handled was sent by another thread or process (also as a notification or with
// a callback). The system keeps saying so for every message handled until that one is answered, the
// thread's own included.
bool SentByAnotherThread();

// Whether a window procedure of this thread may act on the message. Another process can send or post any
// number with any parameters to any window, and a pointer of another process cannot be told from ours by
// looking at it. Sent by another thread or process, a message is admitted only from the allow-list of
// OutsideMessages.h. A private message is admitted only as one of the toolkit's own posts
// (PostPrivateMessage) or as this thread's send (SendPrivateMessage); the message loops drop the posts
// the allow-list for posts refuses. A refused message is answered 0 and reaches no handler.
bool AdmitMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// The gate as a window procedure's first line, for as long as the procedure handles the message:
//   const TMessageGate gate(wnd, msg, wParam, lParam);
//   if (!gate.Admitted()) return 0;
// The system says another thread's send is being handled for every message handled meanwhile, the
// thread's own sends among them. A gate that admits another thread's message has the thread's sends
// followed until the procedure returns, so that the work the message asks for is this thread's own: its
// sends are admitted as such, and a send of another thread that comes meanwhile (a modal loop takes it)
// is judged as one.
class TMessageGate {
 public:
  TMessageGate(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  ~TMessageGate();
  TMessageGate(const TMessageGate&) = delete;
  TMessageGate& operator=(const TMessageGate&) = delete;
  bool Admitted() const { return FAdmitted; }

 private:
  bool FAdmitted;
  bool FFollowing;  // this gate started following the thread's sends
};

// While it lives, the message it names counts as admitted to the procedures below the one that admitted
// it: a subclass above a toolkit window (the skin engine's) admits a private message once, taking its
// token, and the window's own procedure, which it calls, gets the same message.
class TAdmittedMessage {
 public:
  TAdmittedMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  ~TAdmittedMessage();
  TAdmittedMessage(const TAdmittedMessage&) = delete;
  TAdmittedMessage& operator=(const TAdmittedMessage&) = delete;
  bool Names(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) const;
  const TAdmittedMessage* Outer() const { return FOuter; }

 private:
  HWND FWindow;
  UINT FMsg;
  WPARAM FWParam;
  LPARAM FLParam;
  const TAdmittedMessage* FOuter;
};

// Sends private message `msg` to `window`, a window of this thread, through its window procedure and
// whatever subclasses it, as this thread's own; nothing is sent to a window of another thread (0).
LRESULT SendPrivateMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Turns a post the allow-list for posts refuses into WM_NULL: a pointer message, which nobody of this
// process posts, a timer's message that names a procedure other than one of the thread's own timers
// (SetThreadTimer), and at a window of ours what AdmittedPost refuses.
void DropForgedPost(MSG& msg);
// Makes every message loop of this thread (ours, a dialog's, a menu's, a drag's) drop forged posts as it
// takes them from the queue; once per thread, before the thread's first toolkit window.
void GuardThreadMessages();

}  // namespace tk
