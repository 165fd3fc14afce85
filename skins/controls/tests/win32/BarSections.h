// The scroll-bar sections the generated test skin gains for the scroll handlers' tests, each in a normal
// and a hot colour of its own, so that one sampled pixel tells which part of a bar painted it and how.
//   TOwned<TsSkinManager> manager = MakeTestSkinManager();
//   AddBarSections(manager.get());
//   EXPECT_EQ(pixel, BarPixel("SCROLLSLIDERH", /*hot=*/false));
#pragma once

#include <string>
#include <string_view>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/Strings.h"

namespace tk::skintests {

struct TBarSection {
  const char* Name;
  TColor Color, HotColor;  // 0x00BBGGRR
};
// SCROLLBTNTOP is the generator's own, with a glyph item.
inline constexpr TBarSection kBarSections[] = {
    {"SCROLLBAR1H", 0x0000A0, 0x0000F0},     {"SCROLLBAR2H", 0x00A000, 0x00F000},
    {"SCROLLBAR1V", 0xA00000, 0xF00000},     {"SCROLLBAR2V", 0x00A0A0, 0x00F0F0},
    {"SCROLLBTNLEFT", 0xA000A0, 0xF000F0},   {"SCROLLBTNRIGHT", 0xA0A000, 0xF0F000},
    {"SCROLLBTNBOTTOM", 0x204060, 0x3060A0}, {"SCROLLSLIDERH", 0x604020, 0xA06030},
    {"SCROLLSLIDERV", 0x206040, 0x30A060},
};

// The sections as the manager's extra sections (the skin is loaded again with them).
inline void AddBarSections(TsSkinManager* manager) {
  TOwned<TStringList> sections(Create<TStringList>());
  for (const TBarSection& s : kBarSections) {
    sections->Add(AnsiString("[") + s.Name + "]");
    sections->Add("COLOR=" + std::to_string(s.Color));
    sections->Add("HOTCOLOR=" + std::to_string(s.HotColor));
  }
  manager->SetCommonSections(sections.get());
}

// A section's colour as a 32-bit pixel reads it (blue low, alpha left out); 0 for a name not listed.
inline Cardinal BarPixel(std::string_view section, bool hot) {
  for (const TBarSection& s : kBarSections)
    if (section == s.Name) return SwapRB(Cardinal(ColorToRGB(hot ? s.HotColor : s.Color))) & 0xFFFFFF;
  return 0;
}

}  // namespace tk::skintests
