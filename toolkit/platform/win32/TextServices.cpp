// Win32 implementation of the text services over the code-page and national-language calls.
#include "toolkit/platform/TextServices.h"

#include <limits>

#include "toolkit/platform/win32/Win32.h"

namespace tk::platform {

namespace {

// The Win32 calls count in int; longer texts are converted in pieces by no caller, so they are refused.
bool FitsInt(size_t n) { return n <= static_cast<size_t>(std::numeric_limits<int>::max()); }

LCID ToLcid(TLocaleKind locale) {
  return locale == TLocaleKind::User ? LOCALE_USER_DEFAULT : LOCALE_SYSTEM_DEFAULT;
}

// Only the month and day names use index. A result of 0 means there is no such item, which
// GetLocaleString answers with the caller's default.
LCTYPE ToLcType(TLocaleItem item, int index) {
  switch (item) {
    case TLocaleItem::CurrencySymbol:
      return LOCALE_SCURRENCY;
    case TLocaleItem::CurrencyFormat:
      return LOCALE_ICURRENCY;
    case TLocaleItem::NegCurrFormat:
      return LOCALE_INEGCURR;
    case TLocaleItem::CurrencyDecimals:
      return LOCALE_ICURRDIGITS;
    case TLocaleItem::ThousandSeparator:
      return LOCALE_STHOUSAND;
    case TLocaleItem::DecimalSeparator:
      return LOCALE_SDECIMAL;
    case TLocaleItem::DateSeparator:
      return LOCALE_SDATE;
    case TLocaleItem::TimeSeparator:
      return LOCALE_STIME;
    case TLocaleItem::ShortDate:
      return LOCALE_SSHORTDATE;
    case TLocaleItem::LongDate:
      return LOCALE_SLONGDATE;
    case TLocaleItem::TimeFormat24:
      return LOCALE_ITIME;
    case TLocaleItem::HourLeadingZero:
      return LOCALE_ITLZERO;
    case TLocaleItem::TimeMarkerFirst:
      return LOCALE_ITIMEMARKPOSN;
    case TLocaleItem::AMString:
      return LOCALE_S1159;
    case TLocaleItem::PMString:
      return LOCALE_S2359;
    case TLocaleItem::ShortMonthName:
      // Months count from 1 and the system's constants are consecutive: index 3 gives
      // LOCALE_SABBREVMONTHNAME1 + 2, March, while 0 or 13 gives 0.
      return index >= 1 && index <= 12 ? LOCALE_SABBREVMONTHNAME1 + index - 1 : 0;
    case TLocaleItem::LongMonthName:
      return index >= 1 && index <= 12 ? LOCALE_SMONTHNAME1 + index - 1 : 0;
    // The locale's week starts on Monday (index 1); ours on Sunday.
    case TLocaleItem::ShortDayName:
      // Index 1 (Sunday) takes the locale's seventh day. The rest shift down by two: index 2 gives
      // LOCALE_SABBREVDAYNAME1 (Monday) and index 7 gives LOCALE_SABBREVDAYNAME1 + 5 (Saturday).
      return index == 1                 ? LOCALE_SABBREVDAYNAME7
             : index >= 2 && index <= 7 ? LOCALE_SABBREVDAYNAME1 + index - 2
                                        : 0;
    case TLocaleItem::LongDayName:
      return index == 1 ? LOCALE_SDAYNAME7 : index >= 2 && index <= 7 ? LOCALE_SDAYNAME1 + index - 2 : 0;
    case TLocaleItem::ListSeparator:
      return LOCALE_SLIST;
  }
  return 0;
}

}  // namespace

Cardinal GetAnsiCodePage() { return ::GetACP(); }

// cpAnsi is accepted without asking the system; other values must name a code page the system
// knows.
bool IsValidCodePage(Cardinal codePage) { return codePage == cpAnsi || ::IsValidCodePage(codePage); }

// Converts in two passes, one to measure and one to write. An empty text, one too long for int and
// a failed conversion all give an empty string, so the caller can't tell them apart by the result.
WideString MultiByteToWide(std::string_view text, Cardinal codePage, bool glyphChars) {
  WideString out;
  if (text.empty() || !FitsInt(text.size())) return out;
  // MB_USEGLYPHCHARS turns control codes into the glyphs drawn for them. With flags of 0 they stay
  // control characters.
  const DWORD flags = glyphChars ? MB_PRECOMPOSED | MB_USEGLYPHCHARS : 0;
  const int n = static_cast<int>(text.size());
  // A target size of 0 only asks for the length. As the source length is explicit, embedded NULs
  // are converted like other characters and no terminator is counted.
  const int len = ::MultiByteToWideChar(codePage, flags, text.data(), n, nullptr, 0);
  if (len <= 0) return out;
  out.resize(static_cast<size_t>(len));
  const int done =
      ::MultiByteToWideChar(codePage, flags, text.data(), n, reinterpret_cast<LPWSTR>(out.data()), len);
  // If the second pass fails, the string is emptied instead of returning the zero-filled buffer.
  out.resize(done > 0 ? static_cast<size_t>(done) : 0);
  return out;
}

AnsiString WideToMultiByte(std::u16string_view text, Cardinal codePage, bool* usedDefault,
                           Cardinal callerFlags) {
  AnsiString out;
  // Cleared before the early returns, so that the caller reads a defined value even when nothing
  // is converted.
  if (usedDefault) *usedDefault = false;
  if (text.empty() || !FitsInt(text.size())) return out;
  const auto* src = reinterpret_cast<LPCWSTR>(text.data());
  const int n = static_cast<int>(text.size());
  // UTF-7 and UTF-8 take neither flags nor a default character.
  const bool utf = codePage == CP_UTF7 || codePage == CP_UTF8;
  // Of the caller's flags only these four get through; other bits are dropped silently.
  constexpr Cardinal kCallerFlags = wcDiscardNonSpacing | wcSepChars | wcDefaultChar | wcCompositeCheck;
  // WC_NO_BEST_FIT_CHARS makes a character without an exact counterpart become the default
  // character, not a look-alike, so that the loss shows up in usedDefault.
  DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS | (callerFlags & kCallerFlags);
  BOOL used = FALSE;
  // A null pointer here leaves `used` FALSE, so usedDefault reports false for UTF-7 and UTF-8.
  BOOL* usedPtr = utf ? nullptr : &used;
  int len = ::WideCharToMultiByte(codePage, flags, src, n, nullptr, 0, nullptr, usedPtr);
  // The error code means something only after a failed call, so len is tested first. With flags
  // already 0 a retry would only repeat the same call.
  if (len <= 0 && flags && ::GetLastError() == ERROR_INVALID_FLAGS) {
    // A few code pages refuse WC_NO_BEST_FIT_CHARS (and the caller's flags); they convert with their own
    // rules.
    flags = 0;
    // Since flags stays 0 from here on, the writing pass below runs under the same rules as this
    // measurement and its length fits.
    len = ::WideCharToMultiByte(codePage, flags, src, n, nullptr, 0, nullptr, usedPtr);
  }
  if (len <= 0) return out;
  out.resize(static_cast<size_t>(len));
  const int done = ::WideCharToMultiByte(codePage, flags, src, n, out.data(), len, nullptr, usedPtr);
  out.resize(done > 0 ? static_cast<size_t>(done) : 0);
  if (usedDefault) *usedDefault = used != FALSE;
  return out;
}

// Fills info from the system's description of the code page. The reset comes first, so a failure
// leaves default values and not those of an earlier call. In code page 932, for example, the pair
// 0x81, 0x9F marks entries 129 to 159. The inner counter is an int because a byte counter would
// wrap at a range ending in 255 and never finish.
bool GetCodePageInfo(Cardinal codePage, TCodePageInfo& info) {
  info = TCodePageInfo();
  CPINFO cp{};
  if (!::GetCPInfo(codePage, &cp)) return false;
  info.MaxCharSize = cp.MaxCharSize;
  // Pairs of inclusive ranges, ended by a zero pair.
  for (int i = 0; i + 1 < MAX_LEADBYTES && cp.LeadByte[i]; i += 2)
    for (int b = cp.LeadByte[i]; b <= cp.LeadByte[i + 1]; ++b) info.LeadBytes[b] = true;
  return true;
}

// CompareStringA answers 1, 2 or 3, and subtracting CSTR_EQUAL (2) gives -1, 0 or 1. Its 0 means
// failure and must not be read as "less": the plain byte comparison steps in, as it does for texts
// too long for int. That fallback knows neither locale nor ignoreCase.
int CompareAnsi(TLocaleKind locale, bool ignoreCase, std::string_view a, std::string_view b) {
  if (!FitsInt(a.size()) || !FitsInt(b.size())) return a.compare(b);
  const int r = ::CompareStringA(ToLcid(locale), ignoreCase ? NORM_IGNORECASE : 0, a.data(),
                                 static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  return r == 0 ? a.compare(b) : r - CSTR_EQUAL;
}

// Works like CompareAnsi, with the fallback comparing UTF-16 code units.
int CompareWide(TLocaleKind locale, bool ignoreCase, std::u16string_view a, std::u16string_view b) {
  if (!FitsInt(a.size()) || !FitsInt(b.size())) return a.compare(b);
  const int r = ::CompareStringW(ToLcid(locale), ignoreCase ? NORM_IGNORECASE : 0,
                                 reinterpret_cast<LPCWSTR>(a.data()), static_cast<int>(a.size()),
                                 reinterpret_cast<LPCWSTR>(b.data()), static_cast<int>(b.size()));
  return r == 0 ? a.compare(b) : r - CSTR_EQUAL;
}

// The system call maps the copy in place, so the result has as many bytes as the input. A text too
// long for int comes back unchanged.
AnsiString UpperCaseAnsi(std::string_view text) {
  AnsiString out(text);
  if (!out.empty() && FitsInt(out.size())) ::CharUpperBuffA(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

AnsiString LowerCaseAnsi(std::string_view text) {
  AnsiString out(text);
  if (!out.empty() && FitsInt(out.size())) ::CharLowerBuffA(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

// Also mapped in place, so the length in code units stays the same and no character can expand
// into two.
WideString UpperCaseWide(std::u16string_view text) {
  WideString out(text);
  if (!out.empty() && FitsInt(out.size()))
    ::CharUpperBuffW(reinterpret_cast<LPWSTR>(out.data()), static_cast<DWORD>(out.size()));
  return out;
}

WideString LowerCaseWide(std::u16string_view text) {
  WideString out(text);
  if (!out.empty() && FitsInt(out.size()))
    ::CharLowerBuffW(reinterpret_cast<LPWSTR>(out.data()), static_cast<DWORD>(out.size()));
  return out;
}

TSysLocaleInfo GetSysLocale() {
  TSysLocaleInfo info;
  info.DefaultLCID = ::GetThreadLocale();
  // The language identifier is the low word of the LCID: 0x0409 splits into primary language 0x09
  // (the low ten bits) and sublanguage 0x01 (the bits above).
  info.PriLangID = PRIMARYLANGID(info.DefaultLCID);
  info.SubLangID = SUBLANGID(info.DefaultLCID);
  info.FarEast = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
  info.MiddleEast = ::GetSystemMetrics(SM_MIDEASTENABLED) != 0;
  return info;
}

TCharDirection GetCharDirection(Cardinal locale, WideChar c) {
  WORD type = 0;
  const wchar_t ch = static_cast<wchar_t>(c);
  // CT_CTYPE2 yields one class number, not a set of bits, so it must be compared for equality.
  // European digits have class 3, which a bit test would take for both left-to-right (1) and
  // right-to-left (2); here they give Other.
  if (!::GetStringTypeExW(locale, CT_CTYPE2, &ch, 1, &type)) return TCharDirection::Other;
  if (type == C2_LEFTTORIGHT) return TCharDirection::LeftToRight;
  if (type == C2_RIGHTTOLEFT) return TCharDirection::RightToLeft;
  return TCharDirection::Other;
}

// Reads the item from the user's locale. The default is returned for an unknown item or index, for
// a failed call and also for a value that is empty in the locale, where n is 1.
AnsiString GetLocaleString(TLocaleItem item, int index, std::string_view def) {
  const LCTYPE type = ToLcType(item, index);
  char buf[256];
  // A value that doesn't fit the buffer makes the call return 0 and so gives the default, not a
  // truncated text.
  const int n = type ? ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf) : 0;
  // The count includes the terminating NUL.
  return n > 1 ? AnsiString(buf, static_cast<size_t>(n - 1)) : AnsiString(def);
}

}  // namespace tk::platform
