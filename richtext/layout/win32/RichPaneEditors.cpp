// The viewer with the in-place editors inside it: invalidating and repainting them with the control, the
// work after a scroll, and the event handlers an in-place editor takes over from the control it edits in.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

namespace {

// The in-place editor of a pane when it is a rich-text control itself.
TCustomRichPane* InplacePane(TCustomRichPane* pane) {
  return dynamic_cast<TCustomRichPane*>(pane->GetInplaceEditor());
}

bool CanRepaint(TCustomRichPane* pane) {
  return pane->HandleAllocated() && !pane->ComponentState().Contains(csDestroying);
}

}  // namespace

TWinControl* TCustomRichPane::InplaceEditorOf(TCustomRPData* document) {
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(document);
  return formatted ? dynamic_cast<TWinControl*>(formatted->GetOwnInplaceEditor()) : nullptr;
}

void TCustomRichPane::DeselectInplaceContent(TCustomRPData* document) {
  if (auto* formatted = dynamic_cast<TCustomRPFormattedData*>(document))
    formatted->Deselect(nullptr, /*notify=*/true);
}

void TCustomRichPane::InvalidateWithEditors() {
  for (TCustomRichPane* pane = this; pane && CanRepaint(pane); pane = InplacePane(pane)) pane->Invalidate();
}

void TCustomRichPane::RefreshWithEditors(bool refresh) {
  if (refresh && CanRepaint(this)) Refresh();
  if (!FullRedraw()) return;
  TCustomRichPane* editor = InplacePane(this);
  if (!editor || !CanRepaint(editor)) return;
  // The background moved under the editor's window, which the control's own repainting leaves alone.
  if (refresh)
    editor->RefreshWithEditors(true);
  else
    editor->InvalidateWithEditors();
}

void TCustomRichPane::DoVScrolled() {
  TRPScroller::DoVScrolled();
  SimulateMouseMove();
  RPData()->CheckCheckpointsVisibility();
  RefreshWithEditors(false);
}

void TCustomRichPane::DoHScrolled() {
  TRPScroller::DoHScrolled();
  SimulateMouseMove();
  RefreshWithEditors(false);
}

void TCustomRichPane::CopyEventHandlers(TCustomRichPane* source) {
  OnJump = source->OnJump;
  OnRPMouseMove = source->OnRPMouseMove;
  OnRPMouseDown = source->OnRPMouseDown;
  OnRPMouseUp = source->OnRPMouseUp;
  OnRPDblClick = source->OnRPDblClick;
  OnRPRightClick = source->OnRPRightClick;
  OnCopy = source->OnCopy;
  OnSelect = source->OnSelect;
  OnProgress = source->OnProgress;
  OnClick = source->OnClick;
  OnDblClick = source->OnDblClick;
  OnKeyDown = source->OnKeyDown;
  OnKeyUp = source->OnKeyUp;
  OnKeyPress = source->OnKeyPress;
  OnSaveComponentToFile = source->OnSaveComponentToFile;
  OnRPFControlNeeded = source->OnRPFControlNeeded;
  OnURLNeeded = source->OnURLNeeded;
  OnImportPicture = source->OnImportPicture;
  OnHTMLSaveImage = source->OnHTMLSaveImage;
  OnSaveImage2 = source->OnSaveImage2;
  OnReadHyperlink = source->OnReadHyperlink;
  // The document's events on hints and items.
  OnItemHint = source->OnItemHint;
  OnControlAction = source->OnControlAction;
  OnItemAction = source->OnItemAction;
  OnRPFPictureNeeded = source->OnRPFPictureNeeded;
  OnRPFImageListNeeded = source->OnRPFImageListNeeded;
  OnSaveItemToFile = source->OnSaveItemToFile;
  // The HTML picture-saving state: an editor inside a cell numbers its files on with its host's.
  HTMLImagePrefix = source->HTMLImagePrefix;
  HTMLImageCounter = source->HTMLImageCounter;
  HTMLOverrideImages = source->HTMLOverrideImages;
}

}  // namespace tk
