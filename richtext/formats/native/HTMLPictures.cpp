// The host build has no graphic classes: no picture file is written.
#include "richtext/formats/HTMLPictures.h"

namespace tk {

bool SaveHTMLPicture(TGraphic*, TColor, const AnsiString&) { return false; }

}  // namespace tk
