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

class TRPFixedWidthMeasurer;

// Places text without a device: characters as wide as a fixed-width measurer says, in the visual order of
// a two-level text (runs of the other direction reversed inside the base direction; a character without a
// strong direction takes that of strong neighbours on both sides that agree, else the base direction).
// Makes layout, hit testing and painting of bidirectional runs deterministic in tests and the host build.
class TRPFixedWidthPlacer : public IRPCharPlacer {
 public:
  explicit TRPFixedWidthPlacer(TRPFixedWidthMeasurer& measurer) : FMeasurer(measurer) {}  // borrowed
  bool RightToLeft = false;  // the base direction

  bool Place(std::string_view text, bool unicode, bool ligate, TRPCharPlacement& result) override;
  bool FontLigates() override { return false; }

 private:
  TRPFixedWidthMeasurer& FMeasurer;
};

// One visual stretch of the characters From..To of a placed text: x from the text's left, and its width.
struct TRPVisualSpan {
  Longint X;
  Longint Width;
  friend bool operator==(const TRPVisualSpan&, const TRPVisualSpan&) = default;
};
// The stretches in which characters from..to (logical, from 1) of a placed text show, each the longest
// run whose visual positions follow their logical order one by one, from the left.
std::vector<TRPVisualSpan> VisualSpans(const TRPCharPlacement& placed, int length, int from, int to);
// The placement of a text, checked against expectedWidth as GetCharPositions checks it; false when the
// placement fails or does not reproduce the width.
bool PlaceChecked(IRPCharPlacer& placer, std::string_view text, Byte options, Longint expectedWidth,
                  TRPCharPlacement& placed);

// ---- the character under a point
// The logical character (from 0) whose visual cell holds x (pixels from the placed text's left): the
// leftmost cell's character for x left of the text, the rightmost's right of it; -1 when nothing is placed.
int LogicalCharAtX(const TRPCharPlacement& placed, int length, Longint x);
// ---- end of the character under a point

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
