// A manager's plain settings: the 21 class-name lists with their defaults and the published strings
// behind them, and the animation settings' defaults, read through their published properties.
#include <gtest/gtest.h>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/ThirdPartyLists.h"
#include "tests/support/Table.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {
namespace {

TEST(ThirdPartyLists, ANewListHoldsTButtonAndABlankLineInEveryOtherCategory) {
  ThirdPartyList strings;
  const TThirdPartyClassLists lists = MakeThirdPartyClassLists();
  // Init works on both sides: it puts the defaults into the empty published strings and fills the
  // class lists from them. The checks below therefore look at the strings and at the lists.
  InitThirdPartyLists(&strings, lists, false);
  EXPECT_EQ(GetStrProp(&strings, "ThirdButtons"), "TButton");
  EXPECT_EQ(lists[1]->Count(), 1);
  EXPECT_EQ(lists[1]->IndexOf("TButton"), 0);
  EXPECT_EQ(lists[1]->IndexOf("tbutton"), -1) << "class names compare exactly";
  for (int i = 0; i < kThirdPartyCategoryCount; ++i) {
    if (i == 1) continue;
    SCOPED_TRACE(ThirdPartyCategoryNames[static_cast<size_t>(i)]);
    // The default is one blank, not an empty text, so each of these lists holds one line and not
    // none.
    EXPECT_EQ(strings.Category(i), " ");
    ASSERT_EQ(lists[static_cast<size_t>(i)]->Count(), 1);
    EXPECT_EQ(lists[static_cast<size_t>(i)]->Strings(0), " ");
  }
  EXPECT_EQ(GetStrProp(&strings, "ThirdScrollBar"), " ");
  // Pins a name to its index: strings, lists and names are matched by position alone, so a
  // category moved in one of them would go wrong.
  EXPECT_EQ(ThirdPartyCategoryNames[19], "UpDownBtn");
}

TEST(ThirdPartyLists, OnlyEmptyCategoriesAreRefilledUnlessForced) {
  ThirdPartyList strings;
  const TThirdPartyClassLists lists = MakeThirdPartyClassLists();
  SetStrProp(&strings, "ThirdEdits", "TMyEdit\r\nTOtherEdit");
  InitThirdPartyLists(&strings, lists, false);
  EXPECT_EQ(lists[0]->Count(), 2);
  EXPECT_EQ(lists[0]->Strings(1), "TOtherEdit");

  lists[0]->Add("TThirdEdit");
  // Edits to a list reach the published string only through this call. It ends every line with a
  // break, so the text gains a trailing one that the string set above did not have.
  StoreThirdPartyLists(&strings, lists);
  EXPECT_EQ(strings.Category(0), "TMyEdit\r\nTOtherEdit\r\nTThirdEdit\r\n");

  // Forcing discards what the user set: the three names give way to the blank default, in the
  // string and in the list.
  InitThirdPartyLists(&strings, lists, true);
  EXPECT_EQ(strings.Category(0), " ");
  EXPECT_EQ(lists[0]->Count(), 1);
}

TEST(ThirdPartyLists, AnIndexOutsideTheCategoriesReadsNothingAndWritesNothing) {
  ThirdPartyList strings;
  strings.SetCategory(-1, "x");
  strings.SetCategory(kThirdPartyCategoryCount, "x");
  EXPECT_EQ(strings.Category(-1), "");
  EXPECT_EQ(strings.Category(kThirdPartyCategoryCount), "");
  // No Init has run, so every category is still empty, and a write that had strayed into a
  // neighbouring slot would show here.
  for (int i = 0; i < kThirdPartyCategoryCount; ++i) EXPECT_EQ(strings.Category(i), "") << i;
}

TEST(SkinAnimEffects, EveryAnimationHasItsDefaults) {
  TskAnimEffects effects;
  struct Row {
    const char* name;
    TObject* animation;
    bool active;
    int time;
    const char* mode;  // nullptr: the class publishes no Mode
  };
  // The rows keep plain pointers to objects reached through effects, which therefore has to
  // outlive the table.
  const Row rows[] = {
      {"form show", effects.FormShow(), true, 0, "atAero"},
      {"form hide", effects.FormHide(), true, 0, "atAero"},
      {"dialog show", effects.DialogShow(), true, 0, "atAero"},
      {"dialog hide", effects.DialogHide(), true, 0, "atAero"},
      {"minimizing", effects.Minimizing(), true, 200, nullptr},
      {"page change", effects.PageChange(), true, 0, nullptr},
      {"skin changing", effects.SkinChanging(), true, 100, "atFading"},
      {"blend on moving", effects.BlendOnMoving(), false, 1000, nullptr},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(GetOrdProp(r.animation, "Active"), r.active);
    EXPECT_EQ(GetOrdProp(r.animation, "Time"), r.time);
    // Asked before the mode is read, so that GetEnumProp runs only for a class that publishes the
    // property.
    EXPECT_EQ(IsPublishedProp(r.animation, "Mode"), r.mode != nullptr);
    if (r.mode) {
      EXPECT_EQ(GetEnumProp(r.animation, "Mode"), r.mode);
    }
    // Compares each value with the default declared for its property, so the two cannot drift
    // apart unnoticed. Properties of class kind are left out, since they hold an object and not a
    // plain value.
    for (const TPropInfo* prop : GetPropList(r.animation->ClassType()))
      if (prop->PropType->Kind != tkClass) {
        EXPECT_TRUE(IsDefaultPropValue(r.animation, prop)) << prop->Name;
      }
  });
  EXPECT_EQ(GetOrdProp(effects.BlendOnMoving(), "BlendValue"), 170);
  // A set reads as its element names joined by commas, without brackets or blanks.
  EXPECT_EQ(GetSetProp(effects.Buttons(), "Events"), "beMouseEnter,beMouseLeave,beMouseDown,beMouseUp");
}

}  // namespace
}  // namespace tk
