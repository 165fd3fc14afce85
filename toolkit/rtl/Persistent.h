// TPersistent: objects that can copy their state from one another (Assign) and name their place in an
// ownership tree.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TFiler;

class TPersistent : public TObject {
  TK_CLASS(TPersistent)

  // Copies `source` into this object. The default lets the source try (AssignTo); when neither side
  // knows the other, EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void Assign(TPersistent* source);

  // The object this one belongs to in the ownership tree, or nil.
  virtual TPersistent* GetOwner() { return nullptr; }
  // The dotted path of this object below its owners, as shown in messages; the class name by default.
  virtual AnsiString GetNamePath();

  // Defines the stream properties that are not published properties (binary data, lists, legacy
  // names) with the filer's DefineProperty and DefineBinaryProperty; none by default.
  virtual void DefineProperties(TFiler* filer) {}

 protected:
  // Copies this object into `dest`; the default raises the assignment error.
  virtual void AssignTo(TPersistent* dest);
  // Raises EConvertError for assigning `source` (nil allowed) to this object.
  [[noreturn]] void AssignError(TPersistent* source);
};

}  // namespace tk
