// Text of skinned controls written on a canvas in the skin's colours: a section's (with its contour, or
// faded when disabled), or those a control's skin data gives it, with the section's glow.
//   WriteSkinDataText(cache->Canvas(), caption, Enabled(), FSkinData->IsHot(), FSkinData.get(),
//                     DT_CENTER | DT_VCENTER | DT_SINGLELINE, textRect);
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TsCommonData;
class TsSkinManager;

// The text drawn by DrawText with `format` into `r` of the canvas, its background left: with a section at
// `sectionIndex` in `manager`'s skin (nil: the default manager), enabled text first in the state's contour
// colours one pixel to each side, then in its font colour (the hot state's with `hot`); disabled text in
// the normal font colour mixed 40 % with the section's colour. Without a section, in the canvas font's
// colour. The canvas font keeps the colour last drawn in.
void DrawSectionText(TCanvas* canvas, const WideString& text, bool enabled, const TRect& r, UINT format,
                     int sectionIndex, bool hot, TsSkinManager* manager);
inline void WriteSectionText(TCanvas* canvas, const WideString& text, bool enabled, const TRect& r,
                             UINT format, int sectionIndex, bool hot, TsSkinManager* manager) {
  DrawSectionText(canvas, text, enabled, r, format, sectionIndex, hot, manager);
}

// The text of the control `skinData` belongs to, clipped to `r`: skinned (and not keeping its own font)
// in its section's colours through the control's hue and saturation, with the section's glow laid into
// the control's cache bitmap first; a graphic control, label or static over a transparent section takes
// its font colours from the section behind it. Disabled skinned text is its font colour mixed 40 % with
// the skin's global colour. Unskinned, the canvas font's colour, or the system's embossed look when
// disabled. A hot web button's text is underlined.
void DrawSkinDataText(TCanvas* canvas, const WideString& text, bool enabled, bool hot, TsCommonData* skinData,
                      UINT format, const TRect& r);
inline void WriteSkinDataText(TCanvas* canvas, const WideString& text, bool enabled, bool hot,
                              TsCommonData* skinData, UINT format, const TRect& r) {
  DrawSkinDataText(canvas, text, enabled, hot, skinData, format, r);
}

}  // namespace tk
