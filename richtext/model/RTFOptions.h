// The options of RTF output that a control hands the RTF writer and every item that writes its own RTF.
#pragma once

#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

enum TRPRTFOption {
  rprtfSaveStyleSheet,     // a style sheet with the Standard styles, and \s and \cs references to it
  rprtfDuplicateUnicode,   // Unicode text also as 8-bit text for readers without Unicode (\uc1)
  rprtfSaveEMFAsWMF,       // metafiles written as Windows metafiles
  rprtfSaveJpegAsJpeg,     // JPEG pictures kept as JPEG
  rprtfSaveEMFDefault,     // other pictures written as metafiles
  rprtfSaveBitmapDefault,  // other pictures written as bitmaps
};
TK_ENUM_INFO(TRPRTFOption, rprtfSaveStyleSheet, rprtfDuplicateUnicode, rprtfSaveEMFAsWMF, rprtfSaveJpegAsJpeg,
             rprtfSaveEMFDefault, rprtfSaveBitmapDefault)
using TRPRTFOptions = TSet<TRPRTFOption>;
inline constexpr TRPRTFOptions RTFDefaultOptions{rprtfDuplicateUnicode, rprtfSaveEMFAsWMF,
                                                 rprtfSaveJpegAsJpeg};

}  // namespace tk
