// What a form provider asks of the parts that stand beside it: the control adapter, the border window, the
// scroll handler of the form's own scroll bars and the caption animations. Each part fills its slots from
// its unit's start-up and owns what it makes for a provider (freeing it through the same slots); until then
// a slot is empty and the provider goes on without that part: no adapter, no border window.
//   if (auto attach = ProviderServices().AttachControls) attach(provider);
#pragma once

#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TComponent;
class TsSkinProvider;
class TWinControl;

struct TProviderServices {
  // Makes the provider's control adapter when it has none and attaches handlers to all of the form's
  // controls; again on a later call (a skin change).
  void (*AttachControls)(TsSkinProvider* provider) = nullptr;
  // Passes CmdRemoveSkin to the adapter and frees it.
  void (*DetachControls)(TsSkinProvider* provider) = nullptr;
  void (*AdapterMessage)(TsSkinProvider* provider, TMessage& message) = nullptr;
  // A windowed control joined the form: it gets its handler when the adapter skins it.
  void (*AdapterAddControl)(TsSkinProvider* provider, TWinControl* control) = nullptr;
  // `component` goes (already no more than a component): the adapter forgets it when it holds it.
  void (*AdapterRemoveControl)(TsSkinProvider* provider, TComponent* component) = nullptr;

  // `wanted`: the border window made when missing, given the skin data and repainted; else freed.
  void (*UpdateBorderForm)(TsSkinProvider* provider, bool wanted) = nullptr;
  // `skinned`: a handler made for the form's own scroll bars (one already detached freed first); else
  // the handler freed.
  void (*UpdateScrollHandler)(TsSkinProvider* provider, bool skinned) = nullptr;

  // The system's transitions off the window while the provider paints its frame.
  void (*DisableDwmTransitions)(HWND wnd, bool disable) = nullptr;
};
TProviderServices& ProviderServices();

}  // namespace tk
