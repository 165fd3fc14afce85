// Event records posted to a viewer control with WM_USER + 15: the in-place editors of table cells post
// them so that the events fire on the control that shows the outermost document once the editor has
// finished its own handling of the input. The control performs and frees only records it registered
// itself (TCustomRichPane::PostRPMessage); any other pointer in the message is ignored.
#pragma once

#include "richtext/layout/win32/RPMessages.h"
#include "toolkit/controls/Control.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// What the receiving control does with a record.
enum class TRPMessageKind : Byte {
  RPDblClick = 0,   // the document's double-click event (TRPDblClickMessageData)
  Jump = 1,         // OnJump (TRPJumpMessageData)
  RPMouseUp = 2,    // OnRPMouseUp (TRPMouseUpDownMessageData)
  RPMouseDown = 3,  // OnRPMouseDown (TRPMouseUpDownMessageData)
  Click = 4,        // the control's Click (TRPClickMessageData)
  DblClick = 5,     // the control's DblClick (TRPClickMessageData)
  MouseMove = 6,    // the control's MouseMove (TRPMouseMoveMessageData)
  DragDrop = 7,     // DragDrop with the object as source (TRPDNDMessageData)
  EndDrag = 8,      // the end of a drag with the object as target (TRPDNDMessageData)
};

class TRPMessageData : public TObject {
  TK_CLASS(TRPMessageData)

  // A raw byte: a kind outside the table is freed without any action.
  Byte Kind = 0;
};

class TRPDblClickMessageData : public TRPMessageData {
  TK_CLASS(TRPDblClickMessageData)

  AnsiString Word;
  Longint StyleNo = 0;
};

class TRPJumpMessageData : public TRPMessageData {
  TK_CLASS(TRPJumpMessageData)

  Longint Id = 0;
};

class TRPMouseMoveMessageData : public TRPMessageData {
  TK_CLASS(TRPMouseMoveMessageData)

  Longint X = 0, Y = 0;
  int ItemNo = -1;
  TShiftState Shift;
};

class TRPMouseUpDownMessageData : public TRPMouseMoveMessageData {
  TK_CLASS(TRPMouseUpDownMessageData)

  TMouseButton Button = mbLeft;
};

class TRPClickMessageData : public TRPMessageData {
  TK_CLASS(TRPClickMessageData)
};

class TRPDNDMessageData : public TRPMessageData {
  TK_CLASS(TRPDNDMessageData)
  TRPDNDMessageData();
  ~TRPDNDMessageData() override;

  Longint X = 0, Y = 0;
  TObject* Obj = nullptr;  // borrowed: the drag source or target

  // Watches Obj until the record is performed, so that an object freed meanwhile drops the event; false
  // for an object that is no component, which could go unseen (nil needs no watch).
  bool HoldObject();
  // Obj was freed after HoldObject.
  bool ObjectGone() const;

 private:
  class TWatch;
  TOwned<TWatch> FWatch;
};

}  // namespace tk
