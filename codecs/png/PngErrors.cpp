// The first PNG codec's exception classes and messages.
#include "codecs/png/PngErrors.h"

namespace tk {

// Defines the run-time class of each exception the first PNG codec raises, the message texts that
// go with them, and the two functions that raise them. A caller hands RaisePngError a class
// reference and a text, and the exception object is created through that reference; zlib failures
// go through RaisePngZlibError, which adds the text for the result code. Nothing here ties a text
// to a class, so the caller has to pair them correctly.
TK_IMPLEMENT_CLASS(EPngInvalidCRC, Exception)
TK_IMPLEMENT_CLASS(EPngInvalidIHDR, Exception)
TK_IMPLEMENT_CLASS(EPNGMissingMultipleIDAT, Exception)
TK_IMPLEMENT_CLASS(EPNGZLIBError, Exception)
TK_IMPLEMENT_CLASS(EPNGInvalidPalette, Exception)
TK_IMPLEMENT_CLASS(EPNGInvalidFileHeader, Exception)
TK_IMPLEMENT_CLASS(EPNGIHDRNotFirst, Exception)
TK_IMPLEMENT_CLASS(EPNGSizeExceeds, Exception)
TK_IMPLEMENT_CLASS(EPNGUnknownCriticalChunk, Exception)
TK_IMPLEMENT_CLASS(EPNGUnknownCompression, Exception)
TK_IMPLEMENT_CLASS(EPNGUnknownInterlace, Exception)
TK_IMPLEMENT_CLASS(EPngUnexpectedEnd, Exception)
TK_IMPLEMENT_CLASS(EPNGNoImageData, Exception)
TK_IMPLEMENT_CLASS(EPNGHeaderNotPresent, Exception)
TK_IMPLEMENT_CLASS(EPNGOutMemory, Exception)
TK_IMPLEMENT_CLASS(EPngError, Exception)

const char* const EPngInvalidCRCText =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data (crc "
    "error)";
const char* const EPngInvalidIHDRText =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data "
    "(ihdr) "
    "might be corrupted";
const char* const EPNGMissingMultipleIDATText =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// Ends in "Description: " because RaisePngZlibError appends the text for the zlib code; for a code
// outside the table the message stops there.
const char* const EPNGZLIBErrorText =
    "Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
const char* const EPNGInvalidPaletteText =
    "The \"Portable Network Graphics\" image contains an invalid palette.";
const char* const EPNGInvalidFileHeaderText =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an invalid "
    "header. This file may be corruped, try obtaining it again.";
const char* const EPNGIHDRNotFirstText =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n(IHDR chunk is not "
    "the first)";
const char* const EPNGSizeExceedsText =
    "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds "
    "the "
    "maximum size, which is 65535 pixels length.";
const char* const EPNGUnknownCriticalChunkText =
    "This \"Portable Network Graphics\" image contains an unknown critical part which could not be decoded.";
const char* const EPNGUnknownCompressionText =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could not "
    "be "
    "decoded.";
const char* const EPNGUnknownInterlaceText =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
const char* const EPngUnexpectedEndText =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of the "
    "file.";
const char* const EPNGNoImageDataText = "This \"Portable Network Graphics\" image contains no data.";
const char* const EPNGHeaderNotPresentText =
    "This operation is not valid because the current image contains no valid header.";
const char* const EPNGOutMemoryText =
    "Some operation could not be performed because the system is out of resources. Close some windows and "
    "try "
    "again.";
// This text and the two after it have no exception class named after them, so whoever raises one
// must also choose the class.
const char* const EPngNoSuchPaletteEntryText = "There is no such palette entry.";
const char* const EPngIncompatibleChunksText = "The chunks must be compatible to be assigned.";
const char* const EPngCannotResizeText =
    "The \"Portable Network Graphics\" image can not be resize by changing width and height properties. Try "
    "assigning the image from a bitmap.";

// The entries run upwards from code -6, so the index is code + 6: -3 gives index 3, "data error
// (-3)", and 2 gives index 8, the last. Entries must therefore keep the order of the codes, and
// the range test must change together with the table. The strings are static and are not to be
// freed.
const char* ZlibErrorText(int code) {
  static const char* const texts[] = {"incompatible version (-6)",
                                      "buffer error (-5)",
                                      "insufficient memory (-4)",
                                      "data error (-3)",
                                      "stream error (-2)",
                                      "file error (-1)",
                                      "(0)",
                                      "stream end (1)",
                                      "need dictionary (2)"};
  return code >= -6 && code <= 2 ? texts[code + 6] : "";
}

// The class is known only at run time, while a throw expression raises the static type of its
// operand. The object is therefore created through the class reference and raises itself through
// the virtual Rethrow. The unique_ptr frees the created object when the exception leaves this
// function.
void RaisePngError(ExceptClass cls, const AnsiString& message) {
  std::unique_ptr<Exception> e(cls->Create(message));
  e->Rethrow();
  __builtin_unreachable();  // Rethrow raises; the compiler cannot see it through the virtual call
}

// The class is fixed here, so a plain throw is enough. Code -3 gives a message that ends in
// "Description: data error (-3)".
void RaisePngZlibError(int code) { throw EPNGZLIBError(AnsiString(EPNGZLIBErrorText) + ZlibErrorText(code)); }

}  // namespace tk
