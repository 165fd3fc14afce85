// The sections of a skin's text: each section's record with its normal and hot states, read with
// PARENTCLASS inheritance, the skin-wide values of GLOBALINFO, and the sections added from the manager's
// extra text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "skins/core/SkinData.h"
#include "skins/core/SkinIni.h"
#include "toolkit/base/Types.h"

namespace tk {

// The range a number a skin file holds is clamped to as the load reads it.
struct TSkinKeyRange {
  Longint Min, Max;
  constexpr Longint Clamp(Longint v) const { return v < Min ? Min : v > Max ? Max : v; }
};

// How a section key reads, and which field of the section's record it fills. Hot keys are read only for
// sections with two states or more.
enum class TSectionKeyKind { Integer, Text, Bool };
struct TSectionKey {
  const char* Key;
  TSectionKeyKind Kind;
  Longint IntDefault;
  const char* TextDefault;
  bool Resolve;  // always through ColorToRGB, even when written in the section itself
  bool Hot;
  bool NoFallback;      // from the extra text: 0 when missing, never the fallback section's value
  TSkinKeyRange Range;  // of an Integer key, whatever section or parent gave it
  void (*Set)(TsGeneralData&, Longint, const TsSharedText&);
  Longint (*GetInt)(const TsGeneralData&);
  const TsSharedText& (*GetText)(const TsGeneralData&);
};
// Every key of a section the loader reads, in its order: no key of a section is read but through it.
std::span<const TSectionKey> SectionKeyTable();

// The section of the skin-wide values.
constexpr std::string_view GlobalInfoSection = "GLOBALINFO";

// A skin-wide number kept in 16 bits: read leniently (a value that is not a number is the default) or
// strictly (it ends the load), and clamped to its range.
struct TGlobalKey {
  const char* Key;
  bool Strict;
  Longint Default;
  TSkinKeyRange Range;
  std::int16_t TsSkinValues::*Field;
};
// Every such GLOBALINFO key, in the order ReadSkinValues reads them by this table.
std::span<const TGlobalKey> GlobalKeyTable();

// GLOBALINFO's VERSION, read with "." whatever the locale; 0 when missing, not a number or not finite.
double ReadSkinVersion(const TSkinIni& ini);
// The GLOBALINFO values; `formOffset` is FORMOFFSET's default (the system's frame width). A text-number
// key (SHADOW1OFFSET, BICONCLOSEGLOW, ...) that is not a number raises EConvertError: the load ends.
TsSkinValues ReadSkinValues(const TSkinIni& ini, std::int16_t formOffset);

// Reads of a section key that climb the PARENTCLASS chain when the section lacks the key: integers
// with -1 as the sign of absence, texts and booleans with "?". A value found in a parent passes through
// ColorToRGB (system colours resolve); one found in the section itself is taken as written.
class TSkinInheritedValues {
 public:
  explicit TSkinInheritedValues(const TSkinIni& ini);

  Longint ReadInteger(int section, std::string_view key, Longint def) const;
  AnsiString ReadText(int section, std::string_view key, std::string_view def) const;
  bool ReadBool(int section, std::string_view key, bool def) const;
  // For every section at once, the section whose value of `key` a read would take (itself or a parent),
  // or -1: the same answers as one read per section, in time linear in the number of sections however
  // long the chains. `integer` chooses the integer sign of absence over the text one.
  std::vector<int> Holders(std::string_view key, bool integer) const;
  // The same from each section's own value of the key (nil: none), when the caller has them at hand.
  std::vector<int> Holders(std::span<const AnsiString* const> ownValues, bool integer) const;
  // The parent section of `section`, or -1 (no PARENTCLASS, "?", its own name, or no such section).
  int ParentOf(int section) const { return FParents[static_cast<size_t>(section)]; }

 private:
  const TSkinIni& FIni;
  std::vector<int> FParents;  // each section's parent, found once
};

// How much text the sections may take from other sections (their parents, or the first section of a
// repeated name), counted once per section that takes it: shared, it costs nothing, but every painter of
// such a section walks it.
constexpr Int64 MaxTakenSkinText = Int64{64} << 20;

// One record per section of the text, in its order. A text a section takes from another is that
// section's, shared. Taking more than MaxTakenSkinText raises ESkinLoadError.
TsGeneralDataArray ReadSkinSections(const TSkinIni& ini);

// The manager's extra sections: each section of `common` that the skin lacks is appended to `sections`,
// its keys read from `common` (matched without regard to case) and, where missing, taken from the skin's
// section its PARENTCLASS names (compared upper-cased), else from the defaults. Sections the skin has
// are left as the skin defines them.
void AppendCommonSections(const TSkinIni& common, TsGeneralDataArray& sections);

// The manager's extra text as it keeps it: every line that is not a comment loses its blanks.
AnsiString StripCommonSectionBlanks(std::string_view text);

}  // namespace tk
