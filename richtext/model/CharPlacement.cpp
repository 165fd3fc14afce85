// Logical character boundaries of bidirectional text.
#include "richtext/model/CharPlacement.h"

#include <cstdlib>
#include <utility>

#include "richtext/model/UnicodeText.h"

namespace tk {

bool GetCharPositions(IRPCharPlacer& placer, std::string_view text, std::vector<Longint>& positions,
                      Byte options, Longint expectedWidth) {
  const bool unicode = options & rpUnicodeOption;
  const int length = GetItemTextLength(text, options);
  TRPCharPlacement checked, placed;
  const bool ligatureRun = unicode || placer.FontLigates();
  if (ligatureRun && !placer.Place(text, unicode, true, checked)) return false;
  if (!placer.Place(text, unicode, false, placed)) return false;
  const TRPCharPlacement& size = ligatureRun ? checked : placed;
  if (std::abs(Int64{size.Width} - expectedWidth) >= 2 || size.Height <= 0) return false;
  if (static_cast<int>(placed.Order.size()) < length || static_cast<int>(placed.Dx.size()) < length ||
      static_cast<int>(placed.Class.size()) < length)
    return false;
  // The logical character shown at each visual position.
  std::vector<int> logical(static_cast<size_t>(length), -1);
  for (int l = 0; l < length; ++l) {
    const int v = placed.Order[static_cast<size_t>(l)];
    if (v < 0 || v >= length) return false;
    logical[static_cast<size_t>(v)] = l;
  }
  std::vector<Longint> result(static_cast<size_t>(length) + 1, 0);
  Int64 x = 0;
  for (int v = 0; v < length; ++v) {
    const int l = logical[static_cast<size_t>(v)];
    if (l < 0) return false;
    Longint d = placed.Dx[static_cast<size_t>(v)];
    if (unicode && IsZeroWidthChar(GetItemChar(text, l + 1, options))) d = 0;
    const auto at = [](Int64 n) { return static_cast<Longint>(n); };
    if (placed.Class[static_cast<size_t>(l)] == 2) {
      result[static_cast<size_t>(l) + 1] = at(x);
      if (l == 0) result[0] = at(x + d);
    } else {
      result[static_cast<size_t>(l) + 1] = at(x + d + 1);
      if (l == 0) result[0] = at(x);
    }
    x += d;
  }
  positions = std::move(result);
  return true;
}

std::vector<TRPSpecialCharSign> PlaceSpecialCharSigns(std::string_view text, Byte options,
                                                      const TRPCharPlacement& placed, Longint x,
                                                      Longint charExtra, Byte visible, Longint dotWidth,
                                                      Longint degreeWidth) {
  std::vector<TRPSpecialCharSign> signs;
  const int length = GetItemTextLength(text, options);
  if (static_cast<int>(placed.Order.size()) < length || static_cast<int>(placed.Dx.size()) < length)
    return signs;
  std::vector<int> logical(static_cast<size_t>(length), -1);
  for (int l = 0; l < length; ++l) {
    const int v = placed.Order[static_cast<size_t>(l)];
    if (v >= 0 && v < length) logical[static_cast<size_t>(v)] = l;
  }
  Int64 pos = x;
  for (int v = 0; v < length; ++v) {
    const Longint cell = placed.Dx[static_cast<size_t>(v)];
    const int l = logical[static_cast<size_t>(v)];
    const WideChar ch = l < 0 ? 0 : GetItemChar(text, l + 1, options);
    Longint width = -1;
    WideChar sign = 0;
    if (ch == u' ' && (visible & 1)) {
      sign = u'\u00B7', width = dotWidth;
    } else if (ch == u'\u00A0' && (visible & 2)) {
      sign = u'\u00B0', width = degreeWidth;
    }
    if (sign) {
      const Int64 diff = Int64{cell} - width;
      // Half the difference, rounded half away from zero.
      const Int64 offset = (diff >= 0 ? diff + 1 : diff - 1) / 2;
      signs.push_back({static_cast<Longint>(pos + offset), sign});
    }
    pos += Int64{charExtra} + cell;
  }
  return signs;
}

bool GetCharRangeBounds(IRPCharPlacer& placer, std::string_view text, int from, int count, Byte options,
                        Longint expectedWidth, Longint& left, Longint& right) {
  std::vector<Longint> positions;
  if (!GetCharPositions(placer, text, positions, options, expectedWidth)) return false;
  const int n = static_cast<int>(positions.size()) - 1;
  if (from < 1 || count < 0 || from - 1 > n || from + count - 1 > n) return false;
  left = positions[static_cast<size_t>(from - 1)];
  right = positions[static_cast<size_t>(from + count - 1)];
  if (right < left) std::swap(left, right);
  return true;
}

}  // namespace tk
