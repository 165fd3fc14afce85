// GDI measuring and character placement.
#include "richtext/model/win32/GdiTextMeasurer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/TextServices.h"

namespace tk {

namespace {

// GDI takes the count as an int; a longer text is measured by its first INT_MAX units instead of
// wrapping to a negative count.
int ClampCount(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

TRPTextSize TRPGdiTextMeasurer::ExtentA(std::string_view text) {
  // Zeroed first, so a failed call reports an empty size and not stack contents.
  SIZE sz{};
  GetTextExtentPoint32A(FDc, text.data(), ClampCount(text.size()), &sz);
  return {sz.cx, sz.cy};
}

TRPTextSize TRPGdiTextMeasurer::ExtentW(std::u16string_view text) {
  SIZE sz{};
  GetTextExtentPoint32W(FDc, reinterpret_cast<LPCWSTR>(text.data()), ClampCount(text.size()), &sz);
  return {sz.cx, sz.cy};
}

// Returns how many characters fit in maxExtent, while size covers the whole text. With three
// characters 10 wide each and a maxExtent of 25 the result is 2, positions starts with 10 and 20,
// and size is 30 wide. If the call fails, the count and the size stay 0.
int TRPGdiTextMeasurer::FitA(std::string_view text, Longint maxExtent, Longint* positions,
                             TRPTextSize& size) {
  INT fit = 0;
  SIZE sz{};
  GetTextExtentExPointA(FDc, text.data(), ClampCount(text.size()), maxExtent, &fit,
                        reinterpret_cast<LPINT>(positions), &sz);
  size = {sz.cx, sz.cy};
  return fit;
}

int TRPGdiTextMeasurer::FitW(std::u16string_view text, Longint maxExtent, Longint* positions,
                             TRPTextSize& size) {
  INT fit = 0;
  SIZE sz{};
  GetTextExtentExPointW(FDc, reinterpret_cast<LPCWSTR>(text.data()), ClampCount(text.size()), maxExtent, &fit,
                        reinterpret_cast<LPINT>(positions), &sz);
  size = {sz.cx, sz.cy};
  return fit;
}

bool TRPGdiCharPlacer::FontLigates() { return (GetFontLanguageInfo(FDc) & GCP_LIGATE) != 0; }

bool TRPGdiCharPlacer::Place(std::string_view text, bool unicode, bool ligate, TRPCharPlacement& r) {
  // Raw Unicode text comes as bytes, two to a character: 6 bytes make a length of 3. The result
  // arrays need one element per character because the system writes into them directly.
  const int length = unicode ? ClampCount(text.size() / 2) : ClampCount(text.size());
  r.Order.assign(static_cast<size_t>(length), 0);
  r.Dx.assign(static_cast<size_t>(length), 0);
  std::vector<char> classes(static_cast<size_t>(length), 0);
  // The vectors' storage is passed below as UINT and int arrays, which only works while the
  // element sizes agree.
  static_assert(sizeof(UINT) == sizeof(int) && sizeof(INT) == sizeof(Longint));
  DWORD flags = GCP_REORDER | GCP_GLYPHSHAPE | GCP_DIACRITIC;
  if (ligate) flags |= GCP_LIGATE;
  DWORD size = 0;
  if (unicode) {
    const WideString w = RawUnicodeToWide(text);
    GCP_RESULTSW res{};
    res.lStructSize = sizeof(res);
    res.nGlyphs = static_cast<UINT>(length);
    res.lpOrder = reinterpret_cast<UINT*>(r.Order.data());
    res.lpDx = reinterpret_cast<int*>(r.Dx.data());
    // The classes go to a local char buffer, since the system writes one byte for each character;
    // they are copied into r.Class after the call succeeds.
    res.lpClass = classes.data();
    size = GetCharacterPlacementW(FDc, reinterpret_cast<LPCWSTR>(w.data()), length, 0, &res, flags);
  } else {
    GCP_RESULTSA res{};
    res.lStructSize = sizeof(res);
    res.nGlyphs = static_cast<UINT>(length);
    res.lpOrder = reinterpret_cast<UINT*>(r.Order.data());
    res.lpDx = reinterpret_cast<int*>(r.Dx.data());
    res.lpClass = classes.data();
    size = GetCharacterPlacementA(FDc, text.data(), length, 0, &res, flags);
  }
  // Zero means failure, except for an empty text, where it is the expected size. On failure Order
  // and Dx have already been overwritten, so the caller must not use the placement.
  if (size == 0 && length > 0) return false;
  r.Class.assign(classes.begin(), classes.end());
  // Some implementations reorder without classifying (every class 0): the direction of each character
  // tells then which are right-to-left.
  if (std::all_of(classes.begin(), classes.end(), [](char c) { return c == 0; }))
    for (int i = 0; i < length; ++i) {
      // GetItemChar counts characters from 1, the arrays from 0. Class 2 marks a right-to-left
      // character; every other direction, neutral ones included, becomes 1.
      const WideChar c = GetItemChar(text, i + 1, unicode ? rpUnicodeOption : 0);
      r.Class[static_cast<size_t>(i)] =
          platform::GetCharDirection(0, c) == platform::TCharDirection::RightToLeft ? 2 : 1;
    }
  // The call packs both sizes in one value, the width in the low word and the height in the high
  // one: 0x00100064 is 100 wide and 16 high.
  r.Width = static_cast<std::int16_t>(LOWORD(size));
  r.Height = static_cast<std::int16_t>(HIWORD(size));
  return true;
}

Cardinal GetKeyboardCodePage() {
  // The low word of a keyboard layout handle is its language identifier; thread 0 means the
  // calling thread.
  const LANGID lang = LOWORD(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0)));
  char buf[16] = {};
  if (GetLocaleInfoA(MAKELCID(lang, SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE, buf, sizeof buf) > 0) {
    char* end = nullptr;
    const unsigned long cp = std::strtoul(buf, &end, 10);
    // Accepted only when digits were read and nothing follows them: "1252" gives 1252, while an
    // empty or partly numeric answer falls through to the system code page.
    if (end != buf && *end == '\0') return static_cast<Cardinal>(cp);
  }
  return GetACP();
}

AnsiString KeyboardAnsiToRawUnicode(std::string_view text) {
  return AnsiToRawUnicode(text, GetKeyboardCodePage());
}

}  // namespace tk
