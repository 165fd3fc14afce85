// Item text in its two stored forms (ANSI bytes, or raw UTF-16LE bytes in the same 8-bit string): the
// character primitives, the conversions between code pages, raw Unicode, wide strings and UTF-8, the
// charset tables, the byte-order mark, and the two HTML forms of raw Unicode.
#pragma once

#include <optional>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TFontInfo;

// The Unicode option of an item (the only bit of the option byte these routines read).
constexpr Byte rpUnicodeOption = 8;

// Zero-width characters: measured as nothing, dropped from the drawn text on request.
constexpr WideChar kZeroWidthSpace = 0x200B;
constexpr WideChar kZeroWidthJoiner = 0x200D;
constexpr WideChar kWordJoiner = 0x2060;
inline bool IsZeroWidthChar(WideChar c) {
  return c == kZeroWidthSpace || c == kZeroWidthJoiner || c == kWordJoiner;
}

// True on the NT platform (always, on every system this program runs on); kept for the code that still asks.
extern bool IsWinNT;
// Which special characters are shown: 1 spaces, 2 non-breaking spaces, 4 paragraph ends, 8 soft hyphens.
extern Byte VisibleSpecialCharacters;

// Characters counted from 1; raw Unicode when options hold rpUnicodeOption.
int GetItemTextLength(std::string_view text, Byte options);
AnsiString CopyItemText(std::string_view text, int from, int count, Byte options);
void DeleteItemChars(AnsiString& text, int from, int count, Byte options);
void InsertItemChars(std::string_view piece, AnsiString& text, int at, Byte options);
bool IsItemCharSpace(std::string_view text, int n, Byte options);
// The code unit at character n (1-based) of either form.
WideChar GetItemChar(std::string_view text, int n, Byte options);
// ERichPaneError "Can't perform Unicode operation" for an odd byte length.
void CheckUnicodeByteLength(size_t byteLength);

Cardinal CharsetToCodePage(Byte charset);
Cardinal CharsetToLanguageId(Byte charset);
Cardinal LanguageToLocale(Cardinal languageId);

// Conversions never fail: an unusable code page falls back to the system ANSI one, and when that fails
// too every byte (or character) becomes "?".
AnsiString AnsiToRawUnicode(std::string_view text, Cardinal codePage);
AnsiString RawUnicodeToAnsi(std::string_view text, Cardinal codePage);
bool CanConvertRawUnicodeToAnsi(std::string_view text, Cardinal codePage);
UTF8String AnsiToUTF8(std::string_view text, Cardinal codePage);
// ERichPaneError "Can't perform Unicode operation" for an odd byte length.
WideString RawUnicodeToWide(std::string_view text);
// The code units of raw Unicode bytes of any length: an odd last byte is dropped.
WideString RawUnicodeUnits(std::string_view text);
AnsiString WideToRawUnicode(std::u16string_view text);
// The text of a plain-text file's bytes when they are Unicode: UTF-16LE or UTF-16BE after its byte order
// mark (an odd last byte dropped), UTF-8 after its mark, or UTF-8 without a mark (IsUtf8Text); none for 8-bit
// text in a code page. NUL characters stay.
std::optional<WideString> UnicodeFileText(std::string_view bytes);
// Steps over a leading U+FEFF; a leading U+FFFE is stepped over and the rest byte-swapped in place.
void SkipUnicodeBOM(WideChar*& p, size_t& count);
// The first code unit equal to ch among count code units, nil when none.
const WideChar* FindWideChar(const WideChar* buffer, WideChar ch, size_t count);

AnsiString RawUnicodeToHtmlEntities(std::string_view text, bool copyAsciiAsIs);
UTF8String RawUnicodeToUTF8Html(std::string_view text, bool noEscaping);

// The text as measured and drawn: upper-cased for all-caps styles, soft hyphens shown or hidden,
// zero-width characters removed on request.
AnsiString PrepareItemTextForDisplay(std::string_view text, const TFontInfo& textStyle, bool atLineEnd,
                                     bool showSpecial, bool removeZeroWidth);

}  // namespace tk
