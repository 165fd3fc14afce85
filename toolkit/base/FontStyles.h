// Font styles, pitch and the name and charset types of a font: plain values that portable code (text styles
// of the rich-text model) shares with the graphics layer's TFont.
#pragma once

#include <initializer_list>

#include "toolkit/base/Types.h"

namespace tk {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (auto s : styles) bits_ |= Bit(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TFontStyles& Include(TFontStyle s) {
    bits_ |= Bit(s);
    return *this;
  }
  constexpr TFontStyles& Exclude(TFontStyle s) {
    bits_ &= ~Bit(s);
    return *this;
  }
  // The styles as the bits 1 << style, the form stored documents keep.
  constexpr Byte Bits() const { return bits_; }
  static constexpr TFontStyles FromBits(Byte bits) {
    TFontStyles s;
    s.bits_ = bits & 0x0F;
    return s;
  }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr Byte Bit(TFontStyle s) { return Byte(1u << s); }
  Byte bits_ = 0;
};

enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontName = AnsiString;
using TFontCharset = Byte;

}  // namespace tk
