// TskWindowProcLink: what a skin handler (or a form provider) installs as the WindowProc of a toolkit
// control (or of a skinned form) in its place. The control's chain then holds the link, not the handler:
// when another party has put its own WindowProc on top (keeping ours to call), the handler can still be
// freed, and the link stays behind as a pass-through to the WindowProc it replaced, owned and freed by the
// control.
//   auto* link = new TskWindowProcLink(control, handler);  // control->WindowProc now reaches the handler
//   link->Saved()(message);                                 // what the handler leaves alone
//   if (!link->Unhook()) ...                                // someone chained on top: the link stays
// Its installer holds it in a THeldWindowProcLink, which lets it go (LetGo) unless Unhook took it first.
#pragma once

#include <memory>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/Window.h"

namespace tk {

class TControl;
class TskMainWnd;

class TskWindowProcLink : public TComponent {
  TK_CLASS(TskWindowProcLink)

  // Replaces `control`'s WindowProc by the link's, which hands every message to `handler` (borrowed).
  TskWindowProcLink(TControl* control, TskMainWnd* handler);
  // The same for any procedure of an object that lives until Unhook.
  TskWindowProcLink(TControl* control, TWndMethod target);

  // The WindowProc the link replaced.
  const TWndMethod& Saved() const { return FSaved; }
  // The WindowProc the link installs, as a WindowProc put on top of it keeps it.
  TWndMethod Installed() { return TWndMethod(this, &TskWindowProcLink::WindowProc); }
  // Puts the saved WindowProc back and frees the link, when the link is still the control's WindowProc:
  // true. Otherwise another party's WindowProc calls the link: the handler is let go, the link passes
  // every message to the saved WindowProc from now on and is left to the control to free; false. Either
  // way the link must not be used afterwards.
  bool Unhook();
  // Unhook, where the control is still there to take its procedure back; where the control itself is
  // going, its window and WindowProc are gone already and nothing calls the link: it is freed.
  void LetGo();

 private:
  void WindowProc(TMessage& message);

  TControl* FControl;  // borrowed
  TWndMethod FTarget;  // borrowed object; nil once the link only passes through
  TWndMethod FSaved;
};

struct TLetWindowProcLinkGo {
  void operator()(TskWindowProcLink* link) const { link->LetGo(); }
};
// The installer's hold on its link, until Unhook (after release) or LetGo ends it.
using THeldWindowProcLink = std::unique_ptr<TskWindowProcLink, TLetWindowProcLinkGo>;

}  // namespace tk
