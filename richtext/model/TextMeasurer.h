// Measuring of item text through a small interface: the GDI measurer of the Windows build answers from a
// device context, a fixed-width one makes layout deterministic in tests. On top of it, the item-text
// measures that treat the zero-width characters as having no width.
#pragma once

#include <map>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

struct TRPTextSize {
  Longint cx = 0;
  Longint cy = 0;
};

// The text calls of a device context in its current font.
class IRPTextMeasurer {
 public:
  virtual ~IRPTextMeasurer() = default;
  // GetTextExtentPoint32A / W.
  virtual TRPTextSize ExtentA(std::string_view text) = 0;
  virtual TRPTextSize ExtentW(std::u16string_view text) = 0;
  // GetTextExtentExPointA / W: how many characters fit within maxExtent; positions (when given, room for
  // the text's length) receive the extent of the first i+1 characters; size the extent of the whole text.
  virtual int FitA(std::string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) = 0;
  virtual int FitW(std::u16string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) = 0;
};

// Every character has a width of its own (DefaultWidth unless listed); ANSI bytes measure as the code units
// of the same value.
class TRPFixedWidthMeasurer : public IRPTextMeasurer {
 public:
  explicit TRPFixedWidthMeasurer(Longint defaultWidth = 10, Longint height = 16)
      : DefaultWidth(defaultWidth), Height(height) {}

  Longint DefaultWidth;
  Longint Height;
  std::map<WideChar, Longint> Widths;

  TRPTextSize ExtentA(std::string_view text) override;
  TRPTextSize ExtentW(std::u16string_view text) override;
  int FitA(std::string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) override;
  int FitW(std::u16string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) override;

 private:
  Longint WidthOf(WideChar c) const;
};

// The extent of UTF-16 text with U+200B, U+200D and U+2060 measured as nothing.
TRPTextSize GetUnicodeTextExtent(IRPTextMeasurer& measurer, std::u16string_view text);
// The width of a whole item text in its stored form.
Longint GetItemTextWidth(std::string_view text, IRPTextMeasurer& measurer, Byte options);
// How many characters of an item text (stored form) fit within maxExtent; positions, when given, have room
// for the character count and receive each character's right end.
int MeasureTextFit(IRPTextMeasurer& measurer, std::string_view text, TRPTextSize& size, Byte options,
                   Longint* positions, Longint maxExtent);
inline int MeasureItemTextFit(IRPTextMeasurer& measurer, std::string_view text, Longint maxExtent,
                              Byte options, Longint* positions) {
  TRPTextSize size;
  return MeasureTextFit(measurer, text, size, options, positions, maxExtent);
}

}  // namespace tk
