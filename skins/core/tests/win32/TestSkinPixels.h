// What a section of the generated test skin shows in the middle of its face (a border mask frames it): its
// colour of the state, each section's and state's its own, so that one sampled pixel tells which section
// painted it and in which state; and what its border mask shows along the middle of its top edge.
//   TOwned<TsSkinManager> manager = MakeTestSkinManager();
//   EXPECT_EQ(pixel, SectionPixel("SCROLLSLIDERH", /*state=*/1));
//   EXPECT_EQ(edge, FramePixel("SCROLLSLIDERH", 0));
#pragma once

#include <string_view>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/Owned.h"

namespace tk::skintests {

// The section's colour in the state (0 normal, else hot) of the default manager's skin as a 32-bit pixel
// reads it (blue low, alpha left out); 0 for a section the skin lacks.
inline Cardinal SectionPixel(std::string_view section, int state) {
  const TsSkinModel& model = DefaultManager->Model();
  const int index = model.GetSectionIndex(section);
  if (!model.IsValidSectionIndex(index)) return 0;
  return SwapRB(Cardinal(ColorToRGB(model.GeneralData()[size_t(index)].Props[state ? 1 : 0].Color))) &
         0xFFFFFF;
}

// A 32-bit picture of every pixel `fill`, for painting over and reading back.
inline TOwned<TBitmap> FilledBitmap(int w, int h, Cardinal fill) {
  auto bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel32(bmp.get(), x, y, fill);
  return bmp;
}

// The colour of the pixel at (x, y), alpha left out.
inline Cardinal Rgb(TBitmap* bmp, int x, int y) { return ReadPixel32(bmp, x, y) & 0xFFFFFFu; }

// The colour of the section's border mask in the state at the middle of its top edge, read from the master
// bitmap the skin was loaded from (blue low, alpha left out); 0 for a section without its own mask there.
inline Cardinal FramePixel(std::string_view section, int state) {
  const TsSkinModel& model = DefaultManager->Model();
  const int index = model.GetMaskIndex(section, "BORDERSMASK");
  if (index < 0 || !DefaultManager->MasterBitmap()) return 0;
  const TsMaskData& mask = model.Masks()[size_t(index)];
  const Longint width = MaskStateWidth(mask);
  return ReadPixel32(DefaultManager->MasterBitmap(), int(mask.SrcRect.Left + width * state + width / 2),
                     int(mask.SrcRect.Top)) &
         0xFFFFFF;
}

}  // namespace tk::skintests
