// The viewer's events that its document raises on checkpoints, hints and items: a checkpoint scrolled into
// view, the hint of the item under the pointer, hosted-control and item actions, the pictures and image
// lists that RPF data stored without them needs, and items the program saves itself.
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Control.h"

namespace tk {

void TCustomRichPane::DoCheckpointVisible(TRPCPInfo* checkpoint) {
  if (OnCheckpointVisible) OnCheckpointVisible(this, checkpoint);
}

AnsiString TCustomRichPane::GetItemHint(TCustomRPData* rpData, int itemNo, const AnsiString& hint) {
  AnsiString text = hint;
  if (OnItemHint) OnItemHint(this, rpData, itemNo, text);
  return text;
}

void TCustomRichPane::ShowItemHint(const AnsiString& hint) {
  const AnsiString previous = Hint();
  SetHint(hint);
  if (!Application) return;
  if (hint.empty()) {
    Application->CancelHint();
  } else if (hint != previous) {
    POINT pointer{};
    GetCursorPos(&pointer);
    Application->ActivateHint(TPoint{pointer.x, pointer.y});
  }
}

void TCustomRichPane::HostControlAction(TRPControlAction action, int itemNo, TObject* control) {
  if (OnControlAction) OnControlAction(this, action, itemNo, dynamic_cast<TControl*>(control));
}

void TCustomRichPane::HostItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                                     TCustomRPData* rpData) {
  if (OnItemAction) OnItemAction(this, action, item, text, rpData);
}

TGraphic* TCustomRichPane::HostRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) {
  TGraphic* graphic = nullptr;
  if (OnRPFPictureNeeded) OnRPFPictureNeeded(this, name, tag, graphic);
  return graphic;
}

TCustomImageList* TCustomRichPane::HostRPFImageListNeeded(Longint tag) {
  TCustomImageList* imageList = nullptr;
  if (OnRPFImageListNeeded) OnRPFImageListNeeded(this, tag, imageList);
  return imageList;
}

bool TCustomRichPane::HostSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo,
                                         AnsiString& text, bool unicode, TRPSaveFormat format) {
  if (!OnSaveItemToFile) return false;
  bool doDefault = true;
  OnSaveItemToFile(this, path, rpData, itemNo, format, unicode, text, doDefault);
  return !doDefault;
}

}  // namespace tk
