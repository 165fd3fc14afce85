// The platform's text services: code-page conversion, locale comparison and case mapping, code-page
// information and the user locale's formatting values.
#pragma once

#include <array>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk::platform {

// The process's ANSI code page (CP_ACP). The host implementation fixes it to 1252.
constexpr Cardinal cpAnsi = 0;
constexpr Cardinal cpUtf8 = 65001;

// The ANSI code page in effect (1252 on the host).
Cardinal GetAnsiCodePage();
bool IsValidCodePage(Cardinal codePage);

// 8-bit text to UTF-16. `glyphChars` asks for precomposed characters and glyphs in place of control
// characters (MB_PRECOMPOSED | MB_USEGLYPHCHARS), which only OEM code pages distinguish. An invalid code
// page gives an empty result.
WideString MultiByteToWide(std::string_view text, Cardinal codePage = cpAnsi, bool glyphChars = false);
// Flags a caller may add to the wide-to-8-bit conversion (WideCharToMultiByte's): with wcCompositeCheck a
// base character and a combining mark become the code page's precomposed character where it has one, and
// one of the other three says what happens to a mark it cannot combine.
constexpr Cardinal wcDiscardNonSpacing = 0x10;
constexpr Cardinal wcSepChars = 0x20;
constexpr Cardinal wcDefaultChar = 0x40;
constexpr Cardinal wcCompositeCheck = 0x200;

// UTF-16 to 8-bit text without best-fit substitutes: a character the code page lacks, and a lone
// surrogate, becomes the code page's default character "?"; `usedDefault` (optional) tells whether that
// happened. An invalid code page gives an empty result. `flags` are the caller's flags above (others are
// ignored, and UTF-7 and UTF-8 take none); the host implementation honours none of them.
AnsiString WideToMultiByte(std::u16string_view text, Cardinal codePage = cpAnsi, bool* usedDefault = nullptr,
                           Cardinal flags = 0);

struct TCodePageInfo {
  Cardinal MaxCharSize = 1;
  // True for each byte that starts a two-byte character.
  std::array<bool, 256> LeadBytes{};
};
// False for an unknown code page. The host knows 1252 and the lead bytes of 932, 936, 949 and 950.
bool GetCodePageInfo(Cardinal codePage, TCodePageInfo& info);

enum class TLocaleKind { User, System };  // LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT

// CompareStringA/CompareStringW: negative, 0 or positive as `a` sorts before, with or after `b`. The host
// sorts code page 1252 characters as Windows does for en-US, and others after them by code point.
int CompareAnsi(TLocaleKind locale, bool ignoreCase, std::string_view a, std::string_view b);
int CompareWide(TLocaleKind locale, bool ignoreCase, std::u16string_view a, std::u16string_view b);

// CharUpperBuffA/CharLowerBuffA and their UTF-16 forms: each character mapped on its own, so the
// length never changes.
AnsiString UpperCaseAnsi(std::string_view text);
AnsiString LowerCaseAnsi(std::string_view text);
WideString UpperCaseWide(std::u16string_view text);
WideString LowerCaseWide(std::u16string_view text);

struct TSysLocaleInfo {
  Cardinal DefaultLCID = 0x0409;
  Cardinal PriLangID = 0x09;
  Cardinal SubLangID = 0x01;
  bool FarEast = false;     // double-byte character sets enabled
  bool MiddleEast = false;  // right-to-left scripts enabled
};
TSysLocaleInfo GetSysLocale();

// The strong direction of a character (GetStringTypeExW with CT_CTYPE2 in a locale): C2_LEFTTORIGHT,
// C2_RIGHTTOLEFT, or neither (numbers, separators, neutrals and marks). The host implementation knows the
// right-to-left blocks and takes letters of every other script as left-to-right.
enum class TCharDirection {
  Other,        // no strong direction
  LeftToRight,  // C2_LEFTTORIGHT
  RightToLeft,  // C2_RIGHTTOLEFT
};
TCharDirection GetCharDirection(Cardinal locale, WideChar c);

// The user locale's values that the format settings are made of (GetLocaleInfoA).
enum class TLocaleItem {
  CurrencySymbol,     // LOCALE_SCURRENCY
  CurrencyFormat,     // LOCALE_ICURRENCY
  NegCurrFormat,      // LOCALE_INEGCURR
  CurrencyDecimals,   // LOCALE_ICURRDIGITS
  ThousandSeparator,  // LOCALE_STHOUSAND
  DecimalSeparator,   // LOCALE_SDECIMAL
  DateSeparator,      // LOCALE_SDATE
  TimeSeparator,      // LOCALE_STIME
  ShortDate,          // LOCALE_SSHORTDATE
  LongDate,           // LOCALE_SLONGDATE
  TimeFormat24,       // LOCALE_ITIME: "1" for a 24-hour clock
  HourLeadingZero,    // LOCALE_ITLZERO
  TimeMarkerFirst,    // LOCALE_ITIMEMARKPOSN: "1" when AM/PM precedes the time
  AMString,           // LOCALE_S1159
  PMString,           // LOCALE_S2359
  ShortMonthName,     // LOCALE_SABBREVMONTHNAME1 + index - 1, index 1..12
  LongMonthName,      // LOCALE_SMONTHNAME1 + index - 1
  ShortDayName,       // index 1..7, Sunday first
  LongDayName,
  ListSeparator,  // LOCALE_SLIST
};
// The value of `item` in the user's default locale, or `def` when the locale has none.
AnsiString GetLocaleString(TLocaleItem item, int index, std::string_view def);

}  // namespace tk::platform
