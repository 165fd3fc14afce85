// The viewer's events of HTML export under Wine: the application's handlers change link targets (of RTF
// too), add code to the page, place pictures (here through StoreHTMLPicture, which numbers its files with the
// export's) and supply pictures that imported RTF names.
#include <gtest/gtest.h>

#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Gives the caller a raw bitmap filled with red; its side length is what the import test later
// recognises it by.
TBitmap* Square(int side) {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(side, side);
  b->Canvas()->Brush()->SetColor(clRed);
  b->Canvas()->FillRect(TRect{0, 0, side, side});
  return b;
}

class RichPaneHTMLEventsTest : public controlstest::TFormTest {
 protected:
  RichPaneHTMLEventsTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    while (style_->TextStyles()->Count() < 2) style_->TextStyles()->Add();
    // Style 1 is the hyperlink style and style 0 stays plain, so of the two texts added below just
    // "link" can turn into a link.
    style_->TextStyles()->GetItem(1)->Jump = true;
    pane_ = Add<TRichPane>({10, 10, 300, 200});
    pane_->SetStyle(style_.get());
    // The document becomes "see " as item 0, "link" as item 1 and the picture as item 2. The tests
    // rely on these numbers, for example in the target "html-1". Paragraph number -1 continues the
    // current paragraph.
    pane_->AddText("see ", 0, 0);
    pane_->AddText("link", 1, -1);
    auto* picture = TRPGraphicItemInfo::CreateWithImage(pane_->RPData(), Square(4), 0);
    picture->ParaNo = -1;
    pane_->RPData()->AddItem("", picture);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test processes running at the same time out of each other's folder. The
    // trailing backslash is needed because file names are appended to folder_ directly.
    folder_ = AnsiString(temp) + "zelmo-pane-html-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
  }

  // RemoveDirectoryA removes just an empty directory, so the pictures go first; a name that a test
  // never wrote simply fails to delete. The form with its pane goes before the style, because the
  // pane was given a plain pointer to it.
  void TearDown() override {
    for (const char* name : {"shot1.jpg", "shot2.jpg", "own1.jpg"}) DeleteFileA((folder_ + name).c_str());
    RemoveDirectoryA(folder_.c_str());
    form_.reset();
    style_.reset();
  }

  // Runs a complete export on each call, so handlers assigned between two calls show up in the
  // second result. The last argument is the prefix of the picture files, which gives "shot1.jpg"
  // for the first one.
  std::string Page() {
    TMemoryStream s;
    EXPECT_TRUE(WriteHTML(pane_->RPData(), &s, folder_, "T", rphsoDefault0Style, clNone, TRect{}, "shot"));
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  }
  std::string Rtf() {
    TMemoryStream s;
    EXPECT_TRUE(WriteRTF(pane_->RPData(), &s, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr,
                         0, clWindow, false));
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  }

 public:
  // Handlers of an application (TEST_F bodies are subclasses that take their addresses).
  void UrlNeeded(TCustomRichPane*, Longint id, AnsiString& url) {
    // The id counts links, not items: "link" is item 1 but the first link, so it gets
    // "page0.html".
    url = "page" + std::to_string(id) + ".html";
  }
  void WriteHyperlink(TCustomRichPane*, Longint id, TCustomRPData*, int itemNo, TRPSaveFormat format,
                      AnsiString& target, AnsiString& extras) {
    // The two formats give different targets, so a test can tell which format the export passed
    // in. The item number is used here, hence "html-1" for the link.
    target = format == TRPSaveFormat::rpsfHTML ? "html-" + std::to_string(itemNo) : "other";
    extras = "rel=\"next\"";
  }
  void SaveExtra(TCustomRichPane*, TRPHTMLSaveArea area, bool, AnsiString& code) {
    // Areas other than the head leave the code as it came in.
    if (area == TRPHTMLSaveArea::rp_thms_Head) code = "<base href=\"http://x.test/\">";
  }
  void SaveImage(TCustomRichPane* sender, TCustomRPData* rpData, int itemNo, const AnsiString& path,
                 TColor back, AnsiString& location, bool& doDefault) {
    // The picture is stored the control's way; the page refers to it through another folder.
    auto* item = static_cast<TRPGraphicItemInfo*>(rpData->GetItem(itemNo));
    // StoreHTMLPicture returns the bare file name, so "shot1.jpg" becomes "stored/shot1.jpg" in
    // the page while the file itself lies in the folder given by path.
    location = "stored/" + sender->StoreHTMLPicture(item->GetImage(), back, path);
    doDefault = false;
  }
  void ImportPicture(TCustomRichPane*, const AnsiString& location, Longint, Longint, TGraphic*& graphic) {
    imported_ = location;
    // The side of 6 differs from the 4 of the fixture's picture, so the width shows where an image
    // came from.
    graphic = Square(6);
  }

 protected:
  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
  AnsiString folder_, imported_;
};

TEST_F(RichPaneHTMLEventsTest, LinksTakeTheTargetsOfTheHandlers) {
  EXPECT_EQ(Page().find("<a "), std::string::npos) << "no target, no link";
  pane_->OnURLNeeded = {this, &RichPaneHTMLEventsTest::UrlNeeded};
  EXPECT_NE(Page().find("<a href=\"page0.html\">"), std::string::npos);
  pane_->OnWriteHyperlink = {this, &RichPaneHTMLEventsTest::WriteHyperlink};
  // OnURLNeeded is still assigned here, so this also checks that the target from OnWriteHyperlink
  // replaces "page0.html". The extras follow the href inside the tag.
  EXPECT_NE(Page().find("<a href=\"html-1\" rel=\"next\">"), std::string::npos);
}

TEST_F(RichPaneHTMLEventsTest, RTFLinksTakeTheTargetsOfTheHandlers) {
  EXPECT_EQ(Rtf().find("\\field"), std::string::npos) << "no target, no field";
  pane_->OnURLNeeded = {this, &RichPaneHTMLEventsTest::UrlNeeded};
  EXPECT_NE(Rtf().find("{\\field{\\*\\fldinst HYPERLINK \"page0.html\"}{\\fldrslt \\plain "),
            std::string::npos);
  pane_->OnWriteHyperlink = {this, &RichPaneHTMLEventsTest::WriteHyperlink};
  // The format passed in is not HTML, so the handler answers "other"; the extras come after the
  // quoted target in the field instruction.
  EXPECT_NE(Rtf().find("{\\field{\\*\\fldinst HYPERLINK \"other\" rel=\"next\"}"), std::string::npos);
}

TEST_F(RichPaneHTMLEventsTest, ExtraCodeAndPicturesFromTheHandlers) {
  pane_->OnSaveHTMLExtra = {this, &RichPaneHTMLEventsTest::SaveExtra};
  pane_->OnHTMLSaveImage = {this, &RichPaneHTMLEventsTest::SaveImage};
  const std::string page = Page();
  // The handler's code must stand directly before the closing head tag, not just somewhere in the
  // page.
  EXPECT_NE(page.find("<base href=\"http://x.test/\"></head>"), std::string::npos) << page;
  // StoreHTMLPicture wrote the export's first file; the handler's location is used as it gave it.
  EXPECT_NE(page.find("src=\"stored/shot1.jpg\""), std::string::npos) << page;
  EXPECT_NE(GetFileAttributesA((folder_ + "shot1.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
  // Outside an export the control's own prefix and counter name the file.
  pane_->HTMLImagePrefix = "own";
  TOwned<TBitmap> square(Square(2));
  // The name starts at 1 although an export has just stored a picture: the export counted for
  // itself and left the pane's counter at 0. This call raises it to 1.
  EXPECT_EQ(pane_->StoreHTMLPicture(square.get(), clNone, folder_), "own1.jpg");
  EXPECT_EQ(pane_->HTMLImageCounter, 1);
}

TEST_F(RichPaneHTMLEventsTest, ImportedPicturesComeFromTheHandler) {
  pane_->OnImportPicture = {this, &RichPaneHTMLEventsTest::ImportPicture};
  pane_->Clear();
  pane_->RTFReadProperties()->BasePath = "C:\\pictures\\";
  const std::string rtf = "{\\rtf1 a{\\field{\\*\\fldinst INCLUDEPICTURE \"cat.png\"}{\\fldrslt}}b}";
  TMemoryStream s;
  s.WriteBuffer(rtf.data(), static_cast<Longint>(rtf.size()));
  // Writing left the position at the end, so the reader would find nothing without going back to
  // the start.
  s.SetPosition(0);
  int index = 0;
  pane_->RTFReadProperties()->InsertRTFFromStream(&s, pane_->RPData(), index);
  // The handler receives the file name from the field already joined to BasePath, which is why
  // BasePath ends with a backslash.
  EXPECT_EQ(imported_, "C:\\pictures\\cat.png");
  bool found = false;
  for (int i = 0; i < pane_->GetItemCount(); ++i)
    if (auto* g = dynamic_cast<TRPGraphicItemInfo*>(pane_->RPData()->GetItem(i)))
      found = g->GetImage() && g->GetImage()->Width() == 6;
  // The pane was cleared before reading, so the picture found can come from the RTF alone, and its
  // width of 6 is that of the handler's bitmap.
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tk
