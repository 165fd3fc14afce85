// The RTF reader's properties: what each property keyword sets, decided first by the destination.
#include <algorithm>

#include "richtext/formats/RTFReader.h"

namespace tk {

namespace {

using P = TRPRTFProperty;
using Dest = TRPRTFDestination;

// The fixed highlight colours 1..16 (blue in the high byte).
constexpr TColor kHighlightColors[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF,
                                       0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000, 0x800080,
                                       0x000080, 0x008080, 0x808080, 0xC0C0C0};

// A width with its unit keyword ("trftsWidth", "clftsWidth"): 2 percent (stored negated), 3 twips, any
// other unit no width.
void SetWidthUnit(Longint unit, bool& inPercent, Longint& width) {
  // The sign of the stored width carries its unit: negative is percent, positive is twips. Number
  // and unit keywords may come in either order for these two units: 2500 followed by unit 2 gives
  // -2500, and so does unit 2 followed by 2500 through SetWidth.
  if (unit == 2) {
    inPercent = true;
    // The test keeps a width that is already negated from turning positive when the unit is given
    // twice.
    if (width > 0) width = -width;
  } else if (unit == 3) {
    inPercent = false;
    if (width < 0 && width != std::numeric_limits<Longint>::min()) width = -width;
  } else {
    // The number has no meaning under another unit, so a width read earlier is dropped and not
    // kept as twips.
    inPercent = false;
    width = 0;
  }
}

void SetWidth(Longint value, bool inPercent, Longint& width) {
  // Negation of the smallest value would overflow; no real width is near it.
  if (value == std::numeric_limits<Longint>::min()) value = 0;
  // In percent both 50 and -50 are stored as -50. In twips the value keeps the sign it was written
  // with.
  width = inPercent ? -std::abs(value) : value;
}

// The row keywords that set one field of the row: a number, a flag (any value but 0), or a side's
// number or unit ("trpaddf" and "trspdf" 3: twips).
template <Longint TRPRTFRowProperties::*Field>
void SetRowNumber(TRPRTFRowProperties& row, Longint value) {
  row.*Field = value;
}
template <bool TRPRTFRowProperties::*Field>
void SetRowFlag(TRPRTFRowProperties& row, Longint value) {
  row.*Field = value != 0;
}
template <Longint (TRPRTFRowProperties::*Sides)[4], int Side>
void SetRowSide(TRPRTFRowProperties& row, Longint value) {
  (row.*Sides)[Side] = value;
}
template <bool (TRPRTFRowProperties::*Sides)[4], int Side>
void SetRowSideInTwips(TRPRTFRowProperties& row, Longint value) {
  (row.*Sides)[Side] = value == 3;
}

// Pairs a keyword with the function that stores its value, so that a row keyword setting a single
// field needs one table line and no case in ApplyRowProperty.
struct TRowFieldKeyword {
  TRPRTFProperty Keyword;
  void (*Set)(TRPRTFRowProperties& row, Longint value);
};

using Row = TRPRTFRowProperties;
// The setters are template instances bound to a field at compile time. In the arrays of four sides
// the index is 0 left, 1 top, 2 right, 3 bottom. Keywords that touch two fields, such as the
// alignment ones, stay in the switch of ApplyRowProperty.
constexpr TRowFieldKeyword kRowFieldKeywords[] = {
    {P::trgaph, SetRowNumber<&Row::GapH>},
    {P::trleft, SetRowNumber<&Row::Left>},
    {P::trrh, SetRowNumber<&Row::Height>},
    {P::trhdr, SetRowFlag<&Row::HeadingRow>},
    {P::trpaddl, SetRowSide<&Row::Padding, 0>},
    {P::trpaddt, SetRowSide<&Row::Padding, 1>},
    {P::trpaddr, SetRowSide<&Row::Padding, 2>},
    {P::trpaddb, SetRowSide<&Row::Padding, 3>},
    {P::trspdl, SetRowSide<&Row::Spacing, 0>},
    {P::trspdt, SetRowSide<&Row::Spacing, 1>},
    {P::trspdr, SetRowSide<&Row::Spacing, 2>},
    {P::trspdb, SetRowSide<&Row::Spacing, 3>},
    {P::trpaddfl, SetRowSideInTwips<&Row::PaddingInTwips, 0>},
    {P::trpaddft, SetRowSideInTwips<&Row::PaddingInTwips, 1>},
    {P::trpaddfr, SetRowSideInTwips<&Row::PaddingInTwips, 2>},
    {P::trpaddfb, SetRowSideInTwips<&Row::PaddingInTwips, 3>},
    {P::trspdfl, SetRowSideInTwips<&Row::SpacingInTwips, 0>},
    {P::trspdft, SetRowSideInTwips<&Row::SpacingInTwips, 1>},
    {P::trspdfr, SetRowSideInTwips<&Row::SpacingInTwips, 2>},
    {P::trspdfb, SetRowSideInTwips<&Row::SpacingInTwips, 3>},
};

// Gate for ApplyCellProperty, asked before a cell is touched. The list must match the cases of the
// switch there: a keyword missing here is passed on to the character, paragraph and section
// handlers, and its case is not reached.
bool IsCellKeyword(TRPRTFProperty p) {
  switch (p) {
    case P::clmgf:
    case P::clmrg:
    case P::clvmgf:
    case P::clvmrg:
    case P::clwWidth:
    case P::clftsWidth:
    case P::clcbpat:
    case P::clcfpat:
    case P::clshdng:
    case P::clvertalt:
    case P::clvertalb:
    case P::clvertalc:
    case P::cellx:
    case P::richpanecbw:
    case P::richpanecbh:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns false and leaves `color` as it was when the index is outside the table, so callers that
// ignore the result keep their previous colour. The entry clWindowText stands for the automatic
// colour; with autoIsNone it becomes clNone, which suits backgrounds.
bool TRPRTFReader::LookupColor(Longint index, TColor& color, bool autoIsNone) const {
  if (index < 0 || index >= static_cast<Longint>(FColorTable.size())) return false;
  color = FColorTable[index];
  if (autoIsNone && color == clWindowText) color = clNone;
  return true;
}

// The destination is looked at before the keyword because one keyword can mean different things:
// "li" is the indent of a list level inside Dest::ListLevel but a paragraph indent in body text. A
// destination with its own handler drops the keywords that handler does not know; they do not
// reach the general path.
void TRPRTFReader::ApplyProperty(TRPRTFProperty p, Longint value) {
  switch (FState->Destination) {
    case Dest::Skip:
      return;
    case Dest::ColorTable:
      ApplyColorTableProperty(p, value);
      return;
    case Dest::StyleEntry:
      ApplyStyleEntryProperty(p, value);
      return;
    case Dest::Picture:
      ApplyPictureProperty(p, value);
      return;
    case Dest::Object:
      ApplyObjectProperty(p, value);
      return;
    case Dest::OldNumbering:
    case Dest::SectionNumbering:
      ApplyNumberingProperty(p, value);
      return;
    case Dest::List:
      // The keywords describe the list added last, so without one there is nothing to set.
      if (FListTable.Items.empty()) return;
      if (p == P::listid) FListTable.Items.back()->ListId = value;
      if (p == P::listsimple) FListTable.Items.back()->Simple = value != 0;
      return;
    case Dest::ListLevel:
      ApplyListLevelProperty(p, value);
      return;
    case Dest::Override: {
      if (FListOverrideTable.Items.empty()) return;
      TRPRTFListOverride97& o = *FListOverrideTable.Items.back();
      // The list id is turned into an index at once, so the list has to be in FListTable by the
      // time its override is read.
      if (p == P::listid) o.ListIndex = FListTable.IndexOfListId(value);
      if (p == P::listoverridecount) o.OverrideCount = value;
      if (p == P::ls) o.Number = value;
      return;
    }
    case Dest::OverrideLevel: {
      if (FListOverrideTable.Items.empty() || FListOverrideTable.Items.back()->Levels.empty()) return;
      TRPRTFListOverrideLevel97& level = *FListOverrideTable.Items.back()->Levels.back();
      if (p == P::levelstartat) level.Start = value;
      // The flag is kept apart from the number, so that a start value merely present can be told
      // from one meant to override the list's own.
      if (p == P::listoverridestartat) level.StartGiven = true;
      return;
    }
    // Destinations without a case share the general path. Normal, FontTable, StyleSheet and
    // FieldInstruction are among them, and ApplyCharProperty tells these apart again where it
    // matters.
    default:
      ApplyGeneralProperty(p, value);
      return;
  }
}

// Builds the last colour of the table one channel at a time. Red 255, then green 128, then blue 0
// gives 0x0000FF, then 0x0080FF, which the blue leaves unchanged.
void TRPRTFReader::ApplyColorTableProperty(TRPRTFProperty p, Longint value) {
  int shift;
  switch (p) {
    case P::red:
      shift = 0;
      break;
    case P::green:
      shift = 8;
      break;
    case P::blue:
      shift = 16;
      break;
    default:
      return;
  }
  // A channel keyword may arrive before the table has an entry, so one is made in the state of a
  // colour not yet given.
  if (FColorTable.empty()) FColorTable.push_back(clWindowText);
  TColor& c = FColorTable.back();
  // clWindowText marks an entry without channels. It has to be cleared before the first channel is
  // combined with OR, or its own bits would stay in the colour. An entry that gets no channel
  // keeps the mark and counts as automatic.
  if (c == clWindowText) c = 0;
  // A channel is one byte: a larger value must not spill into the next channel or the flags.
  c |= static_cast<TColor>(value & 0xFF) << shift;
}

void TRPRTFReader::ApplyStyleEntryProperty(TRPRTFProperty p, Longint value) {
  if (FStyleSheet.Items.empty()) return;
  TRPRTFStyleSheetEntry& entry = *FStyleSheet.Items.back();
  switch (p) {
    case P::s:
    case P::cs:
    case P::ds:
      entry.Number = value;
      // The keyword that numbers the style also tells its kind: "s" gives 1 (paragraph), "cs" 0
      // (character), "ds" 2 (section).
      entry.Kind = p == P::s ? 1 : p == P::cs ? 0 : 2;
      return;
    case P::sbasedon:
      // The base is looked up while the sheet is still being filled, among the styles read so far.
      entry.BasedOn = FStyleSheet.FindByNumber(value);
      return;
    case P::snext:
      entry.Next = FStyleSheet.FindByNumber(value);
      return;
    case P::additive:
      entry.Additive = true;
      return;
    case P::shidden:
      entry.Hidden = true;
      return;
    default:
      return;
  }
}

void TRPRTFReader::ApplyPictureProperty(TRPRTFProperty p, Longint value) {
  // Picture keywords can arrive while no picture is being collected; they are then ignored.
  if (!FPicture) return;
  TRPRTFPicture& pic = *FPicture;
  using T = TRPRTFPictureType;
  switch (p) {
    case P::picw:
      pic.PicW = value;
      return;
    case P::pich:
      pic.PicH = value;
      return;
    case P::picscalex:
      pic.PicScaleX = value;
      return;
    case P::picscaley:
      pic.PicScaleY = value;
      return;
    case P::picwgoal:
      pic.PicWGoal = value;
      return;
    case P::pichgoal:
      pic.PicHGoal = value;
      return;
    case P::wbmwidthbytes:
      pic.WBMWidthBytes = value;
      return;
    case P::wbmbitspixel:
      pic.WBMBitsPixel = value;
      return;
    case P::wbmplanes:
      pic.WBMPlanes = value;
      return;
    case P::emfblip:
      pic.PicType = T::Emf;
      return;
    case P::pngblip:
      pic.PicType = T::Png;
      return;
    case P::jpegblip:
      pic.PicType = T::Jpeg;
      return;
    case P::macpict:
      pic.PicType = T::MacPict;
      return;
    case P::pmmetafile:
      pic.PicType = T::PmMetafile;
      return;
    case P::wbitmap:
      pic.PicType = T::WBitmap;
      return;
    case P::dibitmap:
      pic.PicType = T::DiBitmap;
      // A device-independent bitmap in RTF comes without the header that a bitmap file starts
      // with, which is why this type alone makes the extra call.
      pic.ReserveFileHeader();
      return;
    case P::wmetafile:
      pic.PicType = T::Wmf;
      // Windows mapping modes run from 1 to 8. A missing or out-of-range mode falls back to 1:
      // both 0 and 9 give 1, while 8 stays 8.
      pic.MetaMapMode = value >= 2 && value <= 8 ? value : 1;
      return;
    case P::picbmp:
      pic.PicBmp = true;
      return;
    default:
      return;
  }
}

void TRPRTFReader::ApplyObjectProperty(TRPRTFProperty p, Longint value) {
  if (!FObject) return;
  switch (p) {
    case P::objemb:
    case P::objlink:
    case P::objautlink:
    case P::objsub:
    case P::objpub:
    case P::objicemb:
    case P::objhtml:
    case P::objocx:
      // The object keywords share this line, so the caller has to pass the type code in `value`;
      // the keyword itself is not looked at again.
      FObject->ObjType = static_cast<Byte>(value);
      return;
    case P::objw:
      FObject->Width = value;
      return;
    case P::objh:
      FObject->Height = value;
      return;
    default:
      return;
  }
}

// Numbering keywords describe either a level of the section or the marker of the current
// paragraph. FSectionLevel counts from 1 and Level from 0, so "pnseclvl3" leads to Level(2). The
// result may be null, for instance when no marker is open, and ApplyNumberingProperty then does
// nothing.
TRPRTFMarkerProperties* TRPRTFReader::NumberingTarget() {
  if (FState->Destination == Dest::SectionNumbering) return FState->SectProps.Level(FSectionLevel - 1);
  return FMarker.get();
}

void TRPRTFReader::ApplyNumberingProperty(TRPRTFProperty p, Longint value) {
  TRPRTFMarkerProperties* target = NumberingTarget();
  if (!target) return;
  TRPRTFMarkerProperties& m = *target;
  // The fixed bit is set for "off" as well as "on": "pnb0" clears rtfBold but still sets rtfmBold,
  // so a style stated as off can be told from one not mentioned.
  auto setStyle = [&](Byte style, Byte fixedBit) {
    m.FontStyles = static_cast<Byte>(value != 0 ? m.FontStyles | style : m.FontStyles & ~style);
    m.FixedProperties |= fixedBit;
  };
  switch (p) {
    case P::pnlvl:
    case P::pnlvlblt:
    case P::pnlvlbody: {
      // A marker starts from the section's settings for its level: level 2 copies those of
      // FindLevel(1). In the SectionNumbering destination the target can be that same level, and
      // the comparison with &m prevents copying it onto itself.
      const TRPRTFSectionProperties& sect = FState->SectProps;
      if (sect.HasLevels())
        if (const TRPRTFMarkerProperties* level = sect.FindLevel(value - 1); level && level != &m)
          m.AssignLevelDefaults(*level);
      // Set after the defaults are copied, so the level named by the keyword is the one that
      // stays.
      m.Level = value;
      return;
    }
    case P::pnhang:
      m.Hanging = true;
      return;
    case P::pndec:
    case P::pnlcltr:
    case P::pnucltr:
    case P::pnlcrm:
    case P::pnucrm:
      m.ListType = static_cast<Byte>(value);
      return;
    case P::pnb:
      setStyle(rtfBold, rtfmBold);
      return;
    case P::pni:
      setStyle(rtfItalic, rtfmItalic);
      return;
    case P::pnstrike:
      setStyle(rtfStrikeOut, rtfmStrikeOut);
      return;
    case P::pnul:
    case P::pnuld:
    case P::pnuldash:
    case P::pnuldashd:
    case P::pnuldashdd:
    case P::pnuldb:
    case P::pnulhair:
    case P::pnulth:
    case P::pnulw:
    case P::pnulwave:
    case P::pnulnone:
      // The kinds of underline are reduced to a single bit. "pnulnone" uses the same setter and
      // removes the underline through a value of 0.
      setStyle(rtfUnderline, rtfmUnderline);
      return;
    case P::pncf:
      // The colour counts as fixed only when the index was found. Otherwise the marker would claim
      // a colour that the document did not give.
      if (LookupColor(value, m.Color, false)) m.FixedProperties |= rtfmColor;
      return;
    case P::pnf:
      // RTF font numbers are free labels, not positions, so the number is translated to an index
      // in FFontTable.
      m.FontIndex = FFontTable.IndexOfNumber(value, FState->DefFontNumber);
      m.FixedProperties |= rtfmFont;
      return;
    case P::pnfs:
      m.FontSize = RTFHalfPointsToPoints(value);
      m.FixedProperties |= rtfmSize;
      return;
    case P::pnindent:
      m.Indent = value;
      return;
    case P::pnsp:
      m.Space = value;
      return;
    case P::pnstart:
      m.Start = value;
      return;
    case P::pnqc:
    case P::pnql:
    case P::pnqr:
      m.Alignment = static_cast<Byte>(value);
      return;
    default:
      return;
  }
}

// Works on the last level of the last list, so both must exist. The character and paragraph
// keywords used here describe the list level and leave the current text state untouched.
void TRPRTFReader::ApplyListLevelProperty(TRPRTFProperty p, Longint value) {
  if (FListTable.Items.empty() || FListTable.Items.back()->Levels.empty()) return;
  TRPRTFListLevel97& level = *FListTable.Items.back()->Levels.back();
  auto setStyle = [&](Byte style) {
    level.FontStyles = static_cast<Byte>(value != 0 ? level.FontStyles | style : level.FontStyles & ~style);
  };
  switch (p) {
    case P::b:
      setStyle(rtfBold);
      return;
    case P::i:
      setStyle(rtfItalic);
      return;
    case P::ul:
    case P::ulnone:
      setStyle(rtfUnderline);
      return;
    case P::strike:
      setStyle(rtfStrikeOut);
      return;
    case P::fs:
      level.FontSize = RTFHalfPointsToPoints(value);
      // Records that the size came from the document, which the number in FontSize alone cannot
      // show.
      level.FontSizeGiven = true;
      return;
    case P::cf:
      LookupColor(value, level.Color, false);
      return;
    case P::f:
      level.FontIndex = FFontTable.IndexOfNumber(value, FState->DefFontNumber);
      return;
    case P::li:
      level.LeftIndent = value;
      return;
    case P::fi:
      level.FirstIndent = value;
      return;
    case P::tx:
      level.TabPosition = value;
      return;
    case P::levelstartat:
      level.Start = value;
      return;
    case P::levelnfc:
      // Translates RTF number formats to the ListType codes, which run in a different order:
      // "levelnfc4" (a, b, c) becomes 2 and "levelnfc2" (i, ii, iii) becomes 4. Format 0 and
      // formats without a case become decimal.
      switch (value) {
        case 1:
          level.ListType = 5;
          break;  // upper roman
        case 2:
          level.ListType = 4;
          break;  // lower roman
        case 3:
          level.ListType = 3;
          break;  // upper letter
        case 4:
          level.ListType = 2;
          break;  // lower letter
        case 23:
          level.ListType = 6;
          break;  // bullet
        case 255:
          level.ListType = kRTFListNoNumber;
          break;
        default:
          level.ListType = 1;
          break;  // decimal
      }
      return;
    case P::leveljc:
      // RTF counts left, centred, right as 0, 1, 2, while Alignment uses 1 for right and 2 for
      // centred, so the last two are swapped. Another value leaves the alignment as it was.
      if (value == 0) level.Alignment = 0;
      if (value == 1) level.Alignment = 2;
      if (value == 2) level.Alignment = 1;
      return;
    case P::levelold:
      level.OldStyle = value != 0;
      return;
    case P::levellegal:
      level.Legal = value != 0;
      return;
    case P::levelnorestart:
      level.NoRestart = value != 0;
      return;
    case P::levelindent:
      level.Indent = value;
      return;
    case P::levelspace:
      level.Space = value;
      return;
    case P::levelfollow:
      // Limited before the cast, since a byte would wrap: 256 would turn into 0, but the clamp
      // makes it 2, and -1 becomes 0.
      level.Follow = static_cast<Byte>(std::clamp<Longint>(value, 0, 2));
      return;
    default:
      return;
  }
}

// Finds the side that the latest side keyword selected, from BorderTarget and the CurBorderSide of
// that target. Callers use the result without a null test, so a target added to TRPRTFBorderTarget
// needs a case here too.
TRPRTFBorderSide* TRPRTFReader::BorderSide() {
  TRPRTFReaderState& st = *FState;
  switch (st.BorderTarget) {
    case TRPRTFBorderTarget::Paragraph:
      return &st.ParaProps.Border().Side(st.ParaProps.CurBorderSide);
    case TRPRTFBorderTarget::Row:
      return &st.RowProps().Border.Side(st.RowProps().CurBorderSide);
    case TRPRTFBorderTarget::Cell: {
      TRPRTFCellProperties& cell = st.RowProps().LastCell();
      return &cell.Border.Side(cell.CurBorderSide);
    }
  }
  return nullptr;
}

// Borders are read in two steps: a side keyword selects paragraph, row or cell and a side, and the
// keywords after it fill that side. In "trbrdrt", "brdrs", "brdrw15" the last two set the type and
// the width 15 on the top side of the row. The order therefore matters.
bool TRPRTFReader::ApplyBorderProperty(TRPRTFProperty p, Longint value) {
  TRPRTFReaderState& st = *FState;
  switch (p) {
    case P::brdrl:
    case P::brdrt:
    case P::brdrr:
    case P::brdrb:
      st.ParaProps.CurBorderSide = static_cast<Byte>(value);
      st.BorderTarget = TRPRTFBorderTarget::Paragraph;
      return true;
    case P::trbrdrl:
    case P::trbrdrt:
    case P::trbrdrr:
    case P::trbrdrb:
      st.RowProps().CurBorderSide = static_cast<Byte>(value);
      st.BorderTarget = TRPRTFBorderTarget::Row;
      return true;
    case P::clbrdrl:
    case P::clbrdrt:
    case P::clbrdrr:
    case P::clbrdrb:
      st.RowProps().LastCell().CurBorderSide = static_cast<Byte>(value);
      st.BorderTarget = TRPRTFBorderTarget::Cell;
      return true;
    case P::brdrw:
      BorderSide()->Width = value;
      return true;
    case P::brdrcf:
      LookupColor(value, BorderSide()->Color, false);
      return true;
    case P::brsp:
      // The space goes to the current paragraph side even when a row or cell border was selected
      // last; it does not use BorderSide().
      st.ParaProps.Border().Side(st.ParaProps.CurBorderSide).Space = value;
      return true;
    case P::brdrnone:
    case P::brdrs:
    case P::brdrth:
    case P::brdrsh:
    case P::brdrdb:
    case P::brdrdot:
    case P::brdrdash:
    case P::brdrhair:
    case P::brdrdashsm:
    case P::brdrdashd:
    case P::brdrdashdd:
    case P::brdrtriple:
    case P::brdrtnthsg:
    case P::brdrthtnsg:
    case P::brdrtnthtnsg:
    case P::brdrtnthmg:
    case P::brdrthtnmg:
    case P::brdrtnthtnmg:
    case P::brdrtnthlg:
    case P::brdrthtnlg:
    case P::brdrtnthtnlg:
    case P::brdrwavy:
    case P::brdrwavydb:
    case P::brdrdashdotstr:
    case P::brdremboss:
    case P::brdrengrave:
    case P::brdrinset:
    case P::brdroutset: {
      TRPRTFBorderSide* side = BorderSide();
      // The first type other than 0 stays, so a second type keyword for the same side does not
      // replace it.
      if (side->Type == 0) side->Type = static_cast<Byte>(value);
      return true;
    }
    default:
      return false;
  }
}

// The last entry of the list is an open tab that collects alignment and leader until "tx" gives
// its position and completes it. For "tqr", "tldot", "tx2880" one entry receives the three values,
// and a blank one is added for the next tab. Code that reads the list must expect that unfinished
// entry at the end.
bool TRPRTFReader::ApplyTabProperty(TRPRTFProperty p, Longint value) {
  switch (p) {
    case P::tx:
    case P::tqr:
    case P::tqc:
    case P::tqdec:
    case P::tldot:
    case P::tlmdot:
    case P::tlhyph:
    case P::tlul:
    case P::tlth:
    case P::tleq:
    case P::jclisttab:
      break;
    default:
      // Leaves before Tabs() is called, so keywords unrelated to tabs do not create an entry in
      // the paragraph.
      return false;
  }
  TRPRTFTabList& tabs = FState->ParaProps.Tabs();
  if (tabs.empty()) tabs.emplace_back();
  TRPRTFTab& open = tabs.back();
  switch (p) {
    case P::tx:
      // The position is stored before the list grows, because growing may move the entries and
      // leave `open` dangling. At kRTFMaxTabs nothing is added, and later tab keywords write to
      // the last entry again.
      open.Position = value;
      if (tabs.size() < kRTFMaxTabs) tabs.emplace_back();
      break;
    case P::tqr:
    case P::tqc:
    case P::tqdec:
      open.Kind = static_cast<Byte>(value);
      break;
    case P::jclisttab:
      open.ListTab = true;
      break;
    default:
      open.Leader = static_cast<Byte>(value);
      break;
  }
  return true;
}

bool TRPRTFReader::ApplyRowProperty(TRPRTFProperty p, Longint value) {
  // The single-field keywords are tried first. What neither the table nor the switch knows goes on
  // to ApplyCellProperty, so a false result means that the keyword concerns neither row nor cell.
  for (const TRowFieldKeyword& k : kRowFieldKeywords)
    if (k.Keyword == p) {
      k.Set(FState->RowProps(), value);
      return true;
    }
  switch (p) {
    case P::trowd:
      FState->RowProps().Reset();
      return true;
    case P::trql:
    case P::trqr:
    case P::trqc: {
      TRPRTFRowProperties& row = FState->RowProps();
      row.Alignment = static_cast<Byte>(value);
      // Tells an alignment that was written out from the value the row starts with.
      row.AlignmentGiven = true;
      return true;
    }
    case P::trwWidth: {
      TRPRTFRowProperties& row = FState->RowProps();
      SetWidth(value, row.WidthInPercent, row.BestWidth);
      return true;
    }
    case P::trftsWidth: {
      TRPRTFRowProperties& row = FState->RowProps();
      SetWidthUnit(value, row.WidthInPercent, row.BestWidth);
      return true;
    }
    case P::richpanetbw:
      // This width is stored as it comes, without the percent handling of SetWidth, and OwnSizes
      // marks the row as carrying such sizes.
      FState->RowProps().BestWidth = value;
      FState->RowProps().OwnSizes = true;
      return true;
    default:
      return ApplyCellProperty(p, value);
  }
}

bool TRPRTFReader::ApplyCellProperty(TRPRTFProperty p, Longint value) {
  // Checked first so that an unrelated keyword does not call LastCell() on the row.
  if (!IsCellKeyword(p)) return false;
  // The cell keywords apply to the last cell of the row.
  TRPRTFRowProperties& row = FState->RowProps();
  TRPRTFCellProperties& cell = row.LastCell();
  switch (p) {
    case P::clmgf:
    case P::clmrg:
      // Once the first cell of a merge, always the first.
      if (cell.HMerge != 1) cell.HMerge = static_cast<Byte>(value);
      break;
    case P::clvmgf:
    case P::clvmrg:
      // Works like the horizontal merge: a cell that starts a vertical merge is not turned into a
      // continuation by a later keyword.
      if (cell.VMerge != 1) cell.VMerge = static_cast<Byte>(value);
      break;
    case P::clwWidth:
      SetWidth(value, cell.WidthInPercent, cell.BestWidth);
      break;
    case P::clftsWidth:
      SetWidthUnit(value, cell.WidthInPercent, cell.BestWidth);
      break;
    case P::clcbpat:
      // An automatic background means no fill here, hence clNone; the foreground below keeps the
      // automatic colour.
      LookupColor(value, cell.Color, true);
      break;
    case P::clcfpat:
      LookupColor(value, cell.ForeColor, false);
      break;
    case P::clshdng:
      cell.Shading = value;
      break;
    case P::clvertalt:
    case P::clvertalb:
    case P::clvertalc:
      cell.VAlign = static_cast<Byte>(value);
      break;
    case P::cellx:
      // "cellx" closes the description of a cell, so its other keywords have to come before it.
      // The boundary is written before a new cell is added, because adding may move the cells and
      // invalidate `cell`. After "cellx1000" and "cellx2000" a blank cell follows the two, and
      // LastCellOpen tells that it has not been described.
      cell.RightBoundary = value;
      if (row.Cells.size() < kRTFMaxCells) row.Cells.emplace_back();
      row.LastCellOpen = true;
      break;
    case P::richpanecbw:
      cell.BestWidth = value;
      row.OwnSizes = true;
      break;
    case P::richpanecbh:
      cell.BestHeight = value;
      row.OwnSizes = true;
      break;
    default:
      break;
  }
  return true;
}

// A handler returns true as soon as it recognises a keyword, even if the keyword changes nothing
// at this place, as "fcharset" does outside the font table. The first true ends the search.
// Keywords that deliver text or fire events are tried last.
void TRPRTFReader::ApplyGeneralProperty(TRPRTFProperty p, Longint value) {
  // The object, numbering, list, style and picture keywords do nothing outside their destinations.
  if (ApplyBorderProperty(p, value) || ApplyTabProperty(p, value) || ApplyRowProperty(p, value) ||
      ApplyCharProperty(p, value) || ApplyParaProperty(p, value) || ApplySectionProperty(p, value))
    return;
  ApplyImmediateProperty(p, value);
}

bool TRPRTFReader::ApplyCharProperty(TRPRTFProperty p, Longint value) {
  TRPRTFReaderState& st = *FState;
  TRPRTFCharProperties& cp = st.CharProps;
  const bool normal = st.Destination == Dest::Normal;
  const bool fontTable = st.Destination == Dest::FontTable;
  auto setStyle = [&](Byte style) {
    cp.Styles = static_cast<Byte>(value != 0 ? cp.Styles | style : cp.Styles & ~style);
  };
  // The family belongs to the font entry opened by the latest "f", so outside the font table the
  // keyword has no effect.
  auto setFamily = [&] {
    if (fontTable && !FFontTable.Items.empty()) FFontTable.Items.back().Family = static_cast<Byte>(value);
  };
  switch (p) {
    case P::b:
      setStyle(rtfBold);
      return true;
    case P::i:
      setStyle(rtfItalic);
      return true;
    case P::strike:
      setStyle(rtfStrikeOut);
      return true;
    case P::ul:
    case P::ulnone:
      setStyle(rtfUnderline);
      return true;
    case P::caps:
      cp.ExtraStyles =
          static_cast<Byte>(value != 0 ? cp.ExtraStyles | rtfAllCaps : cp.ExtraStyles & ~rtfAllCaps);
      return true;
    case P::charscalex:
      cp.Scale = value;
      return true;
    case P::expndtw:
      cp.Spacing = value;
      return true;
    case P::sub:
    case P::super:
    case P::nosupersub:
      cp.Script = static_cast<Byte>(value);
      return true;
    case P::fs:
      // Sizes are written in half points: "fs24" means 12 points.
      cp.Size = RTFHalfPointsToPoints(value);
      return true;
    case P::cf:
      LookupColor(value, cp.Color, false);
      return true;
    case P::chcbpat:
      LookupColor(value, cp.BackColor, true);
      return true;
    case P::highlight:
      // With fixed colours the number picks from kHighlightColors: 7 takes element 6, 0x00FFFF,
      // which is yellow, and 0 or a number above 16 removes the highlight. With the colour table
      // the same number is an index into FColorTable. In the remaining mode the keyword is
      // accepted and ignored.
      if (ConvertHighlight == rtf_hl_FixedColors)
        cp.BackColor = value >= 1 && value <= 16 ? kHighlightColors[value - 1] : clNone;
      else if (ConvertHighlight == rtf_hl_ColorTable)
        LookupColor(value, cp.BackColor, true);
      return true;
    case P::lang:
      cp.Language = value;
      return true;
    case P::plain:
      // The default font is looked up only when first needed, because "deff" stands in the header
      // before the font table and its font is not known yet at that point. A negative index means
      // not looked up.
      if (st.DefFontIndex < 0) st.DefFontIndex = FFontTable.IndexOfNumber(st.DefFontNumber, st.DefFontNumber);
      cp.Reset(st.DefLanguage, st.DefFontIndex);
      return true;
    case P::f:
      // In the font table "f" opens a new entry, and the charset and family keywords that follow
      // fill it. Elsewhere it selects a font by its number.
      if (fontTable) {
        if (FFontTable.Items.size() < kRTFMaxTableEntries) FFontTable.Items.emplace_back();
        // When the table is full no entry is added, and the number goes to the last one.
        if (!FFontTable.Items.empty()) FFontTable.Items.back().Number = value;
      } else if (st.Destination == Dest::StyleSheet) {
        if (!FStyleSheet.Items.empty())
          FStyleSheet.Items.back()->CharProps.FontIndex = FFontTable.IndexOfNumber(value, st.DefFontNumber);
      } else if (normal || st.Destination == Dest::FieldInstruction) {
        // A field instruction's bytes are read in the charset of their font, as body text is.
        cp.FontIndex = FFontTable.IndexOfNumber(value, st.DefFontNumber);
      }
      return true;
    case P::fcharset:
      // A number that does not fit a byte becomes 77 and is not cut down, which would turn 256
      // into charset 0.
      if (fontTable && !FFontTable.Items.empty())
        FFontTable.Items.back().Charset = value >= 0 && value < 256 ? static_cast<Byte>(value) : 77;
      return true;
    case P::fnil:
    case P::froman:
    case P::fswiss:
    case P::fmodern:
    case P::fscript:
    case P::fdecor:
    case P::ftech:
    case P::fbidi:
      setFamily();
      return true;
    case P::v:
      SetHidden(value != 0);
      return true;
    default:
      return false;
  }
}

// Stores paragraph settings in the current state without delivering anything. The tab and border
// keywords of a paragraph do not arrive here, as ApplyGeneralProperty has them handled earlier.
bool TRPRTFReader::ApplyParaProperty(TRPRTFProperty p, Longint value) {
  TRPRTFParaProperties& pp = FState->ParaProps;
  switch (p) {
    case P::li:
      pp.LeftIndent = value;
      return true;
    case P::ri:
      pp.RightIndent = value;
      return true;
    case P::fi:
      pp.FirstIndent = value;
      return true;
    case P::sb:
      pp.SpaceBefore = value;
      return true;
    case P::sa:
      pp.SpaceAfter = value;
      return true;
    case P::ql:
    case P::qr:
    case P::qc:
    case P::qj:
      pp.Alignment = static_cast<Byte>(value);
      return true;
    case P::sl:
      pp.LineSpacing = value;
      return true;
    case P::slmult:
      pp.LineSpacingMulti = value;
      return true;
    case P::pard:
      pp.Reset();
      return true;
    case P::cbpat:
      LookupColor(value, pp.Color, false);
      return true;
    case P::cfpat:
      LookupColor(value, pp.ForeColor, false);
      return true;
    case P::shading:
      pp.Shading = value;
      return true;
    case P::keep:
      pp.KeepLinesTogether = true;
      return true;
    case P::keepn:
      pp.KeepWithNext = true;
      return true;
    case P::ls:
      // In body text "ls" refers to an override and is translated to its index; in the Override
      // destination the same keyword defines the number being searched for here.
      pp.ListOverride = FListOverrideTable.IndexOfNumber(value);
      return true;
    case P::ilvl:
      pp.ListLevel = value;
      return true;
    case P::absnoovrlp:
      pp.NoOverlap = true;
      return true;
    default:
      return false;
  }
}

// Handles section and document settings together. Page size, margins, start number and orientation
// go to DocProps, so "sectd", which resets SectProps, leaves them alone.
bool TRPRTFReader::ApplySectionProperty(TRPRTFProperty p, Longint value) {
  TRPRTFReaderState& st = *FState;
  const bool normal = st.Destination == Dest::Normal;
  switch (p) {
    case P::cols:
      st.SectProps.Columns = value;
      return true;
    case P::sbknone:
    case P::sbkcol:
    case P::sbkeven:
    case P::sbkodd:
    case P::sbkpage:
      st.SectProps.BreakType = static_cast<Byte>(value);
      return true;
    case P::pgnx:
      st.SectProps.PageNumberX = value;
      return true;
    case P::pgny:
      st.SectProps.PageNumberY = value;
      return true;
    case P::pgndec:
    case P::pgnucrm:
    case P::pgnlcrm:
    case P::pgnucltr:
    case P::pgnlcltr:
      st.SectProps.PageNumberFormat = static_cast<Byte>(value);
      return true;
    case P::headery:
      st.SectProps.HeaderY = value;
      return true;
    case P::footery:
      st.SectProps.FooterY = value;
      return true;
    case P::sectd:
      st.SectProps.Reset();
      return true;
    case P::paperw:
      st.DocProps.PaperWidth = value;
      return true;
    case P::paperh:
      st.DocProps.PaperHeight = value;
      return true;
    case P::margl:
      st.DocProps.LeftMargin = value;
      return true;
    case P::margr:
      st.DocProps.RightMargin = value;
      return true;
    case P::margt:
      st.DocProps.TopMargin = value;
      return true;
    case P::margb:
      st.DocProps.BottomMargin = value;
      return true;
    case P::pgnstart:
      st.DocProps.PageNumberStart = value;
      return true;
    case P::facingp:
      st.DocProps.FacingPages = true;
      return true;
    case P::landscape:
      st.DocProps.Landscape = true;
      return true;
    case P::deflang:
      st.DefLanguage = value;
      return true;
    case P::deff:
      if (normal) {
        st.DefFontNumber = value;
        // Drops the index found for the previous default font, so the next "plain" looks up the
        // new number.
        st.DefFontIndex = -1;
      }
      return true;
    default:
      return false;
  }
}

// Handles keywords that act on the import at once, by delivering text, firing events or switching
// the destination, besides a few plain settings. Returning false means that no handler knew the
// keyword, and ApplyGeneralProperty then lets it pass.
bool TRPRTFReader::ApplyImmediateProperty(TRPRTFProperty p, Longint value) {
  TRPRTFReaderState& st = *FState;
  TRPRTFParaProperties& pp = st.ParaProps;
  switch (p) {
    case P::ansicpg:
      FCodePage = static_cast<Cardinal>(value);
      return true;
    case P::u:
      // RTF writes the code as a signed 16-bit number, so codes above 32767 come as negatives. The
      // cast to Word restores them: -10179 becomes 55357, which is 0xD83D, one half of a surrogate
      // pair.
      TakeUnicode(static_cast<WideChar>(static_cast<Word>(value)));
      return true;
    case P::uc:
      // The number of fallback characters that follow a "u" keyword for readers without Unicode. A
      // negative count is treated as none.
      FUc = std::max<Longint>(value, 0);
      return true;
    case P::page:
      // Without a handler the keyword does nothing at all: the pending text is not flushed and
      // continues across the break.
      if (!Assigned(OnRequiredPageBreak)) return true;
      // Text read before the break has to reach the document before the event does, or the break
      // would land in front of it.
      DeliverPending(Request::Flush, true, true);
      OnRequiredPageBreak(this);
      return true;
    case P::sect:
      // A section break also ends its paragraph (writers leave out the "par" before it), but never makes
      // an empty one after a paragraph that has just ended; and no table goes on into the next section.
      if (st.Destination != Dest::Normal) return true;
      if (!FText.empty() || !FUnicodeText.empty() || FPosition != rtf_ts_NewPara)
        DeliverTextChar(kRTFParagraphEnd);
      // Comes after the paragraph end, so the last paragraph is delivered while its tables are
      // still open.
      CloseTables();
      return true;
    case P::pnseclvl:
      // NumberingTarget uses this level once the destination has changed; the numbering keywords
      // that follow then describe the section level and not a paragraph marker.
      FSectionLevel = value;
      st.Destination = Dest::SectionNumbering;
      return true;
    case P::cell:
    case P::nestcell:
      // The order matters: the tables are brought in step first so that the pending text falls
      // into the right cell, then the text is delivered, and only then is the end of the cell
      // reported.
      SyncTables(true);
      DeliverPending(Request::Flush, true, true);
      // The next cell begins with a fresh paragraph. This also keeps a "sect" that follows
      // directly from adding an empty paragraph.
      FPosition = rtf_ts_NewPara;
      UpdateMarker();
      FireTable(rpf_tbl_CellEnd);
      return true;
    case P::row:
    case P::nestrow:
      // The row definition is finished before the tables are synchronised and the event fires, so
      // both work with the final set of cells.
      st.RowProps().Complete();
      SyncTables(true);
      UpdateMarker();
      FireTable(rpf_tbl_RowEnd);
      return true;
    case P::intbl:
      pp.InTable = true;
      return true;
    case P::itap:
      pp.NestingLevel = value;
      // A nesting level above 0 implies being in a table even if "intbl" is missing. Level 0 does
      // not clear InTable, so "intbl" followed by "itap0" stays in the table.
      if (value > 0) pp.InTable = true;
      return true;
    default:
      return false;
  }
}

}  // namespace tk
