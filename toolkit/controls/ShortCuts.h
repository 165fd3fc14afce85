// Keyboard shortcuts: a virtual key with Shift, Ctrl and Alt in one number, and its text form
// ("Ctrl+Shift+Down").
#pragma once

#include <string_view>

#include "toolkit/controls/Messages.h"

namespace tk {

// The virtual key in the low byte, plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt; 0 is none.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// The shortcut of a key and shift state; 0 for a key above 255. Mouse buttons in `shift` are ignored.
TShortCut ShortCut(Word key, TShiftState shift);
// The two halves of a shortcut.
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);

// "Shift+", "Ctrl+" and "Alt+" in that order, then the key's name ("A", "F5", "Down", "Del", ...); empty
// for 0 or a key without a name.
AnsiString ShortCutToText(TShortCut shortCut);
// The reverse, without regard to case; "^" before a key stands for "Ctrl+" ("^C"). 0 for a text that
// names no shortcut.
TShortCut TextToShortCut(std::string_view text);

// The shortcut a WM_KEYDOWN or WM_SYSKEYDOWN message stands for, with the keyboard's Shift and Ctrl.
TShortCut ShortCutFromMessage(const TMessage& message);

}  // namespace tk
