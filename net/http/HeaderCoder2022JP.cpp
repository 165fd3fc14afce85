// TNetHeaderCoder2022JP: ISO-2022-JP header words to Shift_JIS texts and back, half-width katakana
// written as their JIS X 0208 full-width forms (ISO-2022-JP has no half-width katakana).
#include <array>

#include "net/core/TextRoutines.h"
#include "net/http/HeaderCoder.h"

namespace tk {

namespace {

constexpr Byte Esc = 27;

// JIS X 0201 katakana 0xA1..0xDF to their JIS X 0208 codes.
constexpr std::array<Word, 63> FullWidth = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523, 0x2525, 0x2527, 0x2529, 0x2563, 0x2565,
    0x2567, 0x2543, 0x213C, 0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F, 0x2531, 0x2533,
    0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F, 0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C,
    0x254D, 0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2564,
    0x2566, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};

// The voiced (dakuten) form of each, 0 where the character has none.
constexpr std::array<Word, 63> Voiced = {
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0x2574, 0,      0,      0x252C, 0x252E, 0x2530, 0x2532, 0x2534,
    0x2536, 0x2538, 0x253A, 0x253C, 0x253E, 0x2540, 0x2542, 0x2545, 0x2547, 0x2549, 0,      0,      0,
    0,      0,      0x2550, 0x2553, 0x2556, 0x2559, 0x255C, 0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
};

constexpr Byte VoicedMark = 0xDE;
constexpr Byte SemiVoicedMark = 0xDF;

// The JIS row byte of a Shift_JIS lead byte.
Byte LeadValue(Byte c) { return c <= 0x9F ? Byte(0x21 + 2 * (c - 0x81)) : Byte(0x5F + 2 * (c - 0xE0)); }

// The trail byte's contribution: the cell in the low byte, one more row in the high byte; 0 for a byte
// that is no trail byte.
Word TrailValue(Byte t) {
  if (t >= 0x40 && t <= 0x7E) return t - 0x1F;
  if (t >= 0x80 && t <= 0x9E) return t - 0x20;
  if (t >= 0x9F && t <= 0xFC) return 0x100 + (t - 0x7E);
  return 0;
}

class TJisWriter {
 public:
  void SetDoubleByte(bool on) {
    if (on == FDoubleByte) return;
    FDoubleByte = on;
    FOut.insert(FOut.end(), {Esc, Byte(on ? '$' : '('), Byte('B')});
  }
  void Put(Byte b) { FOut.push_back(b); }
  void PutCode(Word code) {
    SetDoubleByte(true);
    Put(Byte(code >> 8));
    Put(Byte(code));
  }
  TNetBytes Finish() {
    SetDoubleByte(false);
    return std::move(FOut);
  }

 private:
  bool FDoubleByte = false;
  TNetBytes FOut;
};

}  // namespace

bool TNetHeaderCoder2022JP::HandlesCharset(std::string_view charset) const {
  return SameTextNoCase(charset, "ISO-2022-JP");
}

AnsiString TNetHeaderCoder2022JP::DecodeHeaderBytes(std::string_view, const TNetBytes& bytes) const {
  AnsiString text;
  bool doubleByte = false;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const Byte b = bytes[i];
    if (b == Esc) {
      // An escape cut off at the end carries no meaning and is dropped.
      if (n - i < 3) break;
      if (bytes[i + 1] == '$' && bytes[i + 2] == 'B') doubleByte = true;
      if (bytes[i + 1] == '(' && bytes[i + 2] == 'B') doubleByte = false;
      i += 3;
    } else if (!doubleByte) {
      text += char(b);
      ++i;
    } else {
      if (i + 1 >= n) break;  // half a character
      const Byte j1 = b;
      const Byte j2 = bytes[i + 1];
      const Byte s1 = Byte(((j1 - 1) >> 1) + (j1 <= 94 ? 113 : 177));
      const Byte s2 = (j1 % 2 == 0) ? Byte(j2 + 126) : Byte(j2 < 96 ? j2 + 31 : j2 + 32);
      text += char(s1);
      text += char(s2);
      i += 2;
    }
  }
  return text;
}

TNetBytes TNetHeaderCoder2022JP::EncodeHeaderText(std::string_view, std::string_view text) const {
  TJisWriter out;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const Byte c = Byte(text[i]);
    const bool hasNext = i + 1 < n;
    const Byte next = hasNext ? Byte(text[i + 1]) : 0;
    if (c < 0x80) {
      out.SetDoubleByte(false);
      out.Put(c);
      ++i;
    } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF)) {
      if (const Word trail = hasNext ? TrailValue(next) : 0; trail != 0)
        out.PutCode(Word((LeadValue(c) << 8) + trail));
      i += 2;
    } else if (c >= 0xA1 && c <= 0xDF) {
      Word code = FullWidth[c - 0xA1];
      const Word voiced = Voiced[c - 0xA1];
      ++i;
      if (hasNext && next == VoicedMark && voiced != 0) {
        code = voiced;
        ++i;
      } else if (hasNext && next == SemiVoicedMark && voiced >= 0x2550 && voiced <= 0x255C) {
        code = Word(voiced + 1);
        ++i;
      }
      out.PutCode(code);
    } else if (c >= 0xF0 && c <= 0xFC) {
      i += 2;  // user-defined characters have no JIS X 0208 code
    } else {
      ++i;  // 0x80, 0xA0, 0xFD..0xFF
    }
  }
  return out.Finish();
}

}  // namespace tk
