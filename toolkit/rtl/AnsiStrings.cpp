// Locale-aware ANSI text routines over the platform's text services.
#include "toolkit/rtl/AnsiStrings.h"

#include "toolkit/platform/TextServices.h"

namespace tk {

namespace {

using platform::TLocaleKind;

// Walks s by whole characters and tests for sub only where one starts. With 0x83 as a lead byte, a
// search for 0x5C in 83 5C 5C skips the trail byte at offset 1, matches at offset 2 and returns 3.
int PosOnCharBoundary(std::string_view sub, std::string_view s, const TLeadBytes& lead) {
  if (sub.empty() || sub.size() > s.size()) return 0;
  for (size_t i = 0; i + sub.size() <= s.size();) {
    if (s.compare(i, sub.size(), sub) == 0) return static_cast<int>(i + 1);
    // A lead byte at the very end steps one past the text, which the loop condition, written as a
    // sum, handles without wrapping.
    i += lead[static_cast<unsigned char>(s[i])] ? 2 : 1;
  }
  return 0;
}

TLeadBytes CodePageLeadBytes(Cardinal codePage) {
  platform::TCodePageInfo info;
  return platform::GetCodePageInfo(codePage, info) ? info.LeadBytes : TLeadBytes{};
}

}  // namespace

int AnsiCompareText(const AnsiString& s1, const AnsiString& s2) {
  return platform::CompareAnsi(TLocaleKind::User, true, s1, s2);
}

int AnsiCompareStr(const AnsiString& s1, const AnsiString& s2) {
  return platform::CompareAnsi(TLocaleKind::User, false, s1, s2);
}

bool AnsiSameText(const AnsiString& s1, const AnsiString& s2) { return AnsiCompareText(s1, s2) == 0; }
bool AnsiSameStr(const AnsiString& s1, const AnsiString& s2) { return AnsiCompareStr(s1, s2) == 0; }

AnsiString AnsiUpperCase(const AnsiString& s) { return platform::UpperCaseAnsi(s); }
AnsiString AnsiLowerCase(const AnsiString& s) { return platform::LowerCaseAnsi(s); }

bool AnsiStartsText(std::string_view sub, std::string_view text) {
  // Compares just as many leading bytes as sub has, so a prefix of another byte length doesn't
  // match even if the locale would call it equal.
  return sub.size() <= text.size() &&
         platform::CompareAnsi(TLocaleKind::System, true, text.substr(0, sub.size()), sub) == 0;
}

bool AnsiEndsText(std::string_view sub, std::string_view text) {
  // The size test must come first: for a longer sub the unsigned difference would wrap and substr
  // would throw std::out_of_range.
  return sub.size() <= text.size() &&
         platform::CompareAnsi(TLocaleKind::System, true, text.substr(text.size() - sub.size()), sub) == 0;
}

bool AnsiStartsStr(std::string_view sub, std::string_view text) {
  return sub.size() <= text.size() &&
         platform::CompareAnsi(TLocaleKind::System, false, text.substr(0, sub.size()), sub) == 0;
}

bool AnsiEndsStr(std::string_view sub, std::string_view text) {
  return sub.size() <= text.size() &&
         platform::CompareAnsi(TLocaleKind::System, false, text.substr(text.size() - sub.size()), sub) == 0;
}

int AnsiPos(std::string_view sub, std::string_view s) { return PosOnCharBoundary(sub, s, LeadBytes()); }

// Asks the system for the lead bytes on each call, whereas AnsiPos uses the table cached by
// LeadBytes.
int AnsiPosInCodePage(std::string_view sub, std::string_view s, Cardinal codePage) {
  return PosOnCharBoundary(sub, s, CodePageLeadBytes(codePage));
}

const TSysLocale& SysLocale() {
  // The initialisation of a local static is thread-safe. The values come from the locale of
  // whichever thread calls first, and later locale changes are not seen.
  static const TSysLocale locale = [] {
    const platform::TSysLocaleInfo info = platform::GetSysLocale();
    return TSysLocale{info.DefaultLCID, info.PriLangID, info.SubLangID, info.FarEast, info.MiddleEast};
  }();
  return locale;
}

const TLeadBytes& LeadBytes() {
  static const TLeadBytes lead = CodePageLeadBytes(platform::cpAnsi);
  return lead;
}

bool IsDBCSLeadByte(Byte b) { return LeadBytes()[b]; }

}  // namespace tk
