// TDropSource and the drag loop.
#include "toolkit/controls/DropSource.h"

namespace tk {

// Tells the system when an OLE drag drops or cancels, and runs the drag, reporting no effect
// unless it dropped.
TK_IMPLEMENT_CLASS(TDropSource, TObject)

STDMETHODIMP TDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) noexcept {
  const DWORD buttons = MK_LBUTTON | MK_RBUTTON;
  // For a drag by MK_LBUTTON, a pressed MK_RBUTTON survives the mask and cancels, even if the left
  // button is up.
  if (escapePressed || (keyState & buttons & ~FButton)) return DRAGDROP_S_CANCEL;
  if (!(keyState & FButton)) return DRAGDROP_S_DROP;
  return S_OK;
}

STDMETHODIMP TDropSource::GiveFeedback(DWORD) noexcept { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT StartOleDrag(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD& effect) {
  effect = DROPEFFECT_NONE;
  UseMainThreadOle();
  const HRESULT result = DoDragDrop(data, source, allowedEffects, &effect);
  if (result != DRAGDROP_S_DROP) effect = DROPEFFECT_NONE;
  return result;
}

}  // namespace tk
