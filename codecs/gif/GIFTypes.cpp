// The codec's error raiser.
#include "codecs/gif/GIFTypes.h"

namespace tk {

TK_IMPLEMENT_CLASS(GIFException, EInvalidGraphic)

void RaiseGIF(std::string_view message) { throw GIFException(AnsiString(message)); }

}  // namespace tk
