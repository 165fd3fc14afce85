// What a viewer's root document asks of its control beyond layout: the draw origin that vertical alignment
// moves, palettes and progress, the document edited in place, and the place of the smart popup button.
#include <gtest/gtest.h>

#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk {
namespace {

using test::ViewerFixture;

TEST(ViewerHooks, TheDrawOriginIsMovedByTheVerticalAlignment) {
  struct Case {
    const char* Name;
    TRPVAlign Align;
    Longint Y;
  };
  const Case cases[] = {
      {"top", TRPVAlign::Top, 0},
      {"centre: half of 100 - 40", TRPVAlign::Center, 30},
      {"bottom", TRPVAlign::Bottom, 60},
  };
  for (const Case& c : cases) {
    ViewerFixture f;
    f.Host.VAlign = c.Align;
    f.Doc->DocumentHeight = 40;
    Longint x = -1, y = -1;
    f.Doc->GetDrawOrigin(x, y);
    EXPECT_EQ(x, 0) << c.Name;
    EXPECT_EQ(y, c.Y) << c.Name;
    x = y = -1;
    f.Doc->GetOriginOffset(x, y);
    EXPECT_EQ(x, 0) << c.Name;
    EXPECT_EQ(y, c.Y) << c.Name;
  }
}

TEST(ViewerHooks, PaletteProgressAndTheInplaceDocumentComeFromTheControl) {
  ViewerFixture f;
  int palette = 0, logPalette = 0;
  f.Host.Palette = &palette;
  f.Host.LogPalette = &logPalette;
  EXPECT_EQ(f.Doc->GetRPPalette(), &palette);
  EXPECT_EQ(f.Doc->GetRPLogPalette(), &logPalette);
  EXPECT_FALSE(f.Doc->HasProgressHandler());
  f.Host.OnProgress = true;
  EXPECT_TRUE(f.Doc->HasProgressHandler());
  f.Doc->DoProgress(rploLoading, rpstgEnding, 100);
  EXPECT_EQ(f.Host.Progress, std::vector<std::string>{"0/2/100"});
  f.Doc->AssignInplaceItem(f.Doc.get());
  EXPECT_EQ(f.Host.InplaceDocument, f.Doc.get());
  f.Doc->AssignInplaceItem(nullptr);
  EXPECT_EQ(f.Host.InplaceDocument, nullptr);
  // The base document of a cell has no own in-place editor.
  EXPECT_EQ(f.Doc->GetOwnInplaceEditor(), nullptr);
}

// "aaaa bbbb cccc dddd eeee ffff" wraps into two lines; the button goes after the item's last draw item.
TEST(ViewerHooks, TheSmartPopupButtonGoesAfterItsItemInsideTheScrollableArea) {
  struct Case {
    const char* Name;
    TRPVAlign Align;
    Longint VPos;
    Longint Width, Height;
    bool ClampX, ClampY;
  };
  const Case cases[] = {
      {"at the right end of the item's last line", TRPVAlign::Top, 0, 16, 12, false, false},
      {"scrolled down by one unit: ten pixels higher", TRPVAlign::Top, 1, 16, 12, false, false},
      {"centred: lower by the alignment offset, once", TRPVAlign::Center, 0, 16, 12, false, false},
      {"a wide button stays inside the area", TRPVAlign::Top, 0, 150, 12, true, false},
      {"a tall button stays inside the area", TRPVAlign::Top, 0, 16, 90, false, true},
  };
  for (const Case& c : cases) {
    ViewerFixture f;
    f.Host.VAlign = c.Align;
    f.Doc->AddText("aaaa bbbb cccc dddd eeee ffff", 0, 0);
    f.Format();
    f.Host.VPos = c.VPos;
    f.Host.HasButton = true;
    f.Host.ButtonData = f.Doc.get();
    f.Host.ButtonItem = 0;
    f.Host.ButtonWidth = c.Width;
    f.Host.ButtonHeight = c.Height;
    f.Doc->UpdateSmartPopupPosition();
    const TRPDrawLineInfo* last = f.Doc->DrawItems[f.Doc->DrawItems.Count() - 1];
    const Longint area = 100, width = 200;  // the fake's client height and its scroll range width
    const Longint valign = f.Doc->GetVAlignOffset();
    const Longint x = c.ClampX ? width - c.Width : last->Right();
    const Longint y =
        c.ClampY ? std::max<Longint>(f.Host.RangeUnits * 10, area) - c.Height : last->Bottom() + valign;
    EXPECT_EQ(f.Host.ButtonPos, (TPoint{x, y - c.VPos * 10})) << c.Name;
    EXPECT_EQ(f.Host.ButtonsFreed, 0) << c.Name;
  }
  // An item without draw items (not formatted yet) frees the button; without a button nothing happens.
  ViewerFixture f;
  f.Doc->AddText("x", 0, 0);
  f.Host.HasButton = true;
  f.Host.ButtonData = f.Doc.get();
  f.Host.ButtonItem = 0;
  f.Doc->UpdateSmartPopupPosition();
  EXPECT_EQ(f.Host.ButtonsFreed, 1);
  EXPECT_EQ(f.Host.ButtonPos, (TPoint{-1, -1}));
  f.Doc->UpdateSmartPopupPosition();
  EXPECT_EQ(f.Host.ButtonsFreed, 1);
}

}  // namespace
}  // namespace tk
