// The background pictures of a table and of its cells in RPF: they come back with their class, size and
// placing in text and binary RPF, and a picture of an unknown class fails the read unless the document's
// options ignore unknown picture formats, which then skip it with a warning; so does a picture block longer
// than its property.
#include <gtest/gtest.h>

#include <string>

#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/TableRPFFixture.h"
#include "toolkit/base/Endian.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk::test {
namespace {

using graphicstest::Filled;

struct TableRPFBackgrounds : TTableRPFFixture {
  TRPTableItemInfo* Table = AddTable(2, 2);

  TableRPFBackgrounds() {
    Table->AssignBackgroundImage(Filled(5, 4, clRed).release(), /*copy=*/false);
    Table->SetBackgroundStyle(rpbsStretched);
    TRPTableCellData* cell = Table->GetCell(1, 0);
    cell->AssignBackgroundImage(Filled(3, 2, clBlue).release(), /*copy=*/false);
    cell->SetBackgroundStyle(rpbsTiled);
    cell->SetItemText(0, "over the picture");
  }
};

TEST_F(TableRPFBackgrounds, PicturesOfTheTableAndItsCellsComeBack) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const TRPFOptions options = binary ? RPFDefaultOptions + TRPFOptions{rpfoSaveBinary}
                                       : RPFDefaultOptions - TRPFOptions{rpfoSaveBinary};
    Host->SetRPFOptions(options);
    const std::string written = Save();
    TOwned<THostDoc> doc;
    ASSERT_TRUE(LoadInto(doc, written, options));
    auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetBackgroundImage(), nullptr);
    EXPECT_EQ(read->GetBackgroundImage()->ClassName(), "TBitmap");
    EXPECT_EQ(read->GetBackgroundImage()->Width(), 5);
    EXPECT_EQ(read->GetBackgroundStyle(), rpbsStretched);
    TRPTableCellData* cell = read->GetCell(1, 0);
    ASSERT_NE(cell->GetBackgroundImage(), nullptr);
    EXPECT_EQ(cell->GetBackgroundImage()->Height(), 2);
    EXPECT_EQ(cell->GetBackgroundStyle(), rpbsTiled);
    EXPECT_EQ(cell->GetItemText(0), "over the picture");
    EXPECT_EQ(read->GetCell(0, 0)->GetBackgroundImage(), nullptr);
    EXPECT_EQ(Save(doc.get()), written);
  }
}

TEST_F(TableRPFBackgrounds, UnknownPictureClassFailsUnlessIgnored) {
  const TRPFOptions options = RPFDefaultOptions + TRPFOptions{rpfoSaveBinary};
  Host->SetRPFOptions(options);
  std::string unknown = Save();
  // Both pictures name a class no one registered (binary RPF holds the names as they are).
  int renamed = 0;
  for (size_t at = unknown.find("TBitmap"); at != std::string::npos; at = unknown.find("TBitmap", at)) {
    unknown.replace(at, 7, "TNoSuch");
    ++renamed;
  }
  ASSERT_EQ(renamed, 2);
  TOwned<THostDoc> doc;
  EXPECT_FALSE(LoadInto(doc, unknown, options));
  EXPECT_EQ(doc->GetItemCount(), 0);
  EXPECT_EQ(doc->GetRPFWarnings(), rpfwUnknownPicFmt);

  ASSERT_TRUE(LoadInto(doc, unknown, options + TRPFOptions{rpfoIgnoreUnknownPicFmt}));
  EXPECT_EQ(doc->GetRPFWarnings(), rpfwUnknownPicFmt);
  auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetBackgroundImage(), nullptr);
  EXPECT_EQ(read->GetCell(1, 0)->GetBackgroundImage(), nullptr);
  EXPECT_EQ(read->GetCell(1, 0)->GetBackgroundStyle(), rpbsTiled);
  EXPECT_EQ(read->GetCell(1, 0)->GetItemText(0), "over the picture");
}

// A picture block that claims more bytes than its property holds fails the read, the table's as the
// cell's, whatever it claims.
TEST_F(TableRPFBackgrounds, APictureBlockLongerThanItsPropertyFailsTheRead) {
  const TRPFOptions options = RPFDefaultOptions + TRPFOptions{rpfoSaveBinary};
  Host->SetRPFOptions(options);
  const std::string written = Save();
  for (const char* whose : {"table", "cell"}) {
    for (Cardinal claimed : {Cardinal{0x7FFFFFF0}, Cardinal{0xFFFFFFFF}, Cardinal{1000}}) {
      SCOPED_TRACE(std::string(whose) + " claiming " + std::to_string(claimed));
      std::string data = written;
      size_t at = data.find("TBitmap");
      if (std::string(whose) == "cell") at = data.find("TBitmap", at + 1);
      ASSERT_NE(at, std::string::npos);
      // The picture block's length follows the class name.
      StoreU32LE(reinterpret_cast<Byte*>(&data[at + 7]), claimed);
      TOwned<THostDoc> doc;
      EXPECT_FALSE(LoadInto(doc, data, options));
    }
  }
}

}  // namespace
}  // namespace tk::test
