// Form field encoding and the joining of form lines.
#include "net/http/FormEncoding.h"

#include "net/core/Bytes.h"
#include "net/core/TextEncoding.h"
#include "net/http/URI.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Builds the body of a form post from name=value lines. Each line is split at its first "=", both
// halves are percent-encoded character by character, and the results are joined with "&". Encoding
// has to come before joining, since only then can an "&" inside a value be told from one that
// separates two fields.
const char* const FormSafeChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*-._";

AnsiString EncodeFormField(std::string_view text, const TNetTextEncoding* byteEncoding,
                           const TNetTextEncoding* sourceEncoding) {
  if (!byteEncoding) byteEncoding = GetUTF8Encoding();
  if (!sourceEncoding) sourceEncoding = GetOSDefaultEncoding();
  const WideString chars = sourceEncoding->DecodeToChars(RawTextToByteArray(text));
  const std::string_view safe = FormSafeChars;
  AnsiString out;
  for (int i = 0; i < static_cast<int>(chars.size());) {
    // A surrogate pair has length 2 and goes to the encoder whole: U+1F600 becomes %F0%9F%98%80 in
    // UTF-8, while its halves alone have no valid encoding.
    const int length = UTF16CharLength(chars, i);
    // The range test on this unit must precede its cast to char: U+0141 would otherwise shrink to
    // 0x41 and pass as the safe letter "A".
    const WideChar unit = chars[static_cast<size_t>(i)];
    if (unit == u' ') {
      out += '+';
    } else if (length == 1 && unit < 0x80 && safe.find(static_cast<char>(unit)) != std::string_view::npos) {
      out += static_cast<char>(unit);
    } else {
      const TNetBytes bytes = byteEncoding->EncodeToBytes(
          std::u16string_view(chars).substr(static_cast<size_t>(i), static_cast<size_t>(length)));
      bool hasQuestionMark = false;
      for (Byte b : bytes) hasQuestionMark = hasQuestionMark || b == '?';
      // A "?" byte from any character other than "?" is taken as the encoder's substitute. A real
      // "?" becomes %3F, while a euro sign that encodes to "?" becomes "&#8364;".
      if (!bytes.empty() && (unit == u'?' || !hasQuestionMark)) {
        for (Byte b : bytes) out += "%" + IntToHex(b, 2);
      } else {
        // The byte encoding has no bytes for it: a numeric character reference still names it.
        out += "&#" + IntToStr(UTF16CodePointAt(chars, i)) + ";";
      }
    }
    i += length;
  }
  return out;
}

AnsiString JoinFormLines(TStrings* lines) {
  AnsiString text = Trim(lines->Text());
  if (lines->Count() < 2) return text;
  AnsiString joined;
  for (size_t at = 0;;) {
    const size_t crlf = text.find("\r\n", at);
    if (crlf == AnsiString::npos) {
      joined += text.substr(at);
      return joined;
    }
    joined += text.substr(at, crlf - at) + "&";
    // Steps over both characters of the break: in "a=1\r\nb=2" it is found at 3, the search
    // resumes at 5, and the tail completes "a=1&b=2".
    at = crlf + 2;
  }
}

AnsiString EncodeFormFields(TStrings* lines, bool encode, const TNetTextEncoding* byteEncoding,
                            const TNetTextEncoding* sourceEncoding) {
  if (!lines) return AnsiString();
  if (!encode) return JoinFormLines(lines);
  TStringList copy;
  copy.Assign(lines);
  for (int i = 0; i < copy.Count(); ++i) {
    const AnsiString line = copy.Strings(i);
    // Only the first "=" separates: "a=b=c" gives "a=b%3Dc".
    const size_t eq = line.find('=');
    if (eq == AnsiString::npos)
      copy.SetStrings(i, EncodeFormField(line, byteEncoding, sourceEncoding));
    else
      copy.SetStrings(
          i, EncodeFormField(std::string_view(line).substr(0, eq), byteEncoding, sourceEncoding) + "=" +
                 EncodeFormField(std::string_view(line).substr(eq + 1), byteEncoding, sourceEncoding));
  }
  return JoinFormLines(&copy);
}

}  // namespace tk
