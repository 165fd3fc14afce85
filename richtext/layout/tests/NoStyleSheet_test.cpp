// A formatted viewer document whose style sheet was taken away keeps its draw items, but nothing can be
// measured or drawn any more: the mouse must leave it alone.
#include <gtest/gtest.h>

#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk {
namespace {

using test::ViewerFixture;

TEST(NoStyleSheet, ClicksOnAFormattedDocumentDoNothing) {
  ViewerFixture f;
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoRClickDeselects, rpoDblClickSelectsWord};
  f.Host.OnRPRightClick = f.Host.OnRPDblClick = true;
  f.Doc->AddText("hello world", 0, 0);
  f.Format();
  ASSERT_GT(f.Doc->DrawItems.Count(), 0);
  f.Host.Style = nullptr;
  for (const TRPMouseButton button : {TRPMouseButton::mbRight, TRPMouseButton::mbLeft}) {
    const Word held = button == TRPMouseButton::mbLeft ? rpmsLeft : 0;
    f.Doc->MouseDown(button, held, 30, 10);
    f.Doc->MouseMove(held, 60, 10);
    f.Doc->MouseUp(button, 0, 60, 10);
  }
  f.Host.MouseScreenPos = {1030, 2010};
  f.Doc->DblClick();
  EXPECT_FALSE(f.Doc->SelectionExists(false, false));
  EXPECT_TRUE(f.Host.RightClicks.empty());
  EXPECT_TRUE(f.Host.DblClicks.empty());
  // With the sheet back the same right click reaches the document.
  f.Host.Style = f.Style.get();
  f.Doc->MouseDown(TRPMouseButton::mbRight, 0, 30, 10);
  f.Doc->MouseUp(TRPMouseButton::mbRight, 0, 30, 10);
  EXPECT_EQ(f.Host.RightClicks.size(), 1u);
}

}  // namespace
}  // namespace tk
