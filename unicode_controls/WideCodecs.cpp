// Code-page conversions of the Unicode layer over the platform's and the toolkit's codecs.
#include "unicode_controls/WideCodecs.h"

#include "toolkit/platform/Version.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/StringTable.h"
#include "unicode_controls/Utf7.h"

namespace tk {

namespace {
// Routes conversions between wide and 8-bit text by code page: UTF-7 and UTF-8 go to their own
// codecs, and the rest go to the platform once the thread code page has been replaced by the ANSI
// one. The default code page is chosen from the system version during static initialisation, so it
// should not be read by initialisers that may run earlier. Resource literals without a byte order
// mark use that default as well.
Cardinal StartupCodePage() {
  const platform::TOSVersionInfo v = platform::ReadOSVersion();
  if (v.PlatformId == platform::VerPlatformWin32NT && v.MajorVersion > 4) return cpThreadAcp;
  return platform::cpAnsi;
}

// Nothing in the program changes a thread's locale, so the thread's code page is the process's.
Cardinal SystemCodePage(Cardinal codePage) { return codePage == cpThreadAcp ? platform::cpAnsi : codePage; }
}  // namespace

Cardinal DefaultAnsiCodePage = StartupCodePage();

AnsiString WideToCodePage(std::u16string_view s, Cardinal codePage) {
  if (codePage == cpUtf7) return Utf7Encode(s);
  if (codePage == cpUtf8) return Utf8EncodeText(s);
  return platform::WideToMultiByte(s, SystemCodePage(codePage));
}

WideString CodePageToWide(std::string_view s, Cardinal codePage) {
  if (codePage == cpUtf7) return Utf7Decode(s);
  if (codePage == cpUtf8) return Utf8DecodeText(s);
  return platform::MultiByteToWide(s, SystemCodePage(codePage));
}

UTF8String Utf8EncodeText(std::u16string_view s) { return UTF8EncodeKeepingSurrogates(s); }

WideString Utf8DecodeText(std::string_view s) {
  WideString out;
  TryUTF8DecodeKeepingSurrogates(s, out);  // leaves `out` empty on malformed input
  return out;
}

void SwapByteOrder(WideChar* text) {
  // 0x1234 becomes 0x3412. The shifts are done in int, and the cast drops the bits above the low
  // 16.
  for (; *text; ++text) *text = static_cast<WideChar>((*text >> 8) | (*text << 8));
}

WideString LoadWideResString(const TResStringRec* rec) {
  if (!rec) return {};
  if (rec->IsLiteral()) {
    const std::string_view literal(rec->Literal);
    // The mark is cut off before decoding, so it does not become part of the text.
    if (literal.size() > 3 && literal.starts_with("\xEF\xBB\xBF")) return Utf8DecodeText(literal.substr(3));
    return CodePageToWide(literal, DefaultAnsiCodePage);
  }
  // Room for 4,096 characters and a NUL.
  constexpr int kBufferLength = 4097;
  WideChar buffer[kBufferLength];
  const int n = WideLoadString(rec->Module, rec->Identifier, buffer, kBufferLength);
  // A count of zero or less gives an empty text, and the buffer's content is then not looked at.
  return WideString(buffer, n > 0 ? n : 0);
}

}  // namespace tk
