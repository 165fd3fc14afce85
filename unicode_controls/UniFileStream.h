// TUniFileStream: a file stream opened by a wide file name.
#pragma once

#include "toolkit/rtl/FileStream.h"

namespace tk {

// Mode fmCreate creates the file (or empties it); any other mode opens it. Failures raise
// EWideFCreateError "Cannot create file "<full path>". <reason>" or EWideFOpenError
// "Cannot open file "<full path>". <reason>", with the system's wide text for the reason.
class TUniFileStream : public THandleStream {
  TK_CLASS(TUniFileStream)

  TUniFileStream(const WideString& fileName, Word mode);
  ~TUniFileStream() override;

  TUniFileStream(const TUniFileStream&) = delete;
  TUniFileStream& operator=(const TUniFileStream&) = delete;
};

extern const char16_t* const SWideFCreateError;  // "Cannot create file "%s". %s"
extern const char16_t* const SWideFOpenError;    // "Cannot open file "%s". %s"

}  // namespace tk
