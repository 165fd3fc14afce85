// The INI text of a skin, parsed once.
#include "skins/core/SkinIni.h"

#include "skins/core/SkinLoadError.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

const char* const STooManySections = "The skin has more than 131,072 sections";

// The next line of `text` from `pos`, which moves past its end of line.
std::string_view NextLine(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return text.substr(start, end - start);
}

}  // namespace

TSkinIni::TSkinIni(std::string_view text, bool caseSensitiveKeys) : FCaseSensitiveKeys(caseSensitiveKeys) {
  // Names are collected first: the section map holds views into them, which must not move.
  int current = -1;
  // A UTF-8 byte-order mark is no part of the first line.
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < text.size()) {
    const AnsiString line = Trim(NextLine(text, pos));
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
      if (current >= 0) FSections[static_cast<size_t>(current)].End = FEntries.size();
      if (FSections.size() >= MaxSections) throw ESkinLoadError(STooManySections);
      FSections.push_back({Trim(std::string_view(line).substr(1, line.size() - 2)), 0, FEntries.size()});
      current = static_cast<int>(FSections.size()) - 1;
      continue;
    }
    const size_t eq = line.find('=');
    if (current < 0 || eq == AnsiString::npos) continue;
    FEntries.push_back(
        {Trim(std::string_view(line).substr(0, eq)), Trim(std::string_view(line).substr(eq + 1))});
  }
  if (current >= 0) FSections[static_cast<size_t>(current)].End = FEntries.size();

  if (!FCaseSensitiveKeys)
    for (const TEntry& e : FEntries) FFoldedKeys.push_back(UpperCase(e.Key));
  FSectionIndex.reserve(FSections.size());
  for (size_t i = 0; i < FSections.size(); ++i) {
    TSection& s = FSections[i];
    s.First = FSectionIndex.try_emplace(s.Name, static_cast<int>(i)).first->second;
    if (s.First != static_cast<int>(i)) continue;  // a repeated name: reads answer from the first
    for (size_t e = s.Begin; e < s.End; ++e)
      FKeyIndex.try_emplace(TKeyRef{s.First, FCaseSensitiveKeys ? FEntries[e].Key : FFoldedKeys[e]}, e);
  }
}

int TSkinIni::IndexOfSection(std::string_view name) const {
  const auto it = FSectionIndex.find(name);
  return it == FSectionIndex.end() ? -1 : it->second;
}

std::span<const TSkinIni::TEntry> TSkinIni::Entries(int index) const {
  const TSection& s = FSections[static_cast<size_t>(FSections[static_cast<size_t>(index)].First)];
  return std::span<const TEntry>(FEntries).subspan(s.Begin, s.End - s.Begin);
}

const AnsiString* TSkinIni::Find(int sectionIndex, std::string_view key) const {
  if (sectionIndex < 0 || sectionIndex >= SectionCount()) return nullptr;
  const int first = FSections[static_cast<size_t>(sectionIndex)].First;
  const AnsiString folded = FCaseSensitiveKeys ? AnsiString() : UpperCase(key);
  const auto it = FKeyIndex.find(TKeyRef{first, FCaseSensitiveKeys ? key : std::string_view(folded)});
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
