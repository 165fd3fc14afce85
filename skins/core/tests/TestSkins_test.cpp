// The generated test skins: the packed skin unpacks to the folder's files, the folder's text reads as
// the generator wrote it, the stored skin carries the packed bytes, and every hostile packed skin ends
// the load while the heavy ones load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "skins/core/SkinPack.h"
#include "skins/core/SkinText.h"
#include "skins/core/tests/TestSkinsFolder.h"
#include "tests/support/TestData.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

using skintests::TestSkinsFolder;
using testsupport::ReadFileBytes;

// Copies the whole stream from its memory, wherever its position stands, and does not move it.
std::string StreamBytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

}  // namespace

TEST(TestSkins, ThePackedSkinUnpacksToTheFolder) {
  REQUIRE_TEST_SKINS();
  const std::string folder = TestSkinsFolder() + "/skins/TestSkin/";
  std::unique_ptr<TskSkinConvertor> c;
  LoadSkinPackFile(AnsiToWide(TestSkinsFolder() + "/skins/TestSkin.asz"), c, true);
  ASSERT_TRUE(c);
  // The converter no longer holds a pack stream once the load is done, and its options and images
  // stand on their own.
  EXPECT_EQ(c->PackStream(), nullptr);
  ASSERT_TRUE(c->Options);
  EXPECT_EQ(StreamBytes(*c->Options), ReadFileBytes(folder + "Options.dat"));
  ASSERT_EQ(c->ImageData.size(), 11u);
  // The count is a field apart from the list, so the two must agree.
  EXPECT_EQ(c->ImageCount, 11);
  for (TskImageItem& item : c->ImageData) {
    SCOPED_TRACE(item.FileName);
    EXPECT_EQ(StreamBytes(*item.Stream), ReadFileBytes(folder + item.FileName));
    // The comparison minds case, so exactly the master bitmap and the names ending in capital
    // ".BMP" are expected to be bitmaps.
    EXPECT_EQ(item.IsBitmap, item.FileName == "Master.bmp" || item.FileName.ends_with(".BMP"));
  }
}

TEST(TestSkins, TheStoredSkinHoldsThePackedBytes) {
  REQUIRE_TEST_SKINS();
  const std::string form = ReadFileBytes(TestSkinsFolder() + "/StoredSkinForm.bin");
  // The packed file must occur in the form as one unbroken run of bytes.
  EXPECT_NE(form.find(ReadFileBytes(TestSkinsFolder() + "/skins/TestSkin.asz")), std::string::npos);
}

TEST(TestSkins, TheFolderSkinReadsAsWritten) {
  REQUIRE_TEST_SKINS();
  const TSkinText t =
      ReadSkinText(ReadFileBytes(TestSkinsFolder() + "/skins/TestSkin/Options.dat"),
                   StripCommonSectionBlanks(ReadFileBytes(TestSkinsFolder() + "/CommonSections.txt")), 4);
  EXPECT_DOUBLE_EQ(t.Values.Version, 8.01);
  EXPECT_EQ(t.Values.TitleHeight, 30);
  EXPECT_EQ(t.Values.BorderWidth, 5);
  EXPECT_EQ(t.Values.Shadow1Blur, 3);
  EXPECT_TRUE(t.Values.AeroBlur);
  EXPECT_EQ(t.MasterBitmap, "Master.bmp");
  // The return type is spelled out because a plain lambda would return a copy of the section.
  const auto section = [&](std::string_view name) -> const TsGeneralData& {
    for (const TsGeneralData& d : t.Sections)
      if (d.SectionName == name) return d;
    throw Exception("no section");
  };
  // Resolved at run time, as the RGB value differs between desktops.
  const TColor btnFace = platform::ColorToRGB(static_cast<TColor>(0x8000000F));
  EXPECT_EQ(section("PANEL").FontColor[0], static_cast<Longint>(btnFace));
  EXPECT_EQ(section("PANEL").Transparency, 25);
  EXPECT_EQ(section("BUTTON").Props[1].Color, 0xE0E0E0);
  EXPECT_EQ(section("BUTTON").Props[0].GradientPercent, 50);
  EXPECT_EQ(section("ONESTATE").Props[1].Color, 0x102030);
  EXPECT_EQ(section("MYBUTTON").Color, 0xC0C0C0);
  const auto item = [&](std::string_view s, std::string_view k) -> const TSkinImageValue* {
    for (const TSkinImageValue& i : t.Items)
      if (i.SectionName == s && i.ItemName == k) return &i;
    return nullptr;
  };
  ASSERT_NE(item("BUTTON", "BORDERSMASK"), nullptr);
  EXPECT_EQ(item("BUTTON", "BORDERSMASK")->BorderLeft, 10);
  EXPECT_EQ(item("BUTTON", "BORDERSMASK")->BorderTop, 7);
  EXPECT_EQ(item("BUTTON", "LOWERCASE"), nullptr);
  ASSERT_NE(item("BUTTON", "THREEFIELDS"), nullptr);
  // The margins wait for the image's size here, as this form gives no rectangle to compute them
  // from.
  EXPECT_TRUE(item("BUTTON", "THREEFIELDS")->MarginsFromImage);
  ASSERT_NE(item("BUTTON", "LEGACYFILE"), nullptr);
  ASSERT_NE(item("MYBUTTON", "IMG"), nullptr);
  ASSERT_NE(item("GLOBALINFO", "EXBORDER"), nullptr);
  EXPECT_EQ(item("GLOBALINFO", "EXBORDER")->BorderLeft, 9);
  EXPECT_EQ(t.Pictures.size(), 2u);
}

TEST(TestSkins, HostilePacksEndTheLoadAndHeavyOnesLoad) {
  REQUIRE_TEST_SKINS();
  std::ifstream list(TestSkinsFolder() + "/hostile/hostile.txt");
  std::string name, outcome;
  int cases = 0;
  // Each entry is a file name and its expected outcome, parted by white space, and the loop ends
  // at the first incomplete pair.
  while (list >> name >> outcome) {
    SCOPED_TRACE(name);
    ++cases;
    const std::string bytes = ReadFileBytes(TestSkinsFolder() + "/hostile/" + name + ".asz");
    TMemoryStream lent;
    lent.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    auto c = std::make_unique<TskSkinConvertor>();
    // The converter only borrows the stream, which is declared before it and so outlives it.
    c->LendPackStream(&lent);
    if (outcome == "error") {
      EXPECT_THROW(ReadSkinPack(c), Exception);
      // A failed read also empties the caller's pointer, so no half-read converter is left to use.
      EXPECT_FALSE(c);
    } else {
      ReadSkinPack(c);
      ASSERT_TRUE(c && c->Options);
      const auto read = [&] { return ReadSkinText(StreamBytes(*c->Options), "", 4); };
      // Here the pack itself is sound and its text is not. Either ending is accepted: the reading
      // throws, or it returns a text that holds no skin.
      if (outcome == "text-error") {
        try {
          EXPECT_FALSE(read().HoldsSkin);
        } catch (const Exception&) {  // a budget, or a number the text must hold
        }
      } else {
        EXPECT_TRUE(read().HoldsSkin);
      }
    }
    // Checked after every outcome, failed loads included, since the stream belongs to the caller.
    EXPECT_EQ(StreamBytes(lent), bytes) << "the lent stream is left as it was";
  }
  // A list that is missing or cut short would run few or no cases and pass unnoticed, so a minimum
  // is asked for.
  EXPECT_GE(cases, 20);
}

}  // namespace tk
