// Locale-aware routines on ANSI text: comparison, case mapping, prefix and suffix tests, and the
// multibyte-aware search, with the system locale's code-page facts (SysLocale, LeadBytes).
#pragma once

#include <array>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Comparison in the user's locale (CompareStringA, LOCALE_USER_DEFAULT): negative, 0 or positive.
// "Text" ignores case (NORM_IGNORECASE); "Str" respects it. The locale's word sort skips hyphens and
// apostrophes on the first pass, so "zh-CN" sorts after "zhCN" but neither equals it.
int AnsiCompareText(const AnsiString& s1, const AnsiString& s2);
int AnsiCompareStr(const AnsiString& s1, const AnsiString& s2);
bool AnsiSameText(const AnsiString& s1, const AnsiString& s2);
bool AnsiSameStr(const AnsiString& s1, const AnsiString& s2);

// Upper- and lower-casing in the ANSI code page, character by character (CharUpperBuffA): "ß" and
// characters whose other case the code page lacks stay as they are.
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);

// Whether `text` begins (ends) with `sub`, compared in the system locale (LOCALE_SYSTEM_DEFAULT); the
// "Text" forms ignore case. An empty `sub` matches; a `sub` longer than `text` does not.
bool AnsiStartsText(std::string_view sub, std::string_view text);
bool AnsiEndsText(std::string_view sub, std::string_view text);
bool AnsiStartsStr(std::string_view sub, std::string_view text);
bool AnsiEndsStr(std::string_view sub, std::string_view text);

// The 1-based byte position of the first `sub` in `s` that starts on a character boundary of the ANSI
// code page (never on the trail byte of a double-byte character), or 0. An empty `sub` gives 0.
int AnsiPos(std::string_view sub, std::string_view s);
// The same in a given code page; an unknown code page counts as single-byte.
int AnsiPosInCodePage(std::string_view sub, std::string_view s, Cardinal codePage);

struct TSysLocale {
  Cardinal DefaultLCID;
  Cardinal PriLangID;
  Cardinal SubLangID;
  bool FarEast;     // the ANSI code page has double-byte characters
  bool MiddleEast;  // right-to-left scripts are enabled
};
// Read once, on first use.
const TSysLocale& SysLocale();

// The lead bytes of the ANSI code page's double-byte characters; all false for a single-byte code page.
using TLeadBytes = std::array<bool, 256>;
const TLeadBytes& LeadBytes();
bool IsDBCSLeadByte(Byte b);

}  // namespace tk
