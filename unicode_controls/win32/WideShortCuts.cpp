// Shortcut texts through the wide keyboard calls.
#include "unicode_controls/win32/WideShortCuts.h"

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {

namespace {

// Keys whose toolkit names hold whatever the layout: the names are the toolkit's own words.
bool HasFixedName(Word key) {
  switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      return true;
    default:
      return key >= VK_F1 && key <= VK_F24;
  }
}

// The character the layout types with the key alone; 0 for none. A dead key's flag (the high bit) is
// not part of the character.
WideChar TypedChar(Word key) { return static_cast<WideChar>(MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0xFFFF); }

WideString KeyNameText(Word key) {
  Assert(UnicodePlatform, "", "UniMenus", __LINE__);
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  if (scan == 0) return {};
  wchar_t name[256];
  const int n = GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 256);
  return n > 0 ? WideString(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(n)) : WideString();
}

WideString KeyCharText(Word key) {
  Assert(UnicodePlatform, "", "UniMenus", __LINE__);
  WideChar c = TypedChar(key);
  // A layout that types another character with the digit keys (AZERTY's "&é\"'...") still types the
  // digit with the same key and Shift: the shortcut says the digit.
  if (key >= '0' && key <= '9' && c != key && (VkKeyScanW(static_cast<wchar_t>(key)) & 0xFF) == key)
    c = static_cast<WideChar>(key);
  return c ? WideString(1, c) : WideString();
}

}  // namespace

WideString ShortCutToWideText(TShortCut shortCut) {
  const Word key = shortCut & 0xFF;
  if (!UnicodePlatform || HasFixedName(key))
    return CodePageToWide(ShortCutToText(shortCut), DefaultAnsiCodePage);
  const bool typed =
      (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
  // A layout that types nothing with the key (some give no character for the keypad) leaves its name,
  // and a key the layout has no name for the toolkit's name (empty too for a key without any).
  WideString name = typed ? KeyCharText(key) : WideString();
  if (name.empty()) name = KeyNameText(key);
  if (name.empty()) return CodePageToWide(ShortCutToText(shortCut), DefaultAnsiCodePage);
  WideString result;
  if (shortCut & scShift) result += u"Shift+";
  if (shortCut & scCtrl) result += u"Ctrl+";
  if (shortCut & scAlt) result += u"Alt+";
  return result + name;
}

}  // namespace tk
