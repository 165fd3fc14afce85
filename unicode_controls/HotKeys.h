// The hot keys of wide captions: the character after a single "&" that menus and dialog keys answer to,
// "&&" standing for a literal "&"; and the comparison and re-alignment of captions that differ only in
// where their hot key sits.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The caption without its hot-key prefixes: every single "&" goes, of "&&" the second stays. Where the
// system locale is a Far East one, a group "(&X)" (the way those locales add a hot key to a caption
// that has no Latin letter for it) goes whole.
WideString StripHotKey(const WideString& text);
// The 1-based position of the character after the last single "&"; 0 when there is none. A "&" that
// ends the text names no character and counts for nothing.
int HotKeyPosition(const WideString& text);
// The character at HotKeyPosition (both halves of a surrogate pair); empty when there is none.
WideString GetHotKey(const WideString& text);
// Captions equal once stripped, in the user's locale, without regard to case (...Str: with case).
bool WideSameCaption(const WideString& a, const WideString& b);
bool WideSameCaptionStr(const WideString& a, const WideString& b);
// The toolkit keeps an 8-bit copy of a caption and may move its hot key (to keep hot keys unique in a
// menu). When `pattern` (that 8-bit copy, widened) and `caption` have different 8-bit forms but are
// equal apart from their hot keys, the caption's hot keys are put where the pattern has them. When the
// 8-bit forms still differ then, EUniInternalError.
void SyncHotKeyPosition(const WideString& pattern, WideString& caption);

}  // namespace tk
