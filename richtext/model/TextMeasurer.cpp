// Item-text measuring over the measurer interface, and the fixed-width measurer.
#include "richtext/model/TextMeasurer.h"

#include <algorithm>
#include <vector>

#include "richtext/model/UnicodeText.h"

namespace tk {

// Gives each code unit a fixed width, and measures stored item text through any measurer so that
// zero-width characters take no room. The ANSI calls widen their bytes and reuse the UTF-16 ones,
// where sums run in 64 bits and are capped at the largest Longint. The item-text functions choose
// the ANSI or UTF-16 path by rpUnicodeOption, and only the UTF-16 path corrects for zero-width
// characters.
Longint TRPFixedWidthMeasurer::WidthOf(WideChar c) const {
  const auto it = Widths.find(c);
  return it == Widths.end() ? DefaultWidth : it->second;
}

TRPTextSize TRPFixedWidthMeasurer::ExtentW(std::u16string_view text) {
  Int64 w = 0;
  for (WideChar c : text) w += WidthOf(c);
  return {static_cast<Longint>(std::min<Int64>(w, 0x7FFFFFFF)), Height};
}

TRPTextSize TRPFixedWidthMeasurer::ExtentA(std::string_view text) {
  std::u16string w(text.begin(), text.end());
  // Going through Byte keeps a high byte from being sign-extended where char is signed: 0xE9 must
  // look up 0x00E9, not 0xFFE9.
  for (size_t i = 0; i < text.size(); ++i) w[i] = static_cast<Byte>(text[i]);
  return ExtentW(w);
}

int TRPFixedWidthMeasurer::FitW(std::u16string_view text, Longint maxExtent, Longint* positions,
                                TRPTextSize& size) {
  Int64 x = 0;
  int fit = 0;
  bool fitting = true;
  // The loop goes on past the first character that does not fit, because positions and size must
  // cover the whole text; fitting stays false from then on.
  for (size_t i = 0; i < text.size(); ++i) {
    x += WidthOf(text[i]);
    if (positions) positions[i] = static_cast<Longint>(std::min<Int64>(x, 0x7FFFFFFF));
    if (fitting && x <= maxExtent)
      ++fit;
    else
      fitting = false;
  }
  size = {static_cast<Longint>(std::min<Int64>(x, 0x7FFFFFFF)), Height};
  return fit;
}

int TRPFixedWidthMeasurer::FitA(std::string_view text, Longint maxExtent, Longint* positions,
                                TRPTextSize& size) {
  std::u16string w(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) w[i] = static_cast<Byte>(text[i]);
  return FitW(w, maxExtent, positions, size);
}

namespace {

// The widths of the zero-width characters, each measured once per call and only when it occurs.
class ZeroWidths {
 public:
  explicit ZeroWidths(IRPTextMeasurer& m) : m_(m) {}
  Longint Of(WideChar c) {
    const int k = c == kZeroWidthSpace ? 0 : (c == kZeroWidthJoiner ? 1 : 2);
    // A width of -1 means not measured yet, so a repeated character costs one measurer call.
    if (w_[k] < 0) w_[k] = m_.ExtentW(std::u16string_view(&c, 1)).cx;
    return w_[k];
  }

 private:
  IRPTextMeasurer& m_;
  Longint w_[3] = {-1, -1, -1};
};

}  // namespace

TRPTextSize GetUnicodeTextExtent(IRPTextMeasurer& measurer, std::u16string_view text) {
  TRPTextSize size = measurer.ExtentW(text);
  ZeroWidths zero(measurer);
  for (WideChar c : text)
    if (IsZeroWidthChar(c)) size.cx -= zero.Of(c);
  return size;
}

Longint GetItemTextWidth(std::string_view text, IRPTextMeasurer& measurer, Byte options) {
  if (options & rpUnicodeOption) return GetUnicodeTextExtent(measurer, RawUnicodeToWide(text)).cx;
  return measurer.ExtentA(text).cx;
}

int MeasureTextFit(IRPTextMeasurer& measurer, std::string_view text, TRPTextSize& size, Byte options,
                   Longint* positions, Longint maxExtent) {
  const int count = GetItemTextLength(text, options);
  if (count == 0) return 0;
  if (!(options & rpUnicodeOption)) return measurer.FitA(text, maxExtent, positions, size);
  const WideString w = RawUnicodeToWide(text);
  const bool hasZeroWidth = std::any_of(w.begin(), w.end(), IsZeroWidthChar);
  std::vector<Longint> temp;
  // The correction below works on the right ends, so a caller that wants only the count still
  // needs an array here.
  if (!positions && hasZeroWidth) {
    temp.resize(static_cast<size_t>(count) + 1);
    positions = temp.data();
  }
  int fit = measurer.FitW(w, maxExtent, positions, size);
  if (!hasZeroWidth) return fit;
  bool corrected = false;
  for (int j = 0; j < count; ++j) {
    if (!IsZeroWidthChar(w[static_cast<size_t>(j)])) continue;
    const Longint adv = positions[j] - (j > 0 ? positions[j - 1] : 0);
    if (adv == 0) continue;
    // Taking the advance off this and every later right end closes the gap. With widths of 10,
    // "a", U+200B, "b" goes from 10, 20, 30 to 10, 10, 20; at maxExtent 20 the fit then rises from
    // 2 to 3.
    for (int k = j; k < count; ++k) positions[k] -= adv;
    corrected = true;
  }
  // A character that now ends exactly at maxExtent fits, as it would in text without zero-width characters.
  if (corrected)
    while (fit < count && positions[fit] <= maxExtent) ++fit;
  return fit;
}

}  // namespace tk
