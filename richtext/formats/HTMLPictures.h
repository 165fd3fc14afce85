// The picture files of HTML export: written beside the page by the Windows graphics layer; the portable
// build has no pictures to write.
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

class TGraphic;

// Writes the picture to fileName as JPEG: a JPEG picture as it is, any other drawn over backColor (white
// for clNone) first. False when there is no picture or it could not be written.
bool SaveHTMLPicture(TGraphic* graphic, TColor backColor, const AnsiString& fileName);

}  // namespace tk
