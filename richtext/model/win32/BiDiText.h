// Painting part of a bidirectional text run: the selected characters of a run drawn in one piece, each
// visual stretch of them clipped to its own rectangle over its own background.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TCanvas;

// Paints characters from..to (logical, from 1) of text, which is drawn in one piece at (x, y) and measured
// expectedWidth wide, in the canvas's font and colours; false (nothing painted) when the system's
// character placement does not reproduce that width.
bool DrawBiDiText(Longint x, Longint y, Longint expectedWidth, Longint height, std::string_view text,
                  TCanvas* canvas, int from, int to, Byte options);
// DrawBiDiText when biDiActive, else false at once.
bool DrawBiDiTextIfNeeded(Longint x, Longint y, Longint expectedWidth, Longint height, std::string_view text,
                          TCanvas* canvas, int from, int to, Byte options, bool biDiActive);

}  // namespace tk
