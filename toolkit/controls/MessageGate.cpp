// The message gate of the toolkit's window procedures, and the hook that drops forged posts in every
// message loop of a thread.
#include "toolkit/controls/MessageGate.h"

#include <utility>
#include <vector>

#include "toolkit/controls/Messages.h"
#include "toolkit/controls/SelfPostedMessages.h"

namespace tk {

namespace {

struct TPointerMessage {
  UINT Msg;
  bool (*CarriesPointer)(HWND, WPARAM);
};

// Filled while the libraries start, read by every thread afterwards.
std::vector<TPointerMessage>& PointerMessages() {
  static auto& messages = *new std::vector<TPointerMessage>{{WM_NOTIFY, nullptr}};
  return messages;
}

// The private message this thread is sending itself now (SendPrivateMessage), until a window procedure
// admits it.
struct TOwnSend {
  HWND Window;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  bool Pending;
};
thread_local TOwnSend ownSend{};
thread_local const TAdmittedMessage* admittedMessages = nullptr;

LRESULT CALLBACK DropForgedPosts(int code, WPARAM removal, LPARAM lParam) {
  if (code == HC_ACTION) DropForgedPost(*reinterpret_cast<MSG*>(lParam));
  return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

bool IsPrivateMessage(UINT msg) { return msg >= CM_BASE && msg < 0xC000; }

bool IsPointerMessage(HWND window, UINT msg, WPARAM wParam) {
  for (const TPointerMessage& m : PointerMessages())
    if (m.Msg == msg && (!m.CarriesPointer || m.CarriesPointer(window, wParam))) return true;
  return false;
}

void RegisterPointerMessage(UINT msg, bool (*carriesPointer)(HWND window, WPARAM wParam)) {
  PointerMessages().push_back({msg, carriesPointer});
}

bool SentByAnotherThread() {
  return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0;
}

TAdmittedMessage::TAdmittedMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    : FWindow(window), FMsg(msg), FWParam(wParam), FLParam(lParam), FOuter(admittedMessages) {
  admittedMessages = this;
}

TAdmittedMessage::~TAdmittedMessage() { admittedMessages = FOuter; }

bool TAdmittedMessage::Names(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) const {
  return FWindow == window && FMsg == msg && FWParam == wParam && FLParam == lParam;
}

bool AdmitMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (IsPrivateMessage(msg)) {
    if (!SentByAnotherThread())
      for (const TAdmittedMessage* a = admittedMessages; a; a = a->Outer())
        if (a->Names(window, msg, wParam, lParam)) return true;
    // The system says nothing about who sent a message to a window of this thread, and the same for
    // every message handled while another thread's send is: the toolkit's own sends and posts say it.
    if (ownSend.Pending && ownSend.Window == window && ownSend.Msg == msg && ownSend.WParam == wParam &&
        ownSend.LParam == lParam) {
      ownSend.Pending = false;
      return true;
    }
    return TakePrivatePost(window, msg, wParam, lParam);
  }
  if (IsPointerMessage(window, msg, wParam)) return !SentByAnotherThread();
  return true;
}

LRESULT SendPrivateMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A window from a message's parameters may be another process's, which would hold this thread until it
  // answered, and would learn what the message carries.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return 0;
  const TOwnSend saved = std::exchange(ownSend, TOwnSend{window, msg, wParam, lParam, true});
  const LRESULT result = SendMessageW(window, msg, wParam, lParam);
  ownSend = saved;
  return result;
}

void DropForgedPost(MSG& msg) {
  if (IsPointerMessage(msg.hwnd, msg.message, msg.wParam)) msg.message = WM_NULL;
}

void GuardThreadMessages() {
  thread_local bool guarded = false;
  if (guarded) return;
  // Kept for the thread's life: the system removes a thread's hooks when the thread ends.
  guarded = SetWindowsHookExW(WH_GETMESSAGE, DropForgedPosts, nullptr, GetCurrentThreadId()) != nullptr;
}

}  // namespace tk
