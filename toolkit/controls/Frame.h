// TCustomFrame and TFrame: a group of controls made from a definition of its own and placed on forms (or
// on other frames) as one control. A form's definition names a frame in an "inline" record, which may
// change the frame's properties and, in "inherited" records, those of the frame's controls.
#pragma once

#include "toolkit/controls/ScrollingWinControl.h"

namespace tk {

class TCustomFrame : public TScrollingWinControl {
  TK_CLASS(TCustomFrame)

  // A frame of a class below DefinitionRoot (TFrame) reads its definitions (every level from there down,
  // inherited ones first) once its constructors have run, and binds its published fields; EResNotFound
  // when no level has one. The frame owns the components its definitions make, so that several frames
  // of one class sit on one form.
  explicit TCustomFrame(TComponent* owner);
  void AfterConstruction() override;

  // The components of the frame's records in a form's definition are the frame's own.
  TComponent* GetChildOwner() override { return this; }

 protected:
  // The class whose descendants have definitions; a library's base frame returns its own class.
  virtual TClass DefinitionRoot() const;
  void Notification(TComponent* component, TOperation operation) override;
};

class TFrame : public TCustomFrame {
  TK_CLASS(TFrame)

  explicit TFrame(TComponent* owner) : TCustomFrame(owner) {}
};

}  // namespace tk
