// The registry of message handler tables, with one merged lookup per class built on first use.
#include "toolkit/controls/MessageTable.h"

#include <unordered_map>

#include "toolkit/rtl/ClassRegistry.h"

namespace tk {

namespace {

using THandlerMap = std::unordered_map<UINT, TMessageHandler>;

// A class's own handlers over its ancestors' not overridden.
void MergeHandlers(THandlerMap& map, const TMessageTable& own) {
  for (const TMessageEntry& e : own.Entries()) map[e.Msg] = e.Handler;
}

TClassViewRegistry<TMessageTable, THandlerMap>& MessageTables() {
  static TClassViewRegistry<TMessageTable, THandlerMap> r(&MergeHandlers);
  return r;
}

}  // namespace

TMessageTable::TMessageTable(TClass cls, std::vector<TMessageEntry> entries)
    : FCls(cls), FEntries(std::move(entries)) {
  MessageTables().Register(cls, this);
}

TMessageHandler FindMessageHandler(TClass cls, UINT msg) {
  if (!cls) return nullptr;
  const THandlerMap& map = MessageTables().ViewOf(cls);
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
