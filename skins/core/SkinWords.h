// Words of a text split by a set of delimiter characters, and small string edits of the skin reader.
#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// A set of 8-bit characters: bit c for character c.
using TCharSet = std::bitset<256>;
TCharSet MakeCharSet(std::string_view chars);

inline bool CharInDelims(char c, const TCharSet& delims) { return delims[static_cast<Byte>(c)]; }

// A word is a maximal run of characters not in `delims`; words are counted from 1.
int CountWords(std::string_view text, const TCharSet& delims);
// The 1-based position of the first character of word n, 0 when there are fewer words.
int WordPosition(int n, std::string_view text, const TCharSet& delims);
// Word n, empty when there is none.
AnsiString GetWord(int n, std::string_view text, const TCharSet& delims);
// The words of the text in order, as views of it, up to the first `most`: for reading many words of one
// text, where a reader of a few fields of a value of any length splits no further than it reads.
std::vector<std::string_view> SplitWords(std::string_view text, const TCharSet& delims,
                                         std::size_t most = std::size_t(-1));

// The forms that take the set by value, for callers that build it on the spot; they answer the same.
inline int CountWordsCopy(std::string_view text, TCharSet delims) { return CountWords(text, delims); }
inline int WordPositionCopy(int n, std::string_view text, TCharSet delims) {
  return WordPosition(n, text, delims);
}
inline bool CharInDelimsCopy(char c, TCharSet delims) { return CharInDelims(c, delims); }

// The text with every `c` removed.
AnsiString RemoveChar(std::string_view text, char c);
// Every occurrence of `from` replaced, left to right; inserted text is not scanned again.
AnsiString ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace tk
