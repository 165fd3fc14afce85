// Tokens, searches, ASCII case folding, character classes and number texts.
#include "net/core/TextRoutines.h"

#include <algorithm>
#include <cstdint>

#include "net/core/Bytes.h"
#include "net/core/Exceptions.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Searches, splits, compares and classifies 8-bit texts without keeping any state between calls,
// apart from one cached fact about the ANSI code page. Text positions count from 1 and 0 means not
// found, while array indexes count from 0 and -1 means not found. The splitting routines build on
// the searches and turn the 1-based results into 0-based offsets, so a change to either convention
// has to be made on both sides.
const char* const SNetInvalidCharPos = "Invalid ACharPos";

namespace {

int PlainSearch(std::string_view needle, std::string_view haystack) {
  // Without this test an empty needle would be found at offset 0 and reported as position 1.
  if (needle.empty() || haystack.empty()) return 0;
  const size_t p = haystack.find(needle);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Chosen once: the ANSI code page decides whether a search must respect double-byte characters.
bool AnsiCodePageHasLeadBytes() {
  // Initialised once, even when threads race to the first call; a later change to the lead-byte
  // table goes unnoticed.
  static const bool has = [] {
    const TLeadBytes& lead = LeadBytes();
    return std::find(lead.begin(), lead.end(), true) != lead.end();
  }();
  return has;
}

}  // namespace

int FindSubstring(std::string_view needle, std::string_view haystack) {
  return AnsiCodePageHasLeadBytes() ? AnsiPos(needle, haystack) : PlainSearch(needle, haystack);
}

int FindSubstringFrom(std::string_view needle, std::string_view haystack, int start) {
  if (start <= 0) start = 1;
  if (needle.empty() || haystack.empty()) return 0;
  // Rejects a needle longer than what is left from start: with 5 characters, start 5 and a needle
  // of 2, only 1 remains. The 64-bit arithmetic keeps large sizes from overflowing.
  if (static_cast<Int64>(haystack.size()) - (start - 1) < static_cast<Int64>(needle.size())) return 0;
  const size_t p = haystack.find(needle, static_cast<size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

AnsiString ExtractToken(AnsiString& input, std::string_view delimiter, bool remove, bool caseSensitive) {
  int p;
  // A single NUL has no case, so it goes straight to the byte search whatever caseSensitive says.
  if (delimiter.size() == 1 && delimiter[0] == '\0')
    p = PlainSearch(delimiter, input);
  else if (caseSensitive)
    p = FindSubstring(delimiter, input);
  else
    p = FindSubstring(UpperCase(delimiter), UpperCase(input));
  AnsiString result;
  // The position may come from the upper-cased copies but is applied to input itself, which relies
  // on UpperCase keeping every byte in place. With "a=b" and "=", p is 2: the token is "a" and
  // removal leaves "b".
  if (p > 0) {
    result = input.substr(0, static_cast<size_t>(p - 1));
    if (remove) input.erase(0, static_cast<size_t>(p - 1) + delimiter.size());
  } else {
    // With no delimiter left the whole input is the last token, so a removing caller ends with an
    // empty input.
    result = input;
    if (remove) input.clear();
  }
  return result;
}

namespace {
// A piece's position is where its trimmed text begins, so that callers point at the text itself.
void AddPiece(std::vector<TNetTextPiece>& list, std::string_view raw, int position) {
  // Pieces that are blank after trimming are dropped, so the list can hold fewer entries than
  // there are delimited fields.
  AnsiString piece = Trim(raw);
  if (piece.empty()) return;
  list.push_back({std::move(piece), position + static_cast<int>(raw.size() - TrimLeft(raw).size())});
}
}  // namespace

void SplitWithPositions(std::string_view text, std::vector<TNetTextPiece>& list, std::string_view delimiter) {
  list.clear();
  const AnsiString trimmed = Trim(text);
  if (trimmed.empty()) return;
  // Searching runs on the trimmed copy, so lead shifts positions back to the caller's text. For "
  // a, b" split at ",", lead is 1: "a" is reported at 2 and "b" at 5.
  const int lead = static_cast<int>(text.size() - TrimLeft(text).size());
  const int length = static_cast<int>(trimmed.size());
  int from = 1;
  while (true) {
    // An empty delimiter is never found, which ends the loop at once and leaves the text as one
    // piece; any other moves from forward on every pass.
    const int p = FindSubstringFrom(delimiter, trimmed, from);
    if (p == 0) break;
    if (p > from) AddPiece(list, std::string_view(trimmed).substr(from - 1, p - from), from + lead);
    from = p + static_cast<int>(delimiter.size());
  }
  // After a trailing delimiter from is length + 1, and there is no last piece to add.
  if (from <= length) AddPiece(list, std::string_view(trimmed).substr(from - 1), from + lead);
}

// The result points into the caller's memory and copies nothing, so it must not outlive the text.
std::string_view TrimmedView(std::string_view text) {
  // The cast keeps bytes from 0x80 up from comparing as negative, and so as blank, where char is
  // signed.
  const auto blank = [](char c) { return static_cast<Byte>(c) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameTextFolded(std::string_view a, std::string_view b) { return SameText(a, b); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size test must come first, since the unsigned subtraction would wrap for a suffix longer
  // than the text.
  return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

int IndexInStringArray(std::string_view text, std::span<const std::string_view> array, bool caseSensitive) {
  for (size_t i = 0; i < array.size(); ++i)
    if (caseSensitive ? array[i] == text : SameTextNoCase(array[i], text)) return static_cast<int>(i);
  return -1;
}

int IndexInStringArray(std::string_view text, std::initializer_list<std::string_view> array,
                       bool caseSensitive) {
  // The span borrows the list's array, which lives until the call returns; only an index leaves.
  return IndexInStringArray(text, std::span<const std::string_view>(array.begin(), array.size()),
                            caseSensitive);
}

int CharAtSetIndex(std::string_view text, int position, std::string_view set) {
  if (position <= 0) throw ENetException(SNetInvalidCharPos);
  // A position past the end is an ordinary miss, unlike one below 1, which raises.
  if (position > static_cast<int>(text.size())) return 0;
  const size_t i = set.find(text[position - 1]);
  return i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

bool CharAtInSet(std::string_view text, int position, std::string_view set) {
  return CharAtSetIndex(text, position, set) > 0;
}

bool CharAtEquals(std::string_view text, int position, char ch) {
  if (position < 1) throw ENetException(SNetInvalidCharPos);
  return position <= static_cast<int>(text.size()) && text[position - 1] == ch;
}

void DeleteChars(AnsiString& text, int position, int count) { Delete(text, position, count); }

AnsiString ReplaceFirstOccurrence(std::string_view text, std::string_view pattern,
                                  std::string_view replacement) {
  AnsiString out(text);
  // An empty pattern would match at offset 0 and insert the replacement in front.
  if (pattern.empty()) return out;
  const size_t p = out.find(pattern);
  if (p != AnsiString::npos) out.replace(p, pattern.size(), replacement);
  return out;
}

AnsiString WithTrailingPathDelimiter(std::string_view path) {
  AnsiString out(path);
  // An empty path becomes a lone backslash.
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

bool IsOctalChar(char c) { return c >= '0' && c <= '7'; }
bool IsHexChar(char c) { return IsDecimalChar(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

namespace {
template <class Pred>
bool AllOf(std::string_view text, int count, int index, Pred pred) {
  const int n = AvailableTextCount(text, count, index);
  // An empty range answers false, where all_of alone would say true, so the All... tests also
  // guarantee at least one character.
  if (n <= 0) return false;
  const std::string_view range = text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(n));
  return std::all_of(range.begin(), range.end(), pred);
}
}  // namespace

bool AllDecimalChars(std::string_view text, int count, int index) {
  return AllOf(text, count, index, IsDecimalChar);
}
bool AllOctalChars(std::string_view text, int count, int index) {
  return AllOf(text, count, index, IsOctalChar);
}
bool AllHexChars(std::string_view text, int count, int index) { return AllOf(text, count, index, IsHexChar); }

bool IsInt64Text(std::string_view text) {
  Int64 v;
  return TryStrToInt64(text, v);
}

Int64 ValInt64Def(std::string_view text, Int64 def) { return StrToInt64Def(text, def); }

Int64 OctalTextToInt64(std::string_view text) {
  std::uint64_t value = 0;  // wraps like the 64-bit register it mirrors, never undefined
  // A character that is not a decimal digit counts as 0 but still takes a place: "17" gives 1 * 8
  // + 7 = 15, "1x7" gives 71.
  for (char c : text) value = value * 8 + static_cast<std::uint64_t>(IsDecimalChar(c) ? c - '0' : 0);
  return static_cast<Int64>(value);
}

// These four strip surrounding blanks before parsing, whereas ValInt64Def passes its text on
// unchanged.
int TrimStrToInt(std::string_view text) { return StrToInt(Trim(text)); }
Int64 TrimStrToInt64(std::string_view text) { return StrToInt64(Trim(text)); }
int TrimStrToIntDef(std::string_view text, int def) { return StrToIntDef(Trim(text), def); }
Int64 TrimStrToInt64Def(std::string_view text, Int64 def) { return StrToInt64Def(Trim(text), def); }

}  // namespace tk
