// The skin engine's localisable texts: its captions (string table entries 58910 to 58992) and its
// resource strings (64954 to 64957), loaded from the program's string tables at start-up. Every entry of
// both ranges that the tables hold is kept; the skinned system menu, the skin list and the frame adapter
// read theirs by identifier:
//   Caption(kCaptionRestore)  // "Restore" in English
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr Word kFirstCaption = 58910, kLastCaption = 58992;
inline constexpr Word kFirstResourceString = 64954, kLastResourceString = 64957;
inline constexpr Word kCaptionInternalSkin = 58963, kCaptionAvailableSkins = 58964;
inline constexpr Word kCaptionInvalidDate = 58923;
inline constexpr Word kCaptionFrameAdapterMisplaced = 58950;
inline constexpr Word kCaptionClose = 58976, kCaptionMaximize = 58977, kCaptionMinimize = 58978,
                      kCaptionSize = 58979, kCaptionMove = 58980, kCaptionRestore = 58981;
// Used when the string tables have no text for kCaptionInvalidDate.
inline constexpr char16_t kInvalidDateFallback[] = u"Invalid date";

// The loaded text of `id`; empty for an id the tables did not hold or before start-up.
const WideString& Caption(Word id);
// How many entries of both ranges were loaded.
int LoadedCaptionCount();

// Start-up: reads both ranges through `load` (the program's string tables by default).
using TCaptionLoader = WideString (*)(Word id);
void LoadCaptions(TCaptionLoader load = nullptr);
void FreeCaptions();

}  // namespace tk
