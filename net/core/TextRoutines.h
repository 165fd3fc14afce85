// Text routines of the network library: tokens, substring search, ASCII case-insensitive comparison of
// protocol tokens, character classes and number texts. Positions are 1-based.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

extern const char* const SNetInvalidCharPos;  // "Invalid ACharPos"

// Takes the text before the first `delimiter` from `input` (the whole input when there is none); with
// `remove`, the input keeps only what follows the delimiter. Case-insensitive matching folds ASCII only.
AnsiString ExtractToken(AnsiString& input, std::string_view delimiter, bool remove = true,
                        bool caseSensitive = true);

// The position of the first `needle` in `haystack`, or 0. When the ANSI code page has double-byte
// characters the search never matches inside one.
int FindSubstring(std::string_view needle, std::string_view haystack);
// Plain byte search from `start` (0 counts as 1); 0 when absent or either text is empty.
int FindSubstringFrom(std::string_view needle, std::string_view haystack, int start);

// One piece of SplitWithPositions: the trimmed piece and its 1-based position in the untrimmed text.
struct TNetTextPiece {
  AnsiString Text;
  int Position = 0;
};
// Splits the trimmed text at each `delimiter`, skipping empty pieces.
void SplitWithPositions(std::string_view text, std::vector<TNetTextPiece>& list, std::string_view delimiter);

// The text without the blanks and control characters (bytes <= 0x20) at its ends, as Trim gives it,
// in place: for values read many times a second that need no copy of their own.
std::string_view TrimmedView(std::string_view text);

// SameTextNoCase of texts of the same length.
bool SameTextFolded(std::string_view a, std::string_view b);
// Protocol tokens (header, scheme, charset and cookie names) compare with ASCII letters folded and
// nothing else: the user's locale never changes what matches (a Turkish locale leaves "i" and "I" alike).
// Texts of different lengths, most of those compared, are told apart here without a call.
inline bool SameTextNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameTextFolded(a, b);
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// The 0-based index of the first equal element, or -1.
int IndexInStringArray(std::string_view text, std::span<const std::string_view> array,
                       bool caseSensitive = true);
int IndexInStringArray(std::string_view text, std::initializer_list<std::string_view> array,
                       bool caseSensitive = true);

// The 1-based index in `set` of the character at `position`, 0 when absent or beyond the text; a
// position below 1 raises ENetException "Invalid ACharPos".
int CharAtSetIndex(std::string_view text, int position, std::string_view set);
bool CharAtInSet(std::string_view text, int position, std::string_view set);
bool CharAtEquals(std::string_view text, int position, char ch);
void DeleteChars(AnsiString& text, int position, int count);
AnsiString ReplaceFirstOccurrence(std::string_view text, std::string_view pattern,
                                  std::string_view replacement);
AnsiString WithTrailingPathDelimiter(std::string_view path);
template <class T>
T ChooseValue(bool condition, T a, T b) {
  return condition ? a : b;
}
inline AnsiString ChooseText(bool condition, std::string_view a, std::string_view b) {
  return AnsiString(condition ? a : b);
}

bool IsOctalChar(char c);
bool IsHexChar(char c);
// The range AvailableTextCount gives is non-empty and all of one class.
bool AllDecimalChars(std::string_view text, int count = -1, int index = 1);
bool AllOctalChars(std::string_view text, int count = -1, int index = 1);
bool AllHexChars(std::string_view text, int count = -1, int index = 1);

// The toolkit's integer conversion succeeds on the whole text (sign and "$"/"0x" prefixes accepted).
bool IsInt64Text(std::string_view text);
Int64 ValInt64Def(std::string_view text, Int64 def);
// Digit by digit in base 8; a character that is not a digit counts as 0.
Int64 OctalTextToInt64(std::string_view text);
// Trim blanks and control characters, then convert (EConvertError, or the default).
int TrimStrToInt(std::string_view text);
Int64 TrimStrToInt64(std::string_view text);
int TrimStrToIntDef(std::string_view text, int def);
Int64 TrimStrToInt64Def(std::string_view text, Int64 def);

inline int MinIntOf(int a, int b) { return a < b ? a : b; }
inline int MaxIntOf(int a, int b) { return a > b ? a : b; }
inline Int64 MinInt64Of(Int64 a, Int64 b) { return a < b ? a : b; }
inline Int64 MaxInt64Of(Int64 a, Int64 b) { return a > b ? a : b; }

}  // namespace tk
