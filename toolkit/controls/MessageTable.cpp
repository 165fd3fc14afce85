// The registry of message handler tables, with one merged lookup per class built on first use.
#include "toolkit/controls/MessageTable.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace tk {

namespace {

using THandlerMap = std::unordered_map<UINT, TMessageHandler>;

struct Registry {
  std::mutex lock;
  std::unordered_map<TClass, const TMessageTable*> tables;
  // Per class: its own handlers and every ancestor's not overridden. Built on first use; entries are never
  // changed afterwards, so a found map stays valid.
  std::unordered_map<TClass, std::unique_ptr<THandlerMap>> merged;
};

Registry& registry() {
  static Registry r;
  return r;
}

const THandlerMap& MergedLocked(Registry& r, TClass cls) {
  if (auto found = r.merged.find(cls); found != r.merged.end()) return *found->second;
  auto map = std::make_unique<THandlerMap>();
  if (cls->Parent) *map = MergedLocked(r, cls->Parent);
  if (auto table = r.tables.find(cls); table != r.tables.end())
    for (const TMessageEntry& e : table->second->Entries()) (*map)[e.Msg] = e.Handler;
  return *r.merged.emplace(cls, std::move(map)).first->second;
}

}  // namespace

TMessageTable::TMessageTable(TClass cls, std::vector<TMessageEntry> entries)
    : cls_(cls), entries_(std::move(entries)) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  r.tables[cls] = this;
  r.merged.clear();
}

TMessageHandler FindMessageHandler(TClass cls, UINT msg) {
  if (!cls) return nullptr;
  auto& r = registry();
  std::lock_guard guard(r.lock);
  const THandlerMap& map = MergedLocked(r, cls);
  auto found = map.find(msg);
  return found == map.end() ? nullptr : found->second;
}

bool DispatchToHandler(TObject* self, TClass cls, TMessage& message) {
  TMessageHandler handler = FindMessageHandler(cls, message.Msg);
  if (!handler) return false;
  handler(self, message);
  return true;
}

}  // namespace tk
