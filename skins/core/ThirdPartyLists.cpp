// The lists of class names the skins treat as standard controls.
#include "skins/core/ThirdPartyLists.h"

#include "toolkit/classes/PropInfo.h"

namespace tk {

// Carries lists of class names between the published strings of a ThirdPartyList and the manager's
// string lists. InitThirdPartyLists fills gaps in the strings from the defaults and loads the
// lists from them; StoreThirdPartyLists goes the other way. One category index joins both tables,
// the published properties, the strings and the lists, so a category must keep the same position
// in all of them.
const std::array<std::string_view, kThirdPartyCategoryCount> ThirdPartyCategoryNames = {
    "Edit",       "Button",  "BitBtn",    "CheckBox",    "ComboBox",      "Grid",        "GroupBox",
    "ListView",   "Panel",   "TreeView",  "wwEdit",      "GridEh",        "VirtualTree", "PageControl",
    "TabControl", "ToolBar", "StatusBar", "SpeedButton", "ScrollControl", "UpDownBtn",   "ScrollBar",
};

// Index 1 alone names a class here. The array's size is fixed, so dropping an entry would still
// compile: later defaults would shift by one category and the last would become empty.
const std::array<std::string_view, kThirdPartyCategoryCount> ThirdPartyDefaults = {
    " ", "TButton", " ", " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ",       " ", " ", " ", " ", " ", " ", " ", " ",
};

// All properties share one getter and setter and differ only in TK_INDEX, which must match the
// tables: ThirdGrids has 5, the position of "Grid".
TK_IMPLEMENT_CLASS(ThirdPartyList, TPersistent)
TK_PROPERTIES(ThirdPartyList, TK_PROPERTY(ThirdEdits, Category, SetCategory, TK_INDEX(0)),
              TK_PROPERTY(ThirdButtons, Category, SetCategory, TK_INDEX(1)),
              TK_PROPERTY(ThirdBitBtns, Category, SetCategory, TK_INDEX(2)),
              TK_PROPERTY(ThirdCheckBoxes, Category, SetCategory, TK_INDEX(3)),
              TK_PROPERTY(ThirdComboBoxes, Category, SetCategory, TK_INDEX(4)),
              TK_PROPERTY(ThirdGrids, Category, SetCategory, TK_INDEX(5)),
              TK_PROPERTY(ThirdGroupBoxes, Category, SetCategory, TK_INDEX(6)),
              TK_PROPERTY(ThirdListViews, Category, SetCategory, TK_INDEX(7)),
              TK_PROPERTY(ThirdPanels, Category, SetCategory, TK_INDEX(8)),
              TK_PROPERTY(ThirdTreeViews, Category, SetCategory, TK_INDEX(9)),
              TK_PROPERTY(ThirdWWEdits, Category, SetCategory, TK_INDEX(10)),
              TK_PROPERTY(ThirdGridEh, Category, SetCategory, TK_INDEX(11)),
              TK_PROPERTY(ThirdVirtualTrees, Category, SetCategory, TK_INDEX(12)),
              TK_PROPERTY(ThirdPageControl, Category, SetCategory, TK_INDEX(13)),
              TK_PROPERTY(ThirdTabControl, Category, SetCategory, TK_INDEX(14)),
              TK_PROPERTY(ThirdToolBar, Category, SetCategory, TK_INDEX(15)),
              TK_PROPERTY(ThirdStatusBar, Category, SetCategory, TK_INDEX(16)),
              TK_PROPERTY(ThirdSpeedButton, Category, SetCategory, TK_INDEX(17)),
              TK_PROPERTY(ThirdScrollControl, Category, SetCategory, TK_INDEX(18)),
              TK_PROPERTY(ThirdUpDown, Category, SetCategory, TK_INDEX(19)),
              TK_PROPERTY(ThirdScrollBar, Category, SetCategory, TK_INDEX(20)))

namespace {

bool InRange(int index) { return index >= 0 && index < kThirdPartyCategoryCount; }

}  // namespace

// A null source or one of another class goes to the base class. Only the strings are copied; the
// manager's lists keep their lines until InitThirdPartyLists runs.
void ThirdPartyList::Assign(TPersistent* source) {
  auto* other = dynamic_cast<ThirdPartyList*>(source);
  if (!other) return TPersistent::Assign(source);
  FStrings = other->FStrings;
}

AnsiString ThirdPartyList::Category(int index) const {
  return InRange(index) ? FStrings[static_cast<size_t>(index)] : AnsiString();
}

void ThirdPartyList::SetCategory(int index, const AnsiString& value) {
  if (InRange(index)) FStrings[static_cast<size_t>(index)] = value;
}

TThirdPartyClassLists MakeThirdPartyClassLists() {
  TThirdPartyClassLists lists;
  for (auto& list : lists) {
    list = Own(Create<TStringList>());
    list->SetCaseSensitive(true);
  }
  return lists;
}

// Each list is dereferenced unchecked, so `lists` must come filled, as MakeThirdPartyClassLists
// returns it.
void InitThirdPartyLists(ThirdPartyList* strings, const TThirdPartyClassLists& lists, bool force) {
  for (int i = 0; i < kThirdPartyCategoryCount; ++i) {
    // Without `force`, an empty category 1 becomes "TButton" while a string already set there
    // stays; with `force` both become "TButton".
    if (force || strings->Category(i).empty())
      strings->SetCategory(i, AnsiString(ThirdPartyDefaults[static_cast<size_t>(i)]));
    lists[static_cast<size_t>(i)]->SetText(strings->Category(i));
  }
}

// A category stored as an empty string gets its default back at the next InitThirdPartyLists, even
// without `force`.
void StoreThirdPartyLists(ThirdPartyList* strings, const TThirdPartyClassLists& lists) {
  for (int i = 0; i < kThirdPartyCategoryCount; ++i)
    strings->SetCategory(i, lists[static_cast<size_t>(i)]->Text());
}

}  // namespace tk
