// Item graphics in the portable build: no pictures, no image lists, and marker text measured like the
// fixed-width font caches measure text styles (characters Size pixels wide, ascent 6/5 and descent 2/5 of
// the size), so that layouts with markers are exact.
#include "richtext/model/ItemGraphics.h"

#include <algorithm>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/TabItemInfo.h"

namespace tk {

TRPTextSize MeasureMarkerText(TCanvas*, const TRPMarkerFont& font, Longint, std::string_view ansi,
                              const WideString* wide, Longint& descent) {
  const Longint size = std::clamp<Longint>(font.Size, 1, 1000);
  descent = size * 2 / 5;
  TRPFixedWidthMeasurer m(size, size * 6 / 5 + descent);
  return wide ? m.ExtentW(*wide) : m.ExtentA(ansi);
}

Longint ImageListWidth(const TCustomImageList*) { return 0; }
Longint ImageListHeight(const TCustomImageList*) { return 0; }
int ImageListCount(const TCustomImageList*) { return 0; }
Longint ImageListTag(const TCustomImageList*) { return 0; }
Longint LevelPictureWidth(TRPListLevel*) { return 0; }
Longint LevelPictureHeight(TRPListLevel*) { return 0; }
bool LevelPictureIsMetafile(TRPListLevel*) { return false; }
void WriteRTFPicture(TStream*, TGraphic*, double, Longint, Longint, TRPRTFOptions) {}
void WriteRTFImageListImage(TStream*, TCustomImageList*, Longint, TRPRTFOptions) {}
void WriteRTFLevelPicture(TStream*, TRPListLevel*, double, TRPRTFOptions) {}

// Nothing is drawn without a screen.
void TRPMarkerItemInfo::DrawMarker(Longint, Longint, TRPColorMode, TRPDrawLineInfo*, TRPStyle*, TCanvas*) {}
void TRPBulletItemInfo::Paint(Longint, Longint, TCanvas*, TRPItemDrawStates, TRPStyle*, TRPDrawLineInfo*) {}
void TRPTabItemInfo::DrawTab(TCanvas*, Longint, Longint, Longint, Longint, TRPStyle*, TRPItemDrawStates, bool,
                             TRPColorMode) {}
void TRPBreakItemInfo::PaintFullWidth(Longint, Longint, Longint, TCanvas*, TRPItemDrawStates, TRPStyle*) {}
void DrawBevelFrame(TCanvas*, Longint, Longint, Longint, Longint, TColor, TColor, int) {}

}  // namespace tk
