// The character and paragraph properties of an RTF group, with the paragraph's borders and tab stops.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

class TRPRTFMarkerProperties;

// Font style bits of the character properties and of numbering records.
constexpr Byte rtfBold = 1;
constexpr Byte rtfItalic = 2;
constexpr Byte rtfUnderline = 4;
constexpr Byte rtfStrikeOut = 8;
// Extra style bit: all capitals.
constexpr Byte rtfAllCaps = 1;

class TRPRTFCharProperties {
 public:
  bool Hidden = false;
  Longint Size = 12;  // points
  TColor Color = clWindowText;
  TColor BackColor = clNone;
  Longint FontIndex = 0;  // into the font list
  Byte Styles = 0;        // rtfBold...
  Byte ExtraStyles = 0;   // rtfAllCaps
  Longint Scale = 100;    // percent
  Byte Script = 0;        // 0 normal, 1 subscript, 2 superscript
  Longint Spacing = 0;    // twips
  Longint Language = 0;
  AnsiString FontNameOverride;  // set by a SYMBOL field only

  void Reset(Longint language, Longint fontIndex);
  // Every field but the language and the font name override, which run on through group ends.
  void Assign(const TRPRTFCharProperties& source);
};

struct TRPRTFTab {
  Longint Position = 0;
  Byte Kind = 0;    // 0 left, 1 right, 2 centre, 3 decimal
  Byte Leader = 0;  // 0 none, 1 dots, 2 middle dots, 3 hyphens, 4 underline, 5 equal signs
  bool ListTab = false;
};
using TRPRTFTabList = std::vector<TRPRTFTab>;

struct TRPRTFBorderSide {
  Byte Type = 0;  // the value of the border-type keyword; 0 none
  Longint Width = 0;
  TColor Color = clNone;
  Longint Space = 0;
};

class TRPRTFParaBorder {
 public:
  // Side 0 left, 1 top, 2 right, 3 bottom, made on first use.
  TRPRTFBorderSide& Side(int side);
  // Nil while the side has not been used.
  const TRPRTFBorderSide* FindSide(int side) const {
    const auto& s = FSides[side & 3];
    return s ? &*s : nullptr;
  }
  void Reset();
  // True when any existing side has a type.
  bool HasLines() const;

 private:
  std::optional<TRPRTFBorderSide> FSides[4];
};

class TRPRTFParaProperties {
 public:
  TRPRTFParaProperties();
  TRPRTFParaProperties(const TRPRTFParaProperties& source);
  TRPRTFParaProperties& operator=(const TRPRTFParaProperties& source) {
    Assign(source);
    return *this;
  }
  TRPRTFParaProperties(TRPRTFParaProperties&&) noexcept = default;
  TRPRTFParaProperties& operator=(TRPRTFParaProperties&&) noexcept = default;
  ~TRPRTFParaProperties();

  Longint LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
  Longint SpaceBefore = 0, SpaceAfter = 0;
  Byte Alignment = 0;  // 0 left, 1 right, 2 centre, 3 justify
  Byte CurBorderSide = 0;
  Longint LineSpacing = 240;
  Longint LineSpacingMulti = 1;
  TColor Color = clNone;  // background
  Longint NestingLevel = 1;
  bool InTable = false;
  Longint Shading = 0;        // hundredths of a percent
  TColor ForeColor = 0;       // pattern colour
  Longint ListOverride = -1;  // index into the override table
  Longint ListLevel = 0;
  bool KeepLinesTogether = false, KeepWithNext = false;
  bool NoOverlap = false;
  bool TabsComplete = false;

  // The records made on first use, and made the group's own before they change; the Find forms answer nil
  // instead.
  TRPRTFParaBorder& Border();
  const TRPRTFParaBorder* FindBorder() const { return FBorder.get(); }
  TRPRTFMarkerProperties& Marker();
  const TRPRTFMarkerProperties* FindMarker() const { return FMarker.get(); }
  TRPRTFTabList& Tabs();
  const TRPRTFTabList* FindTabs() const { return FTabs.get(); }

  // "pard": the values above, without border, marker or tabs.
  void Reset();
  // The records are shared with the source until either side changes them: every "{" copies the
  // properties, and a group nested thousands deep must cost little more than its own fields per level.
  void Assign(const TRPRTFParaProperties& source);
  // Before text is delivered: the shading mixed into the background, and the open tab and list tabs
  // removed (once).
  void Complete();

 private:
  std::shared_ptr<TRPRTFParaBorder> FBorder;
  std::shared_ptr<TRPRTFMarkerProperties> FMarker;
  std::shared_ptr<TRPRTFTabList> FTabs;
};

// Background × (10000 − shading) + pattern × shading, per channel, over 10000; clNone counts as white.
TColor MixRTFShading(TColor back, TColor pattern, Longint shading);
// Half-points to points, halves rounded to even (25 and 23 both give 12).
Longint RTFHalfPointsToPoints(Longint halfPoints);

}  // namespace tk
