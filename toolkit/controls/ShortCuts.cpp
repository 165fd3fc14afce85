// Shortcut numbers and their text form.
#include "toolkit/controls/ShortCuts.h"

#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

struct TKeyName {
  Word Key;
  const char* Name;
};

// Names that do not depend on the keyboard layout.
constexpr TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
};

AnsiString KeyName(Word key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + IntToStr(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + IntToStr(key - VK_NUMPAD0);
  for (const TKeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  // Punctuation and the rest: the layout's own name of the key.
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  if (scan == 0) return {};
  wchar_t name[64];
  const int n = GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 64);
  if (n <= 0) return {};
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(n)));
}

// Takes `prefix` off the front of `text` when it is there (ASCII case ignored).
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || !SameText(text.substr(0, prefix.size()), prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
  if (key > 0xFF) return scNone;
  TShortCut result = key;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  shift = {};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

AnsiString ShortCutToText(TShortCut shortCut) {
  const AnsiString name = KeyName(shortCut & 0xFF);
  if (name.empty()) return {};
  AnsiString result;
  if (shortCut & scShift) result += "Shift+";
  if (shortCut & scCtrl) result += "Ctrl+";
  if (shortCut & scAlt) result += "Alt+";
  return result + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut shift = 0;
  for (bool more = true; more;) {
    more = false;
    // A key named "+" after a modifier ("Ctrl++") is not a modifier of its own.
    if (TakePrefix(text, "Shift+")) shift |= scShift, more = true;
    if (TakePrefix(text, "Ctrl+")) shift |= scCtrl, more = true;
    if (TakePrefix(text, "Alt+")) shift |= scAlt, more = true;
    // The classic form of Ctrl: "^C". A lone "^" is the key of that name.
    if (text.size() > 1 && TakePrefix(text, "^")) shift |= scCtrl, more = true;
  }
  if (text.empty()) return scNone;
  for (Word key = 1; key <= 0xFF; ++key) {
    const AnsiString name = KeyName(key);
    if (!name.empty() && SameText(name, text)) return static_cast<TShortCut>(key | shift);
  }
  return scNone;
}

TShortCut ShortCutFromMessage(const TMessage& message) {
  return ShortCut(static_cast<Word>(message.WParam), KeyDataToShiftState(message.LParam));
}

}  // namespace tk
