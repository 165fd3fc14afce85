// Event records posted to the viewer control (WM_USER + 15). The message's WParam is a pointer, and any
// process can post any number to a window: the control performs a record only when it is one the control
// registered when it was posted, so a forged or repeated message cannot make it call through or free
// memory it does not own.
#include <algorithm>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/layout/win32/RichPaneInputMap.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPMessageData, TObject)
TK_IMPLEMENT_CLASS(TRPDblClickMessageData, TRPMessageData)
TK_IMPLEMENT_CLASS(TRPJumpMessageData, TRPMessageData)
TK_IMPLEMENT_CLASS(TRPMouseMoveMessageData, TRPMessageData)
TK_IMPLEMENT_CLASS(TRPMouseUpDownMessageData, TRPMouseMoveMessageData)
TK_IMPLEMENT_CLASS(TRPClickMessageData, TRPMessageData)
TK_IMPLEMENT_CLASS(TRPDNDMessageData, TRPMessageData)

// A free notification for the drag record's object.
class TRPDNDMessageData::TWatch : public TComponent {
 public:
  explicit TWatch(TComponent* object) : TComponent(nullptr), Object(object) {
    object->FreeNotification(this);
  }
  TComponent* Object;  // nil once freed
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Object) Object = nullptr;
  }
};

// Out of line: the watch's class, which both free, is complete only here.
TRPDNDMessageData::TRPDNDMessageData() = default;
TRPDNDMessageData::~TRPDNDMessageData() = default;

bool TRPDNDMessageData::HoldObject() {
  if (!Obj || FWatch) return true;
  auto* component = dynamic_cast<TComponent*>(Obj);
  if (!component) return false;
  FWatch = Own(new TWatch(component));
  return true;
}

bool TRPDNDMessageData::ObjectGone() const { return FWatch && !FWatch->Object; }

bool TCustomRichPane::PostRPMessage(TOwned<TRPMessageData> data) {
  if (!data || !HandleAllocated()) return false;
  TRPMessageData* record = data.get();
  FPostedEvents.push_back(std::move(data));
  if (PostMessageW(Handle(), kRPPostedEventMessage, reinterpret_cast<WPARAM>(record), 0)) return true;
  FPostedEvents.pop_back();
  return false;
}

void TCustomRichPane::WMPostedEventRichPane(TMessage& message) {
  const auto* posted = reinterpret_cast<const TRPMessageData*>(message.WParam);
  const auto found = std::find_if(FPostedEvents.begin(), FPostedEvents.end(),
                                  [posted](const TOwned<TRPMessageData>& r) { return r.get() == posted; });
  if (found == FPostedEvents.end()) return;
  // Out of the registry first: an event handler may post again or destroy this control's window.
  const TOwned<TRPMessageData> record = std::move(*found);
  FPostedEvents.erase(found);
  switch (static_cast<TRPMessageKind>(record->Kind)) {
    case TRPMessageKind::RPDblClick:
      if (auto* r = dynamic_cast<TRPDblClickMessageData*>(record.get()))
        RPData()->DoRPDblClick(r->Word, r->StyleNo);
      break;
    case TRPMessageKind::Jump:
      if (auto* r = dynamic_cast<TRPJumpMessageData*>(record.get())) RPData()->DoJump(r->Id);
      break;
    case TRPMessageKind::RPMouseUp:
    case TRPMessageKind::RPMouseDown:
      if (auto* r = dynamic_cast<TRPMouseUpDownMessageData*>(record.get())) {
        if (record->Kind == static_cast<Byte>(TRPMessageKind::RPMouseUp))
          RPData()->DoRPMouseUp(RPButton(r->Button), RPShift(r->Shift), r->ItemNo, r->X, r->Y);
        else
          RPData()->DoRPMouseDown(RPButton(r->Button), RPShift(r->Shift), r->ItemNo, r->X, r->Y);
      }
      break;
    case TRPMessageKind::Click:
      Click();
      break;
    case TRPMessageKind::DblClick:
      TRPScroller::DblClick();  // the toolkit's event only: the document did its part in the editor
      break;
    case TRPMessageKind::MouseMove:
      if (auto* r = dynamic_cast<TRPMouseMoveMessageData*>(record.get())) MouseMove(r->Shift, r->X, r->Y);
      break;
    case TRPMessageKind::DragDrop:
      if (auto* r = dynamic_cast<TRPDNDMessageData*>(record.get()); r && !r->ObjectGone())
        DragDrop(r->Obj, r->X, r->Y);
      break;
    case TRPMessageKind::EndDrag:
      if (auto* r = dynamic_cast<TRPDNDMessageData*>(record.get()); r && !r->ObjectGone())
        DoEndDrag(r->Obj, r->X, r->Y);
      break;
  }
}

}  // namespace tk
