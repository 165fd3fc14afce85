// HTML export of pictures under Windows: each picture becomes a JPEG file beside the page, numbered after
// the prefix, and an img element refers to it relative to the page with its sizes, alternative text and
// link; a picture that names its own file can be referred to by that name instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/win32/TestPictures.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/Background.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Rect.h"

namespace tk::test {
namespace {

TEST(HTMLPictures, WrittenAsNumberedFilesBesideThePage) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const AnsiString folder = AnsiString(temp) + "zelmo-html-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  // The prefix "img\\pic" used below points into this subfolder, so it is made before the export.
  CreateDirectoryA((folder + "img").c_str(), nullptr);

  TRPFFixture f;
  // Lets the Tag of the linked picture below be text, which the export writes as the link's
  // address.
  f.Doc->Options = {rpoTagsArePChars};
  f.Doc->AddText("text", 0, 0);
  auto* plain = TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(7, 3, clRed), 0);
  // The angle brackets check that the text is escaped: the page must hold &lt;red&gt;.
  plain->Alt = "a <red> box";
  // Changes only the size given in the page: the element says width 14 and keeps the bitmap's
  // height of 3, while the JPEG file stays 7 pixels wide.
  plain->ImageWidth = 14;
  plain->ParaNo = -1;
  f.Doc->AddItem("", plain);
  auto* linked = TRPHotGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(2, 2, clRed), 0);
  linked->Tag = StringTag("http://example.test/");
  linked->ParaNo = 0;
  f.Doc->AddItem("", linked);
  auto* named = TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(2, 2, clRed), 0);
  // This file is never created. With rphsoUseItemImageFileNames the page just refers to it,
  // relative to the page's folder, so "own.png" is left of the full path and the picture uses up
  // no number.
  named->ImageFileName = folder + "own.png";
  named->ParaNo = 0;
  f.Doc->AddItem("", named);

  TMemoryStream s;
  ASSERT_TRUE(
      WriteHTML(f.Doc.get(), &s, folder, "T", rphsoUseItemImageFileNames, clNone, TRect{}, "img\\pic"));
  const std::string page = Bytes(s);
  // The element follows "text" directly because the item's ParaNo is -1. The backslash of the
  // prefix becomes a forward slash in the address.
  EXPECT_NE(page.find("text<img width=14 height=3 alt=\"a &lt;red&gt; box\" hspace=1 vspace=1 "
                      "src=\"img/pic1.jpg\">"),
            std::string::npos)
      << page;
  // This picture sets neither a size nor alternative text, and the options do not ask for sizes,
  // so the element has no width, height or alt.
  EXPECT_NE(page.find("<a href=\"http://example.test/\"><img hspace=1 vspace=1 src=\"img/pic2.jpg\"></a>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("src=\"own.png\""), std::string::npos) << page;
  for (const char* name : {"img\\pic1.jpg", "img\\pic2.jpg"}) {
    SCOPED_TRACE(name);
    TOwned<TJPEGImage> jpeg(Create<TJPEGImage>());
    jpeg->LoadFromFile(folder + name);
    // name[7] is the digit in "img\\pic1.jpg": picture 1 comes from the 7 by 3 bitmap and picture
    // 2 from the 2 by 2 one.
    EXPECT_EQ(jpeg->Width(), name[7] == '1' ? 7 : 2);
  }

  // A second export numbers on from the files there are.
  TMemoryStream again;
  // This time the item's own file name is not asked for, so all three pictures are saved. pic1 and
  // pic2 exist already, so they become pic3 to pic5.
  ASSERT_TRUE(WriteHTMLWithCSS(f.Doc.get(), &again, folder, "T", 0, clNone, TRect{}, "", "", "", "img\\pic"));
  const std::string css = Bytes(again);
  EXPECT_NE(css.find("src=\"img/pic3.jpg\""), std::string::npos) << css;
  EXPECT_NE(css.find("alt=\"\""), std::string::npos) << "CSS mode always writes alt";

  // Five files in all: two from the first export and three from the second. They go before their
  // folder, and the subfolder before its parent, because only empty folders can be removed.
  for (int i = 1; i <= 5; ++i) DeleteFileA((folder + "img\\pic" + std::to_string(i) + ".jpg").c_str());
  RemoveDirectoryA((folder + "img").c_str());
  RemoveDirectoryA(folder.c_str());
}

// The page's background picture goes beside the page once per export: as the body's background attribute
// in tag mode (fixed unless it scrolls), as the body rule's background lines in CSS mode.
TEST(HTMLPictures, ThePageBackgroundPictureIsSavedAndPlaced) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const AnsiString folder = AnsiString(temp) + "zelmo-htmlbg-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  TRPFFixture f;
  f.Doc->AddText("text", 0, 0);
  TRPBackground background;
  // The picture is assigned once and stays for all the rows, which change only the style.
  background.AssignImage(Square(4, 4, clBlue), rppaDoNothing, nullptr, false);

  // One export: the background style, CSS or tag mode, and pieces of text that must each occur
  // somewhere in the page. Their order is not checked.
  struct Row {
    TBackgroundStyle style;
    bool css;
    std::vector<std::string> expected;
  };
  // In the tag rows the text runs on to "leftmargin=", so an attribute too many in between fails
  // as well. In the last row this proves that no background attribute is written, though the
  // picture is still assigned.
  const Row rows[] = {
      {bsTiled, false, {"<body bgcolor=#ffffff background=\"bg1.jpg\" bgproperties=fixed leftmargin="}},
      {bsTiledAndScrolled, false, {"<body bgcolor=#ffffff background=\"bg1.jpg\" leftmargin="}},
      {bsTiledAndScrolled,
       true,
       {"  background-image: url(\"bg1.jpg\");", "  background-repeat: repeat;",
        "  background-attachment: scroll;"}},
      {bsTopRight,
       true,
       {"  background-repeat: no-repeat;", "  background-attachment: fixed;",
        "  background-position: top right;"}},
      {bsStretched, true, {"  background-repeat: no-repeat;", "  background-position: center center;"}},
      {bsNoBitmap, false, {"<body bgcolor=#ffffff leftmargin="}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(r.style)) + (r.css ? " css" : " tags"));
    background.Style = r.style;
    TMemoryStream s;
    const bool written =
        r.css ? WriteHTMLWithCSS(f.Doc.get(), &s, folder, "T", 0, clWhite, TRect{}, "", "", "", "bg",
                                 &background)
              : WriteHTML(f.Doc.get(), &s, folder, "T", 0, clWhite, TRect{}, "bg", &background);
    ASSERT_TRUE(written);
    const std::string page = Bytes(s);
    for (const std::string& line : r.expected)
      EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
    // The file must exist for every style except bsNoBitmap, where the assigned picture is
    // ignored.
    EXPECT_EQ(FileExists(folder + "bg1.jpg"), r.style != bsNoBitmap);
    // Without this the next row would number on from the file left here and refer to bg2.jpg, and
    // the check for bsNoBitmap would find an old file.
    DeleteFileA((folder + "bg1.jpg").c_str());
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace tk::test
