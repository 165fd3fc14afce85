// The registry of posted menu items.
#include "skins/core/win32/PostedMenuItems.h"

#include <map>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

// Told when a registered item goes, so that its address, which a new item may reuse, is forgotten.
class TPostedMenuItems : public TComponent {
 public:
  // Lets a menu item travel through a posted message as a bare address that is checked on arrival.
  // Posting counts the item in a registry and sends its address to the application's window;
  // taking gives the item back only while a post of it is still counted. The registry is told when
  // an item is destroyed and drops its entry, so a message that arrives later yields null. Nothing
  // here is locked, so the calls must not run on several threads at once.
  TPostedMenuItems() : TComponent(nullptr) {}

  void Add(TMenuItem* item) {
    TPosts& posts = FPosts[item];
    // Only the first outstanding post asks for the notification; later ones just raise the count.
    if (posts.posts++ > 0) return;
    posts.item = item;
    item->FreeNotification(this);
  }
  TMenuItem* Take(LPARAM lParam) {
    const auto found = FPosts.find(reinterpret_cast<const void*>(lParam));
    if (found == FPosts.end()) return nullptr;
    TMenuItem* item = found->second.item;
    // An item posted twice can be taken twice, and the second take ends the entry and the
    // notification. The erase invalidates `found`, which is why `item` was read before it.
    if (--found->second.posts == 0) {
      FPosts.erase(found);
      item->RemoveFreeNotification(this);
    }
    return item;
  }
  size_t Count() const {
    size_t count = 0;
    for (const auto& post : FPosts) count += size_t(post.second.posts);
    return count;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    // The item is already being destroyed, so its address is only compared. All its outstanding
    // posts go at once.
    std::erase_if(FPosts, [&](const auto& post) { return post.second.item == component; });
  }

 private:
  struct TPosts {
    TMenuItem* item = nullptr;
    int posts = 0;
  };
  // Keyed by address alone: a value from a message is looked up, never followed.
  std::map<const void*, TPosts> FPosts;
};

TOwned<TPostedMenuItems>& Registry() {
  static TOwned<TPostedMenuItems> registry;
  return registry;
}

}  // namespace

void PostMenuBackgroundRequest(TMenuItem* item) {
  if (!item || !Application) return;
  if (!Registry()) Registry() = Own(Create<TPostedMenuItems>());
  // Registered before the message is sent, so that the address is known whenever the message is
  // handled.
  Registry()->Add(item);
  PostPrivateMessageCarrying(Application->Handle(), kMenuItemBackgroundMessage,
                             reinterpret_cast<LPARAM>(item));
}

TMenuItem* TakePostedMenuItem(LPARAM lParam) { return Registry() ? Registry()->Take(lParam) : nullptr; }

size_t PostedMenuItemCount() { return Registry() ? Registry()->Count() : 0; }

// Messages still under way then find no registry and yield null; the next post creates a new one.
void ClearPostedMenuItems() { Registry().reset(); }

}  // namespace tk
