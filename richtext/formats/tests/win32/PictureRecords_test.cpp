// Pictures through the document's RPF writer and reader: bodies as binary blocks and as hex lines come
// back as the same pictures, and a document written without bodies gets its pictures from the application.
#include <gtest/gtest.h>

#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/win32/TestPictures.h"
#include "richtext/model/GraphicItemInfo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk::test {
namespace {

// Answers pictures by name for documents saved without picture bodies.
class TPictureSource : public TRPFTestData {
 public:
  std::vector<std::string> Asked;
  TGraphic* DoRPFPictureNeeded(const AnsiString& name, const TRPTag&) override {
    Asked.push_back(name);
    return Square(5, 4, clBlue);
  }
};

TEST(PictureRecords, BodiesRoundTripInBothForms) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    TRPFOptions o = f.Doc->GetRPFOptions();
    f.Doc->SetRPFOptions(binary ? o + TRPFOptions{rpfoSaveBinary} : o - TRPFOptions{rpfoSaveBinary});
    f.Doc->AddText("before", 0, 0);
    auto* pic = TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(7, 3, clRed), 1);
    pic->Alt = "alt text";
    pic->SetJoinsPrevious(true);
    f.Doc->AddItem("picture", pic);
    f.Doc->AddText("after", 0, 0);
    const std::string rpf = WriteToString(f.Doc.get());
    TRPFFixture g;
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
    EXPECT_EQ(g.Doc->GetRPFWarnings(), 0);
    EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
    auto* back = dynamic_cast<TRPGraphicItemInfo*>(g.Doc->GetItem(1));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetImage(), nullptr);
    EXPECT_EQ(back->GetImage()->Width(), 7);
    EXPECT_EQ(back->Alt, "alt text");
    EXPECT_EQ(back->VAlign, 1);
    g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
    EXPECT_EQ(WriteToString(g.Doc.get()), rpf);
  }
}

TEST(PictureRecords, WithoutBodiesTheApplicationSuppliesThem) {
  TRPFFixture f;
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() - TRPFOptions{rpfoSavePicturesBody});
  f.Doc->AddItem("logo", TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(7, 3, clRed), 0));
  const std::string rpf = WriteToString(f.Doc.get());
  EXPECT_EQ(rpf, "-8 1 3\r\n-3 1 0 0 1 0 0\r\nlogo\r\n");
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TOwned<TPictureSource> doc(Create<TPictureSource>());
  doc->Style = style.get();
  ASSERT_TRUE(LoadFromString(doc.get(), rpf));
  EXPECT_EQ(doc->Asked, std::vector<std::string>{"logo"});
  ASSERT_EQ(doc->GetItemCount(), 1);
  EXPECT_EQ(static_cast<TRPGraphicItemInfo*>(doc->GetItem(0))->GetImage()->Width(), 5);
  // Without a supplier the picture stays without an image and is written back as it was read.
  TRPFFixture g;
  g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
  ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
  ASSERT_EQ(g.Doc->GetItemCount(), 1);
  EXPECT_EQ(static_cast<TRPGraphicItemInfo*>(g.Doc->GetItem(0))->GetImage(), nullptr);
  EXPECT_EQ(WriteToString(g.Doc.get()), rpf);
}

}  // namespace
}  // namespace tk::test
