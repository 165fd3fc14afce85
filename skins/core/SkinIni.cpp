// The INI text of a skin, parsed once.
#include "skins/core/SkinIni.h"

#include "skins/core/SkinLoadError.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Parses the skin text in a single pass in the constructor; after that the object only answers
// lookups. A section header closes the entry range of the section before it and opens a new
// record, while key lines go to one flat list, so the entries of a section lie side by side. Two
// maps, one by section name and one by section and key, remember the first occurrence. A read goes
// from name to section index, from there to the first section of that name, and then to the entry.
// Keys are folded alike when stored and when looked up, as the constructor's flag says.
const char* const STooManySections = "The skin has more than 4,096 sections";
const char* const STooManyEntries = "The skin has more than 65,536 key lines";
const char* const SNameTooLong = "The skin has a section name or key longer than 256 characters";

std::string_view WithoutBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The next line of `text` from `pos`, which moves past its end of line.
std::string_view NextLine(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  // CR LF is stepped over as one line end, a lone CR or LF as one character: in "a\r\nb" the end
  // is 1 and pos becomes 3, the index of b.
  pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return text.substr(start, end - start);
}

}  // namespace

TSkinIni::TSkinIni(std::string_view text, bool caseSensitiveKeys) : FCaseSensitiveKeys(caseSensitiveKeys) {
  int current = -1;
  bool reading = false;  // the current section is the first of its name: its keys are kept
  int keyLines = 0;      // repeated keys and the keys of repeated sections counted
  // A UTF-8 byte-order mark is no part of the first line.
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < text.size()) {
    const std::string_view line = WithoutBlanks(NextLine(text, pos));
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
      if (current >= 0) FSections[static_cast<size_t>(current)].End = FEntries.size();
      // Tested before the new record is added, so section 4,096 is still accepted and the next one
      // raises.
      if (FSections.size() >= MaxSections) throw ESkinLoadError(STooManySections);
      current = static_cast<int>(FSections.size());
      const std::string_view bare = WithoutBlanks(line.substr(1, line.size() - 2));
      if (bare.size() > MaxNameLength) throw ESkinLoadError(SNameTooLong);
      AnsiString name(bare);
      // The map keeps the index it already has: if a name stands at 2 and comes again at 5, first
      // is 2 and reading turns false.
      const int first = FSectionIndex.try_emplace(name, current).first->second;
      reading = first == current;
      // The name may be moved only now, after the map has made its own copy. Begin is the current
      // end of the list; a repeated section adds nothing, so its range stays empty.
      FSections.push_back({std::move(name), first, FEntries.size()});
      continue;
    }
    // Only the first "=" splits the line: "a=b=c" gives the key a and the value b=c.
    const size_t eq = line.find('=');
    if (current < 0 || eq == std::string_view::npos) continue;
    if (++keyLines > MaxEntries) throw ESkinLoadError(STooManyEntries);
    const std::string_view key = WithoutBlanks(line.substr(0, eq));
    if (key.size() > MaxNameLength) throw ESkinLoadError(SNameTooLong);
    if (reading) AddEntry(current, key, WithoutBlanks(line.substr(eq + 1)));
  }
  // No header follows the last section, so its range is closed here.
  if (current >= 0) FSections[static_cast<size_t>(current)].End = FEntries.size();
}

void TSkinIni::AddEntry(int current, std::string_view key, std::string_view value) {
  const AnsiString folded = FCaseSensitiveKeys ? AnsiString() : UpperCase(key);
  // The view may point into folded, which therefore has to live as long as indexed is used.
  const TKeyRef indexed{current, FCaseSensitiveKeys ? key : std::string_view(folded)};
  if (FKeyIndex.find(indexed) != FKeyIndex.end()) return;
  // The size before the push is the index the new entry will get. Only the map holds the folded
  // key; the entry keeps the spelling of the text.
  FKeyIndex.emplace(TKey{current, AnsiString(indexed.Key)}, FEntries.size());
  FEntries.push_back({AnsiString(key), AnsiString(value)});
}

int TSkinIni::IndexOfSection(std::string_view name) const {
  const auto it = FSectionIndex.find(name);
  return it == FSectionIndex.end() ? -1 : it->second;
}

std::span<const TSkinIni::TEntry> TSkinIni::Entries(int index) const {
  // A repeated section has an empty range of its own, so the range is taken from its first
  // section.
  const TSection& s = FSections[static_cast<size_t>(FSections[static_cast<size_t>(index)].First)];
  return std::span<const TEntry>(FEntries).subspan(s.Begin, s.End - s.Begin);
}

const AnsiString* TSkinIni::Find(int sectionIndex, std::string_view key) const {
  // Lets the -1 of IndexOfSection be passed straight in: an unknown section simply has no value.
  if (sectionIndex < 0 || sectionIndex >= SectionCount()) return nullptr;
  const int first = FSections[static_cast<size_t>(sectionIndex)].First;
  const AnsiString folded = FCaseSensitiveKeys ? AnsiString() : UpperCase(key);
  const auto it = FKeyIndex.find(TKeyRef{first, FCaseSensitiveKeys ? key : std::string_view(folded)});
  // The pointer leads into FEntries, which does not change after the constructor, so it holds as
  // long as this object lives.
  return it == FKeyIndex.end() ? nullptr : &FEntries[it->second].Value;
}

const AnsiString* TSkinIni::Find(std::string_view section, std::string_view key) const {
  return Find(IndexOfSection(section), key);
}

AnsiString TSkinIni::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const AnsiString* v = Find(section, key);
  return v ? *v : AnsiString(def);
}

}  // namespace tk
