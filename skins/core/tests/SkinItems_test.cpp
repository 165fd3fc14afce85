// Image items made into records over an image of 60 x 20: rectangles that leave the image or are empty
// make no item, margins beyond a state image are clamped to it.
#include "skins/core/SkinItems.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TSkinImageValue ValueOf(TRect rect, std::int16_t margins, std::int16_t borderWidth = 0) {
  TSkinImageValue v;
  v.SectionName = "BUTTON", v.ItemName = "BORDERSMASK";
  v.SrcRect = rect;
  v.StateCount = 3, v.MaskKind = 1, v.DrawMode = 5, v.ImageKind = 0;
  v.BorderLeft = v.BorderTop = v.BorderRight = v.BorderBottom = margins;
  v.BorderWidth = borderWidth;
  return v;
}

TEST(SkinItems, ARectangleMustLieInsideItsImage) {
  struct Row {
    const char* name;
    TRect rect;
    bool made;
  };
  const Row rows[] = {
      {"the whole image", {0, 0, 60, 20}, true},       {"inside", {30, 4, 60, 10}, true},
      {"past the right edge", {30, 0, 61, 20}, false}, {"past the bottom", {0, 10, 60, 21}, false},
      {"a negative corner", {-1, 0, 30, 20}, false},   {"empty", {10, 10, 10, 20}, false},
      {"turned over", {40, 0, 30, 20}, false},
  };
  testsupport::ForEachRow(
      rows, [](const Row& r) { EXPECT_EQ(MakeMaskData(ValueOf(r.rect, 2), 60, 20).has_value(), r.made); });
}

TEST(SkinItems, MarginsStayWithinAStateImage) {
  // Three states of 20 x 10 (the image above its mask).
  const auto mask = MakeMaskData(ValueOf({0, 0, 60, 20}, 15, 30), 60, 20);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->BorderLeft, 15);
  EXPECT_EQ(mask->BorderRight, 15);
  EXPECT_EQ(mask->BorderTop, 10);
  EXPECT_EQ(mask->BorderBottom, 10);
  EXPECT_EQ(mask->BorderWidth, 10);
  EXPECT_EQ(mask->DrawMode, 5);
  EXPECT_EQ(mask->SectionName, "BUTTON");
  EXPECT_EQ(mask->Bitmap, nullptr);
  const auto negative = MakeMaskData(ValueOf({0, 0, 60, 20}, -4), 60, 20);
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->BorderLeft, 0);
  TSkinImageValue stateless = ValueOf({0, 0, 60, 20}, 5);
  stateless.StateCount = 0;
  EXPECT_EQ(MakeMaskData(stateless, 60, 20)->BorderLeft, 0) << "no state image, no width to keep";
}

}  // namespace
}  // namespace tk
