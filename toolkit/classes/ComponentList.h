// TComponentList: a list of components that drops a member by itself when that member is destroyed.
#pragma once

#include <memory>

#include "toolkit/classes/Component.h"
#include "toolkit/rtl/List.h"

namespace tk {

// Owning (the default) or not, like TObjectList; a member destroyed elsewhere leaves the list (it is
// extracted, never freed a second time).
class TComponentList : public TObjectList {
  TK_CLASS(TComponentList)

  explicit TComponentList(bool ownsObjects = true);
  ~TComponentList() override;

  int Add(TComponent* c) { return TObjectList::Add(c); }
  void Insert(int index, TComponent* c) { TObjectList::Insert(index, c); }
  int Remove(TComponent* c) { return TObjectList::Remove(c); }
  TComponent* Extract(TComponent* c) { return static_cast<TComponent*>(TObjectList::Extract(c)); }
  int IndexOf(TComponent* c) const { return TObjectList::IndexOf(c); }
  TComponent* Items(int index) const { return static_cast<TComponent*>(TObjectList::Items(index)); }
  TComponent* operator[](int index) const { return Items(index); }
  TComponent* First() const { return Items(0); }
  TComponent* Last() const { return Items(Count() - 1); }

 protected:
  void Notify(void* item, TListNotification action) override;

 private:
  class TNexus;
  void MemberDestroyed(TComponent* c);
  std::unique_ptr<TNexus, void (*)(TNexus*)> FNexus;
};

}  // namespace tk
