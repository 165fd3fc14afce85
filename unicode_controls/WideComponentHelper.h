// Helper objects that keep per-component state for components that have no room for it themselves,
// registered in a list sorted by the served component.
#pragma once

#include "toolkit/classes/Component.h"

namespace tk {

class TComponentList;

// One helper per served component; it frees itself when that component goes.
class TWideComponentHelper : public TComponent {
  TK_CLASS(TWideComponentHelper)

  // The ordinary constructor is not for helpers: raises EUniInternalError.
  explicit TWideComponentHelper(TComponent* owner);
  // A helper without owner serving `component`, inserted into `list` (which owns it) at its place.
  static TWideComponentHelper* CreateFor(TComponent* component, TComponentList* list);

  TComponent* Component() const { return FComponent; }

 protected:
  // Only CreateFor (and the CreateFor of a descendant) can name the tag, so only they make helpers.
  struct TServing {};
  // Inserts a new helper into `list` (which owns it from then on) at its place, and watches its component.
  static void Adopt(TWideComponentHelper* helper, TComponentList* list);

 public:
  TWideComponentHelper(TServing, TComponent* component);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FComponent;  // borrowed: the served component, watched through its free notification
};

// The helper in `list` serving `component`, or nil.
TWideComponentHelper* FindWideComponentHelper(TComponentList* list, TComponent* component);

}  // namespace tk
