// TDropSource: the IDropSource of a drag the toolkit starts, and StartOleDrag, which runs the system's
// drag loop with a data object.
#pragma once

#include "toolkit/controls/ComObject.h"

namespace tk {

class TDropSource : public TComObject<IDropSource> {
  TK_CLASS(TDropSource)

  // The drag follows `button` (MK_LBUTTON or MK_RBUTTON): releasing it drops, Esc cancels.
  explicit TDropSource(DWORD button = MK_LBUTTON) : FButton(button) {}

  // DRAGDROP_S_CANCEL for Esc or when the other mouse button joins, DRAGDROP_S_DROP when the button is
  // released, S_OK to go on.
  STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) noexcept override;
  // The system's cursors: DRAGDROP_S_USEDEFAULTCURSORS.
  STDMETHODIMP GiveFeedback(DWORD effect) noexcept override;

 private:
  DWORD FButton;
};

// Runs the drag loop (DoDragDrop) until the drop or the cancellation; the effect the target chose is
// stored in `effect` (DROPEFFECT_NONE when cancelled). The result is DoDragDrop's.
HRESULT StartOleDrag(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD& effect);

}  // namespace tk
