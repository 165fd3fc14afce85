// The Unicode layer's exception classes.
#include "unicode_controls/UniExceptions.h"

#include "toolkit/rtl/WideConvert.h"

namespace tk {

TK_IMPLEMENT_CLASS(WideException, Exception)
TK_IMPLEMENT_CLASS(EUniGeneralError, Exception)
TK_IMPLEMENT_CLASS(EUniInternalError, Exception)
TK_IMPLEMENT_CLASS(EWideFileStreamError, WideException)
TK_IMPLEMENT_CLASS(EWideFCreateError, EWideFileStreamError)
TK_IMPLEMENT_CLASS(EWideFOpenError, EWideFileStreamError)

WideException::WideException(const WideString& msg) : Exception(WideToAnsi(msg)), WideMessage(msg) {}

// The text is formatted once, and the constructor above derives the narrow message from it.
WideException::WideException(std::u16string_view fmt, std::initializer_list<WideString> args)
    : WideException(WideFormatText(fmt, args)) {}

WideString WideFormatText(std::u16string_view fmt, std::initializer_list<WideString> args) {
  WideString out;
  auto next = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    // A "%" that ends the format has nothing after it to look at and is copied as it stands.
    if (fmt[i] == u'%' && i + 1 < fmt.size()) {
      if (fmt[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      // Arguments are taken from left to right. Once they run out a further "%s" stays in the
      // text, and arguments left over are ignored.
      if (fmt[i + 1] == u's' && next != args.end()) {
        // The inserted text isn't scanned again, so a "%s" inside an argument stays literal.
        out += *next++;
        ++i;
        continue;
      }
    }
    out += fmt[i];
  }
  return out;
}

}  // namespace tk
