// Published properties of a control of another library, saved by path before the skin changes them and
// put back exactly as they were: system colours stay system colours, and what the control does not
// publish is neither saved nor written.
//   FSaved.Save(grid, {"FixedColor", "GridStyle.Title.StartColor"});
//   FSaved.SaveElement(grid, "OptionsEh", "dghFixed3D");
//   ...
//   FSaved.Restore(grid);
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

class TObject;

class TskSavedProps {
 public:
  // Saves each path (string literals: kept as given) that leads to an ordinal property of `obj`.
  void Save(TObject* obj, std::span<const std::string_view> paths);
  // Saves whether the set property at `path` holds `element`.
  void SaveElement(TObject* obj, std::string_view path, std::string_view element);
  // Every saved value back into `obj`.
  void Restore(TObject* obj) const;
  // The value saved for `path` (1 or 0 for an element); none when it was not saved.
  std::optional<Int64> Saved(std::string_view path) const;
  void Clear() { FEntries.clear(); }

 private:
  struct TEntry {
    std::string_view Path;
    std::string_view Element;  // empty for an ordinal value
    Int64 Value = 0;
  };
  std::vector<TEntry> FEntries;
};

}  // namespace tk
