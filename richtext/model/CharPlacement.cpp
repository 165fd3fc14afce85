// Logical character boundaries of bidirectional text.
#include "richtext/model/CharPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "richtext/model/TextMeasurer.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"

namespace tk {

// Turns the character cells reported by a placer into caret boundaries, hit tests, ranges, signs
// and highlighted spans for text of mixed direction. Order and Class are indexed by logical
// character, Dx by visual position, and Order gives the visual position of a character; the
// functions that walk from left to right therefore first build the reverse table. PlaceChecked
// guards GetCharPositions, and through it GetCharRangeBounds, against placements that disagree
// with the measured width. TRPFixedWidthPlacer produces such a placement from a text measurer and
// character directions alone.
bool PlaceChecked(IRPCharPlacer& placer, std::string_view text, Byte options, Longint expectedWidth,
                  TRPCharPlacement& placed) {
  const bool unicode = options & rpUnicodeOption;
  const int length = GetItemTextLength(text, options);
  TRPCharPlacement checked;
  // Ligatures change the extent that the run was measured with, so the check uses the ligated one.
  const bool ligatureRun = unicode || placer.FontLigates();
  // This pass serves only the size check. The cells handed to the caller come from the second
  // pass, made without ligatures.
  if (ligatureRun && !placer.Place(text, unicode, true, checked)) return false;
  if (!placer.Place(text, unicode, false, placed)) return false;
  const TRPCharPlacement& size = ligatureRun ? checked : placed;
  // A difference of one pixel is tolerated: for an expected 100, 101 passes and 102 fails. The
  // subtraction is done in 64 bits so that it cannot overflow.
  if (std::abs(Int64{size.Width} - expectedWidth) >= 2 || size.Height <= 0) return false;
  return static_cast<int>(placed.Order.size()) >= length && static_cast<int>(placed.Dx.size()) >= length &&
         static_cast<int>(placed.Class.size()) >= length;
}

// Finds the zero-based logical character whose cell holds x, by adding up cell widths from the
// left; -1 means an empty text or an unusable placement.
int LogicalCharAtX(const TRPCharPlacement& placed, int length, Longint x) {
  if (length <= 0 || static_cast<int>(placed.Order.size()) < length ||
      static_cast<int>(placed.Dx.size()) < length)
    return -1;
  std::vector<int> logical(static_cast<size_t>(length), -1);
  for (int l = 0; l < length; ++l) {
    const int v = placed.Order[static_cast<size_t>(l)];
    if (v < 0 || v >= length) return -1;
    logical[static_cast<size_t>(v)] = l;
  }
  // Cells of zero width (combining marks) never hold a point: the base character they follow does.
  Int64 right = 0;
  int last = -1;
  for (int v = 0; v < length; ++v) {
    // When two characters report the same position, another one stays unclaimed; it is passed over
    // and adds no width.
    if (logical[static_cast<size_t>(v)] < 0) continue;
    right += placed.Dx[static_cast<size_t>(v)];
    last = logical[static_cast<size_t>(v)];
    // The right edge is exclusive: with cells of 10, 0 and 8, x = 9 gives the first character and
    // x = 10 the third. An x beyond the end falls through to the last claimed cell.
    if (x < right) return last;
  }
  return last;
}

// Gives length + 1 positions: entry 0 is the leading edge of the first character, entry l + 1 the
// trailing edge of character l. Left-to-right cells of 10 and 8 give 0, 11, 19. Two right-to-left
// characters of the same widths give 18, 8, 0, as the first one stands rightmost.
bool GetCharPositions(IRPCharPlacer& placer, std::string_view text, std::vector<Longint>& positions,
                      Byte options, Longint expectedWidth) {
  const bool unicode = options & rpUnicodeOption;
  const int length = GetItemTextLength(text, options);
  TRPCharPlacement placed;
  if (!PlaceChecked(placer, text, options, expectedWidth, placed)) return false;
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
    // A gap means that two characters share a position, and the boundaries would be incomplete, so
    // the placement is refused.
    if (l < 0) return false;
    Longint d = placed.Dx[static_cast<size_t>(v)];
    // Such a character takes no room here whatever width the placer reported, so the cells after
    // it do not shift.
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
  // The caller's vector is replaced only now; on a false result it keeps its former contents.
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
    // A position out of range is ignored rather than failing the text: the cell left without a
    // character gets no sign, but its width still counts.
    if (v >= 0 && v < length) logical[static_cast<size_t>(v)] = l;
  }
  Int64 pos = x;
  for (int v = 0; v < length; ++v) {
    const Longint cell = placed.Dx[static_cast<size_t>(v)];
    const int l = logical[static_cast<size_t>(v)];
    const WideChar ch = l < 0 ? 0 : GetItemChar(text, l + 1, options);
    Longint width = -1;
    WideChar sign = 0;
    // Bit 1 of visible shows ordinary spaces as middle dots, bit 2 shows no-break spaces as degree
    // signs.
    if (ch == u' ' && (visible & 1)) {
      sign = u'\u00B7', width = dotWidth;
    } else if (ch == u'\u00A0' && (visible & 2)) {
      sign = u'\u00B0', width = degreeWidth;
    }
    if (sign) {
      // Centres the sign in its cell. A cell of 7 with a sign of 4 gives 3, so an offset of 2; a
      // cell of 3 with a sign of 6 gives -3, so -2, and the sign starts left of the cell.
      const Int64 diff = Int64{cell} - width;
      // Half the difference, rounded half away from zero.
      const Int64 offset = (diff >= 0 ? diff + 1 : diff - 1) / 2;
      signs.push_back({static_cast<Longint>(pos + offset), sign});
    }
    pos += Int64{charExtra} + cell;
  }
  return signs;
}

// The bounds of count characters starting at from, which counts from 1. A count of 0 is allowed
// and gives left equal to right.
bool GetCharRangeBounds(IRPCharPlacer& placer, std::string_view text, int from, int count, Byte options,
                        Longint expectedWidth, Longint& left, Longint& right) {
  std::vector<Longint> positions;
  if (!GetCharPositions(placer, text, positions, options, expectedWidth)) return false;
  const int n = static_cast<int>(positions.size()) - 1;
  if (from < 1 || count < 0 || from - 1 > n || from + count - 1 > n) return false;
  left = positions[static_cast<size_t>(from - 1)];
  right = positions[static_cast<size_t>(from + count - 1)];
  // In right-to-left text the leading edge lies to the right: positions 18, 8, 0 give 18 and 8 for
  // the first character, returned as 8 and 18.
  if (right < left) std::swap(left, right);
  return true;
}

// Splits the logical range from..to, counted from 1 with both ends included, into the stretches it
// covers on screen, ordered from left to right. With cells of 10 showing characters 1, 2, 4, 3,
// the range 2..3 gives two spans, at 10 and at 30, each 10 wide.
std::vector<TRPVisualSpan> VisualSpans(const TRPCharPlacement& placed, int length, int from, int to) {
  std::vector<TRPVisualSpan> spans;
  if (from < 1 || to > length || from > to || static_cast<int>(placed.Order.size()) < length ||
      static_cast<int>(placed.Dx.size()) < length)
    return spans;
  std::vector<int> logical(static_cast<size_t>(length), -1);
  for (int l = 0; l < length; ++l) {
    const int v = placed.Order[static_cast<size_t>(l)];
    if (v < 0 || v >= length) return spans;
    logical[static_cast<size_t>(v)] = l;
  }
  std::vector<bool> pending(static_cast<size_t>(length), false);
  for (int l = from - 1; l < to; ++l) pending[static_cast<size_t>(l)] = true;
  for (;;) {
    // The leftmost pending character, then the stretch around it whose visual and logical steps agree.
    Int64 x = 0;
    int v = 0;
    while (v < length && (logical[static_cast<size_t>(v)] < 0 ||
                          !pending[static_cast<size_t>(logical[static_cast<size_t>(v)])])) {
      x += placed.Dx[static_cast<size_t>(v)];
      ++v;
    }
    if (v == length) break;
    const int l = logical[static_cast<size_t>(v)];
    // A right neighbour that is the previous logical character means the stretch runs right to
    // left, so logical indexes fall as the position grows.
    const int step = v + 1 < length && logical[static_cast<size_t>(v) + 1] == l - 1 ? -1 : 1;
    Int64 width = 0;
    int w = v;
    while (w < length) {
      const int lw = logical[static_cast<size_t>(w)];
      // The first pass always succeeds, because l is pending and so within the range. At least one
      // character is cleared per round, which ends the outer loop.
      if (lw != l + (w - v) * step || lw < from - 1 || lw >= to) break;
      pending[static_cast<size_t>(lw)] = false;
      width += placed.Dx[static_cast<size_t>(w)];
      ++w;
    }
    spans.push_back({static_cast<Longint>(x), static_cast<Longint>(width)});
  }
  return spans;
}

// Lays text out with a reduced form of bidirectional ordering: strong directions first, then the
// characters between them, then whole runs. Characters are measured singly and the ligature
// argument is ignored.
bool TRPFixedWidthPlacer::Place(std::string_view text, bool unicode, bool, TRPCharPlacement& result) {
  WideString chars;
  if (unicode) {
    chars = RawUnicodeUnits(text);
  } else {
    // The cast keeps bytes from 128 up at 128 to 255; a signed char would turn into a large code
    // unit.
    for (char c : text) chars.push_back(static_cast<Byte>(c));
  }
  const int length = static_cast<int>(chars.size());
  // Resolved direction of each character: true for right-to-left.
  std::vector<int> strong(static_cast<size_t>(length), 0);  // 1 left-to-right, 2 right-to-left, 0 none
  for (int i = 0; i < length; ++i) {
    const auto dir = platform::GetCharDirection(0, chars[static_cast<size_t>(i)]);
    strong[static_cast<size_t>(i)] = dir == platform::TCharDirection::LeftToRight   ? 1
                                     : dir == platform::TCharDirection::RightToLeft ? 2
                                                                                    : 0;
  }
  const int base = RightToLeft ? 2 : 1;
  std::vector<bool> rtl(static_cast<size_t>(length), false);
  for (int i = 0; i < length;) {
    if (strong[static_cast<size_t>(i)] != 0) {
      rtl[static_cast<size_t>(i)] = strong[static_cast<size_t>(i)] == 2;
      ++i;
      continue;
    }
    int j = i;
    while (j < length && strong[static_cast<size_t>(j)] == 0) ++j;
    const int before = i > 0 ? strong[static_cast<size_t>(i) - 1] : base;
    const int after = j < length ? strong[static_cast<size_t>(j)] : base;
    // Characters without a strong direction follow their neighbours when both sides agree,
    // otherwise the base direction. A space between right-to-left and left-to-right letters in a
    // left-to-right text becomes left-to-right.
    const bool r = (before == after ? before : base) == 2;
    for (int k = i; k < j; ++k) rtl[static_cast<size_t>(k)] = r;
    i = j;
  }
  // Visual order: the base direction's sequence, with runs of the other direction reversed in it.
  std::vector<int> visual;  // logical index at each visual position
  for (int i = 0; i < length;) {
    int j = i;
    while (j < length && rtl[static_cast<size_t>(j)] == rtl[static_cast<size_t>(i)]) ++j;
    std::vector<int> run;
    for (int k = i; k < j; ++k) run.push_back(k);
    if (rtl[static_cast<size_t>(i)]) std::reverse(run.begin(), run.end());
    // With a right-to-left base later runs stand further left, so they go in front. Characters 0,
    // 1 left-to-right and 2, 3 right-to-left are shown as 0 1 3 2, or as 3 2 0 1 with that base.
    if (RightToLeft)
      visual.insert(visual.begin(), run.begin(), run.end());
    else
      visual.insert(visual.end(), run.begin(), run.end());
    i = j;
  }
  result = TRPCharPlacement();
  result.Order.assign(static_cast<size_t>(length), 0);
  result.Class.assign(static_cast<size_t>(length), 1);
  Int64 width = 0;
  for (int v = 0; v < length; ++v) {
    const int l = visual[static_cast<size_t>(v)];
    result.Order[static_cast<size_t>(l)] = v;
    if (rtl[static_cast<size_t>(l)]) result.Class[static_cast<size_t>(l)] = 2;
    // Dx is filled in visual order while Order and Class are set by logical index, as the
    // functions above expect.
    const Longint dx = FMeasurer.ExtentW(WideString(1, chars[static_cast<size_t>(l)])).cx;
    result.Dx.push_back(dx);
    width += dx;
  }
  result.Width = static_cast<Longint>(width);
  result.Height = FMeasurer.Height;
  return true;
}

}  // namespace tk
