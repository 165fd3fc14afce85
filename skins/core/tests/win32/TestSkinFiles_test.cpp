// The generated skins' own image files ("!" items: paletted and run-length coded BMPs, paletted, grey and
// grey-and-alpha PNGs) as the real loader reads them from a folder and packed, in a current and an old skin:
// each state image and mask row shows the colour the generator painted (file-items.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using skintests::GeneratedSkins;

// One line of file-items.txt: the colour at the middle of a state image's row (0 the image, then its mask
// rows).
struct TPaintedRow {
  std::string Section, Key;
  int State = 0, Row = 0;
  Cardinal Rgb = 0;  // as a 32-bit pixel reads it, alpha left out
};

std::vector<TPaintedRow> PaintedRows() {
  std::vector<TPaintedRow> rows;
  std::ifstream in(GeneratedSkins() + "file-items.txt");
  TPaintedRow row;
  int r, g, b;
  while (in >> row.Section >> row.Key >> row.State >> row.Row >> r >> g >> b) {
    row.Rgb = Cardinal(r) << 16 | Cardinal(g) << 8 | Cardinal(b);
    rows.push_back(row);
  }
  return rows;
}

struct TSkinPlace {
  const char* name;
  const char16_t* skin;
  bool folder;
};
const TSkinPlace kPlaces[] = {
    {"the folder skin", u"TestSkin", true},
    {"the packed skin", u"TestSkin", false},
    {"the old folder skin", u"OldTestSkin", true},
    {"the old packed skin", u"OldTestSkin", false},
};

TEST(TestSkinFiles, EveryImageFileItemShowsThePaintedColours) {
  REQUIRE_TEST_SKINS();
  const std::vector<TPaintedRow> painted = PaintedRows();
  ASSERT_GE(painted.size(), 10u);
  const TSkinManagerServices savedServices = SkinManagerServices();
  const TSkinBindings savedBindings = SkinBindings();
  SkinManagerServices() = {};
  RegisterSkinLoader();
  skintests::shownError.clear();
  SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
  testsupport::ForEachRow(kPlaces, [&](const TSkinPlace& place) {
    TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
    manager->SetSkinDirectory(AnsiToWide(GeneratedSkins() + "skins"));
    // A folder wins over the packed file of its name only as in the skin editor.
    SkinEditorPreviewFlag = place.folder;
    manager->SetSkinName(place.skin);
    ASSERT_EQ(skintests::shownError, u"");
    ASSERT_EQ(bool(manager->PackedSkin), !place.folder);
    for (const TPaintedRow& row : painted) {
      SCOPED_TRACE(row.Section + "." + row.Key + " state " + std::to_string(row.State) + " row " +
                   std::to_string(row.Row));
      const TsMaskData* mask =
          manager->Model().MaskOrNil(manager->Model().GetMaskIndex(row.Section, row.Key));
      ASSERT_NE(mask, nullptr);
      ASSERT_NE(mask->Bitmap, nullptr);
      const int w = MaskStateWidth(*mask), h = RectHeight(mask->SrcRect) / (mask->MaskKind + 1);
      const Cardinal pixel = ReadPixel32(mask->Bitmap, mask->SrcRect.Left + row.State * w + w / 2,
                                         mask->SrcRect.Top + row.Row * h + h / 2);
      EXPECT_EQ(pixel & 0xFFFFFF, row.Rgb);
      EXPECT_EQ(pixel >> 24, 0xFFu) << "an opaque pixel";
    }
  });
  SkinEditorPreviewFlag = false;
  SkinManagerServices() = savedServices;
  SkinBindings() = savedBindings;
}

}  // namespace
}  // namespace tk
