// Numbering records of RTF: reset and the two ways of copying them.
#include "richtext/formats/RTFNumbering.h"

namespace tk {

// Resets and copies numbering records, and finds lists and overrides by number. Base defaults come
// from copying a freshly built record, so they follow the member initialisers in the header.
// Derived resets run the base reset first, then clear their own fields.
void TRPRTFCustomMarkerProperties::Reset() { Assign(TRPRTFCustomMarkerProperties()); }

// A field added to the class must be copied here too, or Reset leaves its old value standing.
void TRPRTFCustomMarkerProperties::Assign(const TRPRTFCustomMarkerProperties& source) {
  ListType = source.ListType;
  FontIndex = source.FontIndex;
  Indent = source.Indent;
  Space = source.Space;
  Start = source.Start;
  FontStyles = source.FontStyles;
  Color = source.Color;
  Alignment = source.Alignment;
  FixedProperties = source.FixedProperties;
  FontSize = source.FontSize;
}

void TRPRTFMarkerProperties::Reset() {
  TRPRTFCustomMarkerProperties::Reset();
  Level = 0;
  Hanging = false;
  TextAfter.clear();
  TextBefore.clear();
}

void TRPRTFMarkerProperties::Assign(const TRPRTFMarkerProperties& source) {
  TRPRTFCustomMarkerProperties::Assign(source);
  Level = source.Level;
  Hanging = source.Hanging;
  TextAfter = source.TextAfter;
  TextBefore = source.TextBefore;
}

void TRPRTFMarkerProperties::AssignLevelDefaults(const TRPRTFMarkerProperties& source) {
  ListType = source.ListType;
  Alignment = source.Alignment;
  Indent = source.Indent;
  Space = source.Space;
  Start = source.Start;
  FixedProperties = source.FixedProperties;
  TextAfter = source.TextAfter;
  TextBefore = source.TextBefore;
  Hanging = source.Hanging;
  const Byte fixed = source.FixedProperties;
  if (!(fixed & rtfmColor)) Color = source.Color;
  if (!(fixed & rtfmFont)) FontIndex = source.FontIndex;
  if (!(fixed & rtfmSize)) FontSize = source.FontSize;
  // The two bit sets number the styles differently, so each pair ties a fixed bit to its style
  // bit. With fixed 8 (bold), own styles 0 and source styles 3, bold is skipped and italic taken,
  // giving 2.
  const std::pair<Byte, Byte> styles[] = {
      {rtfmBold, 1}, {rtfmItalic, 2}, {rtfmUnderline, 4}, {rtfmStrikeOut, 8}};
  for (const auto& [bit, style] : styles)
    if (!(fixed & bit)) FontStyles = static_cast<Byte>((FontStyles & ~style) | (source.FontStyles & style));
}

void TRPRTFListLevel97::Reset() {
  TRPRTFCustomMarkerProperties::Reset();
  OldStyle = Legal = NoRestart = false;
  Text.clear();
  Numbers.clear();
  UnicodeText.clear();
  Follow = 0;
  LeftIndent = FirstIndent = TabPosition = 0;
  FontSizeGiven = IndentsUpdated = false;
}

// Among duplicate ids the first wins; entries are dereferenced, so Items must hold no null
// pointers.
int TRPRTFListTable97::IndexOfListId(Longint listId) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->ListId == listId) return static_cast<int>(i);
  return -1;
}

// The result indexes this table; the list's own position is in the found record's ListIndex.
int TRPRTFListOverrideTable97::IndexOfNumber(Longint number) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->Number == number) return static_cast<int>(i);
  return -1;
}

}  // namespace tk
