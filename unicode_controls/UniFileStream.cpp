// The wide file stream.
#include "unicode_controls/UniFileStream.h"

#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileIO.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/WideSysUtils.h"

namespace tk {

// Opens or creates a file by its wide name before the stream base is built, so a stream object
// comes to exist only with a valid handle. A failure turns into an exception carrying the full
// path and the system's reason; the destructor closes the handle.
const char16_t* const SWideFCreateError = u"Cannot create file \"%s\". %s";
const char16_t* const SWideFOpenError = u"Cannot open file \"%s\". %s";

TK_IMPLEMENT_CLASS(TUniFileStream, THandleStream)

namespace {
platform::THandle OpenOrCreate(const WideString& fileName, Word mode) {
  const platform::THandle h = mode == fmCreate ? WideFileCreate(fileName) : WideFileOpen(fileName, mode);
  if (h != platform::InvalidHandle) return h;
  // The error code is taken first, since expanding the file name below may call the system and
  // replace it.
  const WideString reason = WideSysErrorMessage(platform::GetLastError());
  if (mode == fmCreate) throw EWideFCreateError(SWideFCreateError, {WideExpandFileName(fileName), reason});
  throw EWideFOpenError(SWideFOpenError, {WideExpandFileName(fileName), reason});
}
}  // namespace

TUniFileStream::TUniFileStream(const WideString& fileName, Word mode)
    : THandleStream(OpenOrCreate(fileName, mode)) {}

TUniFileStream::~TUniFileStream() {
  if (handle_ != platform::InvalidHandle) FileClose(handle_);
}

}  // namespace tk
