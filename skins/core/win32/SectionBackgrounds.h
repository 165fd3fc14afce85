// The background of a skin section's state: its colour, gradient and pattern mixed by the section's
// percentages, laid over what lies behind by its transparency. The item painters (SectionItems.h) add the
// corner images and the border on top.
//   TsBackgroundCache behind = MakeBackgroundCache(parentCache, x, y);
//   PaintSectionBackground(edit, "EDIT", behind, clFuchsia, -1, -1, manager, bmp, TPoint{}, r, 0);
#pragma once

#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

// State `state` (the last one for a state beyond it; 0 normal, above it hot) of section `sectionIndex`
// into `r` of `bmp`. `sectionName` names it for the inherited pattern lookups (empty: its own name).
// `customColor` other than clFuchsia stands for the section's colour, opaque. Pattern indexes -1 take the
// section's own. `cache` is what lies behind `bmp`, whose origin lies at `offset` in the cache's
// coordinates. `manager` nil means the default manager; nothing without one or for an invalid section.
void PaintSectionBackground(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                            TColor customColor, int hotPatternIndex, int patternIndex, TsSkinManager* manager,
                            TBitmap* bmp, TPoint offset, const TRect& r, int state);
// The same with the hot values when `hot` is not 0, weighing the transparency by whole percents of 255 and
// filling a section without percentages that shows only what lies behind with the cache's colour.
void PaintSectionBackgroundEx(int sectionIndex, int patternIndex, int hotPatternIndex, TsSkinManager* manager,
                              TBitmap* bmp, TPoint offset, const TRect& r, int hot,
                              const TsBackgroundCache& cache, const AnsiString& sectionName);
// The form for skins drawn with alpha: the transparency goes into the pixels' alpha instead of a blend over
// what lies behind; a wholly transparent section over the whole bitmap clears it.
void PaintSectionBackgroundAlpha(int sectionIndex, int state, const TRect& r, TColor customColor,
                                 TsSkinManager* manager, TBitmap* bmp);

}  // namespace tk
