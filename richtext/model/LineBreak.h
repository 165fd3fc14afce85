// Unicode line-breaking: the class of a UTF-16 code unit (20 classes of the line-breaking algorithm), the
// pair table that says where a line may end, and the search for the last allowed break in a run of text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

enum class TRPLineBreakClass : Byte {
  OP,   // opening punctuation
  CL,   // closing punctuation
  QU,   // quotation
  GL,   // glue (non-breaking)
  NS,   // non-starter
  EX,   // exclamation, interrogation
  SY,   // solidus
  IS,   // infix separator
  PR,   // prefix
  PO,   // postfix
  NU,   // numeric
  AL,   // alphabetic and everything unlisted (spaces and line ends too)
  ID,   // ideographic
  IN_,  // inseparable (IN is a macro of windows.h)
  HY,   // hyphen
  BA,   // break after
  BB,   // break before
  B2,   // break on both sides
  ZW,   // zero width space
  CM,   // combining character
};

// One code unit, no surrogate pairing.
TRPLineBreakClass GetLineBreakClass(WideChar c);
// 0 break allowed, 1 allowed only after a space, 2 never: the class before and the class after a candidate.
Byte GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after);
// When only the first `index` code units of `run` fit (so run[index] is the first that does not), the
// index of the code unit after which the line ends (trailing spaces stay on the line), or -1 when the run
// allows no break before `index`. `isLast` tells whether run[index] is the run's last code unit.
int FindUnicodeLineBreak(std::u16string_view run, int index, bool isLast);

}  // namespace tk
