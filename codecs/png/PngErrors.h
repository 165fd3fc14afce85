// The first PNG codec's exception classes, their messages and the zlib result texts its errors quote.
#pragma once

#include "toolkit/rtl/Exceptions.h"

namespace tk {

TK_DECLARE_EXCEPTION(EPngInvalidCRC, Exception)
TK_DECLARE_EXCEPTION(EPngInvalidIHDR, Exception)
TK_DECLARE_EXCEPTION(EPNGMissingMultipleIDAT, Exception)
TK_DECLARE_EXCEPTION(EPNGZLIBError, Exception)
TK_DECLARE_EXCEPTION(EPNGInvalidPalette, Exception)
TK_DECLARE_EXCEPTION(EPNGInvalidFileHeader, Exception)
TK_DECLARE_EXCEPTION(EPNGIHDRNotFirst, Exception)
TK_DECLARE_EXCEPTION(EPNGSizeExceeds, Exception)
TK_DECLARE_EXCEPTION(EPNGUnknownCriticalChunk, Exception)
TK_DECLARE_EXCEPTION(EPNGUnknownCompression, Exception)
TK_DECLARE_EXCEPTION(EPNGUnknownInterlace, Exception)
TK_DECLARE_EXCEPTION(EPngUnexpectedEnd, Exception)
TK_DECLARE_EXCEPTION(EPNGNoImageData, Exception)
TK_DECLARE_EXCEPTION(EPNGHeaderNotPresent, Exception)
TK_DECLARE_EXCEPTION(EPNGOutMemory, Exception)
TK_DECLARE_EXCEPTION(EPngError, Exception)

extern const char* const EPngInvalidCRCText;
extern const char* const EPngInvalidIHDRText;
extern const char* const EPNGMissingMultipleIDATText;
extern const char* const EPNGZLIBErrorText;
extern const char* const EPNGInvalidPaletteText;
extern const char* const EPNGInvalidFileHeaderText;
extern const char* const EPNGIHDRNotFirstText;
extern const char* const EPNGSizeExceedsText;
extern const char* const EPNGUnknownCriticalChunkText;
extern const char* const EPNGUnknownCompressionText;
extern const char* const EPNGUnknownInterlaceText;
extern const char* const EPngUnexpectedEndText;
extern const char* const EPNGNoImageDataText;
extern const char* const EPNGHeaderNotPresentText;
extern const char* const EPNGOutMemoryText;
extern const char* const EPngNoSuchPaletteEntryText;
extern const char* const EPngIncompatibleChunksText;
extern const char* const EPngCannotResizeText;

// The text quoted for a zlib result code from -6 to 2; "" outside that range.
const char* ZlibErrorText(int code);

// Raises a new exception of `cls` with `message`.
[[noreturn]] void RaisePngError(ExceptClass cls, const AnsiString& message);
// Raises EPNGZLIBError quoting the zlib result.
[[noreturn]] void RaisePngZlibError(int code);

}  // namespace tk
