// The viewer's side of a drag of its selection: making the drag source, running the system's drag loop
// and forgetting the source afterwards.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RPDragDrop.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/DropSource.h"

namespace tk {

TRPDropSource* TCustomRichPane::AcquireDropSource(DWORD& allowedEffects) {
  allowedEffects = DROPEFFECT_COPY;
  if (FOptions.Contains(rpoDisallowDrag)) return nullptr;
  if (!FDropSource) FDropSource = new TRPDropSource(this);
  return FDropSource;
}

void TCustomRichPane::ReleaseDropSource(bool) {
  if (TRPDropSource* source = std::exchange(FDropSource, nullptr)) source->Detach();
}

void TCustomRichPane::DropSourceGone(TRPDropSource* source) {
  if (FDropSource == source) FDropSource = nullptr;
}

void TCustomRichPane::DetachDropSource() {
  if (TRPDropSource* source = std::exchange(FDropSource, nullptr)) source->Detach();
}

Cardinal TCustomRichPane::HostPerformDragDrop() {
  DWORD allowed = 0;
  TRPDropSource* source = AcquireDropSource(allowed);
  if (!source) return 0;
  // The drag's own reference: the source goes when the drag and every receiver are done with it.
  TComPtr<TRPDropSource> hold(source);
  DWORD effect = DROPEFFECT_NONE;
  StartOleDrag(static_cast<IDataObject*>(source), static_cast<IDropSource*>(source), allowed, effect);
  // A drop into this same editor moved the data itself and cleared the delete-after-move bit.
  ReleaseDropSource(effect == DROPEFFECT_MOVE && (RPData()->State & rpstDragMayDelete));
  return effect;
}

}  // namespace tk
