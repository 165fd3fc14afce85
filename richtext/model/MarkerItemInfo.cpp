// The list marker item: its level, numbering text, geometry, properties and plain-text form.
#include "richtext/model/MarkerItemInfo.h"

#include <algorithm>
#include <array>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Implements the list marker item, from its numbering text and measured box to its stored form and
// its plain text. The look of a marker comes from its list level, which GetLevelInfo finds through
// ListNo and Level; it gives nil when there is no such level. CalcDisplayString must run before
// text markers are measured or exported, because those steps use the stored DisplayString. Measure
// works out the geometry, which UpdateForDocWidth keeps for GetLayoutBox. Numbering depends on the
// document's marker list, so a marker leaves that list when it moves to the undo list and rejoins
// it on return.
TK_IMPLEMENT_CLASS(TRPMarkerItemInfo, TRPRectItemInfo)

namespace {

// Levels are numbered 0..255 in every format; anything else is "no level".
constexpr Longint kMaxLevel = 255;

// Groups the list types by where the marker's content comes from: DisplayString for the first two,
// FormatStringW for Unicode bullets, and the level's picture or image list for the others.
enum class TMarkerFamily { TextBullet, Numbered, UnicodeBullet, Picture, Image };

TMarkerFamily FamilyOf(TRPListType type) {
  switch (type) {
    case rplstBullet:
      return TMarkerFamily::TextBullet;
    case rplstUnicodeBullet:
      return TMarkerFamily::UnicodeBullet;
    case rplstPicture:
      return TMarkerFamily::Picture;
    case rplstImageList:
    case rplstImageListCounter:
      return TMarkerFamily::Image;
    // Decimal, letter and Roman types arrive here. A newly added list type would also count as
    // numbered until it gets a case of its own.
    default:
      return TMarkerFamily::Numbered;
  }
}

bool IsLetterOrRoman(TRPListType t) {
  return t == rplstLowerAlpha || t == rplstUpperAlpha || t == rplstLowerRoman || t == rplstUpperRoman;
}

// Converts screen pixels to device pixels; without a resolution the value stays as it is. With 96
// on the screen and 600 on the device, 48 becomes 300.
Longint ScaleX(Longint v, const TRPScreenAndDevice* res) {
  return res ? MulDiv(v, res->ppixDevice, res->ppixScreen) : v;
}
Longint ScaleY(Longint v, const TRPScreenAndDevice* res) {
  return res ? MulDiv(v, res->ppiyDevice, res->ppiyScreen) : v;
}

// The numbered text of the marker at position index of list (FormatMarkerText).
AnsiString FormatMarkerText(const TRPMarkerItemInfo& m, TRPStyle* style, TRPMarkerList* list, int index) {
  // Not tested for nil, because CalcDisplayString calls this only after it has found the level.
  const TRPListLevel* own = m.GetLevelInfo(style);
  // One slot for each possible level number; slots that the walk below does not fill stay empty.
  std::array<AnsiString, kMaxLevel + 1> texts;
  const bool legal = own->Options.Contains(rploLegalStyleNumbering);
  const TRPMarkerItemInfo* current = &m;
  const TRPListLevel* level = own;
  Longint curLevel = m.Level;
  int pos = index;
  TRPMarkerList* curList = list;
  for (;;) {
    TRPListType type = level->ListType;
    // Legal numbering affects only the outer levels: a parent with Roman number III appears as 3,
    // while the marker's own level keeps its type.
    if (curLevel < m.Level && legal && IsLetterOrRoman(type)) type = rplstDecimal;
    texts[static_cast<size_t>(curLevel)] = GetLevelNumberText(current->Counter, type);
    if (curLevel == 0 || !curList) break;
    int found = -1;
    TRPMarkerList* foundList = nullptr;
    // A marker that is not in the list has position -1 and so counts as having no parent; its
    // outer levels then show their start numbers.
    const bool hasParent =
        pos >= 0 && pos < curList->Count()
            ? curList->FindParentMarker(pos, const_cast<TRPMarkerItemInfo*>(current), found, foundList)
            : false;
    const TRPMarkerItemInfo* parent = hasParent ? foundList->GetItem(found) : nullptr;
    const Longint parentLevel = parent ? std::max<Longint>(parent->Level, -1) : -1;
    // Levels without a marker of their own show their start number.
    for (Longint k = curLevel - 1; k > parentLevel; --k) {
      // Cannot be nil: the marker has a level, so its list style exists and holds levels, and the
      // number is clamped. With a parent at level 0 and a marker at level 3, this fills 2 and 1.
      const TRPListLevel* kl = m.GetLevelInfoClamped(style, k);
      texts[static_cast<size_t>(k)] = GetLevelNumberText(kl->StartFrom, kl->ListType);
    }
    if (!parent || parentLevel < 0) break;
    current = parent;
    curLevel = parentLevel;
    level = parent->GetLevelInfo(style);
    // This also stops at a parent whose level number is above 255, which would otherwise index
    // past the end of texts.
    if (!level) break;
    // The parent may sit in another marker list, so the position and the list have to move on
    // together.
    pos = found;
    curList = foundList;
  }
  return FormatMarkerPattern(own->FormatString, texts.data(), static_cast<int>(texts.size()));
}

}  // namespace

// Finds the level of a list style, or nil if the style, the list or its levels do not exist.
// Numbers deeper than the style defines use its last level: with three levels, level 7 gives the
// one at index 2.
TRPListLevel* GetListLevelInfo(TRPStyle* style, Longint listNo, Longint level) {
  if (!style || listNo < 0 || listNo >= style->ListStyles()->Count() || level < 0 || level > kMaxLevel)
    return nullptr;
  TRPListLevelCollection& levels = style->ListStyles()->GetItem(listNo)->Levels;
  if (levels.Count() == 0) return nullptr;
  return levels[static_cast<int>(std::min<Longint>(level, levels.Count() - 1))];
}

TRPMarkerItemInfo::TRPMarkerItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) {
  StyleNo = rpsnListMarker;
  SetJoinsPrevious(false);
}

TRPMarkerItemInfo* TRPMarkerItemInfo::CreateEx(TCustomRPData* rpData, Longint listNo, Longint level,
                                               Longint startFrom, bool reset) {
  auto* m = Create<TRPMarkerItemInfo>(rpData);
  m->ListNo = listNo;
  m->Level = level;
  m->StartFrom = startFrom;
  m->Reset = reset;
  return m;
}

TRPListLevel* TRPMarkerItemInfo::GetLevelInfo(TRPStyle* style) const {
  return GetListLevelInfo(style, ListNo, Level);
}

// For walks over level numbers: the number is forced into range, so nil is left only for a missing
// style or list, or a list without levels.
TRPListLevel* TRPMarkerItemInfo::GetLevelInfoClamped(TRPStyle* style, Longint n) const {
  return GetListLevelInfo(style, ListNo, std::clamp<Longint>(n, 0, kMaxLevel));
}

TRPStyle* TRPMarkerItemInfo::StyleOf(TCustomRPData* rpData) const {
  return rpData ? rpData->GetRPStyle() : nullptr;
}

void TRPMarkerItemInfo::CalcDisplayString(TRPStyle* style, TRPMarkerList* list, int index) {
  const TRPListLevel* level = GetLevelInfo(style);
  if (!level) {
    DisplayString.clear();
    return;
  }
  switch (FamilyOf(level->ListType)) {
    case TMarkerFamily::TextBullet:
      DisplayString = level->FormatString;
      break;
    case TMarkerFamily::Numbered:
      // Reads the Counter of this marker and of its parents, so the counters must be up to date
      // before this call.
      DisplayString = FormatMarkerText(*this, style, list, index);
      break;
    default:
      // Unicode bullets and images do not use this text; clearing it removes what an earlier list
      // type may have left.
      DisplayString.clear();
      break;
  }
}

int TRPMarkerItemInfo::GetIndexInList(TRPMarkerList* list) {
  if (!list) return -1;
  // The cached index is trusted only if that slot still holds this marker, since insertions and
  // removals shift the list. Otherwise the list is searched again.
  if (CachedListIndex < 0 || CachedListIndex >= list->Count() || list->GetItem(CachedListIndex) != this)
    CachedListIndex = list->IndexOf(this);
  return CachedListIndex;
}

// Works out the marker's box in the units of res, or in screen pixels when res is nil. The width
// is split into a part before the marker position and a part after it. Without a valid level the
// geometry keeps its initial values.
TRPMarkerGeometry TRPMarkerItemInfo::Measure(TCanvas* canvas, TCustomRPData* rpData,
                                             const TRPScreenAndDevice* res) {
  TRPMarkerGeometry g;
  TRPStyle* style = StyleOf(rpData);
  TRPListLevel* level = GetLevelInfo(style);
  if (ListNo < 0 || Level < 0 || !level) return g;
  Longint w = 0, h = 0, descent = 0;
  switch (FamilyOf(level->ListType)) {
    case TMarkerFamily::Picture:
    case TMarkerFamily::Image:
      w = ScaleX(GetImageWidth(style), res);
      h = ScaleY(GetImageHeight(style), res);
      break;
    case TMarkerFamily::UnicodeBullet: {
      const TRPTextSize s = MeasureMarkerText(canvas, *level->Font(), style->TextStyles()->PixelsPerInch, {},
                                              &level->FormatStringW, descent);
      w = s.cx;
      h = s.cy;
      break;
    }
    default: {
      const TRPTextSize s = MeasureMarkerText(canvas, *level->Font(), style->TextStyles()->PixelsPerInch,
                                              DisplayString, nullptr, descent);
      w = s.cx;
      h = s.cy;
      break;
    }
  }
  // The distance from the marker position to the first line's text. It is summed in 64 bits and
  // clamped because three large indents could overflow a Longint.
  const Longint indent = ScaleX(
      static_cast<Longint>(std::clamp<Int64>(
          Int64{level->FirstIndent} + level->LeftIndent - level->MarkerIndent, INT32_MIN / 2, INT32_MAX / 2)),
      res);
  Longint before = 0, after = 0;
  switch (level->MarkerAlignment) {
    case rpmaRight:
      before = w;
      break;
    case rpmaCenter:
      // An odd width puts the extra pixel in front: 15 gives 7 after the position and 8 before it.
      after = w / 2;
      before = w - after;
      break;
    default:
      after = w;
      break;
  }
  // The part after the position is never narrower than the indent, so text starts at the indent
  // unless the marker reaches further: with an indent of 10, a marker 6 wide gives 10 and one 14
  // wide gives 14.
  g.MinWidth = std::max(after, indent);
  after = std::max(after, indent);
  g.Width = before + after;
  g.Height = h;
  g.Descent = descent;
  const bool rtl = rpData && rpData->GetParaBiDiMode(ParaNo) == rpbdRightToLeft;
  // In a right-to-left paragraph the box is mirrored and the spare width goes in front of the
  // marker. A left-aligned marker 6 wide with an indent of 10 gets a SpaceBefore of 4.
  if (rtl) {
    g.LeftOffset = before;
    g.SpaceBefore = before + after - w;
  } else {
    g.LeftOffset = -before;
    g.SpaceBefore = 0;
  }
  return g;
}

Longint TRPMarkerItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas,
                                       TCustomRPData* rpData) {
  return Measure(canvas, rpData, res).MinWidth;
}

bool TRPMarkerItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  if (prop == TRPItemBoolProperty::ibpChangesFont || prop == TRPItemBoolProperty::ibpUnicodeText) return true;
  return TRPRectItemInfo::GetBoolProperty(prop);
}

bool TRPMarkerItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    case TRPItemStyledBoolProperty::isbWidthDependent:
      return true;
    case TRPItemStyledBoolProperty::isbPrintAsBitmap: {
      TRPListLevel* level = GetLevelInfo(rpStyle);
      if (!level) return false;
      const TMarkerFamily f = FamilyOf(level->ListType);
      // Image list markers count as bitmaps whatever they contain. A picture does so only if it
      // has a graphic and that graphic is not a metafile.
      return f == TMarkerFamily::Image ||
             (f == TMarkerFamily::Picture && level->HasPicture() && !LevelPictureIsMetafile(level));
    }
    default:
      return TRPRectItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

void TRPMarkerItemInfo::Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates, TRPStyle* style,
                              TRPDrawLineInfo* drawItem) {
  DrawMarker(x, y, rpcmColor, drawItem, style, canvas);
}

Longint TRPMarkerItemInfo::GetImageWidth(TRPStyle* style) const {
  TRPListLevel* level = GetLevelInfo(style);
  if (!level) return 0;
  switch (FamilyOf(level->ListType)) {
    case TMarkerFamily::Picture:
      return level->HasPicture() ? LevelPictureWidth(level) : 0;
    case TMarkerFamily::Image:
      return ImageListWidth(level->ImageList);
    default:
      return 0;
  }
}

Longint TRPMarkerItemInfo::GetImageHeight(TRPStyle* style) const {
  TRPListLevel* level = GetLevelInfo(style);
  if (!level) return 0;
  switch (FamilyOf(level->ListType)) {
    case TMarkerFamily::Picture:
      return level->HasPicture() ? LevelPictureHeight(level) : 0;
    case TMarkerFamily::Image:
      return ImageListHeight(level->ImageList);
    default:
      return 0;
  }
}

void TRPMarkerItemInfo::UpdateForDocWidth(Longint, TRPDrawLineInfo*, bool printing, TCanvas* canvas,
                                          TCustomRPData* rpData, const TRPScreenAndDevice* res,
                                          Longint& extra, Longint& descent, bool, bool) {
  // The formatter takes the box for the draw item through GetLayoutBox.
  const TRPMarkerGeometry g = Measure(canvas, rpData, res);
  // Set for both screen and printer, so GetLayoutBox answers for the latest call only and must be
  // asked before the next measurement.
  LastLayout = g;
  extra = g.LeftOffset;
  descent = g.Descent;
  // The printer's measurements must not replace the cached sizes, which belong to the screen
  // layout.
  if (printing) return;
  CachedWidth = g.Width;
  CachedHeight = g.Height;
  CachedDescent = g.Descent;
  CachedLeftOffset = g.LeftOffset;
}

bool TRPMarkerItemInfo::GetLayoutBox(Longint& width, Longint& height, Longint& spaceBefore) const {
  width = LastLayout.Width;
  height = LastLayout.Height;
  spaceBefore = LastLayout.SpaceBefore;
  return true;
}

// Four numbers in the order that ReadRPFExtraHeader expects: list 0, level 1, start 1 without
// reset gives "0 1 1 0".
AnsiString TRPMarkerItemInfo::GetRPFExtraHeader() const {
  return std::to_string(ListNo) + " " + std::to_string(Level) + " " + std::to_string(StartFrom) + " " +
         (Reset ? "1" : "0");
}

bool TRPMarkerItemInfo::ReadRPFExtraHeader(std::string_view& rest, TCustomRPData*) {
  Reset = false;
  Longint reset = 0;
  // The fields are read in the order they were written and reading stops at the first failure, so
  // earlier fields may already have new values when false is returned.
  if (!ScanRPFInteger(rest, ListNo) || !ScanRPFInteger(rest, Level) || !ScanRPFInteger(rest, StartFrom) ||
      !ScanRPFInteger(rest, reset))
    return false;
  Reset = reset != 0;
  return true;
}

int TRPMarkerItemInfo::GetExtraPropertyCount() const {
  // Must count exactly what SaveExtraProperties writes, which is one more property only when the
  // flag is set.
  return TRPRectItemInfo::GetExtraPropertyCount() + (NoHTMLImageSize ? 1 : 0);
}

void TRPMarkerItemInfo::SaveExtraProperties(TStream* stream) {
  TRPRectItemInfo::SaveExtraProperties(stream);
  if (NoHTMLImageSize) WriteItemIntProperty(stream, kNoHtmlSizeProperty, 1);
}

// Copies the marker's settings but not its counter, text or cached sizes here. A source of another
// item kind supplies only what the base class takes from it.
void TRPMarkerItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  if (auto* m = dynamic_cast<const TRPMarkerItemInfo*>(source)) {
    ListNo = m->ListNo;
    Level = m->Level;
    StartFrom = m->StartFrom;
    Reset = m->Reset;
    NoHTMLImageSize = m->NoHTMLImageSize;
  }
  TRPRectItemInfo::AssignItem(source);
}

void TRPMarkerItemInfo::AsText(Longint, TCustomRPData* rpData, const AnsiString&, const WideString&, bool,
                               bool unicode, AnsiString& text) {
  text.clear();
  TRPListLevel* level = GetLevelInfo(StyleOf(rpData));
  if (!level) return;
  switch (FamilyOf(level->ListType)) {
    case TMarkerFamily::TextBullet:
    case TMarkerFamily::Numbered: {
      text = AnsiSameText(level->Font()->Name, "Symbol") ? SymbolBulletToText(DisplayString) : DisplayString;
      // The blank separates the marker from the paragraph's text. It is added before the
      // conversion so that it becomes a Unicode unit too.
      text += ' ';
      if (unicode) text = AnsiToRawUnicode(text, 0);
      break;
    }
    case TMarkerFamily::UnicodeBullet: {
      const WideString wide = level->FormatStringW + u" ";
      text = WideToRawUnicode(wide);
      if (unicode) break;
      text = RawUnicodeToAnsi(text, 0);
      // A bullet the code page lacks shows as "*" rather than "?".
      for (size_t i = 0; i < text.size() && i < wide.size(); ++i)
        if (text[i] == '?' && wide[i] != u'?') text[i] = '*';
      break;
    }
    default:
      // Images have no text form, so an asterisk stands in for them.
      text = unicode ? WideToRawUnicode(u"* ") : AnsiString("* ");
      break;
  }
}

void TRPMarkerItemInfo::CollectRTFTableEntries(TRPColorList*, TRPIntegerList* listOverrides,
                                               TCustomRPData* rpData) {
  // HasOwnRTFOverride rejects a negative ListNo, so together with the upper bound the index below
  // is valid. The entry counts the markers of that list that need an override.
  if (!listOverrides || ListNo >= listOverrides->Count() || !HasOwnRTFOverride(StyleOf(rpData))) return;
  listOverrides->SetItem(ListNo, listOverrides->GetItem(ListNo) + 1);
}

bool TRPMarkerItemInfo::HasOwnRTFOverride(TRPStyle* style) const {
  if (!Reset || ListNo < 0 || Level < 0) return false;
  const TRPListLevel* level = GetLevelInfo(style);
  // Only a restart of real numbering needs an override; image counters have numbers but are
  // excluded.
  return level && level->HasNumbering() && level->ListType != rplstImageListCounter;
}

void TRPMarkerItemInfo::MovingToUndoList(int itemNo, TCustomRPData* rpData) {
  TRPRectItemInfo::MovingToUndoList(itemNo, rpData);
  // A marker held for undo must not take part in numbering. MovingFromUndoList adds it again by
  // its item number.
  rpData->RemoveMarkerFromList(this, false);
}

void TRPMarkerItemInfo::MovingFromUndoList(int itemNo, TCustomRPData* rpData) {
  TRPRectItemInfo::MovingFromUndoList(itemNo, rpData);
  rpData->AddMarkerToList(itemNo);
}

void TRPMarkerItemInfo::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRPRectItemInfo::MarkStylesInUse(usage);
  TRPStyleUsageData::Mark(usage->UsedListStyles, ListNo);
}

void TRPMarkerItemInfo::UpdateStyles(TRPStyleUsageData* usage) {
  TRPRectItemInfo::UpdateStyles(usage);
  // Runs after MarkStylesInUse has marked the markers' lists in the same table; the new number is
  // derived from that table.
  ListNo = TRPStyleUsageData::Renumbered(usage->UsedListStyles, ListNo);
}

bool TRPMarkerItemInfo::SetIntProperty(int propId, Longint value) {
  // The same property number is used by SaveExtraProperties and GetIntProperty; other numbers go
  // to the base class.
  if (propId != kNoHtmlSizeProperty) return TRPRectItemInfo::SetIntProperty(propId, value);
  NoHTMLImageSize = value != 0;
  return true;
}

bool TRPMarkerItemInfo::GetIntProperty(int propId, Longint& value) const {
  if (propId != kNoHtmlSizeProperty) return TRPRectItemInfo::GetIntProperty(propId, value);
  value = NoHTMLImageSize ? 1 : 0;
  return true;
}

}  // namespace tk
