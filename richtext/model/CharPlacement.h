// Character placement of bidirectional text through a small interface (GetCharacterPlacement in the
// Windows build, a scripted placer in tests), and the logical character boundaries built on it.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// The answer of one placement call: for each logical character its visual position, the advances in
// visual order, each logical character's class (2 = right-to-left), and the extent of the whole text.
struct TRPCharPlacement {
  std::vector<int> Order;
  std::vector<Longint> Dx;
  std::vector<Byte> Class;
  Longint Width = 0;
  Longint Height = 0;
};

class IRPCharPlacer {
 public:
  virtual ~IRPCharPlacer() = default;
  // Places the text (raw Unicode when `unicode`) with reordering, glyph shaping and diacritics, and with
  // ligatures when `ligate`; false when the call fails.
  virtual bool Place(std::string_view text, bool unicode, bool ligate, TRPCharPlacement& result) = 0;
  // The font's language information has the ligation flag.
  virtual bool FontLigates() = 0;
};

// positions[0..length]: where the first character begins, then where each character ends in reading order.
// False (positions untouched) when the placement does not reproduce expectedWidth within one pixel.
bool GetCharPositions(IRPCharPlacer& placer, std::string_view text, std::vector<Longint>& positions,
                      Byte options, Longint expectedWidth);
// A sign shown over a special character: a middle dot over a space, a degree sign over a non-breaking space.
struct TRPSpecialCharSign {
  Longint X;
  WideChar Sign;
  friend bool operator==(const TRPSpecialCharSign&, const TRPSpecialCharSign&) = default;
};
// The signs of a placed text (visible: flag 1 spaces, 2 non-breaking spaces), walking its glyphs in visual
// order from x, each advance widened by charExtra; each sign is centred in the cell of its character (half
// the width difference, rounded), signWidth giving the width of U+00B7 and U+00B0.
std::vector<TRPSpecialCharSign> PlaceSpecialCharSigns(std::string_view text, Byte options,
                                                      const TRPCharPlacement& placed, Longint x,
                                                      Longint charExtra, Byte visible, Longint dotWidth,
                                                      Longint degreeWidth);

bool GetCharRangeBounds(IRPCharPlacer& placer, std::string_view text, int from, int count, Byte options,
                        Longint expectedWidth, Longint& left, Longint& right);

}  // namespace tk
