// The scroll handler's construction, its bars, and its window procedure.
#include "skins/controls/win32/ScrollWnd.h"

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollHandlers.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskScrollWnd, TskMainWnd)

TskScrollWnd::~TskScrollWnd() { ReleaseBars(); }

void TskScrollWnd::ReleaseBars() {
  delete std::exchange(HorzBar, nullptr);
  delete std::exchange(VertBar, nullptr);
}

void TskScrollWnd::Attach(bool Repaint) { AttachScrollHandler(this, HandledWnd, Repaint); }

TskScrollBar* TskScrollWnd::Bar(int kind) const {
  if (kind == SB_HORZ) return HorzBar;
  if (kind == SB_VERT) return VertBar;
  return nullptr;
}

void TskScrollWnd::PassOn(TMessage& Message) {
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskScrollWnd::HandleScrollDestroy(TMessage& Message) {
  PassOn(Message);
  if (Message.Result != 0) return;
  try {
    TskScrollWnd* self = this;
    DetachScrollHandler(HandledWnd, /*freeIt=*/false, /*frameChanged=*/false, self);
  } catch (...) {
    // The window is going either way; the handler is freed by its keeper.
  }
}

void TskScrollWnd::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY) {
    HandleScrollDestroy(Message);
    return;
  }
  if (Detached) {
    PassOn(Message);
    return;
  }
  TskMainWnd::WndProc(Message);
}

void TskScrollWnd::RefreshScrollInfo(bool) {
  if (HorzBar) HorzBar->ReadInfo();
  if (VertBar) VertBar->ReadInfo();
}

void TskScrollWnd::NCCalcSize(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::NCHitTest(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::NCMouseMove(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::NCLButtonDown(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::MouseMove(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::LButtonUp(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::Timer(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::StyleChanged(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::Notify(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::SetCursor(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::StartScrollRepeat(int) {}
void TskScrollWnd::DragHorzThumb(const TPoint&) {}
void TskScrollWnd::DragVertThumb(const TPoint&) {}
bool TskScrollWnd::HandleScrollCommand(TMessage&) { return false; }
void TskScrollWnd::PaintNonClient(TMessage& Message) { PassOn(Message); }

}  // namespace tk
