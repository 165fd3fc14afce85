// Text in a skin section's colours.
#include "skins/core/win32/SectionText.h"

#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {

// Draws text in the font colours of a skin section: it settles the manager, looks up the section's
// state record and passes five of its colours to the overload that does the drawing.
void DrawTextContoured(TBitmap* bmp, const WideString& text, bool contoured, UINT format,
                       TsSkinManager* manager, int sectionIndex, bool hot, const TRect& r) {
  if (!bmp || text.empty() || r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (!manager) manager = DefaultManager;
  // The default manager can be nil too, hence the second test. An invalid index leaves here,
  // before the cast to size_t below; contoured and hot have no effect on this path.
  if (!manager || !manager->Model().IsValidSectionIndex(sectionIndex))
    return DrawTextBlended(bmp, text, bmp->Canvas()->Font()->Color(), format, r);
  const TsGeneralData& section = manager->Model().GeneralData()[size_t(sectionIndex)];
  const TsGenState& look = section.Props[hot && section.States > 0 ? 1 : 0];
  const TsContourColors colors{TColor(look.FontColor[0]), TColor(look.FontColor[1]),
                               TColor(look.FontColor[2]), TColor(look.FontColor[3]),
                               TColor(look.FontColor[4])};
  DrawTextContoured(bmp, text, contoured, format, colors, r);
}

}  // namespace tk
