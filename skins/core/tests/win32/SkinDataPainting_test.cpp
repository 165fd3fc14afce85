// A skinned control's item painted through its skin link: its hue offset turns every pixel of the item
// that is neither grey nor fuchsia, and a see-through section without a border keeps its colours.
#include "skins/core/win32/SkinDataPainting.h"

#include <gtest/gtest.h>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"

namespace tk::skindatapainting {
namespace {

constexpr Cardinal kBorder = 0xFF30A050u, kGreyLine = 0xFF808080u, kFuchsia = 0x00FF00FFu;

bool IsGrey(Cardinal p) { return ChannelOf(p, 0) == ChannelOf(p, 1) && ChannelOf(p, 1) == ChannelOf(p, 2); }

// A section of fuchsia colour and `transparency`, with (or without) a border of one state image 6 x 6:
// green, its second row grey, its centre left unpainted.
struct TSkinnedControl {
  TOwned<TsSkinManager> Manager = Own(Create<TsSkinManager>(nullptr));
  TsCommonData Data{nullptr, false};

  TSkinnedControl(int transparency, bool border) {
    TsGeneralData section;
    section.SectionName = "PANEL";
    section.States = 1;
    section.Props[0].Color = section.Props[1].Color = clFuchsia;
    section.Props[0].Transparency = section.Props[1].Transparency = transparency;
    Manager->Model().SetGeneralData({section});
    auto image = CreateBmp32(6, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) WritePixel32(image.get(), x, y, y == 1 ? kGreyLine : kBorder);
    TsMaskData mask;
    mask.Bitmap = Manager->KeepItemBitmap(std::move(image));
    mask.SrcRect = TRect{0, 0, 6, 6};
    mask.StateCount = 1;
    mask.BorderLeft = mask.BorderTop = mask.BorderRight = mask.BorderBottom = 2;
    mask.SkinManager = Manager.get();
    const int borderIndex = Manager->Model().AddMask(mask);
    Data.SetSkinManager(Manager.get());
    Data.SectionIndex = 0;
    Data.BorderMaskIndex = border ? borderIndex : -1;
  }

  TOwned<TBitmap> Paint(int hue) {
    Data.ControlHueOffset = hue;
    auto bmp = CreateBmp32(16, 12);
    PaintSkinDataItem(&Data, TsBackgroundCache{nullptr, 0, 0, clFuchsia, false}, true, bmp.get(), TPoint{},
                      TRect{0, 0, 16, 12}, 0);
    return bmp;
  }
};

TEST(SkinDataPainting, TheControlsHueOffsetTurnsEveryPixelButGreyAndFuchsia) {
  TSkinnedControl control(0, true);
  auto plain = control.Paint(0);
  auto turned = control.Paint(120);
  int coloured = 0, grey = 0, fuchsia = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const Cardinal before = ReadPixel32(plain.get(), x, y), after = ReadPixel32(turned.get(), x, y);
      const bool kept = IsGrey(before) || (before & 0xFFFFFF) == kFuchsia;
      grey += IsGrey(before);
      fuchsia += (before & 0xFFFFFF) == kFuchsia;
      coloured += !kept;
      EXPECT_EQ(after & 0xFFFFFF, (kept ? before : ChangePixelHue(120, before)) & 0xFFFFFF) << x << "," << y;
    }
  EXPECT_GT(coloured, 0);
  EXPECT_GT(grey, 0);
  EXPECT_GT(fuchsia, 0) << "the unbordered centre shows the section's colour";
}

TEST(SkinDataPainting, ASeeThroughSectionWithoutABorderKeepsItsColours) {
  TSkinnedControl control(50, false);
  auto plain = control.Paint(0);
  auto turned = control.Paint(120);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(ReadPixel32(turned.get(), x, y), ReadPixel32(plain.get(), x, y));
}

}  // namespace
}  // namespace tk::skindatapainting
