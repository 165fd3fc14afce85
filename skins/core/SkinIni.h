// The INI text of a skin ("Options.dat", or the manager's extra sections) parsed once, with first-match
// maps so that every section and key lookup takes constant time however many sections the text holds.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "skins/core/SkinNameMap.h"

namespace tk {

// A UTF-8 byte-order mark at the start is skipped. Lines are split at CR LF, LF or CR. "[name]" (blanks
// around the line removed) opens a section; in a section, "key=value" lines give a key, blanks around key and
// value removed; lines before the first section, lines starting with ";" and lines without "=" give nothing.
// Section names compare exactly; keys exactly or, with `caseSensitiveKeys` false, without regard to ASCII
// case. A section name that comes again is listed again, but every read by that name answers from its first
// section, as the first entry that equals wins throughout the skin engine: so the entries of a repeated
// section, and a key that comes again in its section, are not kept.
class TSkinIni {
 public:
  // More sections than any skin needs (skins hold a few hundred), repeated names counted, and more key
  // lines than any skin needs, repeated keys counted: past either the text raises ESkinLoadError, so that
  // a small file of "[a]" or "K=1" lines cannot make millions of records, each read, painted or looked up.
  static constexpr int MaxSections = 4096;
  static constexpr int MaxEntries = 65536;
  // Longer than any name a skin reads (they are a few words): past it a section name or key raises
  // ESkinLoadError, so that every copy of a name (an item's section and key, a model's lookup key, a
  // parent named by many sections) costs at most this many bytes.
  static constexpr size_t MaxNameLength = 256;

  explicit TSkinIni(std::string_view text, bool caseSensitiveKeys = true);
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
  // A key of the first section of a name (upper-cased when keys ignore case), and the same as a lookup
  // makes it.
  struct TKey {
    int Section;
    AnsiString Key;
  };
  struct TKeyRef {
    int Section;
    std::string_view Key;
  };
  struct TKeyHash {
    using is_transparent = void;
    size_t operator()(const TKeyRef& k) const {
      return static_cast<size_t>(KeyedHash(k.Key, static_cast<std::uint64_t>(k.Section) + 1));
    }
    size_t operator()(const TKey& k) const { return (*this)(TKeyRef{k.Section, k.Key}); }
  };
  struct TKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      CountSkinNameComparison();
      return a.Section == b.Section && std::string_view(a.Key) == std::string_view(b.Key);
    }
  };

  // Adds the line `key`=`value` to the section `current`, unless the section has the key already.
  void AddEntry(int current, std::string_view key, std::string_view value);

  bool FCaseSensitiveKeys;
  std::vector<TSection> FSections;
  std::vector<TEntry> FEntries;
  TSkinNameMap<AnsiString, int> FSectionIndex;                      // the first section of each name
  std::unordered_map<TKey, size_t, TKeyHash, TKeyEqual> FKeyIndex;  // the first entry of each key
};

}  // namespace tk
