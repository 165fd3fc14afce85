// Skin files that ask the loader for far more than their size, loaded by the real loader over the
// generated test skin: each loads within a bound of work or fails with the loader's error, the skin in
// use staying; so does every number key of the loader's tables at its extremes; texts that hold no skin
// fail alike; packed skins load from paths outside the ANSI code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "skins/core/SkinNameMap.h"
#include "skins/core/SkinSections.h"
#include "skins/core/tests/HostileSkins.h"
#include "skins/core/tests/win32/ProcessUse.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/TileFilling.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using skintests::GeneratedSkins;
using skintests::kMostCpuSeconds;
using skintests::kMostLoadBytes;
using skintests::RecordMessageBox;
using skintests::shownError;
using skintests::TProcessUse;
using skintests::TWorkingSetPeak;

// A manager that loads with the real loader from a skin directory of its own, holding the generated
// packed skin as "TestSkin".
struct THostileFixture {
  TSkinManagerServices savedServices = SkinManagerServices();
  TSkinBindings savedBindings = SkinBindings();
  testsupport::TempFolder temp;
  TOwned<TsSkinManager> manager;

  explicit THostileFixture(const std::filesystem::path& folder = {}) {
    shownError.clear();
    SkinManagerServices() = {};
    RegisterSkinLoader();
    SkinBindings().MessageBoxIndirectW = &RecordMessageBox;
    std::filesystem::create_directories(Dir(folder));
    std::filesystem::copy_file(GeneratedSkins() + "skins\\TestSkin.asz", Dir(folder) / "TestSkin.asz");
    manager = Own(Create<TsSkinManager>(nullptr));
    manager->SetSkinDirectory(Dir(folder).u16string() + u"\\");
    manager->SetSkinName(u"TestSkin");
  }
  ~THostileFixture() {
    manager.reset();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
  }
  std::filesystem::path Dir(const std::filesystem::path& folder) const {
    return folder.empty() ? temp.Dir() : temp.Dir() / folder;
  }

  // Writes the packed skin `bytes` as `name`, and puts the test skin back in use for it to load over.
  void PreparePacked(const std::u16string& name, const packed_skin_bytes::Bytes& bytes) {
    std::ofstream(temp.Dir() / (name + u".asz"), std::ios::binary | std::ios::trunc) << bytes;
    shownError.clear();
    manager->SetSkinName(u"TestSkin");
    ASSERT_EQ(manager->SkinName(), u"TestSkin");
  }
  // Loads the packed skin `bytes` as `name` over the test skin.
  void LoadPacked(const std::u16string& name, const packed_skin_bytes::Bytes& bytes) {
    PreparePacked(name, bytes);
    manager->SetSkinName(name);
  }
  void ExpectTheTestSkinStayed() {
    EXPECT_EQ(manager->SkinName(), u"TestSkin");
    EXPECT_TRUE(manager->Active());
    EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
    EXPECT_GE(manager->Model().GetSectionIndex("BUTTON"), 0) << "the test skin's model";
    EXPECT_GT(manager->Model().Masks().size(), 20u);
  }
};

// Linear work for the largest of the shapes (16,384 names): a few comparisons each. The standard hash
// compared them pairwise, some 10^7 to 10^8 times.
constexpr Int64 kMostComparisons = 200000;

TEST(HostileSkinFiles, EachLoadsWithinBoundsOrFailsWithTheLoadersError) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  for (const hostile_skins::THostileSkin& skin : hostile_skins::All()) {
    SCOPED_TRACE(skin.Name);
    f.PreparePacked(u"Hostile", skin.Packed);
    const Int64 before = SkinNameComparisons;
    const TProcessUse use = TProcessUse::Now();
    TWorkingSetPeak peak;
    f.manager->SetSkinName(u"Hostile");
    const TProcessUse after = TProcessUse::Now();
    EXPECT_LE(SkinNameComparisons - before, kMostComparisons);
    // The goal: 1 s of processor time (kMostCpuSeconds here) and 100 MB, or the shape's own bound, at the
    // load's peak, sampled while it runs, over the memory before it.
    EXPECT_LE(after.CpuSeconds - use.CpuSeconds, kMostCpuSeconds);
    const Int64 mostBytes = skin.MostMegabytes ? Int64{skin.MostMegabytes} << 20 : kMostLoadBytes;
    EXPECT_LE(peak.Bytes() - use.Bytes, mostBytes)
        << (peak.Bytes() >> 20) << " MB at the peak over " << (use.Bytes >> 20) << " MB";
    // What the samples may miss, the process's peak tells while no earlier stretch went higher.
    EXPECT_TRUE(after.PeakWithin(use, mostBytes))
        << (after.PeakBytes >> 20) << " MB peak over " << (use.Bytes >> 20) << " MB";
    if (skin.Outcome == hostile_skins::TOutcome::Fails) {
      f.ExpectTheTestSkinStayed();
      continue;
    }
    EXPECT_EQ(f.manager->SkinName(), u"Hostile");
    EXPECT_EQ(shownError, u"");
  }
}

// With a hue offset, the nine title buttons whose colours BIKEEPHUE keeps, each over all of a 2048 x 2048
// master bitmap, recolour within the goal: their pixels, read and written one at a time, each through a
// scan line of its own, took tens of seconds.
TEST(HostileSkinFiles, KeptTitleButtonsOverALargeMasterBitmapRecolourWithinBounds) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  std::string text = hostile_skins::kGlobal + "BIKEEPHUE=1\r\nMASTERBITMAP=MASTER.BMP\r\n";
  for (const char* button : {"BICONCLOSE", "SICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP",
                             "SICONMAX", "SICONMIN", "SICONNORM"})
    text += std::string(button) + "=@0000,0000,2048,2048,1,0\r\n";
  f.manager->SetHueOffset(30);
  std::ofstream(f.temp.Dir() / "Kept.asz", std::ios::binary) << packed_skin_bytes::Pack(
      {{"Options.dat", text}, {"MASTER.BMP", hostile_skins::SolidBmp(2048, 2048, 0x40, 0x80, 0xC0)}});
  const TProcessUse before = TProcessUse::Now();
  f.manager->SetSkinName(u"Kept");
  const TProcessUse after = TProcessUse::Now();
  ASSERT_EQ(f.manager->SkinName(), u"Kept") << WideToAnsi(shownError);
  EXPECT_LE(after.CpuSeconds - before.CpuSeconds, kMostCpuSeconds);
  EXPECT_TRUE(after.PeakWithin(before, kMostLoadBytes))
      << (after.PeakBytes >> 20) << " MB peak over " << (before.Bytes >> 20) << " MB";
  // The buttons kept their colours: the master bitmap's pixels are as the file gave them.
  EXPECT_EQ(ReadPixel32(f.manager->MasterBitmap(), 1000, 1000) & 0xFFFFFF, 0xC08040u);
}

// A skin of 1-pixel tiles: a form whose border item has a centre and edges of one pixel, tiled, and a
// pattern of one pixel over its face. Its paint costs copies by the area painted: with one copy a tile it
// made one a pixel, some 240,000 for a 600 x 400 form.
TEST(HostileSkinFiles, APaintOfOnePixelTilesCostsCopiesByTheAreaPainted) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  std::ofstream(f.temp.Dir() / "Tiles.asz", std::ios::binary) << hostile_skins::OnePixelTiles();
  f.manager->SetSkinName(u"Tiles");
  ASSERT_EQ(f.manager->SkinName(), u"Tiles") << WideToAnsi(shownError);
  constexpr int kWidth = 600, kHeight = 400;
  auto bmp = CreateBmp32(kWidth, kHeight);
  const int form = f.manager->Model().GetSectionIndex("FORM");
  const Int64 before = SkinTileCopies;
  PaintSectionItem(form, "FORM", MakeBackgroundCache(bmp.get(), 0, 0), -1, -1, f.manager.get(), bmp.get(),
                   TPoint{}, TRect{0, 0, kWidth, kHeight}, 0);
  EXPECT_LE(SkinTileCopies - before, 4 * kWidth * kHeight / (kMinTileSide * kMinTileSide) + 200);
  // Every pixel is the master bitmap's one colour, the border's and the pattern's alike.
  EXPECT_EQ(ReadPixel32(bmp.get(), 0, 0) & 0xFFFFFF, 0xC08040u);
  EXPECT_EQ(ReadPixel32(bmp.get(), kWidth / 2, kHeight / 2) & 0xFFFFFF, 0xC08040u);
  EXPECT_EQ(ReadPixel32(bmp.get(), kWidth - 1, 1) & 0xFFFFFF, 0xC08040u);
}

// A section at the foot of a chain of 64 parents, all of 250-character names, paints with the name
// hashing of a section with one parent: its inherited items are found by indexes. Each lookup hashed every
// name up the chain, at every repaint.
TEST(HostileSkinFiles, APaintAtTheFootOfALongParentChainHashesNoMoreNamesThanOneParentWould) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  std::ofstream(f.temp.Dir() / "Chain.asz", std::ios::binary) << hostile_skins::LongParentChain();
  f.manager->SetSkinName(u"Chain");
  ASSERT_EQ(f.manager->SkinName(), u"Chain") << WideToAnsi(shownError);
  auto bmp = CreateBmp32(100, 40);
  const auto hashedByPaint = [&](const std::string& section) {
    const int index = f.manager->Model().GetSectionIndex(section);
    EXPECT_GE(index, 0);
    const Int64 before = SkinNameHashedBytes;
    for (int state : {0, 1})
      PaintSectionItem(index, section, MakeBackgroundCache(bmp.get(), 0, 0), -1, -1, f.manager.get(),
                       bmp.get(), TPoint{}, TRect{0, 0, 100, 40}, state);
    return SkinNameHashedBytes - before;
  };
  const Int64 oneParent = hashedByPaint(hostile_skins::ChainName("S", 1));
  EXPECT_LE(hashedByPaint(hostile_skins::ChainName("C", 64)), oneParent);
}

// Every number key of the loader's tables, at each of its extremes, in skins of under 100 KB loaded by the
// real loader: each within 1 s of processor time and 100 MB, loading with the key within its range in every
// section and in the skin-wide values, or failing with the loader's error. A key added to a table is tested
// here with no more work.
TEST(HostileSkinFiles, EveryKeyAtItsExtremesLoadsWithinItsRangeOrFailsWithTheLoadersError) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  int loads = 0;
  const auto load = [&](const std::string& options, auto checkLoaded) {
    const packed_skin_bytes::Bytes packed = hostile_skins::Text(options);
    ASSERT_LT(packed.size(), 100000u);
    const std::u16string name = u"Key" + AnsiToWide(std::to_string(++loads));
    std::ofstream(f.temp.Dir() / (name + u".asz"), std::ios::binary) << packed;
    shownError.clear();
    const TProcessUse before = TProcessUse::Now();
    f.manager->SetSkinName(name);
    const TProcessUse after = TProcessUse::Now();
    EXPECT_LE(after.CpuSeconds - before.CpuSeconds, kMostCpuSeconds);
    EXPECT_TRUE(after.PeakWithin(before, kMostLoadBytes))
        << (after.PeakBytes >> 20) << " MB peak over " << (before.Bytes >> 20) << " MB";
    if (f.manager->SkinName() == name)
      checkLoaded();
    else
      EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
  };
  for (const TSectionKey& k : SectionKeyTable()) {
    SCOPED_TRACE(k.Key);
    load(hostile_skins::kGlobal + hostile_skins::SectionsWithExtremes(k.Key), [&] {
      if (k.Kind != TSectionKeyKind::Integer) return;
      for (const TsGeneralData& d : f.manager->Model().GeneralData()) {
        EXPECT_GE(k.GetInt(d), k.Range.Min) << d.SectionName;
        EXPECT_LE(k.GetInt(d), k.Range.Max) << d.SectionName;
      }
    });
  }
  for (const TGlobalKey& k : GlobalKeyTable())
    for (const std::string& value : hostile_skins::ExtremeValues()) {
      SCOPED_TRACE(std::string(k.Key) + "=" + value.substr(0, 20));
      load(hostile_skins::GlobalWithExtreme(k.Key, value), [&] {
        const Longint v = f.manager->CommonSkinData().*k.Field;
        EXPECT_GE(v, k.Range.Min);
        EXPECT_LE(v, k.Range.Max);
      });
    }
}

// The items of one geometry over one image scan its corners once, however many: each read all of it, a
// 2048 x 2048 master bitmap cost 0.74 s an item.
TEST(HostileSkinFiles, BorderItemsOfOneGeometryShareOneCornerScan) {
  REQUIRE_TEST_SKINS();
  THostileFixture f;
  f.LoadPacked(u"Corners", hostile_skins::CornerScans(500, true));
  ASSERT_EQ(f.manager->SkinName(), u"Corners");
  const TsSkinModel& model = f.manager->Model();
  ASSERT_EQ(model.Masks().size(), 500u);
  for (const TsMaskData& m : model.Masks()) EXPECT_EQ(m.CornerKind, 0);
}

// Texts that hold no skin (another encoding, a second byte-order mark, nothing, zero bytes) fail the load,
// packed or in a folder, and the skin in use stays; so does a text of sections without GLOBALINFO.
TEST(HostileSkinFiles, ATextThatHoldsNoSkinFailsTheLoad) {
  REQUIRE_TEST_SKINS();
  std::ifstream in(GeneratedSkins() + "skins\\TestSkin\\Options.dat", std::ios::binary);
  const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string utf16 = "\xFF\xFE";
  for (const char c : options) utf16 += {c, '\0'};
  struct Row {
    const char* name;
    std::string options;
  };
  const Row rows[] = {
      {"UTF-16", utf16},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + options},
      {"0 bytes", ""},
      {"100 NUL bytes", std::string(100, '\0')},
      {"sections without GLOBALINFO", "[BUTTON]\r\nCOLOR=255\r\n"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    THostileFixture f;
    f.LoadPacked(u"Empty", hostile_skins::Text(r.options));
    f.ExpectTheTestSkinStayed();
    std::filesystem::create_directories(f.temp.Dir() / "Folder");
    std::ofstream(f.temp.Dir() / "Folder" / "Options.dat", std::ios::binary) << r.options;
    shownError.clear();
    f.manager->SetSkinName(u"Folder");
    f.ExpectTheTestSkinStayed();
  });
}

// A packed skin whose path does not fit the ANSI code page (1252 here) loads through its wide path: the
// folder, the skin's name, or both, in Cyrillic and Japanese.
TEST(HostileSkinFiles, APackedSkinLoadsFromAPathOutsideTheAnsiCodePage) {
  REQUIRE_TEST_SKINS();
  std::ifstream in(GeneratedSkins() + "skins\\TestSkin.asz", std::ios::binary);
  const std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Row {
    const char* name;
    std::u16string folder, skin;
  };
  const Row rows[] = {
      {"a Cyrillic folder", u"Скины", u"Blue"},
      {"a Cyrillic name", u"Skins", u"Синий"},
      {"a Japanese folder", u"スキン", u"Blue"},
      {"a Japanese name", u"Skins", u"青い"},
      {"both Japanese and Cyrillic", u"スキン", u"Синий"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    THostileFixture f(r.folder);
    ASSERT_EQ(f.manager->SkinName(), u"TestSkin");
    std::ofstream(f.Dir(r.folder) / (r.skin + u".asz"), std::ios::binary) << packed;
    f.manager->SetSkinName(r.skin);
    EXPECT_EQ(shownError, u"");
    EXPECT_EQ(f.manager->SkinName(), r.skin);
    EXPECT_TRUE(f.manager->PackedSkin);
    EXPECT_GE(f.manager->Model().GetSectionIndex("BUTTON"), 0);
  });
}

}  // namespace
}  // namespace tk
