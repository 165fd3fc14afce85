// RTF import of list numbering: old paragraph numbering ("pn") and the list tables turned into list styles
// of the style sheet, found or added, and a list marker first in every numbered paragraph.
#include <algorithm>
#include <cmath>
#include <set>

#include "richtext/formats/RTFImport.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// The cap for FLevelCache too, which has one slot for each old-numbering level, 1 to 11, stored at
// level - 1.
constexpr int kOldNumberingLevels = 11;
// List-table levels count from 0, so a paragraph can name nine of them, 0 to 8; a level outside
// that range is clamped into it.
constexpr int kLastListLevel = 8;

// A type with no case here falls back to decimal. LevelSpec deals with kRTFListNoNumber
// afterwards, so that type does not stay decimal.
TRPListType ListTypeOf(Byte rtfType) {
  switch (rtfType) {
    case 2:
      return rplstLowerAlpha;
    case 3:
      return rplstUpperAlpha;
    case 4:
      return rplstLowerRoman;
    case 5:
      return rplstUpperRoman;
    case 6:
      return rplstBullet;
    default:
      return rplstDecimal;
  }
}

// Literal text inside a marker pattern: "%" would start a placeholder.
AnsiString EscapePercent(std::string_view s) {
  // Doubling keeps the sign literal: "5%" becomes "5%%". Bullet texts are stored without this
  // step, as they are not patterns.
  AnsiString r;
  for (char c : s) {
    if (c == '%') r += '%';
    r += c;
  }
  return r;
}

// What one list level of the style sheet should be, from an RTF list level.
struct TLevelSpec {
  // The defaults stand where the RTF level gives nothing usable, such as a font index outside the
  // font table.
  TRPListType Type = rplstDecimal;
  // Two spellings of one pattern: Format writes the top level's number as "%s", AltFormat as
  // "%0:s". A style with either one matches, but a new style gets Format.
  AnsiString Format, AltFormat;
  // Filled only when Type is rplstUnicodeBullet, the one case where LevelMatches compares it in
  // place of Format.
  WideString FormatW;
  AnsiString FontName = "Arial";
  Byte Charset = 1;
  TFontStyles Styles;
  TColor Color = clWindowText;
  Longint Size = 12;
  // In pixels, already converted from twips, so they compare directly with a style's fields.
  Longint Left = 0, Marker = 0, First = 0;
  Longint Start = 1;
  bool NoRestart = false, Legal = false;
  TRPMarkerAlignment Alignment = rpmaLeft;
};

TRPMarkerAlignment AlignmentOf(Byte a) { return a == 1 ? rpmaRight : a == 2 ? rpmaCenter : rpmaLeft; }

// Exact comparison, field by field, for reusing a style. The font's charset is not compared, so a
// style that differs only there is still taken.
bool LevelMatches(TRPListLevel* level, const TLevelSpec& spec) {
  if (level->ListType != spec.Type || level->StartFrom != spec.Start ||
      level->MarkerAlignment != spec.Alignment || level->LeftIndent != spec.Left ||
      level->MarkerIndent != spec.Marker || level->FirstIndent != spec.First ||
      level->Options.Contains(rploLevelReset) == spec.NoRestart ||
      level->Options.Contains(rploLegalStyleNumbering) != spec.Legal)
    return false;
  TRPMarkerFont* font = level->Font();
  if (font->Style != spec.Styles || font->Color != spec.Color || font->Size != spec.Size ||
      !SameText(font->Name, spec.FontName))
    return false;
  if (spec.Type == rplstUnicodeBullet) return level->FormatStringW == spec.FormatW;
  return level->FormatString == spec.Format || level->FormatString == spec.AltFormat;
}

// Writes a spec into a level that BuildListMap has just added. The options are only switched away
// from the new level's defaults, so this is not a general way to overwrite a level already in use.
void ApplyLevel(TRPListLevel* level, const TLevelSpec& spec) {
  level->ListType = spec.Type;
  level->FormatString = spec.Format;
  level->FormatStringW = spec.FormatW;
  level->LeftIndent = spec.Left;
  level->MarkerIndent = spec.Marker;
  level->FirstIndent = spec.First;
  level->StartFrom = spec.Start;
  if (spec.NoRestart) level->Options.Exclude(rploLevelReset);
  if (spec.Legal) level->Options.Include(rploLegalStyleNumbering);
  level->MarkerAlignment = spec.Alignment;
  TRPMarkerFont* font = level->Font();
  font->Name = spec.FontName;
  font->Charset = spec.Charset;
  font->Style = spec.Styles;
  font->Color = spec.Color;
  font->Size = spec.Size;
}

// Turns one RTF level into a spec in pixels, f being pixels per twip. The steps depend on their
// order: the pattern is built first, then the font is looked up, and only then are bullets
// settled, because the symbol-font test needs the font's name.
TLevelSpec LevelSpec(const TRPRTFListLevel97& rec, const TRPRTFFontList& fonts, double f) {
  const auto px = [f](Longint twips) {
    return static_cast<Longint>(std::clamp(std::nearbyint(twips * f), -1e9, 1e9));
  };
  TLevelSpec spec;
  spec.Type = ListTypeOf(rec.ListType);
  // The first character of the level text is its length; the reader has cut what lies beyond it.
  const std::string_view text = rec.Text.empty() ? std::string_view() : std::string_view(rec.Text).substr(1);
  for (char c : text) {
    const auto code = static_cast<Byte>(c);
    // Characters 0 to 9 stand for the number of that level; the others are literal. For the
    // characters 0, ".", 1 this builds Format "%s.%1:s" and AltFormat "%0:s.%1:s".
    if (code < 10) {
      const AnsiString numbered = "%" + std::to_string(code) + ":s";
      spec.Format += code == 0 ? AnsiString("%s") : numbered;
      spec.AltFormat += numbered;
    } else {
      spec.Format += EscapePercent(std::string_view(&c, 1));
      spec.AltFormat += EscapePercent(std::string_view(&c, 1));
    }
  }
  // An index outside the table is not an error; the level keeps the spec's default font name and
  // charset.
  if (rec.FontIndex >= 0 && rec.FontIndex < fonts.Count()) {
    const TRPRTFFont& font = fonts.Items[static_cast<size_t>(rec.FontIndex)];
    spec.FontName = font.Name;
    spec.Charset = font.Charset;
  }
  if (rec.ListType == kRTFListNoNumber) {
    // No number: what the level text says besides its numbers, as a bullet would show it.
    spec.Type = rplstBullet;
    // The pattern built above has placeholders and doubled percent signs, which a bullet must not
    // have, so it is rebuilt from the raw text.
    spec.Format.clear();
    for (char c : text)
      if (static_cast<Byte>(c) >= 10) spec.Format += c;
    spec.AltFormat = spec.Format;
  } else if (spec.Type == rplstBullet) {
    spec.Format = AnsiString(text);
    spec.AltFormat = spec.Format;
    // The first character is the length here as well, so a size of 1 means there is no Unicode
    // text and the 8-bit bullet stays.
    if (rec.UnicodeText.size() > 1) {
      spec.FormatW = rec.UnicodeText.substr(1);
      spec.Type = rplstUnicodeBullet;
      // A symbol font's private-use character is its 8-bit code.
      if (spec.FormatW.size() == 1) {
        const unsigned ch = spec.FormatW[0];
        if ((SameText(spec.FontName, "Symbol") && ch > 0xF0A0 && ch <= 0xF0FE) ||
            (SameText(spec.FontName, "Wingdings") && ch > 0xF020 && ch <= 0xF0FF)) {
          spec.Type = rplstBullet;
          // For example, 0xF0B7 in Symbol gives the 8-bit character 0xB7, and the level goes back
          // to a plain bullet with no Unicode text.
          spec.Format = AnsiString(1, static_cast<char>(ch - 0xF000));
          spec.AltFormat = spec.Format;
          spec.FormatW.clear();
        }
      }
    }
  }
  spec.Styles = TFontStyles::FromBits(rec.FontStyles & 0x0F);
  spec.Color = rec.Color;
  spec.Size = rec.FontSize;
  spec.Left = px(rec.LeftIndent);
  // The RTF first indent is relative to the left indent, while the marker indent is absolute. At
  // 1/15 pixel per twip, a left indent of 720 and a first indent of -360 give Left 48 and Marker
  // -24 + 48 = 24.
  spec.Marker = px(rec.FirstIndent) + spec.Left;
  // A tab position left of the indent would give a negative value, so it counts as 0.
  spec.First = std::max<Longint>(px(rec.TabPosition) - spec.Left, 0);
  spec.Start = rec.Start;
  spec.NoRestart = rec.NoRestart;
  spec.Legal = rec.Legal;
  spec.Alignment = AlignmentOf(rec.Alignment);
  return spec;
}

}  // namespace

// Puts a marker item at the start of a paragraph, from old numbering if the paragraph has it, else
// from the list tables. An old-numbering marker goes in without a list number, which FinishMarker
// supplies later. Returns false when no marker went in, and the paragraph then has to start with
// its own first item.
bool TRPRTFImport::StartNumberedParagraph(Longint paraNo) {
  if (FSettings.ParaStyleMode != rprsAddIfNeeded || !FStyle) return false;
  const TRPRTFParaProperties& para = FReader.State().ParaProps;
  const TRPRTFMarkerProperties* rec = para.FindMarker();
  // A paragraph without old numbering ends the run: the next numbered one looks its style up
  // afresh, and its marker restarts the count.
  if (!rec) FLevelCache.fill(-1);
  TRPMarkerItemInfo* marker = nullptr;
  if (rec && rec->Level > 0) {
    const bool cached =
        rec->Level <= kOldNumberingLevels && FLevelCache[static_cast<size_t>(rec->Level - 1)] >= 0;
    // List and level are -1 until FinishMarker knows them. The last argument asks for a restart,
    // which is wanted only for the first marker of a level in this run.
    marker = TRPMarkerItemInfo::CreateEx(FDoc, -1, -1, rec->Start, !cached);
    FMarkerFromList = false;
  } else {
    const auto& overrides = FReader.ListOverrideTable().Items;
    if (para.ListOverride < 0 || static_cast<size_t>(para.ListOverride) >= overrides.size()) return false;
    // Built at the first paragraph that needs it and then kept, so styles are added only for
    // imports that use the list tables.
    if (!FListMap) BuildListMap();
    const TRPRTFListOverride97& ov = *overrides[static_cast<size_t>(para.ListOverride)];
    if (ov.ListIndex < 0 || static_cast<size_t>(ov.ListIndex) >= FListMap->size()) return false;
    const int level = static_cast<int>(std::clamp<Longint>(para.ListLevel, 0, kLastListLevel));
    // A level that the override does not list goes on counting; a restart happens only where the
    // override gave a start value.
    Longint start = 1;
    bool reset = false;
    if (static_cast<size_t>(level) < ov.Levels.size()) {
      start = ov.Levels[static_cast<size_t>(level)]->Start;
      reset = ov.Levels[static_cast<size_t>(level)]->StartGiven;
    }
    marker = TRPMarkerItemInfo::CreateEx(FDoc, (*FListMap)[static_cast<size_t>(ov.ListIndex)], level, start,
                                         reset);
    FMarkerFromList = true;
    FMarkerOverride = static_cast<int>(para.ListOverride);
    FMarkerLevel = level;
  }
  marker->ParaNo = paraNo;
  // The count before and after must come from the same document, so the pointer is kept across
  // AddItem.
  TCustomRPData* doc = FDoc;
  const int before = doc->GetItemCount();
  AddItem(marker, {}, rtf_ts_NewPara);
  // An unchanged count means the document did not take the item. The marker pointer must not be
  // used from here on, and nothing is left waiting for FinishMarker.
  if (doc->GetItemCount() == before) return false;
  FMarkerDoc = doc;
  // AddItem has moved FIndex past the new item, so the marker is the one just before it.
  FMarkerIndex = FIndex - 1;
  return true;
}

// Completes the waiting marker from the reader's present paragraph and character state. For old
// numbering it sets the list number; for list tables it adjusts the level in the style sheet.
void TRPRTFImport::FinishMarker() {
  if (FSettings.ParaStyleMode != rprsAddIfNeeded || FMarkerIndex < 0 || !FStyle) return;
  const int index = FMarkerIndex;
  // Cleared before any early return, so that a marker is finished at most once.
  FMarkerIndex = -1;
  if (index >= FMarkerDoc->GetItemCount()) return;
  auto* marker = dynamic_cast<TRPMarkerItemInfo*>(FMarkerDoc->GetItem(index));
  if (!marker) return;
  if (!FMarkerFromList) {
    const Longint listNo = OldNumberingListStyle();
    marker->ListNo = listNo;
    // Styles made or matched for old numbering are used through their first level only. With no
    // style found, the list number is -1 and the level stays as it was.
    if (listNo >= 0) marker->Level = 0;
    FMarkerDoc->RecalcMarkerCounters(index, true);
    return;
  }
  const auto& overrides = FReader.ListOverrideTable().Items;
  const TRPRTFListOverride97& ov = *overrides[static_cast<size_t>(FMarkerOverride)];
  const TRPRTFList97& list = *FReader.ListTable().Items[static_cast<size_t>(ov.ListIndex)];
  // Styles with a number below FListCountBefore were in the sheet before the list map was built
  // and other text may use them, so only the ones this import added are changed.
  if (marker->ListNo < FListCountBefore || static_cast<size_t>(FMarkerLevel) >= list.Levels.size()) return;
  TRPListInfo* style = FStyle->ListStyles()->GetItem(marker->ListNo);
  if (FMarkerLevel >= style->Levels.Count()) return;
  TRPListLevel* level = style->Levels.GetItem(FMarkerLevel);
  const auto key = std::make_pair(ov.ListIndex, FMarkerLevel);
  // The paragraph's own indents win over the list's for the level's first paragraph.
  if (FIndentsUpdated.insert(key).second) {
    const TRPRTFParaProperties& para = FReader.State().ParaProps;
    // The old values must be read first, as the new first indent is computed from all three.
    const Longint oldLeft = level->LeftIndent, oldFirst = level->FirstIndent, oldMarker = level->MarkerIndent;
    level->MarkerIndent = Pixels(double(para.LeftIndent) + para.FirstIndent);
    level->LeftIndent = Pixels(para.LeftIndent);
    // The text start moves as far as the marker does. With old left 48, first 10 and marker 24,
    // and new marker 48 and left 72, this gives 48 + 10 + 48 - 24 - 72 = 10.
    level->FirstIndent =
        std::max<Longint>(oldLeft + oldFirst + level->MarkerIndent - oldMarker - level->LeftIndent, 0);
  }
  if (!list.Levels[static_cast<size_t>(FMarkerLevel)]->FontSizeGiven && FSizeGiven.insert(key).second)
    level->Font()->Size = FReader.State().CharProps.Size;
}

// Returns the number of a list style whose first level fits the paragraph's old numbering, adding
// one when none does. It returns -1 if there is no numbering, the level is out of range or the
// font is not in the table.
Longint TRPRTFImport::OldNumberingListStyle() {
  const TRPRTFParaProperties& para = FReader.State().ParaProps;
  const TRPRTFMarkerProperties* rec = para.FindMarker();
  if (!rec) return -1;
  const TRPRTFFontList& fonts = FReader.FontTable();
  const Longint fontIndex = std::max<Longint>(rec->FontIndex, 0);
  if (fontIndex >= fonts.Count() || rec->Level <= 0 || rec->Level > kOldNumberingLevels) return -1;
  const auto cacheSlot = static_cast<size_t>(rec->Level - 1);
  // Within a run, levels 1 to 10 keep the style of their first paragraph even if later indents
  // differ. Level 11 is matched anew each time; its slot only tells StartNumberedParagraph that
  // the run goes on.
  if (rec->Level <= 10 && FLevelCache[cacheSlot] >= 0) return FLevelCache[cacheSlot];
  const AnsiString fontName = fonts.Items[static_cast<size_t>(fontIndex)].Name;
  TRPListType type;
  AnsiString format, altFormat;
  if (rec->Level == 11 || (rec->Level == 10 && rec->ListType == 0)) {
    type = rplstBullet;
    format = altFormat = rec->TextBefore;
  } else {
    type = ListTypeOf(rec->ListType);
    format = EscapePercent(rec->TextBefore) + "%s" + EscapePercent(rec->TextAfter);
    altFormat = EscapePercent(rec->TextBefore) + "%0:s" + EscapePercent(rec->TextAfter);
  }
  const TRPMarkerAlignment alignment = rec->Level == 11 ? rpmaLeft : AlignmentOf(rec->Alignment);
  const Longint l = Pixels(para.LeftIndent), f = Pixels(para.FirstIndent);
  const Longint i = Pixels(rec->Indent), s = Pixels(rec->Space);
  // With f = -24, i = 24 and s = 0, the hanging form gives max(0, 0) = 0; the other gives max(0,
  // 24 - 24) = 0 too. They part when s is 30: 30 when hanging, 6 when not.
  const Longint first = rec->Hanging ? std::max(s, f + i) : std::max<Longint>(0, std::max(i, s) + f);
  // The marker is placed by its aligned edge: the left one at l + f, the right one where the text
  // starts, the centre halfway between. With l = 48, f = -24 and first = 0 that is 24, 48 or 36.
  Longint markerIndent = l + f;
  if (alignment == rpmaRight) markerIndent = first + l;
  if (alignment == rpmaCenter) markerIndent = (first + l + markerIndent) / 2;
  const TFontStyles styles = TFontStyles::FromBits(rec->FontStyles & 0x0F);
  TRPListInfos* lists = FStyle->ListStyles();
  Longint result = -1;
  for (int n = 0; n < lists->Count() && result < 0; ++n) {
    TRPListInfo* list = lists->GetItem(n);
    // The comparison reads level 0, so a list without levels has to be passed over.
    if (list->Levels.Count() == 0) continue;
    TRPListLevel* lv = list->Levels.GetItem(0);
    TRPMarkerFont* font = lv->Font();
    if (lv->ListType == type && lv->MarkerAlignment == alignment && lv->LeftIndent == l &&
        lv->FirstIndent == first && lv->MarkerIndent == markerIndent && font->Size == rec->FontSize &&
        font->Style == styles && font->Color == rec->Color && SameText(font->Name, fontName) &&
        (lv->FormatString == format || lv->FormatString == altFormat))
      result = n;
  }
  if (result < 0) {
    TRPListInfo* list = lists->Add();
    list->Standard = false;
    TRPListLevel* lv = list->Levels.Add();
    lv->ListType = type;
    lv->LeftIndent = l;
    lv->FirstIndent = first;
    lv->MarkerIndent = markerIndent;
    lv->MarkerAlignment = alignment;
    lv->FormatString = format;
    TRPMarkerFont* font = lv->Font();
    font->Size = rec->FontSize;
    font->Style = styles;
    font->Color = rec->Color;
    font->Name = fontName;
    result = lists->Count() - 1;
  }
  FLevelCache[cacheSlot] = result;
  return result;
}

// Fills FListMap so that its index is the RTF list's index and its value the list style's number.
// Each RTF list is matched as a whole, and a style is added when no unused one fits.
void TRPRTFImport::BuildListMap() {
  TRPListInfos* lists = FStyle->ListStyles();
  // Taken before anything is added, since FinishMarker uses it to tell existing styles from new
  // ones.
  FListCountBefore = lists->Count();
  FListMap.emplace();
  std::set<int> used;
  for (const auto& list : FReader.ListTable().Items) {
    std::vector<TLevelSpec> specs;
    for (const auto& level : list->Levels)
      specs.push_back(LevelSpec(*level, FReader.FontTable(), FPixelsPerTwip));
    Longint found = -1;
    for (int n = 0; n < lists->Count() && found < 0; ++n) {
      // Two RTF lists with equal looks still get separate styles, so that they do not share one
      // count.
      if (used.count(n)) continue;
      TRPListInfo* style = lists->GetItem(n);
      // A style with more levels than the RTF list may serve; the extra levels are not looked at.
      // One with fewer cannot.
      if (static_cast<size_t>(style->Levels.Count()) < specs.size()) continue;
      bool all = true;
      for (size_t k = 0; k < specs.size() && all; ++k)
        all = LevelMatches(style->Levels.GetItem(static_cast<int>(k)), specs[k]);
      if (all) found = n;
    }
    if (found < 0) {
      TRPListInfo* style = lists->Add();
      style->Standard = false;
      for (const TLevelSpec& spec : specs) ApplyLevel(style->Levels.Add(), spec);
      found = lists->Count() - 1;
    }
    used.insert(static_cast<int>(found));
    FListMap->push_back(found);
  }
}

}  // namespace tk
