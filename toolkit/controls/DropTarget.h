// TDropTarget: the IDropTarget of a window that accepts OLE drops, passing the drag on to its owner's
// handlers; RegisterDropTarget and RevokeDropTarget, which a control's window calls when it is made and
// destroyed (TWinControl::SetDropTarget).
#pragma once

#include "toolkit/controls/ComObject.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// The data being dragged, the keys and buttons held (MK_*), the point in screen coordinates, and the
// effect: on entry the effects the source allows, on return the one the handler chose (DROPEFFECT_*).
using TOleDragEvent = TMethodPtr<void(IDataObject* Data, DWORD KeyState, const TPoint& Point, DWORD& Effect)>;

class TDropTarget : public TComObject<IDropTarget> {
  TK_CLASS(TDropTarget)

  TDropTarget() = default;

  // Each holds the data object from DragEnter until DragLeave or Drop. The effect answered is the
  // handler's choice within what the source allows; DROPEFFECT_NONE without a handler. What a handler
  // raises goes to the application and answers E_UNEXPECTED with DROPEFFECT_NONE.
  STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept override;
  STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) noexcept override;
  STDMETHODIMP DragLeave() noexcept override;
  STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) noexcept override;

  // The data of the drag under way; nil outside one.
  IDataObject* Data() const { return FData.Get(); }

  TOleDragEvent OnDragEnter;
  TOleDragEvent OnDragOver;
  TNotifyEvent OnDragLeave;
  TOleDragEvent OnDrop;

 private:
  HRESULT Fire(const TOleDragEvent& handler, IDataObject* data, DWORD keyState, POINTL point, DWORD* effect);

  TComPtr<IDataObject> FData;
};

// RegisterDragDrop of `target` for `wnd` (the thread must have OLE initialised); the result code.
HRESULT RegisterDropTarget(HWND wnd, IDropTarget* target);
// RevokeDragDrop; before the window is destroyed.
HRESULT RevokeDropTarget(HWND wnd);

}  // namespace tk
