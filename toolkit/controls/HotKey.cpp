// Hot keys of captions, double-byte characters kept whole.
#include "toolkit/controls/HotKey.h"

#include "toolkit/rtl/AnsiStrings.h"

namespace tk {

// Both scans step over a double-byte character as a unit. The caption comparison runs on the
// stripped forms, so "&Open" equals "open".
AnsiString StripHotkey(const AnsiString& text) {
  AnsiString result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDBCSLeadByte(static_cast<Byte>(c)) && i + 1 < text.size()) {
      result += c;
      result += text[++i];
    } else if (c == cHotkeyPrefix) {
      // "&&": the first goes, the second stays as a literal "&".
      if (i + 1 < text.size() && text[i + 1] == cHotkeyPrefix) result += text[++i];
    } else {
      result += c;
    }
  }
  return result;
}

AnsiString GetHotkey(const AnsiString& text) {
  AnsiString hotkey;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<Byte>(text[i]))) {
      // Skips the trail byte, so that it is not tested as a character of its own.
      ++i;
    } else if (text[i] == cHotkeyPrefix && i + 1 < text.size()) {
      if (text[i + 1] == cHotkeyPrefix) {
        ++i;
        continue;
      }
      // The scan goes on after a find and a later single "&" overwrites it: "&Save && E&xit" gives
      // "x". A "&" that ends the caption marks nothing.
      const size_t width = IsDBCSLeadByte(static_cast<Byte>(text[i + 1])) && i + 2 < text.size() ? 2 : 1;
      hotkey = text.substr(i + 1, width);
    }
  }
  return hotkey;
}

bool AnsiSameCaption(const AnsiString& a, const AnsiString& b) {
  return AnsiSameText(StripHotkey(a), StripHotkey(b));
}

}  // namespace tk
