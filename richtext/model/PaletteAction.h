// What a document, its pictures and its background do when the control's palette changes.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

enum TRPPaletteAction : Byte {
  rppaDoNothing,       // pictures keep their own palettes
  rppaAssignPalette,   // pictures get the control's palette
  rppaCreateCopies,    // palette-matched copies are drawn instead of the pictures
  rppaCreateCopiesEx,  // as rppaCreateCopies, with bitmap copies of JPEG pictures
};

}  // namespace tk
