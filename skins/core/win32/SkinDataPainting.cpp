// The background and item of a skinned control.
#include "skins/core/win32/SkinDataPainting.h"

#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionBackgrounds.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// Tested against the mask's DrawMode in PaintSkinDataItem: with the bit set, the border appears
// only from state 1 on.
constexpr Word kNoBorderInStateZero = 2;  // the border mask's DrawMode bit

// The colour the control keeps as its own: its form's for a form provider, else its own control's.
TColor OwnColor(const TsCommonData& data) {
  // The form comes first, so a form provider paints in its form's colour even when it has an owner
  // control. ColorToRGB turns system colours into plain ones before they reach the painter.
  if (TCustomForm* form = data.ProviderForm()) return ColorToRGB(form->Color());
  if (data.OwnerControl) return ColorToRGB(data.OwnerControl->Color());
  return clFuchsia;
}

}  // namespace

void PaintSkinDataBackground(TsCommonData* skinData, const TsBackgroundCache& cache, int state, TBitmap* bmp,
                             TPoint offset, const TRect& r) {
  if (!skinData) return;
  // Without CustomColor, clFuchsia is passed as the mark for "no colour of its own", the same
  // value OwnColor falls back on. The state goes through unclamped; PaintSkinDataItem clamps it
  // before calling.
  PaintSectionBackground(skinData->SectionIndex, skinData->SkinSection(), cache,
                         skinData->CustomColor() ? OwnColor(*skinData) : clFuchsia, skinData->HotPatternIndex,
                         skinData->PatternIndex, skinData->GetSkinManager(), bmp, offset, r, state);
}

void PaintSkinDataItem(TsCommonData* skinData, const TsBackgroundCache& cache, bool updateCorners,
                       TBitmap* bmp, TPoint offset, const TRect& r, int state) {
  if (!skinData || !bmp) return;
  TsSkinManager* manager = skinData->GetSkinManager();
  // The index must be checked before GeneralData is indexed with it below.
  if (!manager || !manager->Model().IsValidSectionIndex(skinData->SectionIndex)) return;
  // A rectangle partly outside the bitmap is refused, not clipped: with a 100 pixel wide bitmap,
  // Right 101 paints nothing at all.
  if (r.Left < 0 || r.Top < 0 || r.Right <= r.Left || r.Bottom <= r.Top || r.Right > bmp->Width() ||
      r.Bottom > bmp->Height())
    return;
  const TsSkinModel& model = manager->Model();
  const TsGeneralData& section = model.GeneralData()[size_t(skinData->SectionIndex)];
  // The upper limit is applied first and 0 last, so a section with no states gives 0 and not -1.
  // With 2 states, a request for state 2 paints state 1.
  state = std::max(0, std::min<int>(state, section.States - 1));
  // The order matters: the corner images and the border lie on the background, and the colour
  // shifts come last so that they change all of them alike.
  PaintSkinDataBackground(skinData, cache, state, bmp, offset, r);
  PaintSectionCorners(manager, skinData->SectionIndex, bmp, r, state);
  const TsMaskData* border = model.MaskOrNil(skinData->BorderMaskIndex);
  // Two cases end here: no valid border mask, or a mask that stays away in state 0. The return
  // inside also skips the hue and saturation shifts. Props has one entry for state 0 and one
  // shared by all higher states.
  if (!border || (state == 0 && (border->DrawMode & kNoBorderInStateZero))) {
    // A see-through section without a border is left as its background made it, unshifted.
    if (section.Props[state > 0 ? 1 : 0].Transparency != 0) return;
  } else {
    // The cache is shifted by `offset` because the mask works in bitmap coordinates, while the
    // cache counts from its own origin.
    DrawSkinMask(bmp, r, ShiftedCache(cache, offset), *border, state, updateCorners);
  }
  // Zero means no shift, which saves a pass over every pixel.
  if (skinData->ControlHueOffset != 0) ChangeBitmapHue(bmp, skinData->ControlHueOffset);
  if (skinData->ControlSaturation != 0) ChangeBitmapSaturation(bmp, skinData->ControlSaturation);
}

}  // namespace tk
