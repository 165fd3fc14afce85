// A tab item after formatting keeps the box its draw item got (settled right and centre tabs included)
// and its stop's leader, which painting uses.
#include <gtest/gtest.h>

#include "richtext/layout/tests/TestFormattedData.h"
#include "richtext/model/TabItemInfo.h"

namespace tk {
namespace {

TEST(TabItemLayout, BoxAndLeaderFollowTheStop) {
  struct Case {
    const char* Name;
    TRPTabAlign Align;
    const char* Leader;
    Longint Width;
  };
  const Case cases[] = {
      {"left stop with dots", rptaLeft, ".", 80},
      {"right stop settles after the text", rptaRight, "-", 50},
      {"centre stop", rptaCenter, "", 65},
  };
  for (const Case& c : cases) {
    test::TFormatFixture f;
    f.Doc->AreaWidth = 300;
    TRPTabInfo* stop = f.Style->ParaStyles()->GetItem(0)->Tabs.Add();
    stop->SetPosition(100);
    stop->Align = c.Align;
    stop->Leader = c.Leader;
    f.Doc->AddText("ab", 0, 0);
    auto* tab = Create<TRPTabItemInfo>(f.Doc.get());
    tab->ParaNo = -1;
    f.Doc->AddItem("", tab);
    f.Doc->AddText("xyz", 0, -1);
    f.Format();
    EXPECT_EQ(tab->LastWidth, c.Width) << c.Name;
    EXPECT_EQ(tab->LastWidth, f.Doc->DrawItems[1]->Width) << c.Name;
    EXPECT_EQ(tab->LastHeight, 16) << c.Name;
    EXPECT_EQ(tab->Leader, c.Leader) << c.Name;
  }
}

}  // namespace
}  // namespace tk
