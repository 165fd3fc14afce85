// TCustomFrame.
#include "toolkit/controls/Frame.h"

#include "toolkit/classes/Reader.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

// Fills a new frame from its class's definitions once the constructors have run, then ties the
// components read to the frame's fields. When a component is removed, Notification clears the
// fields that refer to it, so none is left pointing at a dead object.
TK_IMPLEMENT_CLASS(TCustomFrame, TScrollingWinControl)
TK_IMPLEMENT_CLASS(TFrame, TCustomFrame)

TCustomFrame::TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 320, 240);
}

void TCustomFrame::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  // A plain TFrame is the root class itself, so it stays empty instead of raising EResNotFound. A
  // subclass moves that limit by overriding DefinitionRoot.
  if (ClassType() == DefinitionRoot() || ComponentState().Contains(csDesigning)) return;
  // Class and component names stay put while the definitions of every level are read.
  TWriteLock nameSpace(GlobalNameSpace());
  if (!ReadInheritedDefinitions(this, DefinitionRoot(), &TCustomFrame::ClassInfo))
    throw EResNotFound(SResNotFound, {ClassName()});
  BindFields(this);
}

TClass TCustomFrame::DefinitionRoot() const { return &TFrame::ClassInfo; }

void TCustomFrame::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove && component) ClearFieldsOf(this, component);
}

}  // namespace tk
