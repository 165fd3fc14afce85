// The helper registry.
#include "unicode_controls/WideComponentHelper.h"

#include <cstdint>

#include "toolkit/classes/ComponentList.h"
#include "unicode_controls/UniExceptions.h"

namespace tk {

// Keeps helper objects in a list ordered by the address of the component each one serves, so that
// one binary search finds both the place for a new helper and an existing one. Adding a helper
// also asks its component for a free notification, through which the helper later frees itself.
// Anything else that inserts into such a list must keep the address order, or lookups will miss
// entries.
TK_IMPLEMENT_CLASS(TWideComponentHelper, TComponent)

namespace {
const char* const SHelperCreate =
    "UNI Internal Error: TWideComponentHelper.Create should never be encountered.";
const char* const SHelperIndex = "UNI Internal Error: FindWideComponentHelperIndex failed.";

std::uintptr_t Address(const TComponent* c) { return reinterpret_cast<std::uintptr_t>(c); }

// The first position whose served component is not below `component`.
int HelperIndex(TComponentList* list, TComponent* component) {
  // With served addresses 10, 20, 20, 30 and a search for 20, mid 1 is equal and high becomes 0.
  // Then mid 0 is below, so low ends at 1, the first match. An empty list gives 0.
  int low = 0, high = list->Count() - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const auto* helper = static_cast<const TWideComponentHelper*>(list->Items(mid));
    if (Address(helper->Component()) < Address(component))
      low = mid + 1;
    else
      high = mid - 1;  // equal: go on to the left, to the first
  }
  return low;
}
}  // namespace

TWideComponentHelper::TWideComponentHelper(TComponent* owner) : TComponent(owner), FComponent(nullptr) {
  throw EUniInternalError(SHelperCreate);
}

TWideComponentHelper::TWideComponentHelper(TServing, TComponent* component)
    : TComponent(nullptr), FComponent(component) {}

TWideComponentHelper* TWideComponentHelper::CreateFor(TComponent* component, TComponentList* list) {
  auto* helper = Create<TWideComponentHelper>(TServing{}, component);
  Adopt(helper, list);
  return helper;
}

void TWideComponentHelper::Adopt(TWideComponentHelper* helper, TComponentList* list) {
  list->Insert(HelperIndex(list, helper->FComponent), helper);  // the list owns it from here
  helper->FComponent->FreeNotification(helper);
}

void TWideComponentHelper::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FComponent) {
    // From here on Component() returns nil, so the helper no longer exposes the departing
    // component while it is destroyed.
    FComponent = nullptr;
    Free(this);  // the list drops its destroyed member by itself
  }
}

TWideComponentHelper* FindWideComponentHelper(TComponentList* list, TComponent* component) {
  const int index = HelperIndex(list, component);
  // The index is an insertion point: it equals Count when every served address is lower, and
  // otherwise may belong to another component, hence the identity test at the end.
  if (index >= list->Count()) return nullptr;
  Assert(Is<TWideComponentHelper>(list->Items(index)), SHelperIndex, "UniClasses", __LINE__);
  auto* helper = static_cast<TWideComponentHelper*>(list->Items(index));
  return helper->Component() == component ? helper : nullptr;
}

}  // namespace tk
