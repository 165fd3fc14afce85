// The contact sheet: every section and image item of the generated test skin painted in every state into
// one bitmap, over a checkerboard that shows where they let the background through. Known pixels are
// checked against the colours the generator drew; the sheet is kept as "SkinContactSheet.png" in the
// test output folder (ZELMO_TEST_OUTPUT, else the working folder) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "codecs/png/win32/PNGObject.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/GradientPainting.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/PatternPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk::contactsheet {
namespace {

// The generated skins' folder as a Windows path; empty without ZELMO_TEST_SKINS.
std::string SkinsFolder() {
  const char* dir = std::getenv("ZELMO_TEST_SKINS");
  if (!dir) return {};
  std::string path = std::string(dir[0] == '/' ? "Z:" : "") + dir + "/skins";
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string SheetPath() {
  const char* dir = std::getenv("ZELMO_TEST_OUTPUT");
  if (!dir || !*dir) return "SkinContactSheet.png";
  std::string path = std::string(dir[0] == '/' ? "Z:" : "") + dir;
  std::replace(path.begin(), path.end(), '/', '\\');
  CreateDirectoryA(path.c_str(), nullptr);
  return path + "\\SkinContactSheet.png";
}

// The generator's colour of master item `item` (its place in the master bitmap's list) in `state`, as a
// pixel: never grey, never fuchsia.
Cardinal GeneratorColour(int item, int state) {
  const Cardinal r = (item * 37 + 50) % 200 + 30, g = 40 + 60 * state, b = (item * 91 + 20) % 180 + 60;
  return r << 16 | g << 8 | b;
}
constexpr int kRadioChecked = 1, kButtonPattern = 3, kBIconClose = 8;  // their places in that list

constexpr int kCellWidth = 80, kCellHeight = 44, kInset = 4;

// Where painted things go: one row per section, item, gradient or picture, one cell per state.
struct TSheet {
  TOwned<TBitmap> Bitmap;
  int Rows = 0;
  TSheet(int rows, int columns) : Bitmap(CreateBmp32(columns * kCellWidth, rows * kCellHeight)) {
    for (int y = 0; y < Bitmap->Height(); ++y)
      for (int x = 0; x < Bitmap->Width(); ++x)
        WritePixel32(Bitmap.get(), x, y, (x / 8 + y / 8) % 2 ? 0xFFE8E8E8u : 0xFFC8C8C8u);
  }
  // The inner rectangle of cell `column` of row `row`.
  TRect Cell(int row, int column) const {
    const int x = column * kCellWidth + kInset, y = row * kCellHeight + kInset;
    return TRect{x, y, x + kCellWidth - 2 * kInset, y + kCellHeight - 2 * kInset};
  }
  Cardinal At(int x, int y) const { return ReadPixel32(Bitmap.get(), x, y) & 0xFFFFFF; }
};

struct TLoadedSkin {
  const TSkinManagerServices savedServices = SkinManagerServices();
  const TSkinBindings savedBindings = SkinBindings();
  TOwned<TsSkinManager> Manager;
  TLoadedSkin() {
    SkinManagerServices() = {};
    RegisterSkinLoader();
    SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
    Manager = Own(Create<TsSkinManager>(nullptr));
    Manager->SetSkinDirectory(AnsiToWide(SkinsFolder()));
    Manager->SetSkinName(u"TestSkin");
  }
  ~TLoadedSkin() {
    Manager.reset();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
  }
};

TEST(SkinContactSheet, EverySectionAndItemOfTheGeneratedSkinInEveryState) {
  if (SkinsFolder().empty()) GTEST_SKIP() << "ZELMO_TEST_SKINS is not set";
  TLoadedSkin skin;
  const TsSkinModel& model = skin.Manager->Model();
  ASSERT_FALSE(model.GeneralData().empty()) << "the test skin did not load";
  const auto& sections = model.GeneralData();
  const auto& masks = model.Masks();
  int gradients = 0, columns = 3;
  for (const TsGeneralData& s : sections) {
    gradients += !s.Props[0].GradientArray->empty();
    columns = std::max<int>(columns, s.States);
  }
  for (const TsMaskData& m : masks) columns = std::max<int>(columns, m.StateCount);
  TSheet sheet(int(sections.size() + masks.size() + gradients + model.Patterns().size()), columns);
  TBitmap* bmp = sheet.Bitmap.get();
  // Everything is painted over the sheet itself, which stands behind as a ready cache.
  const TsBackgroundCache behind = MakeBackgroundCache(bmp, 0, 0);

  std::vector<int> sectionRow(sections.size()), maskRow(masks.size());
  int row = 0;
  for (size_t i = 0; i < sections.size(); ++i, ++row) {
    sectionRow[i] = row;
    for (int state = 0; state < std::max<int>(1, sections[i].States); ++state)
      PaintSectionItem(int(i), sections[i].SectionName, behind, -1, -1, skin.Manager.get(), bmp, TPoint{},
                       sheet.Cell(row, state), state);
  }
  for (size_t i = 0; i < masks.size(); ++i, ++row) {
    maskRow[i] = row;
    const TsMaskData& m = masks[i];
    for (int state = 0; state < std::max<int>(1, m.StateCount); ++state) {
      const TRect cell = sheet.Cell(row, state);
      if (m.ImageKind == 0) {
        DrawSkinMask(bmp, cell, behind, m, state, true);
      } else if (m.ImageKind == 1) {
        TRect rest = cell;
        PaintPattern(bmp->Canvas(), rest, nullptr, m.DrawMode, &m);
      } else {
        DrawMaskGlyph(bmp, TPoint{cell.Left, cell.Top}, state, behind, m, 1);
      }
    }
  }
  int buttonGradientRow = -1;
  for (const TsGeneralData& s : sections) {
    if (s.Props[0].GradientArray->empty()) continue;
    if (s.SectionName == "BUTTON") buttonGradientRow = row;
    for (int state = 0; state < 2; ++state)
      PaintGradient(bmp, sheet.Cell(row, state), s.Props[state].GradientArray, 0);
    ++row;
  }
  for (const TsPatternData& p : model.Patterns()) {
    TRect cell = sheet.Cell(row++, 0);
    PaintPattern(bmp->Canvas(), cell, p.Image, 0, nullptr);
  }
  GdiFlush();

  TOwned<TPNGObject> png(Create<TPNGObject>());
  png->Assign(bmp);
  png->SaveToFile(AnsiString(SheetPath()));

  // Glyphs of the master bitmap: each state in the generator's colour, the fuchsia corners showing the
  // checkerboard behind.
  const auto maskNamed = [&](const char* section, const char* item) {
    return model.GetMaskIndex(section, item);
  };
  const struct {
    const char* name;
    int mask;
    int item;  // in the generator's list
    int states;
  } glyphs[] = {{"RADIOCHECKED", maskNamed("GLOBALINFO", "RADIOCHECKED"), kRadioChecked, 2},
                {"BICONCLOSE", maskNamed("GLOBALINFO", "BICONCLOSE"), kBIconClose, 3}};
  for (const auto& glyph : glyphs) {
    SCOPED_TRACE(glyph.name);
    ASSERT_GE(glyph.mask, 0);
    for (int state = 0; state < glyph.states; ++state) {
      const TRect cell = sheet.Cell(maskRow[size_t(glyph.mask)], state);
      EXPECT_EQ(sheet.At(cell.Left + 5, cell.Top + 5), GeneratorColour(glyph.item, state)) << state;
      const Cardinal checker = (cell.Left / 8 + cell.Top / 8) % 2 ? 0xE8E8E8u : 0xC8C8C8u;
      EXPECT_EQ(sheet.At(cell.Left, cell.Top), checker) << "a fuchsia corner shows what lies behind";
    }
  }
  // The button's pattern, a texture drawn in its own mode (a row along the top).
  const int pattern = maskNamed("BUTTON", "PATTERN");
  ASSERT_GE(pattern, 0);
  const TRect patternCell = sheet.Cell(maskRow[size_t(pattern)], 0);
  EXPECT_EQ(sheet.At(patternCell.Left + 5, patternCell.Top + 5), GeneratorColour(kButtonPattern, 0));
  // A one-state section of colour 0x102030 without percentages, and the button's gradient: red at the
  // top, blue half way down.
  const int oneState = model.GetSectionIndex("ONESTATE");
  ASSERT_GE(oneState, 0);
  const TRect oneCell = sheet.Cell(sectionRow[size_t(oneState)], 0);
  EXPECT_EQ(sheet.At(oneCell.Left + 20, oneCell.Top + 10), 0x302010u);
  ASSERT_GE(buttonGradientRow, 0);
  const TRect gradientCell = sheet.Cell(buttonGradientRow, 0);
  const int bandEnd = (gradientCell.Bottom - gradientCell.Top) * 50 / 100;
  EXPECT_EQ(sheet.At(gradientCell.Left + 3, gradientCell.Top), 0xFF0000u);
  EXPECT_EQ(sheet.At(gradientCell.Left + 3, gradientCell.Top + bandEnd), 0x0000FFu);
}

}  // namespace
}  // namespace tk::contactsheet
