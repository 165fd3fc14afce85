// The graphics of RTF import: the graphic classes live in the Windows graphics layer, so the portable
// reader and import only pass them on, make them through these routines, and release those nobody took.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// Pictures read from RTF are at most this many pixels a side, as every picture can be.
inline constexpr Int64 kMaxPictureSide = 32767;

class TGraphic;
class TRPRTFPicture;

// Frees a graphic that no handler took; nil is allowed.
void ReleaseRTFGraphic(TGraphic* graphic);
// A graphic made from a picture record the reader has checked: bitmaps, metafiles, and JPEG and PNG
// through the classes the picture-format registry holds for "jpg" and "png". Nil for a type without a
// graphic class here (Macintosh and OS/2 pictures) and for data that does not load.
TGraphic* MakeRTFGraphic(TRPRTFPicture& picture);
// A picture file, through the class the picture-format registry holds for its extension; nil when none is
// registered or the file does not load.
TGraphic* LoadRTFGraphicFile(const AnsiString& fileName);

}  // namespace tk
