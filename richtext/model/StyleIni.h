// The INI conventions of the style classes: keys from a pattern with one "%s", integers written only when
// they differ from their defaults, Booleans as "Yes" and "No".
#pragma once

#include <algorithm>
#include <string_view>

#include "richtext/model/StyleLimits.h"
#include "toolkit/base/Types.h"
#include "toolkit/classes/Set.h"

namespace tk {

class TCustomIniFile;
class TCustomRPInfo;

AnsiString IniKey(std::string_view keyFormat, std::string_view word);
void IniWriteIntegerIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              Longint value, Longint def);
void IniWriteBooleanIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              bool value, bool def);
// True when the key's upper-cased text is "YES".
bool IniReadBoolean(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key, bool def);
// A text too long for one INI value, in chunks of 500 characters under key + "_0", key + "_1", ...;
// nothing for an empty text. Reading joins the chunks up to the first missing or empty one.
void IniWriteLongString(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                        std::string_view value);
AnsiString IniReadLongString(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key);

// One INI key family: the section, the pattern and the file.
struct TIniKeys {
  TCustomIniFile* Ini;
  const AnsiString& Section;
  std::string_view Format;

  AnsiString Key(std::string_view word) const { return IniKey(Format, word); }
  void Int(std::string_view word, Longint v, Longint def) const {
    IniWriteIntegerIfChanged(Ini, Section, Key(word), v, def);
  }
  void Bool(std::string_view word, bool v, bool def) const {
    IniWriteBooleanIfChanged(Ini, Section, Key(word), v, def);
  }
  Longint ReadInt(std::string_view word, Longint def) const;
  // A value that layout computes with, kept within [lo, hi].
  Longint ReadClamped(std::string_view word, Longint def, Longint lo, Longint hi) const {
    return std::clamp(ReadInt(word, def), lo, hi);
  }
  Longint ReadClamped(std::string_view word, Longint def, const TRPValueRange& range) const {
    return range(ReadInt(word, def));
  }
  bool ReadBool(std::string_view word, bool def) const {
    return IniReadBoolean(Ini, Section, Key(word), def);
  }
  // The pattern of a nested object: this pattern formatted with the nested one ("Border%s").
  AnsiString Nested(std::string_view nested) const { return IniKey(Format, nested); }
};

// The keys every style has: "StyleName", "BaseStyleNo" and "Standard".
void SaveBaseKeys(const TIniKeys& k, const TCustomRPInfo& s);
void LoadBaseKeys(const TIniKeys& k, TCustomRPInfo& s, const char* defaultName);

template <class E>
void SetBit(TSet<E>& set, E e, bool on) {
  if (on)
    set.Include(e);
  else
    set.Exclude(e);
}

}  // namespace tk
