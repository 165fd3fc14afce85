// List levels with pictures and image lists, and the style sheet's Windows resources: picture markers in
// INI files and comparisons, image lists found by tag while a document loads, freed image lists forgotten,
// the jump cursor and the picture for broken pictures.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "richtext/model/tests/RPTestData.h"
#include "richtext/model/tests/StreamText.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/classes/MemIniFile.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Picture.h"

namespace tk {
namespace {

TOwned<TPicture> RedSquare(int side) {
  auto picture = Own(Create<TPicture>());
  TBitmap* bitmap = picture->Bitmap();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(side, side);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(TRect{0, 0, side, side});
  return picture;
}

TEST(ListPictures, PictureMarkersInIniFilesAndComparisons) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPListInfo* list = sheet->ListStyles()->Add();
  TRPListLevel* level = list->Levels.Add();
  level->ListType = rplstPicture;
  auto picture = RedSquare(24);  // 24 x 24 x 3 bytes: several INI chunks of hex
  level->SetPicture(picture.get());
  ASSERT_TRUE(level->HasPicture());
  EXPECT_TRUE(level->Picture()->Graphic()->Transparent());  // the copy is made transparent

  TMemIniFile ini("");
  list->SaveToINI(&ini, "L", "%s");
  EXPECT_EQ(ini.ReadString("L", "LvlGraphicClass0", ""), "TBitmap");
  EXPECT_TRUE(ini.ValueExists("L", "LvlPicture0_3"));
  TRPListInfo* back = sheet->ListStyles()->Add();
  back->LoadFromINI(&ini, "L", "%s");
  ASSERT_TRUE(back->Levels[0]->HasPicture());
  EXPECT_EQ(back->Levels[0]->Picture()->Width(), 24);
  EXPECT_TRUE(back->Levels[0]->IsSimpleEqual(level));

  auto other = RedSquare(16);
  back->Levels[0]->SetPicture(other.get());
  EXPECT_FALSE(back->Levels[0]->IsSimpleEqual(level));
  back->Levels[0]->SetPicture(nullptr);
  EXPECT_FALSE(back->Levels[0]->HasPicture());
  EXPECT_FALSE(back->Levels[0]->IsSimpleEqual(level));

  // An unknown class or damaged bytes leave the level without picture.
  ini.WriteString("L", "LvlGraphicClass0", "TNoSuchGraphic");
  back->LoadFromINI(&ini, "L", "%s");
  EXPECT_FALSE(back->Levels[0]->HasPicture());
  ini.WriteString("L", "LvlGraphicClass0", "TBitmap");
  ini.WriteString("L", "LvlPicture0_0", "424D00");
  back->LoadFromINI(&ini, "L", "%s");
  EXPECT_FALSE(back->Levels[0]->HasPicture());
}

// A document whose control finds image lists by tag while RPF data is read.
class TImageListRPData : public test::TTestRPData {
 public:
  TCustomImageList* List = nullptr;
  Longint AskedTag = -1;
  TCustomImageList* DoRPFImageListNeeded(Longint tag) override {
    AskedTag = tag;
    return List;
  }
};

TEST(ListPictures, ImageListsTravelByTagWhileADocumentLoads) {
  auto form = Own(Create<TComponent>(nullptr));
  auto* sheet = Create<TRPStyle>(form.get());
  auto* images = Create<TImageList>(form.get());
  images->SetName("ImageList1");
  images->SetTag(7);
  TRPListLevel* level = sheet->ListStyles()->Add()->Levels.Add();
  level->ListType = rplstImageList;
  level->ImageList = images;

  TImageListRPData doc;
  doc.List = images;
  sheet->ListStyles()->LoadingRPData = &doc;
  const AnsiString text = test::ComponentToText(sheet);
  EXPECT_NE(text.find("ILTag = 7"), AnsiString::npos) << text;
  EXPECT_EQ(text.find("ImageList = "), AnsiString::npos) << text;  // the reference goes by tag only

  auto copy = Own(Create<TRPStyle>(nullptr));
  copy->ListStyles()->LoadingRPData = &doc;
  test::ComponentFromText(text, copy.get());
  EXPECT_EQ(doc.AskedTag, 7);
  EXPECT_EQ(copy->ListStyles()->GetItem(0)->Levels[0]->ImageList, images);

  // Freeing the image list clears the levels that show it.
  sheet->ListStyles()->LoadingRPData = nullptr;
  Free(images);
  EXPECT_EQ(level->ImageList, nullptr);
}

// A sheet made while the program starts leaves its cursors for after the start, and they are there then.
TEST(StyleSheetResources, CursorsOfASheetMadeDuringAStartComeOnceItIsOver) {
  ASSERT_NE(Application, nullptr);
  Screen->SetCursors(crJump, nullptr);
  Screen->SetCursors(106, nullptr);
  const HCURSOR arrow = Screen->Cursors(crArrow);
  Application->Initialize();
  auto sheet = Own(Create<TRPStyle>(nullptr));
  EXPECT_EQ(Screen->Cursors(crJump), arrow) << "loaded before the start was over";
  // Turns of the loop (a timer ends its waits) until the work after the start ran.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  for (int turn = 0; turn < 100 && Screen->Cursors(106) == arrow; ++turn) Application->HandleMessage();
  KillTimer(nullptr, timer);
  EXPECT_FALSE(Application->Starting());
  EXPECT_EQ(Screen->Cursors(crJump), LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
  EXPECT_NE(Screen->Cursors(106), arrow);
}

TEST(StyleSheetResources, JumpCursorAndInvalidPicture) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  ASSERT_NE(Screen, nullptr);
  EXPECT_EQ(Screen->Cursors(crJump), LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));

  // The component's own line-selection cursor, linked into the program with the component.
  EXPECT_NE(Screen->Cursors(106), Screen->Cursors(12345));

  TPicture* bad = sheet->GetInvalidPicture();
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Width(), 16);                 // the bitmap resource "RP_BAD_PICTURE"
  EXPECT_EQ(sheet->GetInvalidPicture(), bad);  // made once
  auto mine = RedSquare(8);
  sheet->SetInvalidPicture(mine.get());
  EXPECT_EQ(sheet->GetInvalidPicture()->Width(), 8);
  sheet->SetInvalidPicture(nullptr);
  EXPECT_EQ(sheet->GetInvalidPicture()->Width(), 16);  // the default again
}

TEST(GraphicRoutines, TransparencyAndPrintingScale) {
  auto picture = RedSquare(10);
  TBitmap* bitmap = picture->Bitmap();
  bitmap->SetTransparent(false);
  EXPECT_FALSE(IsGraphicTransparent(bitmap));
  bitmap->SetTransparent(true);
  EXPECT_TRUE(IsGraphicTransparent(bitmap));
  TJPEGImage jpeg;
  EXPECT_FALSE(IsGraphicTransparent(&jpeg));
  EXPECT_EQ(Own(CreateGraphicOfClass(&TBitmap::ClassInfo))->ClassType(), &TBitmap::ClassInfo);

  // A 10 x 10 picture printed at twice the screen's resolution covers 20 x 20 device pixels, also when it
  // goes through the device-independent copy. (Opaque: a transparent all-red square would show nothing.)
  bitmap->SetTransparent(false);
  for (bool stretch : {true, false}) {
    auto target = Own(Create<TBitmap>());
    target->SetPixelFormat(pf24bit);
    target->SetSize(40, 40);
    target->Canvas()->Brush()->SetColor(clWhite);
    target->Canvas()->FillRect(TRect{0, 0, 40, 40});
    const TRPScreenAndDevice res{96, 96, 192, 192};
    PrintGraphic(target->Canvas(), 5, 5, stretch, bitmap, res, -1, -1);
    EXPECT_EQ(target->Canvas()->Pixel(5, 5), clRed) << stretch;
    EXPECT_EQ(target->Canvas()->Pixel(24, 24), clRed) << stretch;
    EXPECT_EQ(target->Canvas()->Pixel(25, 25), clWhite) << stretch;
  }
}

}  // namespace
}  // namespace tk
