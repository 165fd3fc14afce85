// A hyperlink read into a control's document goes to the control's OnReadHyperlink: the kinds that can be
// links are offered as links, and the handler's style, tag and text are what the reader uses; without a
// handler the document keeps its own default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/CustomRPItemInfo.h"

namespace tk::test {
namespace {

class THyperlinkHost : public TFakeHost {
 public:
  bool Assigned = true;
  std::vector<std::string> Calls;  // "target|extras|format|style offered"
  Longint AnswerStyle = 1;
  bool HasOnReadHyperlink() override { return Assigned; }
  void DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                       Longint& styleNo, TRPTag& tag, AnsiString& itemName) override {
    Calls.push_back(target + "|" + extras + "|" + std::to_string(static_cast<int>(format)) + "|" +
                    std::to_string(styleNo));
    if (styleNo >= 0) styleNo = AnswerStyle;
    tag = TRPTag(Longint{77});
    itemName = "named " + itemName;
  }
};

struct HyperlinkFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  THyperlinkHost Host;
  TOwned<TRichPaneRPData> Doc;
  HyperlinkFixture() {
    Host.Style = Style.get();
    Doc.reset(Create<TFixedViewerData>(&Host));
  }
};

TEST(ReadHyperlinkTest, TheHandlerIsOfferedLinkKindsAndDecides) {
  struct Case {
    Longint Offered, Seen, Result;
  } cases[] = {
      {0, 0, 1},                               // text: the handler's style
      {rpsnBullet, rpsnHotspot, rpsnHotspot},  // a bullet inside a link is a hotspot
      {rpsnPicture, rpsnHotPicture, rpsnHotPicture},
      {rpsnHotspot, rpsnHotspot, rpsnHotspot},
  };
  for (const Case& c : cases) {
    HyperlinkFixture f;
    Longint style = c.Offered;
    TRPTag tag;
    AnsiString text = "site";
    f.Doc->DoReadHyperlink("http://a.example/", "extra", TRPLoadFormat::rplfURL, style, tag, text);
    ASSERT_EQ(f.Host.Calls.size(), 1u) << c.Offered;
    EXPECT_EQ(f.Host.Calls[0], "http://a.example/|extra|2|" + std::to_string(c.Seen));
    EXPECT_EQ(style, c.Result);
    EXPECT_EQ(TagInt(tag), 77);
    EXPECT_EQ(text, "named site");
  }
}

TEST(ReadHyperlinkTest, WithoutAHandlerTheDocumentKeepsTheTargetInAStringTag) {
  HyperlinkFixture f;
  f.Host.Assigned = false;
  f.Host.Options = TRPOptions{rpoTagsArePChars};
  Longint style = rpsnPicture;
  TRPTag tag;
  AnsiString text = "site";
  f.Doc->DoReadHyperlink("http://a.example/", "", TRPLoadFormat::rplfRTF, style, tag, text);
  EXPECT_TRUE(f.Host.Calls.empty());
  EXPECT_EQ(style, rpsnHotPicture);
  EXPECT_EQ(TagText(tag), "http://a.example/");
  EXPECT_EQ(text, "site");
}

}  // namespace
}  // namespace tk::test
