// TClassRegistry: the tables classes declare beside themselves (published properties, methods, fields,
// message handlers), registered per class when the program starts and found by class, through a class's
// ancestors, or all at once. Registration and lookups may come from any thread.
#pragma once

#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/rtl/Object.h"

namespace tk {

template <class T>
class TClassRegistry {
 public:
  struct TEntry {
    TClass Class = nullptr;
    const T* Table = nullptr;
  };

  // The walk from a class up through its ancestors, over those that registered a table, the most
  // derived first. Each class is looked up as the walk reaches it, so the lock is not held while the
  // caller works with a table.
  class TLineage {
   public:
    class iterator {
     public:
      iterator(const TClassRegistry* registry, TClass cls) : registry_(registry), entry_{cls, nullptr} {
        Settle();
      }
      const TEntry& operator*() const { return entry_; }
      const TEntry* operator->() const { return &entry_; }
      iterator& operator++() {
        entry_.Class = entry_.Class->Parent;
        Settle();
        return *this;
      }
      bool operator==(std::default_sentinel_t) const { return !entry_.Class; }

     private:
      void Settle() {
        while (entry_.Class && !(entry_.Table = registry_->Find(entry_.Class)))
          entry_.Class = entry_.Class->Parent;
      }

      const TClassRegistry* registry_;
      TEntry entry_;
    };

    TLineage(const TClassRegistry* registry, TClass cls) : registry_(registry), cls_(cls) {}
    iterator begin() const { return {registry_, cls_}; }
    std::default_sentinel_t end() const { return {}; }

   private:
    const TClassRegistry* registry_;
    TClass cls_;
  };

  TClassRegistry() = default;
  TClassRegistry(const TClassRegistry&) = delete;
  TClassRegistry& operator=(const TClassRegistry&) = delete;

  // Makes `table` the table of `cls`, in place of any earlier one.
  void Register(TClass cls, const T* table) {
    std::lock_guard guard(lock_);
    tables_[cls] = table;
    ++generation_;
  }

  // The table `cls` itself registered; nil when it has none.
  const T* Find(TClass cls) const {
    std::lock_guard guard(lock_);
    auto found = tables_.find(cls);
    return found == tables_.end() ? nullptr : found->second;
  }

  // The tables of `cls` (nil: none) and its ancestors: for (const auto& [c, table] : r.Lineage(cls)).
  TLineage Lineage(TClass cls) const { return {this, cls}; }

  // Calls visit(cls, table) for every registered table, in no particular order, on a copy taken under
  // the lock: `visit` may raise or look tables up.
  template <class Visit>
  void ForEach(Visit visit) const {
    std::vector<TEntry> entries;
    {
      std::lock_guard guard(lock_);
      entries.reserve(tables_.size());
      for (const auto& [cls, table] : tables_) entries.push_back({cls, table});
    }
    for (const TEntry& e : entries) visit(e.Class, *e.Table);
  }

 protected:
  mutable std::mutex lock_;
  std::unordered_map<TClass, const T*> tables_;
  unsigned generation_ = 0;  // counts registrations, so that what was built from the tables can tell
};

// A registry that also keeps one view per class built from its ancestors' tables and its own: the
// parent's view with `merge(view, table)` applied for the class's own table. Views are built on first
// use and never change: a registration makes later lookups build new ones, and the old ones stay valid
// (tables register when the program starts, so in practice there are none).
template <class T, class View>
class TClassViewRegistry : public TClassRegistry<T> {
 public:
  using TMerge = void (*)(View& view, const T& own);

  explicit TClassViewRegistry(TMerge merge) : merge_(merge) {}

  // The view of `cls`, valid for the life of the registry.
  const View& ViewOf(TClass cls) {
    std::lock_guard guard(this->lock_);
    if (built_ != this->generation_) {
      for (auto& [c, view] : views_) retired_.push_back(std::move(view));
      views_.clear();
      built_ = this->generation_;
    }
    return ViewLocked(cls);
  }

 private:
  const View& ViewLocked(TClass cls) {
    if (auto found = views_.find(cls); found != views_.end()) return *found->second;
    auto view = std::make_unique<View>();
    if (cls->Parent) *view = ViewLocked(cls->Parent);
    if (auto own = this->tables_.find(cls); own != this->tables_.end()) merge_(*view, *own->second);
    return *views_.emplace(cls, std::move(view)).first->second;
  }

  TMerge merge_;
  std::unordered_map<TClass, std::unique_ptr<View>> views_;
  std::vector<std::unique_ptr<View>> retired_;  // built before the last registration
  unsigned built_ = 0;                          // the registrations the views were built after
};

}  // namespace tk
