// TComponentList: free notifications of the members reach the list through a small component of its own.
#include "toolkit/classes/ComponentList.h"

namespace tk {

// Registered for the free notification of every member.
class TComponentList::TNexus : public TComponent {
 public:
  explicit TNexus(TComponentList* list) : TComponent(nullptr), FList(list) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && FList) FList->MemberDestroyed(component);
  }

 private:
  friend class TComponentList;
  TComponentList* FList;
};

TK_IMPLEMENT_CLASS(TComponentList, TObjectList)

TComponentList::TComponentList(bool ownsObjects)
    : TObjectList(ownsObjects), FNexus(new TNexus(this), [](TNexus* n) { Free(n); }) {}

TComponentList::~TComponentList() {
  // Members freed by the list must not come back through the nexus, and the nexus must not outlive
  // the members' registrations: empty the list first, then let the nexus go.
  Clear();
  FNexus->FList = nullptr;
}

void TComponentList::Notify(void* item, TListNotification action) {
  auto* c = static_cast<TComponent*>(item);
  if (action == lnAdded) {
    FNexus->FreeNotification(c);
  } else if (IndexOf(c) < 0) {
    // The last occurrence has left (the list no longer holds it when the notice comes).
    FNexus->RemoveFreeNotification(c);
  }
  TObjectList::Notify(item, action);
}

void TComponentList::MemberDestroyed(TComponent* c) {
  while (IndexOf(c) >= 0) Extract(c);
}

}  // namespace tk
