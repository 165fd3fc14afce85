// The INI text of a skin ("Options.dat", or the manager's extra sections) parsed once, with first-match
// maps so that every section and key lookup takes constant time however many sections the text holds.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

// A UTF-8 byte-order mark at the start is skipped. Lines are split at CR LF, LF or CR. "[name]" (blanks
// around the line removed) opens a section; in a section, "key=value" lines give a key, blanks around key and
// value removed; lines before the first section, lines starting with ";" and lines without "=" give nothing.
// Section names compare exactly; keys exactly or, with `caseSensitiveKeys` false, without regard to ASCII
// case. A section name that comes again is listed again, but every read by that name answers from its first
// section, as the first entry that equals wins throughout the skin engine.
class TSkinIni {
 public:
  // More sections than any skin needs, repeated names counted: past them the text raises ESkinLoadError,
  // so that a small file of "[a]" lines cannot make millions of records.
  static constexpr int MaxSections = 131072;

  explicit TSkinIni(std::string_view text, bool caseSensitiveKeys = true);
  // The section map holds views into the sections' names.
  TSkinIni(const TSkinIni&) = delete;
  TSkinIni& operator=(const TSkinIni&) = delete;

  // The sections in the order of the text, repeated names included.
  int SectionCount() const { return static_cast<int>(FSections.size()); }
  const AnsiString& SectionName(int index) const { return FSections[static_cast<size_t>(index)].Name; }
  // The first section of that name, or -1.
  int IndexOfSection(std::string_view name) const;
  bool HasSection(std::string_view name) const { return IndexOfSection(name) >= 0; }

  // The keys and values of the section `index` answers for (its name's first section), in text order.
  struct TEntry {
    AnsiString Key;
    AnsiString Value;
  };
  std::span<const TEntry> Entries(int index) const;

  // The value of `key` in the first section named `section`, or none.
  const AnsiString* Find(std::string_view section, std::string_view key) const;
  const AnsiString* Find(int sectionIndex, std::string_view key) const;
  AnsiString ReadString(std::string_view section, std::string_view key, std::string_view def) const;

 private:
  struct TSection {
    AnsiString Name;
    int First;                  // the first section of this name: the one reads answer from
    size_t Begin = 0, End = 0;  // its entries
  };
  // A key of the first section of a name, viewing text the ini keeps.
  struct TKeyRef {
    int Section;
    std::string_view Key;
    friend bool operator==(const TKeyRef&, const TKeyRef&) = default;
  };
  struct TKeyHash {
    size_t operator()(const TKeyRef& k) const {
      return std::hash<std::string_view>{}(k.Key) ^ (static_cast<size_t>(k.Section) * 0x9E3779B97F4A7C15u);
    }
  };

  bool FCaseSensitiveKeys;
  std::vector<TSection> FSections;
  std::vector<TEntry> FEntries;
  std::unordered_map<std::string_view, int> FSectionIndex;  // views into FSections' names
  std::vector<AnsiString> FFoldedKeys;                      // the keys upper-cased, when keys ignore case
  std::unordered_map<TKeyRef, size_t, TKeyHash> FKeyIndex;  // the first entry of each key
};

}  // namespace tk
