// TXmlAnsiStream: the codec for documents whose internal text is in the ANSI code page.
#include <algorithm>

#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlAnsiTables.h"
#include "xml/XmlCodecStream.h"

namespace tk {

// Converts between a document's encoding and internal ANSI text. Reading fills a batch, turning
// 16-bit input into ANSI one character at a time; writing takes internal bytes and sends out ANSI,
// UTF-8 or 16-bit units. A double-byte character may be split between two writes, so pendingLead_
// holds its first byte from one call to the next.
TK_IMPLEMENT_CLASS(TXmlAnsiStream, TXmlCodecStream)

void TXmlAnsiStream::DecodeChars() {
  switch (Encoding()) {
    case tcAnsi:
    case tcUtf8: {
      SetLayout(clBytes);
      const size_t n = std::min(RawAvailable(kBatchSize), kBatchSize);
      AppendChars(RawData(), n);
      RawSkip(n);
      return;
    }
    case tcUcs2BE:
    case tcUcs2LE:
    case tcUtf16BE:
    case tcUtf16LE: {
      SetLayout(clMapped);
      std::u16string ch;
      while (BatchSize() < kBatchSize) {
        // Taken before the read, so that the character is recorded with the position where it
        // begins in the input.
        const Int64 start = RawPosition();
        if (!ReadWideChar(ch)) break;
        if (ch.size() == 1 && ch[0] < 0x80) {
          const char c = static_cast<char>(ch[0]);
          AppendChar(std::string_view(&c, 1), start);
          continue;
        }
        bool lost = false;
        const AnsiString a = XmlWideCharToAnsi(ch, lost);
        if (lost) NotifyCharacterLoss();
        AppendChar(a, start);
      }
      return;
    }
    default:
      Unsupported();
  }
}

void TXmlAnsiStream::WriteInternalChar(Byte b) { WriteInternalBlock(&b, 0, 1); }

void TXmlAnsiStream::WriteInternalBlock(const Byte* buffer, Longint offset, Longint count) {
  const Byte* p = buffer + offset;
  const TXmlTextCoding coding = Encoding();
  if (coding == tcAnsi) {
    WriteOut(p, static_cast<size_t>(count));
    return;
  }
  const bool wide = coding == tcUcs2BE || coding == tcUcs2LE || coding == tcUtf16BE || coding == tcUtf16LE;
  if (!wide && coding != tcUtf8) Unsupported();
  const TXmlAnsiTables& t = XmlAnsiTables();
  std::string out;
  // Two bytes for each input byte covers the 16-bit encodings; UTF-8 may need more, and the string
  // then grows.
  out.reserve(static_cast<size_t>(count) * 2);
  const auto single = [&](Byte b) {
    if (wide) {
      WriteUnit(out, t.Wide[b]);
    } else {
      out += t.Utf8[b];
    }
  };
  for (Longint i = 0; i < count; ++i) {
    const Byte b = p[i];
    // The waiting byte goes out alone and b is then handled afresh, so it may itself begin a new
    // pair.
    if (pendingLead_ >= 0 && !XmlIsTrailByte(b)) {
      single(static_cast<Byte>(pendingLead_));  // its character was cut off
      pendingLead_ = -1;
    }
    if (pendingLead_ < 0 && !t.Lead[b]) {
      single(b);
      continue;
    }
    if (pendingLead_ < 0) {
      pendingLead_ = b;
      continue;
    }
    // Example: a block ending in a lead byte writes nothing for it; if the next block starts with
    // a trail byte, the two are joined here.
    const char pair[2] = {static_cast<char>(pendingLead_), static_cast<char>(b)};
    pendingLead_ = -1;
    const WideString w = XmlAnsiCharToWide(std::string_view(pair, 2));
    if (wide) {
      for (char16_t unit : w) WriteUnit(out, unit);
    } else {
      out += UTF8Encode(w);
    }
  }
  WriteOut(out.data(), out.size());
}

}  // namespace tk
