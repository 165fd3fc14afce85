// Published properties saved by path and put back.
#include "skins/controls/win32/SavedProps.h"

#include "skins/controls/win32/ControlProps.h"
#include "skins/core/PublishedProps.h"

namespace tk {

// Keeps a list of property values read from an object by path, so that they can be written back
// later. Save and SaveElement append entries and skip paths the object does not have; Restore
// walks the list.
void TskSavedProps::Save(TObject* obj, std::span<const std::string_view> paths) {
  for (std::string_view path : paths)
    if (HasOrdPropAtPath(obj, path)) FEntries.push_back({path, {}, GetOrdPropAtPath(obj, path)});
}

void TskSavedProps::SaveElement(TObject* obj, std::string_view path, std::string_view element) {
  std::string_view name;
  TObject* owner = PropOwnerAtPath(obj, path, name);
  if (!HasOrdPropAtPath(obj, path)) return;
  FEntries.push_back({path, element, SetPropHasElement(owner, name, element) ? 1 : 0});
}

// Entries are written in the order they were saved, so of two for one path the later stands. The
// list is kept afterwards.
void TskSavedProps::Restore(TObject* obj) const {
  for (const TEntry& entry : FEntries) {
    if (entry.Element.empty()) {
      SetOrdPropAtPath(obj, entry.Path, entry.Value);
      continue;
    }
    std::string_view name;
    if (TObject* owner = PropOwnerAtPath(obj, entry.Path, name))
      ChangeSetPropElement(owner, name, entry.Element, entry.Value != 0);
  }
}

// Answers with the earliest entry for the path.
std::optional<Int64> TskSavedProps::Saved(std::string_view path) const {
  for (const TEntry& entry : FEntries)
    if (entry.Path == path) return entry.Value;
  return std::nullopt;
}

}  // namespace tk
