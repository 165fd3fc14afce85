// TXmlUtf8Stream: the codec for documents whose internal text is UTF-8.
#include <algorithm>

#include "toolkit/rtl/WideConvert.h"
#include "xml/XmlAnsiTables.h"
#include "xml/XmlCodecStream.h"
#include "xml/XmlUtf8Groups.h"

namespace tk {

// Translates between a document's external encoding and UTF-8 as its internal text. Reading fills
// one batch per DecodeChars call: UTF-8 input is passed on in blocks, while ANSI and 16-bit input
// is converted a character at a time, each with its raw start position. Writing goes the other way
// through WriteInternalBlock, which gathers the bytes of a multi-byte character in pending_ and
// has EmitPending convert them. pending_ outlives the call, so a character may be split between
// two writes.
TK_IMPLEMENT_CLASS(TXmlUtf8Stream, TXmlCodecStream)

void TXmlUtf8Stream::DecodeChars() {
  switch (Encoding()) {
    case tcUtf8: {
      SetLayout(clUtf8);
      const size_t available = RawAvailable(kBatchSize);
      size_t n = std::min(available, kBatchSize);
      if (n == 0) return;
      // A batch never ends inside a character that more input may still complete.
      const Byte* d = RawData();
      const size_t start = xmlutf8::LastGroupStart(d, n);
      const size_t length = xmlutf8::GroupLengthAt(d + start, n - start);
      // Bytes beyond the batch, or input not yet ended, may still complete the last character.
      const bool more = n < available || !RawEnded();
      // If the batch ends in E2 82, the first two of three bytes, n drops back to the E2 and the
      // next batch starts there. Requiring start > 0 keeps n above 0, so each batch makes
      // progress.
      if (more && start > 0 && start + length == n && length < xmlutf8::GroupLength(d[start])) n = start;
      AppendChars(d, n);
      RawSkip(n);
      return;
    }
    case tcAnsi: {
      SetLayout(clMapped);
      const TXmlAnsiTables& t = XmlAnsiTables();
      while (BatchSize() < kBatchSize && RawAvailable(2) > 0) {
        // Taken before RawSkip moves on, as AppendChar needs the place where the character began.
        const Int64 start = RawPosition();
        const Byte b = *RawData();
        // A lead byte with no valid trail byte behind it, or at the end of input, is converted
        // alone through the table.
        if (t.Lead[b] && RawAvailable(2) >= 2 && XmlIsTrailByte(RawData()[1])) {
          const std::string_view pair(reinterpret_cast<const char*>(RawData()), 2);
          AppendChar(UTF8Encode(XmlAnsiCharToWide(pair)), start);
          RawSkip(2);
        } else {
          AppendChar(t.Utf8[b], start);
          RawSkip(1);
        }
      }
      return;
    }
    case tcUcs2BE:
    case tcUcs2LE:
    case tcUtf16BE:
    case tcUtf16LE: {
      SetLayout(clMapped);
      std::u16string ch;
      while (BatchSize() < kBatchSize) {
        const Int64 start = RawPosition();
        if (!ReadWideChar(ch)) break;
        AppendChar(UTF8Encode(ch), start);
      }
      return;
    }
    default:
      Unsupported();
  }
}

void TXmlUtf8Stream::WriteInternalChar(Byte b) { WriteInternalBlock(&b, 0, 1); }

void TXmlUtf8Stream::EmitPending(std::string& out) {
  const WideString w = UTF8Decode(pending_);
  // Emptied before any output, so an exception further on cannot leave these bytes to be emitted
  // twice.
  pending_.clear();
  if (Encoding() != tcAnsi) {
    for (char16_t unit : w) WriteUnit(out, unit);
    return;
  }
  for (size_t i = 0; i < w.size();) {
    // A surrogate pair is converted as one character, so a loss is reported once for it, not once
    // per half.
    const size_t units = w[i] >= 0xD800 && w[i] <= 0xDBFF && i + 1 < w.size() ? 2 : 1;
    bool lost = false;
    out += XmlWideCharToAnsi(std::u16string_view(w).substr(i, units), lost);
    if (lost) NotifyCharacterLoss();
    i += units;
  }
}

void TXmlUtf8Stream::WriteInternalBlock(const Byte* buffer, Longint offset, Longint count) {
  const Byte* p = buffer + offset;
  const TXmlTextCoding coding = Encoding();
  if (coding == tcUtf8) {
    WriteOut(p, static_cast<size_t>(count));
    return;
  }
  if (coding != tcAnsi && coding != tcUcs2BE && coding != tcUcs2LE && coding != tcUtf16BE &&
      coding != tcUtf16LE)
    Unsupported();
  std::string out;
  out.reserve(static_cast<size_t>(count) * 2);
  for (Longint i = 0; i < count; ++i) {
    const Byte b = p[i];
    if (!pending_.empty()) {
      const size_t want = xmlutf8::GroupLength(static_cast<Byte>(pending_[0]));
      // For E2 82 41, the 41 is no continuation byte: E2 82 is emitted as a cut-short character,
      // then 41 is handled as ASCII.
      if (xmlutf8::IsContinuation(b) && pending_.size() < want) {
        pending_ += static_cast<char>(b);
        if (pending_.size() == want) EmitPending(out);
        continue;
      }
      EmitPending(out);  // cut short: the character ends here
    }
    if (b < 0x80) {
      if (coding == tcAnsi) {
        out += static_cast<char>(b);
      } else {
        WriteUnit(out, b);
      }
      continue;
    }
    pending_ += static_cast<char>(b);
    // A stray continuation byte or F8-FF announces no further bytes, so there is nothing to wait
    // for.
    if (xmlutf8::GroupLength(b) == 1) EmitPending(out);
  }
  // An unfinished character is not in `out`; it stays in pending_ for the next call.
  WriteOut(out.data(), out.size());
}

}  // namespace tk
