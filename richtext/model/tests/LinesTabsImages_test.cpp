// Horizontal lines, tabs and image-list items: their RPF header tails, properties, HTML and plain text.
#include <gtest/gtest.h>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

using test::TDocFixture;

// Each test builds its items against a fresh document fixture, feeds them header or property text,
// and compares the resulting fields and output strings exactly. An item keeps its state from one
// call to the next, so later expectations in a test depend on the reads and assignments before
// them. Reordering steps changes what is being checked.
TEST(HorizontalLine, HeaderTail) {
  TDocFixture f;
  TRPBreakItemInfo line(f.Doc.get());
  EXPECT_EQ(line.GetRPFExtraHeader(), "536870911 0 1");
  std::string_view rest = "255 2 3";
  ASSERT_TRUE(line.ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(line.Color, 255);
  EXPECT_EQ(line.Style, 2);
  EXPECT_EQ(line.LineWidth, 3);
  // An empty tail is accepted and puts the defaults back: the 255 and 3 read above must not
  // survive it.
  rest = "";
  ASSERT_TRUE(line.ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(line.Color, clNone);
  EXPECT_EQ(line.LineWidth, 1);
  // A tail that starts but stops short is refused; only the empty one may leave fields out.
  rest = "255 2";
  EXPECT_FALSE(line.ReadRPFExtraHeader(rest, f.Doc.get()));
}

TEST(HorizontalLine, HtmlAndText) {
  struct Case {
    const char* Name;
    TColor Color;
    Word Options;
    bool UseCSS;
    const char* Hint;
    const char* Html;
  };
  // TColor keeps red in its low byte, so 0x0000FF comes out as #ff0000. The strings are compared
  // whole, so the space before ">" matters: the attribute forms have it and the CSS form does not.
  const Case cases[] = {
      {"no colour", clNone, 0, false, "", "<hr noshade size=2 >"},
      {"colour attribute", 0x0000FF, 0, false, "", "<hr noshade size=2 color=\"#ff0000\" >"},
      {"CSS colour", 0x0000FF, 0, true, "", "<hr noshade size=2 style=\"color: #ff0000\">"},
      {"hint", clNone, 0, false, "see", "<hr noshade size=2 title=\"see\" >"},
  };
  for (const Case& c : cases) {
    TDocFixture f;
    TRPBreakItemInfo line(f.Doc.get());
    line.Color = c.Color;
    line.LineWidth = 2;
    line.Hint = c.Hint;
    TStringStream out("");
    line.SaveToHTML(&out, f.Doc.get(), 0, "", "", c.Options, c.UseCSS);
    EXPECT_EQ(out.DataString(), c.Html) << c.Name;
  }
  TDocFixture f;
  TRPBreakItemInfo line(f.Doc.get());
  AnsiString text;
  line.LineWidth = 3;
  // The first argument sets the length: 3 gives three characters, and 0 below still gives one. The
  // character follows LineWidth, "=" for 3 and "-" for 1. The second call replaces the text
  // instead of appending to it.
  line.AsText(3, f.Doc.get(), "", u"", false, false, text);
  EXPECT_EQ(text, "===");
  line.LineWidth = 1;
  line.AsText(0, f.Doc.get(), "", u"", false, false, text);
  EXPECT_EQ(text, "-");
  TRPColorList colors;
  line.Color = 0x123456;
  // Collecting the same colour twice must leave a single table entry.
  line.CollectRTFTableEntries(&colors, nullptr, f.Doc.get());
  line.CollectRTFTableEntries(&colors, nullptr, f.Doc.get());
  EXPECT_EQ(colors.Count(), 1);
}

TEST(TabItem, HtmlHeaderAndStyles) {
  TDocFixture f;
  auto* tab = Create<TRPTabItemInfo>(f.Doc.get());
  f.Doc->AddItem("", tab);
  TStringStream out("");
  tab->SaveToHTML(&out, f.Doc.get(), 0, "", "", 0, false);
  // Plain spaces alternate with &nbsp; because HTML collapses a run of plain ones; four pairs make
  // the eight.
  EXPECT_EQ(out.DataString(), " &nbsp; &nbsp; &nbsp; &nbsp;");  // 8 spaces by default
  tab->Leader = ".";
  TStringStream dots("");
  tab->SaveToHTML(&dots, f.Doc.get(), 0, "", "", 0, false);
  EXPECT_EQ(dots.DataString(), "........");
  tab->Leader = "<-";
  // A leader is repeated whole, not cut to fit: three spaces with the two-character "<-" give two
  // copies, four characters, each "<" escaped.
  f.Style->SpacesInTab = 3;
  TStringStream escaped("");
  tab->SaveToHTML(&escaped, f.Doc.get(), 0, "", "", 0, false);
  EXPECT_EQ(escaped.DataString(), "&lt;-&lt;-");
  tab->TextStyleNo = 4;
  EXPECT_EQ(tab->GetRPFExtraHeader(), "4");
  // Unlike the horizontal line, a tab given an empty tail keeps its current value, here the 4 set
  // above.
  std::string_view rest = "";
  EXPECT_TRUE(tab->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(tab->TextStyleNo, 4);
  rest = "2";
  EXPECT_TRUE(tab->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(tab->TextStyleNo, 2);
  rest = "x";
  EXPECT_FALSE(tab->ReadRPFExtraHeader(rest, f.Doc.get()));
}

TEST(ImageListItems, FactoryPropertiesAndHeaders) {
  TDocFixture f;
  TOwned<TCustomRPItemInfo> item(CreateItemByStyleNo(rpsnHotspot, f.Doc.get()));
  auto* hot = dynamic_cast<TRPHotspotItemInfo*>(item.get());
  // Stops the test here if the factory built another type, since everything below dereferences the
  // pointer.
  ASSERT_NE(hot, nullptr);
  EXPECT_FALSE(hot->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));  // no image list
  EXPECT_TRUE(hot->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, f.Style.get()));
  EXPECT_EQ(hot->Spacing, 1);
  // Without a hot index in the header the hot image is the normal one: not hover-sensitive.
  std::string_view rest = "0 3";
  ASSERT_TRUE(hot->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_EQ(hot->HotImageIndex, 3);
  EXPECT_FALSE(hot->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbHoverSensitive, f.Style.get()));
  rest = "0 3 4";
  ASSERT_TRUE(hot->ReadRPFExtraHeader(rest, f.Doc.get()));
  EXPECT_TRUE(hot->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbHoverSensitive, f.Style.get()));
  EXPECT_EQ(hot->GetImageIndex(true), 4);
  EXPECT_EQ(hot->GetImageIndex(false), 3);
  EXPECT_EQ(hot->GetRPFExtraHeader(), "0 3 4");
  // The image index is required. The refused read leaves the earlier indexes alone, as the copy's
  // HotImageIndex of 4 shows further down.
  rest = "0";
  EXPECT_FALSE(hot->ReadRPFExtraHeader(rest, f.Doc.get()));

  hot->ReadPropertyLine("alt=a picture");
  hot->ReadPropertyLine("nohtmlsize=1");
  // A negative spacing is clamped to 0; it neither raises nor keeps the previous 1.
  hot->ReadPropertyLine("spacing=-4");
  EXPECT_EQ(hot->Spacing, 0);
  hot->ReadPropertyLine("spacing=3");
  hot->ReadPropertyLine("unremovable=1");
  hot->Hint = "tip";
  TStringStream lines("");
  hot->SaveExtraProperties(&lines);
  // The count has to match the lines written, here five. They come out in the item's own order,
  // not the order in which they were read.
  EXPECT_EQ(hot->GetExtraPropertyCount(), 5);
  EXPECT_EQ(lines.DataString(),
            "hint=tip\r\nunremovable=1\r\nspacing=3\r\nnohtmlsize=1\r\nalt=a picture\r\n");
  TOwned<TCustomRPItemInfo> copy(DuplicateItem(hot, f.Doc.get(), false));
  auto* c = static_cast<TRPHotspotItemInfo*>(copy.get());
  EXPECT_EQ(c->HotImageIndex, 4);
  EXPECT_EQ(c->Spacing, 3);
  EXPECT_TRUE(c->NoHTMLImageSize);
  EXPECT_EQ(c->Alt, "a picture");
  // The "unremovable" property line is what set this field on the source item.
  EXPECT_TRUE(c->DeleteProtect);
  // Without an image list the item measures only its spacing.
  EXPECT_EQ(c->GetWidth(), 6);
  // Spacing counts on both sides: 3 + 3 = 6.
  EXPECT_EQ(c->GetHeight(), 6);
}

}  // namespace
}  // namespace tk
