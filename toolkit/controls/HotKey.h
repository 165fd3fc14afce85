// The hot key of captions: the character after a single "&", which the menu and the dialog keys answer
// to; "&&" is a literal "&".
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

constexpr char cHotkeyPrefix = '&';

// The caption without its hot-key prefixes: every single "&" goes, "&&" becomes "&".
AnsiString StripHotkey(const AnsiString& text);
// The hot-key character: the one after the last single "&"; empty when there is none.
AnsiString GetHotkey(const AnsiString& text);
// Captions equal without their hot keys and without regard to case.
bool AnsiSameCaption(const AnsiString& a, const AnsiString& b);

}  // namespace tk
