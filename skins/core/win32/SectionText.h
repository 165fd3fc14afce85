// Text in the colours a skin section gives it, normal or hot, with the section's contour.
#pragma once

#include "skins/core/win32/TextBlending.h"

namespace tk {

class TsSkinManager;

// `text` into `r` of `bmp` in the colours of section `sectionIndex`'s state (the hot one with `hot` when
// the section has states), with `contoured` its contour first. `manager` nil means the default manager;
// without one, or for an index that names no section, the text takes the colour of bmp's canvas font.
void DrawTextContoured(TBitmap* bmp, const WideString& text, bool contoured, UINT format,
                       TsSkinManager* manager, int sectionIndex, bool hot, const TRect& r);

}  // namespace tk
