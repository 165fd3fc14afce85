// Words of a text split by a set of delimiter characters, and small string edits of the skin reader.
#include "skins/core/SkinWords.h"

namespace tk {

// Splits text into words, the longest runs of characters outside a delimiter set, and makes plain
// character edits. Adjacent delimiters never produce an empty word. Positions count from 1,
// leaving 0 to mean no such word, which GetWord turns into an empty string.
TCharSet MakeCharSet(std::string_view chars) {
  TCharSet set;
  // Without the cast, a negative char would become a huge index and set would throw.
  for (char c : chars) set.set(static_cast<Byte>(c));
  return set;
}

int WordPosition(int n, std::string_view text, const TCharSet& delims) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = !CharInDelims(text[i], delims) && (i == 0 || CharInDelims(text[i - 1], delims));
    // In "a,,b" split at commas, word 2 gives 4; an `n` below 1 never matches.
    if (starts && ++count == n) return static_cast<int>(i) + 1;
  }
  return 0;
}

int CountWords(std::string_view text, const TCharSet& delims) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!CharInDelims(text[i], delims) && (i == 0 || CharInDelims(text[i - 1], delims))) ++count;
  return count;
}

// The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text, const TCharSet& delims, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size() && words.size() < most) {
    while (i < text.size() && CharInDelims(text[i], delims)) ++i;
    const std::size_t start = i;
    while (i < text.size() && !CharInDelims(text[i], delims)) ++i;
    // Trailing delimiters leave nothing after them, so no word is added.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

AnsiString GetWord(int n, std::string_view text, const TCharSet& delims) {
  const int position = WordPosition(n, text, delims);
  if (position == 0) return {};
  std::size_t end = position - 1;
  while (end < text.size() && !CharInDelims(text[end], delims)) ++end;
  return AnsiString(text.substr(position - 1, end - (position - 1)));
}

AnsiString RemoveChar(std::string_view text, char c) {
  std::string result;
  for (char ch : text)
    if (ch != c) result += ch;
  return result;
}

AnsiString ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match without advancing `start`, looping forever.
  if (from.empty()) return AnsiString(text);
  std::string result;
  std::size_t start = 0;
  // Replaced text is not searched again: "aaa" with "aa" to "a" gives "aa".
  for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    result.append(text.substr(start, at - start));
    result.append(to);
  }
  result.append(text.substr(start));
  return result;
}

}  // namespace tk
