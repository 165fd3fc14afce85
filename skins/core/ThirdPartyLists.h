// The 21 lists of class names that the skins treat as one of the standard controls (a foreign edit as an
// edit, ...): their categories and defaults, the published strings that store them, and the manager's
// case-sensitive lists filled from those strings. The control adapter takes the first list, in index
// order, that holds a control's class name.
#pragma once

#include <array>
#include <string_view>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

inline constexpr int kThirdPartyCategoryCount = 21;

// The categories' names (Edit, Button, ...) and default lists, in index order. A default of one blank is a
// list of one blank line: it matches no class, and not being empty it is never refilled.
extern const std::array<std::string_view, kThirdPartyCategoryCount> ThirdPartyCategoryNames;
extern const std::array<std::string_view, kThirdPartyCategoryCount> ThirdPartyDefaults;

// The published strings, one per category, each the text of a list of class names (one per line).
class ThirdPartyList : public TPersistent {
  TK_CLASS(ThirdPartyList)
  TK_PUBLISHED_PROPERTIES

  ThirdPartyList() = default;
  void Assign(TPersistent* source) override;

  // The string of category `index`; an index outside 0..20 reads empty and writes nothing.
  AnsiString Category(int index) const;
  void SetCategory(int index, const AnsiString& value);

 private:
  std::array<AnsiString, kThirdPartyCategoryCount> FStrings;
};

// The manager's lists, one per category.
using TThirdPartyClassLists = std::array<TOwned<TStringList>, kThirdPartyCategoryCount>;

// Empty case-sensitive lists.
TThirdPartyClassLists MakeThirdPartyClassLists();
// Each category whose string is empty, or every one with `force`, gets its default string; then each list
// takes its category's string as its lines.
void InitThirdPartyLists(ThirdPartyList* strings, const TThirdPartyClassLists& lists, bool force);
// The lists written back into the strings.
void StoreThirdPartyLists(ThirdPartyList* strings, const TThirdPartyClassLists& lists);

}  // namespace tk
