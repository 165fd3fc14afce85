// Expectations that depend on the ANSI code page a test runs under: 1252 (with the en-US locale) in the
// native build and the main Wine prefix, 1251 (ru-RU) or 932 (ja-JP, double-byte) in the code-page runs
// that zelmo_add_code_page_tests registers.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/platform/TextServices.h"

namespace testsupport {

// One expectation for each code page the tests run under.
template <class T>
struct PerCodePage {
  T cp1252, cp1251, cp932;

  // The expectation for the ANSI code page in force; any other code page fails the test.
  const T& Current() const {
    const tk::Cardinal codePage = tk::platform::GetAnsiCodePage();
    if (codePage == 1251) return cp1251;
    if (codePage == 932) return cp932;
    if (codePage != 1252) ADD_FAILURE() << "no expectation for code page " << codePage;
    return cp1252;
  }
};

// Whether the platform converts the text of `codePage` when named by its number: every test code page in
// the Windows builds, 1252 alone on the host.
inline bool ConvertsCodePage([[maybe_unused]] tk::Cardinal codePage) {
#ifdef _WIN32
  return true;
#else
  return codePage == 1252;
#endif
}

// Text beyond ASCII as the bytes of a code page and as the UTF-16 they stand for.
struct TCodePageText {
  tk::AnsiString ansi;
  tk::WideString wide;
};

// A word beyond ASCII that the ANSI code page holds: "café", "кофе" or "カフェ" (double-byte characters
// whose trail bytes are the ASCII letters "J", "t" and "F").
inline const TCodePageText& AnsiWord() {
  static const PerCodePage<TCodePageText> words = {
      {"caf\xE9", u"caf\u00E9"},
      {"\xEA\xEE\xF4\xE5", u"\u043A\u043E\u0444\u0435"},
      {"\x83\x4A\x83\x74\x83\x46", u"\u30AB\u30D5\u30A7"},
  };
  return words.Current();
}

// A word and a sign beyond ASCII that the ANSI code page holds: "café €" (the euro sign at 0x80), "кофе €"
// (at 0x88) or "カフェ Ａ" (a full-width letter whose trail byte is "`").
inline const TCodePageText& AnsiText() {
  static const PerCodePage<TCodePageText> texts = {
      {"caf\xE9 \x80", u"caf\u00E9 \u20AC"},
      {"\xEA\xEE\xF4\xE5 \x88", u"\u043A\u043E\u0444\u0435 \u20AC"},
      {"\x83\x4A\x83\x74\x83\x46 \x82\x60", u"\u30AB\u30D5\u30A7 \uFF21"},
  };
  return texts.Current();
}

}  // namespace testsupport
