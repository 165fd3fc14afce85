// Pictures in HTML pages: the img element's attributes in tag and CSS mode, XHTML quoting, and file
// names and alternative texts from documents kept inside their attribute values.
#include <gtest/gtest.h>

#include <string>

#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

// The application places every picture at Location (empty: the picture is left out).
class THtmlDoc : public test::TTestRPData {
 public:
  // Holds a backslash and an ampersand on purpose: the expected src has a forward slash and &amp;
  // in their place.
  AnsiString Location = "pics\\a&b.gif";
  void DoHTMLSaveImage(TCustomRPData*, int, const AnsiString&, TColor, AnsiString& location,
                       bool& doDefault) override {
    location = Location;
    // Tells the caller that the location was settled here, so the default handling is not wanted.
    doDefault = false;
  }
};

TEST(PictureHtml, ImgElements) {
  struct Case {
    const char* name;
    Word options;
    bool css;
    // A plain function pointer, so the set-up lambdas in the table cannot capture anything.
    void (*setUp)(TRPGraphicItemInfo&);
    const char* html;
  };
  // The first rows show the default spacing of 1 as hspace and vspace; rows that set Spacing to 0
  // lose both. Numbers stand without quotes in HTML, while XHTML quotes them and closes the
  // element with a slash.
  const Case cases[] = {
      {"tag mode without alt", 0, false, [](TRPGraphicItemInfo&) {},
       "<img hspace=1 vspace=1 src=\"pics/a&amp;b.gif\">"},
      {"CSS mode has an empty alt", 0, true, [](TRPGraphicItemInfo&) {},
       "<img alt=\"\" hspace=1 vspace=1 src=\"pics/a&amp;b.gif\">"},
      {"no spacing, no attributes", 0, false, [](TRPGraphicItemInfo& g) { g.Spacing = 0; },
       "<img src=\"pics/a&amp;b.gif\">"},
      {"XHTML with borders off and a display size", rphsoXhtml | rphsoNoImageBorders, false,
       [](TRPGraphicItemInfo& g) {
         g.ImageWidth = 32;
         g.ImageHeight = 16;
         g.Spacing = 0;
       },
       "<img border=\"0\" width=\"32\" height=\"16\" src=\"pics/a&amp;b.gif\" />"},
      {"centred on the baseline", 0, false,
       [](TRPGraphicItemInfo& g) {
         g.VAlign = 1;
         g.Spacing = 0;
       },
       "<img align=middle src=\"pics/a&amp;b.gif\">"},
      {"alternative text and hint with markup", 0, false,
       [](TRPGraphicItemInfo& g) {
         // Quotes must be escaped as well as angle brackets, or the first one would end the alt
         // attribute early.
         g.Alt = "say \"<hi>\" & go";
         g.Hint = "a<b";
         g.Spacing = 0;
       },
       "<img alt=\"say &quot;&lt;hi&gt;&quot; &amp; go\" title=\"a&lt;b\" src=\"pics/a&amp;b.gif\">"},
      {"a vertical shift in CSS mode is valid CSS", 0, true,
       [](TRPGraphicItemInfo& g) {
         g.ImageHeight = 20;
         g.VShift = 3;
         // With VShiftAbs the shift is in pixels, and CSS needs the unit, so 3 becomes 3px.
         g.VShiftAbs = true;
         g.Spacing = 0;
       },
       "<img width=20 height=20 alt=\"\" style=\"vertical-align: 3px\" src=\"pics/a&amp;b.gif\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THtmlDoc doc;
    TRPGraphicItemInfo item(&doc);
    c.setUp(item);
    // Rows that set only a height get an equal width, which is where width=20 in the last row
    // comes from.
    if (item.ImageHeight > 0 && item.ImageWidth == 0) item.ImageWidth = item.ImageHeight;
    TStringStream out("");
    item.SaveToHTML(&out, &doc, 0, "", "", c.options, c.css);
    EXPECT_EQ(out.DataString(), c.html);
  }
}

TEST(PictureHtml, NoLocationWritesNothing) {
  THtmlDoc doc;
  // An empty location drops the whole element, including the empty alt that CSS mode would
  // otherwise write.
  doc.Location = "";
  TRPGraphicItemInfo item(&doc);
  item.ImageFileName = "x.gif";  // not used without rphsoUseItemImageFileNames
  TStringStream out("");
  item.SaveToHTML(&out, &doc, 0, "", "", 0, true);
  EXPECT_EQ(out.DataString(), "");
}

}  // namespace
}  // namespace tk
