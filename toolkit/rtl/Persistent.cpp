// TPersistent's assignment protocol and name path.
#include "toolkit/rtl/Persistent.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
// Assign hands the work to the source's AssignTo, whose default turns back to the destination to
// raise the error, so either class can supply the copy by overriding its side.
const char* const SAssignError = "Cannot assign a %s to a %s";
}

TK_IMPLEMENT_CLASS(TPersistent, TObject)

void TPersistent::Assign(TPersistent* source) {
  if (!source) AssignError(nullptr);
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source) {
  std::string_view sourceName = source ? source->ClassName() : std::string_view("nil");
  throw EConvertError(SAssignError, {sourceName, ClassName()});
}

AnsiString TPersistent::GetNamePath() {
  AnsiString result(ClassName());
  if (TPersistent* owner = GetOwner()) {
    AnsiString path = owner->GetNamePath();
    // An owner with an empty path adds no leading dot.
    if (!path.empty()) result = path + "." + result;
  }
  return result;
}

}  // namespace tk
