// The platform's side of the items that show pictures, image-list images and marker text: sizes and
// measuring here, drawing in the items' own paint methods. The Windows build answers from GDI and the
// toolkit's graphics; the portable build has no pictures or image lists and measures marker text with
// fixed widths, as its font caches do.
#pragma once

#include <string_view>

#include "richtext/model/RTFOptions.h"
#include "richtext/model/TextMeasurer.h"

namespace tk {

class TCanvas;
class TCustomImageList;
class TGraphic;
class TRPListLevel;
class TRPMarkerFont;
class TRPStyle;
class TStream;

// The extent of marker text in a marker font on the canvas (wide text when `wide` is set), and the font's
// descent. stylePPI, when not 0, sizes the font from that resolution instead of the canvas's.
TRPTextSize MeasureMarkerText(TCanvas* canvas, const TRPMarkerFont& font, Longint stylePPI,
                              std::string_view ansi, const WideString* wide, Longint& descent);
// An image list's image size and count; 0 for nil.
Longint ImageListWidth(const TCustomImageList* list);
Longint ImageListHeight(const TCustomImageList* list);
int ImageListCount(const TCustomImageList* list);
// The image list's Tag (RPF names image lists by it); 0 for nil.
Longint ImageListTag(const TCustomImageList* list);
// The size of a list level's picture; 0 x 0 without one.
Longint LevelPictureWidth(TRPListLevel* level);
Longint LevelPictureHeight(TRPListLevel* level);
// The level's picture is a metafile (printed directly instead of through a bitmap).
bool LevelPictureIsMetafile(TRPListLevel* level);
// The RTF picture group of a picture: nothing for nil; width and height (screen pixels, 0: the picture's
// own) become \picscalex and \picscaley against the picture's own size.
void WriteRTFPicture(TStream* stream, TGraphic* graphic, double twipsPerPixel, Longint width, Longint height,
                     TRPRTFOptions options);
// The RTF picture group of image imageIndex of the list (nothing for no list or an index outside it), and
// of a list level's picture at its own size.
void WriteRTFImageListImage(TStream* stream, TCustomImageList* list, Longint imageIndex,
                            TRPRTFOptions options);
void WriteRTFLevelPicture(TStream* stream, TRPListLevel* level, double twipsPerPixel, TRPRTFOptions options);
// The frames of a rectangular item of w x h at (x, y) (Windows build): the current item's frame in the
// style sheet's CurrentItemColor around it, the selection frame on it.
void DrawItemFrames(TCanvas* canvas, Longint x, Longint y, Longint w, Longint h, Word state, TRPStyle* style);

}  // namespace tk
