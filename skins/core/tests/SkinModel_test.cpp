// The skin model's lookups on small hand-made models: sections and items by name (exact, first match),
// inheritance along PARENTCLASS with its cycles and depth, the state geometry that answers 0 for the
// counts that would divide by zero, the margins, the highlight colours and the well-known indexes.
#include "skins/core/SkinModel.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "skins/core/CornerKinds.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// An empty parent ends the PARENTCLASS chain at this section.
TsGeneralData SectionNamed(std::string_view name, std::string_view parent = "") {
  TsGeneralData d;
  d.SectionName = AnsiString(name);
  d.ParentClass = AnsiString(parent);
  return d;
}

// The image kind decides which lookups see the item: GetTextureIndex accepts kind 1 and passes
// over 0 and 2, while GetMaskIndex takes no kind at all.
TsMaskData ItemOf(std::string_view section, std::string_view item, Byte imageKind = 0) {
  TsMaskData m;
  m.SectionName = AnsiString(section);
  m.ItemName = AnsiString(item);
  m.ImageKind = imageKind;
  return m;
}

// TABBOTTOM inherits TABTOP's mask; SELF names itself; A and B name each other; EDIT appears twice.
struct TModelFixture {
  TsSkinModel model;
  int tabTopMask, tabBottomGlyph, tabTopTexture, tabTopPattern, firstEditMask;

  // The order of the sections is part of the fixture, because tests refer to them by number:
  // GLOBALINFO 0, TABTOP 1, TABBOTTOM 2, SELF 3, A 4, B 5, the two EDITs 6 and 7, ORPHAN 8. Put
  // new sections at the end, or those numbers have to change too.
  TModelFixture() {
    model.SetGeneralData({SectionNamed("GLOBALINFO"), SectionNamed("TABTOP"),
                          SectionNamed("TABBOTTOM", "TABTOP"), SectionNamed("SELF", "SELF"),
                          SectionNamed("A", "B"), SectionNamed("B", "A"), SectionNamed("EDIT"),
                          SectionNamed("EDIT", "TABTOP"), SectionNamed("ORPHAN", "NONE")});
    tabTopMask = model.AddMask(ItemOf("TABTOP", "BORDERSMASK"));
    // Stands before the item of kind 1 with the same names, so a texture lookup that took the
    // first match by name would return the wrong index.
    model.AddMask(ItemOf("TABTOP", "PATTERN", 0));
    tabTopTexture = model.AddMask(ItemOf("TABTOP", "PATTERN", 1));
    tabBottomGlyph = model.AddMask(ItemOf("TABBOTTOM", "GLYPHMASK", 2));
    firstEditMask = model.AddMask(ItemOf("EDIT", "BORDERSMASK"));
    // A duplicate whose index is not kept: a lookup must return the one before it.
    model.AddMask(ItemOf("EDIT", "BORDERSMASK"));
    tabTopPattern = model.AddPattern({nullptr, "TABTOP", "PATTERN"});
  }
};

TEST(SkinModel, SectionsAndItemsAreFoundByTheirExactNameFirstMatchFirst) {
  TModelFixture f;
  const TsSkinModel& m = f.model;
  struct Row {
    const char* name;
    int got, expected;
  };
  // The lookups run while this array is built; ForEachRow only compares the results, so a crash
  // inside a lookup would not be reported under its row's name.
  const Row rows[] = {
      {"an empty name is none", m.GetSectionIndex(""), -1},
      {"edit does not find EDIT", m.GetSectionIndex("edit"), -1},
      {"the first of two EDIT sections", m.GetSectionIndex("EDIT"), 6},
      {"a missing section", m.GetSectionIndex("NOPE"), -1},
      {"an item of its section", m.GetMaskIndex("TABTOP", "BORDERSMASK"), f.tabTopMask},
      {"the first of two equal items", m.GetMaskIndex("EDIT", "BORDERSMASK"), f.firstEditMask},
      {"an item name compares exactly", m.GetMaskIndex("TABTOP", "bordersmask"), -1},
      {"an empty section name is none", m.GetMaskIndex("", "BORDERSMASK"), -1},
      {"an empty model has no section", TsSkinModel().GetSectionIndex("EDIT"), -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.got, r.expected); });
}

TEST(SkinModel, InheritedLookupsClimbThePARENTCLASSChainAndStopAtCycles) {
  TModelFixture f;
  const TsSkinModel& m = f.model;
  // The inherited lookups take the section's index and its name together, so both must denote the
  // same section; this finds the index for a name.
  const auto index = [&](std::string_view name) { return m.GetSectionIndex(name); };
  struct Row {
    const char* name;
    int got, expected;
  };
  // TABBOTTOM has no BORDERSMASK, so the search goes on to TABTOP. From A it would go to B and
  // back to A without end, and must give -1 instead. A parent name that matches no section ends
  // the search in the same way.
  const Row rows[] = {
      {"BORDERSMASK missing in TABBOTTOM is its parent's",
       m.GetMaskIndexInherited(index("TABBOTTOM"), "TABBOTTOM", "BORDERSMASK"), f.tabTopMask},
      {"the section's own item comes first",
       m.GetMaskIndexInherited(index("TABBOTTOM"), "TABBOTTOM", "GLYPHMASK"), f.tabBottomGlyph},
      {"a parent does not look at its children",
       m.GetMaskIndexInherited(index("TABTOP"), "TABTOP", "GLYPHMASK"), -1},
      {"a section that is its own parent stops",
       m.GetMaskIndexInherited(index("SELF"), "SELF", "BORDERSMASK"), -1},
      {"a two-step cycle stops", m.GetMaskIndexInherited(index("A"), "A", "BORDERSMASK"), -1},
      {"a parent that does not exist stops",
       m.GetMaskIndexInherited(index("ORPHAN"), "ORPHAN", "BORDERSMASK"), -1},
      {"a negative section index is none", m.GetMaskIndexInherited(-1, "TABTOP", "BORDERSMASK"), -1},
      {"an empty section name is none", m.GetMaskIndexInherited(index("TABTOP"), "", "BORDERSMASK"), -1},
      {"a texture skips the items of other kinds",
       m.GetTextureIndex(index("TABBOTTOM"), "TABBOTTOM", "PATTERN"), f.tabTopTexture},
      {"a glyph is no texture", m.GetTextureIndex(index("TABBOTTOM"), "TABBOTTOM", "GLYPHMASK"), -1},
      {"patterns inherit too", m.GetPatternIndex(index("TABBOTTOM"), "TABBOTTOM", "PATTERN"),
       f.tabTopPattern},
      {"no patterns, no pattern", TsSkinModel().GetPatternIndex(0, "TABTOP", "PATTERN"), -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.got, r.expected); });
}

// A model of 100,000 sections: S0 inherits S1, which inherits S2 ... S99999.
TsSkinModel LongChain() {
  // Far beyond the depth limit, and long enough that one level of recursion for each section could
  // use up the stack.
  constexpr int kLength = 100000;
  TsGeneralDataArray sections;
  for (int i = 0; i < kLength; ++i)
    sections.push_back(
        SectionNamed("S" + std::to_string(i), i + 1 < kLength ? "S" + std::to_string(i + 1) : ""));
  TsSkinModel m;
  // Moved, since the 100,000 sections are not needed here again.
  m.SetGeneralData(std::move(sections));
  return m;
}

TEST(SkinModel, ALongChainNeitherExhaustsTheStackNorSearchesBeyondItsDepthLimit) {
  // The item sits in S40 and in S99999.
  TsSkinModel m = LongChain();
  // The first item added gets index 0 and the one in S99999 gets index 1, which the last lookup of
  // this test expects as a literal.
  const int nearMask = m.AddMask(ItemOf("S40", "BORDERSMASK"));
  m.AddMask(ItemOf("S99999", "BORDERSMASK"));
  // S40 is 40 steps from S0, within the limit. S41 is already past it, so the only other mask is
  // the one in S99999, too far away. From S99990 that one is 9 steps off and is found.
  EXPECT_EQ(m.GetMaskIndexInherited(0, "S0", "BORDERSMASK"), nearMask);
  EXPECT_EQ(m.GetMaskIndexInherited(41, "S41", "BORDERSMASK"), -1) << "99,958 steps away";
  EXPECT_EQ(m.GetMaskIndexInherited(99990, "S99990", "BORDERSMASK"), 1);
}

// A chain of 64 sections of 256-character names, the items at its top: an inherited lookup from its foot
// hashes the item's name and no section's, however long the chain and its names; a step that hashed the
// section's and item's names together hashed some 17,000 bytes a lookup.
TEST(SkinModel, AnInheritedLookupUpALongChainHashesItsItemsNameAlone) {
  // Four digits and 252 letters make 256 characters, and the digits at the front keep the names
  // distinct.
  const auto name = [](int i) { return std::to_string(1000 + i) + std::string(252, 'S'); };
  TsGeneralDataArray sections;
  // From the foot to the top there are 63 steps, so the items lie just inside the depth limit of
  // 64.
  for (int i = 0; i < 64; ++i) sections.push_back(SectionNamed(name(i), i + 1 < 64 ? name(i + 1) : ""));
  TsSkinModel m;
  m.SetGeneralData(std::move(sections));
  const int mask = m.AddMask(ItemOf(name(63), "BORDERSMASK"));
  const int texture = m.AddMask(ItemOf(name(63), "PATTERN", 1));
  TsPatternData pattern;
  pattern.SectionName = AnsiString(name(63));
  pattern.ItemName = "PATTERN";
  const int picture = m.AddPattern(pattern);
  const std::string foot = name(0);
  // Read after the model is built, so that names hashed while sections and items are added do not
  // count.
  const Int64 before = SkinNameHashedBytes;
  EXPECT_EQ(m.GetMaskIndexInherited(0, foot, "BORDERSMASK"), mask);
  EXPECT_EQ(m.GetTextureIndex(0, foot, "PATTERN"), texture);
  EXPECT_EQ(m.GetPatternIndex(0, foot, "PATTERN"), picture);
  // This item exists nowhere, so the search has to climb through all 64 sections before it gives
  // up.
  EXPECT_EQ(m.GetMaskIndexInherited(0, foot, "GLYPHMASK"), -1);
  // The four item names have 11, 7, 7 and 9 characters, 34 in all, within the 64 allowed. Hashing
  // a single section name would add 256 and break the limit.
  EXPECT_LE(SkinNameHashedBytes - before, Int64{4 * 16});
}

// Each listed section's item indexes as UpdateCommonIndexes found them for all sections at once are what a
// search from that section alone finds.
void ExpectIndexesAsSearched(TsSkinModel& m, std::initializer_list<int> sections) {
  // Has to run first: it fills the index fields that are compared below, and they go stale when
  // items are added afterwards.
  m.UpdateCommonIndexes();
  for (const int i : sections) {
    const TsGeneralData& d = m.GeneralData()[static_cast<size_t>(i)];
    SCOPED_TRACE(d.SectionName);
    // Searches from section i by the slow way, one item at a time, as the reference for the values
    // found in bulk.
    const auto mask = [&](std::string_view item) { return m.GetMaskIndexInherited(i, d.SectionName, item); };
    EXPECT_EQ(d.BordersMaskIndex, mask("BORDERSMASK"));
    EXPECT_EQ(d.ImgTopLeft, mask("IMGTOPLEFT"));
    EXPECT_EQ(d.ImgBottomRight, mask("IMGBTMRIGHT"));
    EXPECT_EQ(d.TextureIndex, m.GetTextureIndex(i, d.SectionName, "PATTERN"));
    // Holds for sections with more than one state. A section with States 1 keeps -1 here even when
    // its parent has a HOTPATTERN, so such a section must not be passed to this helper if it would
    // inherit one.
    EXPECT_EQ(d.Props[1].TextureIndex, m.GetTextureIndex(i, d.SectionName, "HOTPATTERN"));
  }
}

TEST(SkinModel, EverySectionsIndexesAreWhatASearchFromItFinds) {
  TModelFixture f;
  // A and B are each other's parent, so the bulk update must carry this item round the cycle to B
  // and still come to an end.
  const int corner = f.model.AddMask(ItemOf("A", "IMGTOPLEFT"));
  f.model.AddMask(ItemOf("TABTOP", "HOTPATTERN", 1));
  // Section 0 is left out because GLOBALINFO is not given item indexes the way the painted
  // sections are.
  ExpectIndexesAsSearched(f.model, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(f.model.GeneralData()[2].TextureIndex, f.tabTopTexture) << "TABBOTTOM inherits";
  EXPECT_EQ(f.model.GeneralData()[5].ImgTopLeft, corner) << "B's parent A holds it";

  // Along the long chain each item is found within the depth limit only: the mask of S40 by S0 to S40,
  // that of S99999 by S99935 on; the texture of S100 by S36 to S100.
  TsSkinModel m = LongChain();
  const int nearMask = m.AddMask(ItemOf("S40", "BORDERSMASK"));
  const int farMask = m.AddMask(ItemOf("S99999", "BORDERSMASK"));
  const int texture = m.AddMask(ItemOf("S100", "PATTERN", 1));
  // The sections stand in pairs on both sides of each boundary. With a limit of 64 steps the
  // texture in S100 reaches down to S36 but not S35, and the mask in S99999 reaches S99935 but not
  // S99934. S40 holds the near mask itself, and S41 lies just past it.
  ExpectIndexesAsSearched(m, {0, 35, 36, 40, 41, 99934, 99935, 99999});
  // The return type is spelled out because a plain lambda would return a copy of the section.
  const auto section = [&](int i) -> const TsGeneralData& { return m.GeneralData()[static_cast<size_t>(i)]; };
  EXPECT_EQ(section(0).BordersMaskIndex, nearMask);
  EXPECT_EQ(section(41).BordersMaskIndex, -1);
  EXPECT_EQ(section(99935).BordersMaskIndex, farMask);
  EXPECT_EQ(section(35).TextureIndex, -1);
  EXPECT_EQ(section(36).TextureIndex, texture);
}

TEST(SkinModel, StateSizesAreZeroWhereTheCountsLeaveNone) {
  struct Row {
    const char* name;
    // The width is divided by stateCount and the height by maskKind + 1, so the counts 0 and -1
    // are the ones that would divide by zero. Negative divisors must give 0 as well, not a
    // negative size: for mask kind -3 the plain quotient 21 / -2 would be -10.
    std::int16_t stateCount, maskKind;
    Longint width, height;
  };
  // A 30 x 21 rectangle.
  const Row rows[] = {
      {"no states has no width", 0, 0, 0, 21},
      {"one state is the whole width", 1, 0, 30, 21},
      {"three states are a third each", 3, 0, 10, 21},
      {"four states round toward zero", 4, 0, 7, 21},
      {"a negative count has no width", -2, 0, 0, 21},
      {"mask kind -1 has no height", 1, -1, 30, 0},
      {"mask kind 1 halves, toward zero", 1, 1, 30, 10},
      {"mask kind 2 is three rows", 1, 2, 30, 7},
      {"a mask kind below -1 has no height", 1, -3, 30, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TsMaskData mask;
    // The corner is away from the origin, so a size taken from Right or Bottom alone would come
    // out as 35 or 26 instead of 30 or 21.
    mask.SrcRect = TRect{5, 5, 35, 26};
    mask.StateCount = r.stateCount;
    mask.MaskKind = r.maskKind;
    EXPECT_EQ(MaskStateWidth(mask), r.width);
    EXPECT_EQ(MaskStateHeight(mask), r.height);
  });
}

// Each side is looked up in steps: its own margin if it is set, else BorderWidth, else the size of
// one state image.
TEST(SkinModel, MarginsFallBackToTheCommonWidthThenToAStateImage) {
  TsSkinModel m;
  TsMaskData own = ItemOf("X", "OWN");
  own.SrcRect = TRect{0, 0, 60, 20};
  own.StateCount = 3, own.MaskKind = 1;
  // BorderRight and BorderBottom are left unset, so those two sides have to fall back to the
  // common width of 6.
  own.BorderLeft = 4, own.BorderTop = 3, own.BorderWidth = 6;
  TsMaskData stateless = ItemOf("X", "STATELESS");
  stateless.SrcRect = TRect{0, 0, 60, 20};
  // With no margins and no common width, the size of a state image decides, and here neither count
  // gives one. The left side takes 0 states as 1 and answers 60 / 1 = 60, while the right side
  // answers 0. Code that uses both must not expect them to agree.
  stateless.StateCount = 0, stateless.MaskKind = -1;
  const int o = m.AddMask(own), s = m.AddMask(stateless);
  struct Row {
    const char* name;
    Longint got, expected;
  };
  const Row rows[] = {
      {"its own left margin", m.GetMaskWidthLeft(o), 4},
      {"the common width on the right", m.GetMaskWidthRight(o), 6},
      {"its own top margin", m.GetMaskWidthTop(o), 3},
      {"the common width at the bottom", m.GetMaskWidthBottom(o), 6},
      {"on the left no states count as one", m.GetMaskWidthLeft(s), 60},
      {"on the right no states are no width", m.GetMaskWidthRight(s), 0},
      {"no height at the top", m.GetMaskWidthTop(s), 0},
      {"an index beyond the items", m.GetMaskWidthLeft(5), 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.got, r.expected); });
  // The left lookup counts 0 states as 1 for its own arithmetic only; writing that into the item
  // would change what later lookups answer.
  EXPECT_EQ(m.Masks()[static_cast<size_t>(s)].StateCount, 0) << "a lookup leaves the item as it is";
}

TEST(SkinModel, HighlightColoursFallBackFromTheSelectionToTheMenuItemToTheSystem) {
  // Each colour is stored both as the background and as the font colour, so one row can check
  // GetHighlightColor and GetHighlightFontColor together.
  const auto modelOf = [](Longint selectionNormal, Longint selectionHot, Longint states, Longint menuHot) {
    TsSkinModel m;
    TsGeneralData selection = SectionNamed("SELECTION");
    // Decides whether the hot entry in Props[1] counts: with one state, a hot request is answered
    // from Props[0].
    selection.States = states;
    selection.Props[0].Color = selectionNormal, selection.Props[1].Color = selectionHot;
    selection.Props[0].FontColor[0] = selectionNormal, selection.Props[1].FontColor[0] = selectionHot;
    TsGeneralData menuItem = SectionNamed("MENUITEM");
    menuItem.HotColor = menuHot;
    menuItem.HotFontColor[0] = menuHot;
    m.SetGeneralData({selection, menuItem});
    return m;
  };
  struct Row {
    const char* name;
    TsSkinModel model;
    bool hot;
    TColor color, fontColor;
  };
  // Fuchsia (0xFF00FF) and -1 both mean that no colour is set, and the search moves on to the hot
  // colours of MENUITEM. White is treated differently there: as a background it gives way to
  // clHighlight, but as a font colour it is kept. Merging the two fallbacks into one would break
  // that row.
  const Row rows[] = {
      {"the selection's normal colour", modelOf(0x102030, 0x405060, 3, 0x0000FF), false, 0x102030, 0x102030},
      {"the selection's hot colour", modelOf(0x102030, 0x405060, 3, 0x0000FF), true, 0x405060, 0x405060},
      {"one state has no hot colour", modelOf(0x102030, 0x405060, 1, 0x0000FF), true, 0x102030, 0x102030},
      {"fuchsia falls to the menu item", modelOf(0xFF00FF, 0, 3, 0x0000FF), false, 0x0000FF, 0x0000FF},
      {"none falls to the menu item", modelOf(-1, 0, 3, 0x0000FF), false, 0x0000FF, 0x0000FF},
      {"a white menu item is the system's", modelOf(-1, 0, 3, 0xFFFFFF), false, clHighlight, 0xFFFFFF},
      {"nothing usable is the system's", modelOf(-1, 0, 3, -1), false, clHighlight, clHighlightText},
      {"no sections at all", TsSkinModel(), false, clHighlight, clHighlightText},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(r.model.GetHighlightColor(r.hot), r.color);
    EXPECT_EQ(r.model.GetHighlightFontColor(r.hot), r.fontColor);
  });
}

TEST(SkinModel, GlobalColoursWithoutTheirSections) {
  TsSkinModel empty;
  EXPECT_EQ(empty.GetGlobalColor(), clBtnFace);
  // Unlike its neighbours, this one has no system colour to fall back to and answers fuchsia, the
  // value the highlight lookups treat as unset.
  EXPECT_EQ(empty.GetGlobalFontColor(), 0xFF00FF);
  EXPECT_EQ(empty.GetEditFontColor(), clWindowText);
  TsSkinModel m;
  TsGeneralData global = SectionNamed("GLOBALINFO");
  global.Color = 0x123456, global.FontColor[0] = 0x654321, global.HotColor = 0x111111;
  TsGeneralData edit = SectionNamed("EDIT");
  // The edit font colour is read from the normal state in Props[0], whereas the global one comes
  // from the section's own FontColor.
  edit.Props[0].FontColor[0] = 0x222222;
  m.SetGeneralData({global, edit});
  EXPECT_EQ(m.GetGlobalColor(), 0x123456);
  EXPECT_EQ(m.GetGlobalFontColor(), 0x654321);
  EXPECT_EQ(m.GetGlobalHotColor(), 0x111111);
  EXPECT_EQ(m.GetEditFontColor(), 0x222222);
}

TEST(SkinModel, WellKnownIndexesFollowTheirLookupKinds) {
  TsSkinModel m;
  // The indexes follow this order, so TABBOTTOM is 2. TABBOTTOM and COMBOBTN both have a parent
  // with a BORDERSMASK, yet only the first is expected to inherit it.
  m.SetGeneralData({SectionNamed("GLOBALINFO"), SectionNamed("TABTOP"), SectionNamed("TABBOTTOM", "TABTOP"),
                    SectionNamed("BUTTON"), SectionNamed("COMBOBTN", "BUTTON"),
                    SectionNamed("SCROLLBTNTOP")});
  const int tabMask = m.AddMask(ItemOf("TABTOP", "BORDERSMASK"));
  m.AddMask(ItemOf("BUTTON", "BORDERSMASK"));
  // The item of kind 0 comes first, so a plain lookup by name would return it in place of the
  // texture added next.
  m.AddMask(ItemOf("COMBOBTN", "PATTERN", 0));
  const int comboTexture = m.AddMask(ItemOf("COMBOBTN", "PATTERN", 1));
  const int checked = m.AddMask(ItemOf("GLOBALINFO", "BOXCHECKED"));
  const int grip = m.AddMask(ItemOf("GLOBALINFO", "GRIPIMAGE"));
  const int arrow = m.AddMask(ItemOf("SCROLLBTNTOP", "GLYPHMASK", 2));
  m.UpdateCommonIndexes();
  // A reference into the model, but the rows copy the numbers out of it, so the later update
  // cannot change what they compare.
  const TsConstIndexes& c = m.ConstIndexes;
  struct Row {
    const char* name;
    Longint got, expected;
  };
  const Row rows[] = {
      {"GLOBALINFO", c.GlobalInfo, 0},
      {"a section", c.TabBottom, 2},
      {"a mask through the parent", c.TabBottomMask, tabMask},
      {"the combo button's mask is not inherited", c.ComboBtnMask, -1},
      {"the combo button's pattern is a texture", c.ComboBtnBg, comboTexture},
      {"a check box item", c.CheckBoxChecked, checked},
      {"a grip", c.GripImage, grip},
      {"an arrow", c.ArrowTop, arrow},
      {"a missing section", c.ScrollBtnLeft, -1},
      {"its arrow", c.ArrowLeft, -1},
      {"a missing item", c.SmallHelpMask, -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.got, r.expected); });

  // Starts over with an empty model: the update has to set the indexes found before back to -1, or
  // they would point at sections and items that are gone.
  m.SetGeneralData({});
  m.ClearMasks();
  m.UpdateCommonIndexes();
  EXPECT_EQ(m.ConstIndexes.GlobalInfo, -1);
  EXPECT_EQ(m.ConstIndexes.CheckBoxChecked, -1) << "no GLOBALINFO, no check box items";
}

// A picture of 8 x 4 pixels, all grey but those set.
struct TPicture {
  static constexpr int kWidth = 8, kHeight = 4;
  std::array<Cardinal, kWidth * kHeight> pixels;
  TPicture() { pixels.fill(0xFF808080); }
  // The plane points into this object's own pixels, so it must not outlive the picture. A row is 8
  // * 4 = 32 bytes.
  TPixelPlane Plane() { return {reinterpret_cast<Byte*>(pixels.data()), kWidth, kHeight, kWidth * 4, 4}; }
};

TEST(SkinModel, TheCornerKindTellsWhetherACornerOfTheFirstStateIsTransparent) {
  // Two states of 4 x 5 side by side, margins 1 but 2 at the bottom; the item's last row lies outside the
  // picture.
  const auto kindWith = [](int fuchsiaX, int fuchsiaY, std::int16_t maskKind, std::string_view section) {
    // Lives until the lambda returns, and GetCornerKind hands back a plain number, so nothing
    // refers to the pixels afterwards.
    TPicture picture;
    // A negative x leaves the picture without any fuchsia pixel.
    if (fuchsiaX >= 0)
      picture.pixels[static_cast<size_t>(fuchsiaY * TPicture::kWidth + fuchsiaX)] = 0x00FF00FF;
    TsMaskData mask = ItemOf(section, "BORDERSMASK");
    // The rectangle is 5 rows high and the picture only 4. The bottom corners cover rows 3 and 4,
    // of which row 3 alone can be read; going on to row 4 would run past the pixel array.
    mask.SrcRect = TRect{0, 0, 8, 5};
    mask.StateCount = 2, mask.MaskKind = maskKind;
    mask.BorderLeft = mask.BorderTop = mask.BorderRight = 1;
    mask.BorderBottom = 2;
    return GetCornerKind(mask, picture.Plane());
  };
  struct Row {
    const char* name;
    Word got, expected;
  };
  // A state is 8 / 2 = 4 wide, so its right corner is column 3, and column 4 already belongs to
  // the second state. The pixel (2, 2) lies between the margins. With mask kind -1 the state has
  // no height, so even the fuchsia pixel at (0, 0) gives 0. BUTTON_HUGE answers 2 with no fuchsia
  // pixel present.
  const Row rows[] = {
      {"opaque corners", kindWith(-1, 0, 0, "BUTTON"), 0},
      {"top left", kindWith(0, 0, 0, "BUTTON"), 1},
      {"top right of the first state", kindWith(3, 0, 0, "BUTTON"), 1},
      {"the second state's corner does not count", kindWith(4, 0, 0, "BUTTON"), 0},
      {"bottom left, the rows clipped to the picture", kindWith(0, 3, 0, "BUTTON"), 1},
      {"the middle is no corner", kindWith(2, 2, 0, "BUTTON"), 0},
      {"no height, no corners", kindWith(0, 0, -1, "BUTTON"), 0},
      {"BUTTON_HUGE's mask is always 2", kindWith(-1, 0, 0, "BUTTON_HUGE"), 2},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.got, r.expected); });
}

TEST(SkinModel, EverySectionGetsItsItemIndexesThroughItsParents) {
  TsSkinModel m;
  TsGeneralData button = SectionNamed("BUTTON");
  TsGeneralData big = SectionNamed("BIGBUTTON", "BUTTON");
  // A single state, so this section must not take over the parent's HOTPATTERN, although its mask
  // is inherited as usual.
  big.States = 1;
  m.SetGeneralData({SectionNamed("GLOBALINFO"), button, big});
  const int mask = m.AddMask(ItemOf("BUTTON", "BORDERSMASK"));
  const int corner = m.AddMask(ItemOf("BUTTON", "IMGBTMRIGHT"));
  const int texture = m.AddMask(ItemOf("BUTTON", "PATTERN", 1));
  const int hot = m.AddMask(ItemOf("BUTTON", "HOTPATTERN", 1));
  // Gives GLOBALINFO a mask that a direct lookup could find, so the -1 expected at the end shows
  // that the update passes this section over.
  m.AddMask(ItemOf("GLOBALINFO", "BORDERSMASK"));
  m.UpdateCommonIndexes();
  // Taken after the update, so the reference shows the filled indexes.
  const TsGeneralData& b = m.GeneralData()[1];
  EXPECT_EQ(b.BordersMaskIndex, mask);
  EXPECT_EQ(b.ImgBottomRight, corner);
  EXPECT_EQ(b.ImgTopLeft, -1);
  EXPECT_EQ(b.TextureIndex, texture);
  // The normal state's texture is the same PATTERN item as the section's own TextureIndex; only
  // the hot state has an item name of its own.
  EXPECT_EQ(b.Props[0].TextureIndex, texture);
  EXPECT_EQ(b.Props[1].TextureIndex, hot);
  const TsGeneralData& child = m.GeneralData()[2];
  EXPECT_EQ(child.BordersMaskIndex, mask) << "inherited";
  EXPECT_EQ(child.Props[1].TextureIndex, -1) << "one state has no hot pattern of its own";
  EXPECT_EQ(m.GeneralData()[0].BordersMaskIndex, -1) << "GLOBALINFO is no painted section";
}

}  // namespace
}  // namespace tk
