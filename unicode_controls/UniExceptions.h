// The exception classes of the Unicode layer: wide messages, bad input and misuse inside the layer.
#pragma once

#include <initializer_list>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// An exception with a wide message beside the ordinary 8-bit one (its conversion to the ANSI code page).
class WideException : public Exception {
  TK_EXCEPTION_CLASS(WideException)

  explicit WideException(const WideString& msg);
  // The wide message is `fmt` with each "%s" replaced by the next argument in turn ("%%" is one "%").
  WideException(std::u16string_view fmt, std::initializer_list<WideString> args);

  WideString WideMessage;
};

// Bad input to the layer (for example "Invalid UTF7").
TK_DECLARE_EXCEPTION(EUniGeneralError, Exception)
// A condition that means the layer was misused.
TK_DECLARE_EXCEPTION(EUniInternalError, Exception)

// Failures of the wide file stream (UniFileStream.h).
TK_DECLARE_EXCEPTION(EWideFileStreamError, WideException)
TK_DECLARE_EXCEPTION(EWideFCreateError, EWideFileStreamError)
TK_DECLARE_EXCEPTION(EWideFOpenError, EWideFileStreamError)

// `fmt` with each "%s" replaced by the next of `args` and "%%" by "%"; a "%s" without an argument stays.
WideString WideFormatText(std::u16string_view fmt, std::initializer_list<WideString> args);

}  // namespace tk
