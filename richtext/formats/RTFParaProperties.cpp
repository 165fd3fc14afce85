// Character and paragraph properties of RTF groups: reset, copy and completion before delivery.
#include "richtext/formats/RTFParaProperties.h"

#include <algorithm>

#include "richtext/formats/RTFNumbering.h"
#include "richtext/model/SharedRoutines.h"

namespace tk {

void TRPRTFCharProperties::Reset(Longint language, Longint fontIndex) {
  *this = TRPRTFCharProperties();
  Language = language;
  FontIndex = fontIndex;
}

void TRPRTFCharProperties::Assign(const TRPRTFCharProperties& source) {
  const Longint language = Language;
  AnsiString override = std::move(FontNameOverride);
  *this = source;
  Language = language;
  FontNameOverride = std::move(override);
}

TRPRTFBorderSide& TRPRTFParaBorder::Side(int side) {
  auto& s = FSides[side & 3];
  if (!s) s.emplace();
  return *s;
}

void TRPRTFParaBorder::Reset() {
  for (auto& side : FSides)
    if (side) *side = TRPRTFBorderSide();
}

bool TRPRTFParaBorder::HasLines() const {
  return std::ranges::any_of(FSides, [](const auto& side) { return side && side->Type != 0; });
}

TRPRTFParaProperties::TRPRTFParaProperties() = default;
TRPRTFParaProperties::~TRPRTFParaProperties() = default;
TRPRTFParaProperties::TRPRTFParaProperties(const TRPRTFParaProperties& source) { Assign(source); }

namespace {

// The record, made when missing and copied when another group shares it.
template <typename T>
T& OwnRecord(std::shared_ptr<T>& record) {
  if (!record)
    record = std::make_shared<T>();
  else if (record.use_count() > 1)
    record = std::make_shared<T>(*record);
  return *record;
}

}  // namespace

TRPRTFParaBorder& TRPRTFParaProperties::Border() { return OwnRecord(FBorder); }

TRPRTFMarkerProperties& TRPRTFParaProperties::Marker() { return OwnRecord(FMarker); }

TRPRTFTabList& TRPRTFParaProperties::Tabs() { return OwnRecord(FTabs); }

void TRPRTFParaProperties::Reset() { *this = TRPRTFParaProperties(); }

void TRPRTFParaProperties::Assign(const TRPRTFParaProperties& source) {
  if (this == &source) return;
  LeftIndent = source.LeftIndent;
  RightIndent = source.RightIndent;
  FirstIndent = source.FirstIndent;
  SpaceBefore = source.SpaceBefore;
  SpaceAfter = source.SpaceAfter;
  Alignment = source.Alignment;
  CurBorderSide = source.CurBorderSide;
  LineSpacing = source.LineSpacing;
  LineSpacingMulti = source.LineSpacingMulti;
  Color = source.Color;
  NestingLevel = source.NestingLevel;
  InTable = source.InTable;
  Shading = source.Shading;
  ForeColor = source.ForeColor;
  ListOverride = source.ListOverride;
  ListLevel = source.ListLevel;
  KeepLinesTogether = source.KeepLinesTogether;
  KeepWithNext = source.KeepWithNext;
  NoOverlap = source.NoOverlap;
  TabsComplete = source.TabsComplete;
  FBorder = source.FBorder;
  FMarker = source.FMarker;
  FTabs = source.FTabs;
}

void TRPRTFParaProperties::Complete() {
  if (Shading != 0) {
    Color = MixRTFShading(Color, ForeColor, Shading);
    Shading = 0;
  }
  if (TabsComplete) return;
  TabsComplete = true;
  if (!FTabs) return;
  TRPRTFTabList& tabs = Tabs();
  // The list always ends in the tab the next keywords would fill; it was never positioned.
  if (!tabs.empty()) tabs.pop_back();
  std::erase_if(tabs, [](const TRPRTFTab& tab) { return tab.ListTab; });
}

TColor MixRTFShading(TColor back, TColor pattern, Longint shading) {
  const TColor b = back == clNone ? clWhite : ResolveSystemColor(back);
  const TColor p = ResolveSystemColor(pattern);
  // Shading comes from the stream: kept to 0..10000 so that the mix stays a mix.
  const Int64 s = std::clamp<Int64>(shading, 0, 10000);
  TColor result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Int64 bc = (b >> shift) & 0xFF, pc = (p >> shift) & 0xFF;
    result |= static_cast<TColor>(((bc * (10000 - s) + pc * s) / 10000) & 0xFF) << shift;
  }
  return result;
}

Longint RTFHalfPointsToPoints(Longint halfPoints) {
  // Floor division, then the even one of the two neighbours for an odd value.
  Longint q = halfPoints / 2;
  if (halfPoints % 2 < 0) --q;
  if (halfPoints % 2 != 0 && q % 2 != 0) ++q;
  return q;
}

}  // namespace tk
