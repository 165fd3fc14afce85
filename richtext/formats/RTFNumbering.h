// The numbering records of RTF: old-style paragraph numbering ("pn"), and the list table and list override
// table with their levels.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

// Bits of TRPRTFCustomMarkerProperties::FixedProperties: what the record gives itself instead of taking
// it from the text.
constexpr Byte rtfmFont = 1;
constexpr Byte rtfmSize = 2;
constexpr Byte rtfmColor = 4;
constexpr Byte rtfmBold = 8;
constexpr Byte rtfmItalic = 16;
constexpr Byte rtfmUnderline = 32;
constexpr Byte rtfmStrikeOut = 64;

// The list type of a level that shows no number.
constexpr Byte kRTFListNoNumber = 7;

class TRPRTFCustomMarkerProperties {
 public:
  virtual ~TRPRTFCustomMarkerProperties() = default;

  // 0 none, 1 decimal, 2 lower letter, 3 upper letter, 4 lower roman, 5 upper roman, 6 bullet, 7 no number
  // (a list level's "levelnfc255"; old numbering's 0 counts as decimal)
  Byte ListType = 0;
  Longint FontIndex = -1;
  Longint Indent = 0;
  Longint Space = 0;
  Longint Start = 0;
  Byte FontStyles = 0;  // rtfBold...
  TColor Color = clWindowText;
  Byte Alignment = 0;        // 0 left, 1 right, 2 centre
  Byte FixedProperties = 0;  // rtfmFont...
  Longint FontSize = 12;     // points

  virtual void Reset();
  void Assign(const TRPRTFCustomMarkerProperties& source);
};

class TRPRTFMarkerProperties : public TRPRTFCustomMarkerProperties {
 public:
  Longint Level = 0;
  bool Hanging = false;
  AnsiString TextAfter, TextBefore;

  void Reset() override;
  void Assign(const TRPRTFMarkerProperties& source);
  // "pnlvl" starting from a section level record: the record's own settings and fixed set, and of the
  // font, size, colour and styles those the fixed set does not name; the level stays.
  void AssignLevelDefaults(const TRPRTFMarkerProperties& source);
};

class TRPRTFListLevel97 : public TRPRTFCustomMarkerProperties {
 public:
  bool OldStyle = false, Legal = false, NoRestart = false;
  AnsiString Text, Numbers;
  WideString UnicodeText;
  Byte Follow = 0;  // 0 tab, 1 space, 2 nothing
  Longint LeftIndent = 0, FirstIndent = 0, TabPosition = 0;
  bool FontSizeGiven = false, IndentsUpdated = false;

  void Reset() override;
};

class TRPRTFList97 {
 public:
  Longint ListId = 0;
  Longint TemplateId = 0;
  bool Simple = false;
  AnsiString Name;
  std::vector<std::unique_ptr<TRPRTFListLevel97>> Levels;
};

class TRPRTFListTable97 {
 public:
  std::vector<std::unique_ptr<TRPRTFList97>> Items;
  // The position of the list with that id; -1 when none.
  int IndexOfListId(Longint listId) const;
};

struct TRPRTFListOverrideLevel97 {
  bool StartGiven = false;
  Longint Start = 1;
};

class TRPRTFListOverride97 {
 public:
  Longint ListIndex = -1;  // into the list table
  Longint Number = 0;      // the "ls" value
  Longint OverrideCount = 0;
  std::vector<std::unique_ptr<TRPRTFListOverrideLevel97>> Levels;
};

class TRPRTFListOverrideTable97 {
 public:
  std::vector<std::unique_ptr<TRPRTFListOverride97>> Items;
  // The position of the override numbered `number`; -1 when none.
  int IndexOfNumber(Longint number) const;
};

}  // namespace tk
