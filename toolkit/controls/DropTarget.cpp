// TDropTarget: the drag's data held across the calls, and the handlers run without letting exceptions
// out.
#include "toolkit/controls/DropTarget.h"

namespace tk {

TK_IMPLEMENT_CLASS(TDropTarget, TObject)

HRESULT TDropTarget::Fire(const TOleDragEvent& handler, IDataObject* data, DWORD keyState, POINTL point,
                          DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  if (!handler) return S_OK;
  const HRESULT result = ComGuard(this, [&] {
    DWORD chosen = allowed;
    handler(data, keyState, TPoint{point.x, point.y}, chosen);
    // A handler may only pick among the effects the source allows (scrolling is always allowed).
    *effect = chosen & (allowed | DROPEFFECT_SCROLL);
    return S_OK;
  });
  if (FAILED(result)) *effect = DROPEFFECT_NONE;
  return result;
}

STDMETHODIMP TDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept {
  if (!data) return E_INVALIDARG;
  FData = TComPtr<IDataObject>(data);
  return Fire(OnDragEnter, data, keyState, point, effect);
}

STDMETHODIMP TDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) noexcept {
  if (!FData) {
    if (effect) *effect = DROPEFFECT_NONE;
    return effect ? S_OK : E_INVALIDARG;
  }
  return Fire(OnDragOver, FData.Get(), keyState, point, effect);
}

STDMETHODIMP TDropTarget::DragLeave() noexcept {
  FData = TComPtr<IDataObject>();
  if (!OnDragLeave) return S_OK;
  return ComGuard(this, [&] {
    OnDragLeave(this);
    return S_OK;
  });
}

STDMETHODIMP TDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept {
  if (!data) return E_INVALIDARG;
  // The reference is dropped whatever the handler does.
  TComPtr<IDataObject> held = std::move(FData);
  return Fire(OnDrop, data, keyState, point, effect);
}

HRESULT RegisterDropTarget(HWND wnd, IDropTarget* target) {
  UseMainThreadOle();
  return RegisterDragDrop(wnd, target);
}

HRESULT RevokeDropTarget(HWND wnd) { return RevokeDragDrop(wnd); }

}  // namespace tk
