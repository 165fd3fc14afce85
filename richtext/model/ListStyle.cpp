// List styles: level defaults, assignment, equality, closeness scores, HTML list tags and the placeholder.
#include "richtext/model/ListStyle.h"

#include <algorithm>
#include <climits>

#include "richtext/model/RPStyle.h"
#include "richtext/model/SaturatingMath.h"
#include "richtext/model/StyleLimits.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Holds the list styles of a style sheet: a collection of lists, each with its levels, each level
// with an optional marker font. Comparison runs downwards, from list to levels to fonts and
// pictures, and gives either strict equality or a closeness score for choosing the nearest match.
// Fonts and list IDs come into being when first asked for, so some calls that look like reads
// change the object. Levels also write the HTML tags and CSS indents of their list.
TK_IMPLEMENT_CLASS(TRPMarkerFont, TPersistent)
TK_IMPLEMENT_CLASS(TRPListLevel, TCollectionItem)
TK_IMPLEMENT_CLASS(TRPListLevelCollection, TOwnedCollection)
TK_IMPLEMENT_CLASS(TRPListInfo, TCustomRPInfo)
TK_IMPLEMENT_CLASS(TRPListInfos, TCustomRPInfos)

bool OmitListIdInStreams = false;

// Size is in points and the result is negative, the usual sign for character height. Size 8 at 96
// pixels per inch: 8 * 96 / 72 = 10.67, rounded to 11, gives -11.
Longint TRPMarkerFont::Height() const { return -MulDiv(Size, PixelsPerInch, 72); }

// The inverse of Height: -11 at 96 pixels per inch is 8.25 points, stored as 8. A positive height
// gives a negative Size, which is why the range is clamped on both sides. With no usable
// PixelsPerInch the size becomes 8.
void TRPMarkerFont::SetHeight(Longint value) {
  // Heights come from streams and settings: the size stays within what fonts can be made of.
  const Int64 size = PixelsPerInch > 0 ? -Int64{MulDiv(value, 72, PixelsPerInch)} : 8;
  Size = static_cast<Longint>(std::clamp<Int64>(size, -rpFontSizeRange.Hi, rpFontSizeRange.Hi));
}

// PixelsPerInch is not copied: the size travels in points, and Height goes on following the
// target's own resolution.
void TRPMarkerFont::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TRPMarkerFont*>(source);
  if (!s) return TPersistent::Assign(source);
  Name = s->Name;
  Size = s->Size;
  Style = s->Style;
  Color = s->Color;
  Charset = s->Charset;
  Pitch = s->Pitch;
}

// Names are compared without regard to case, so "arial" counts too. Pitch and PixelsPerInch play
// no part.
bool IsDefaultMarkerFont(const TRPMarkerFont& f) {
  return f.Size == 8 && f.Color == clWindowText && f.Charset == 1 && f.Style == TFontStyles{} &&
         AnsiCompareText(f.Name, "Arial") == 0;
}

bool MarkerFontsEqual(const TRPMarkerFont& a, const TRPMarkerFont& b) {
  return a.Size == b.Size && a.Style == b.Style && a.Color == b.Color && a.Charset == b.Charset &&
         AnsiCompareText(a.Name, b.Name) == 0;
}

TRPListLevel::TRPListLevel(TCollection* collection) : TCollectionItem(collection) {}
TRPListLevel::~TRPListLevel() = default;

// Climbs from the level through its collection and list to the list collection. A cast of null
// gives null, so a level outside such a chain, as in the placeholder list, ends with null.
TCustomRPData* TRPListLevel::LoadingRPData() const {
  auto* levels = dynamic_cast<TRPListLevelCollection*>(Collection());
  auto* list = levels ? dynamic_cast<TRPListInfo*>(levels->Owner()) : nullptr;
  auto* lists = list ? dynamic_cast<TRPListInfos*>(list->Collection()) : nullptr;
  return lists ? lists->LoadingRPData : nullptr;
}

// Creates the font on first call. Code that must not create one reads FFont directly, as
// FontsEqual and Assign do.
TRPMarkerFont* TRPListLevel::Font() {
  if (!FFont) FFont.reset(Create<TRPMarkerFont>());
  return FFont.get();
}

// Copies the contents, so the caller keeps its font object. Null drops the level's font, and
// passing the level's own font changes nothing.
void TRPListLevel::SetFont(TRPMarkerFont* value) {
  if (!value) {
    FFont.reset();
  } else if (value != FFont.get()) {
    Font()->Assign(value);
  }
}

// The image list is shared by pointer, while the font is copied. A source without a font leaves
// this level without one.
void TRPListLevel::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TRPListLevel*>(source);
  if (!s) return TCollectionItem::Assign(source);
  ListType = s->ListType;
  ImageList = s->ImageList;
  ImageIndex = s->ImageIndex;
  FormatString = s->FormatString;
  FormatStringW = s->FormatStringW;
  LeftIndent = s->LeftIndent;
  FirstIndent = s->FirstIndent;
  MarkerIndent = s->MarkerIndent;
  MarkerAlignment = s->MarkerAlignment;
  SetFont(s->FFont.get());
  AssignPicture(*s);
  Options = s->Options;
  StartFrom = s->StartFrom;
}

// The range tests here and in the next two methods rely on the order of the enumerators: decimal
// to upper Roman are contiguous, with the image-list counter after them. A new list type placed
// among them changes the answers.
bool TRPListLevel::UsesFont() const {
  return ListType == rplstBullet || ListType == rplstUnicodeBullet ||
         (ListType >= rplstDecimal && ListType <= rplstUpperRoman);
}

bool TRPListLevel::HasNumbering() const {
  return ListType >= rplstDecimal && ListType <= rplstImageListCounter;
}

bool TRPListLevel::HasTextNumbering() const {
  return ListType >= rplstDecimal && ListType <= rplstUpperRoman;
}

// A missing font counts as the default marker font.
bool TRPListLevel::FontsEqual(TRPListLevel* v) const {
  const bool plain = !FFont || IsDefaultMarkerFont(*FFont);
  const bool otherPlain = !v->FFont || IsDefaultMarkerFont(*v->FFont);
  if (plain && otherPlain) return true;
  // At least one font is not the default here. If the other is missing, the null tests make the
  // levels differ.
  return FFont && v->FFont && MarkerFontsEqual(*FFont, *v->FFont);
}

// Image lists are compared by pointer, so two separate lists holding the same images make the
// levels unequal.
bool TRPListLevel::IsSimpleEqual(TRPListLevel* v) {
  return ListType == v->ListType && StartFrom == v->StartFrom && ImageList == v->ImageList &&
         ImageIndex == v->ImageIndex && FormatString == v->FormatString &&
         FormatStringW == v->FormatStringW && LeftIndent == v->LeftIndent && FirstIndent == v->FirstIndent &&
         MarkerIndent == v->MarkerIndent && MarkerAlignment == v->MarkerAlignment && Options == v->Options &&
         FontsEqual(v) && PicturesEqual(*v);
}

// The type outweighs all else: a level of the same type with nothing else in common scores 5000,
// while one of another type that agrees everywhere else gets 11 * 100 + 200 = 1300. A full match
// gives 6300.
Longint TRPListLevel::SimilarityValue(TRPListLevel* v) {
  Longint r = ListType == v->ListType ? 5000 : 0;
  const bool same[] = {StartFrom == v->StartFrom,
                       ImageList == v->ImageList,
                       ImageIndex == v->ImageIndex,
                       FormatString == v->FormatString,
                       FormatStringW == v->FormatStringW,
                       LeftIndent == v->LeftIndent,
                       MarkerIndent == v->MarkerIndent,
                       MarkerAlignment == v->MarkerAlignment,
                       Options == v->Options,
                       FontsEqual(v),
                       PicturesEqual(*v)};
  for (bool b : same)
    if (b) r += 100;
  if (FirstIndent == v->FirstIndent) r += 200;
  return r;
}

AnsiString TRPListLevel::GetDisplayName() {
  // Indexed by ListType, so the words must keep the order of the enumerators. The test below keeps
  // a larger value from reading past the end.
  static const char* const kTypeWords[] = {
      "bullet",   "pic",      "image-list",         "1,2,3",         "a,b,c", "A,B,C",
      "i,ii,iii", "I,II,III", "image-list counter", "unicode bullet"};
  const AnsiString word = ListType <= rplstUnicodeBullet ? kTypeWords[ListType] : "";
  return word + " " + std::to_string(LeftIndent) + "/" + std::to_string(MarkerIndent) + "/" +
         std::to_string(FirstIndent);
}

AnsiString TRPListLevel::GetIndentCSS() const {
  // In 64 bits: indents read from a file may be anywhere in the 32-bit range.
  const Int64 d = Int64{MarkerIndent} - LeftIndent;
  // A marker left of the text hangs. With MarkerIndent 0 and LeftIndent 24, d is -24: margin 0
  // plus padding 24 puts the text at 24, and text-indent -24 pulls the first line back to 0.
  // Otherwise the first line is pushed right, as with 36 and 24: margin 24, text-indent 12.
  if (d < 0)
    return "text-indent: " + std::to_string(d) + "px; padding-left: " + std::to_string(-d) +
           "px; margin-left: " + std::to_string(MarkerIndent) + "px;";
  return "text-indent: " + std::to_string(d) + "px; margin-left: " + std::to_string(LeftIndent) + "px;";
}

void TRPListLevel::HTMLOpenTag(TStream* stream, bool useCSS) {
  AnsiString styleAttr;
  if (useCSS) {
    const int i = Index();
    // Nested HTML lists add up their margins, so only the step from the previous level is written:
    // LeftIndent 48 after a level with 24 gives a margin of 24. The first level counts from 0.
    const Longint prevLeft = i > 0 ? static_cast<TRPListLevel*>(Collection()->Items(i - 1))->LeftIndent : 0;
    const Int64 margin = Int64{LeftIndent} - prevLeft;
    const AnsiString text =
        MarkerIndent < LeftIndent
            ? "text-indent: " + std::to_string(FirstIndent) + "px; margin-left: " + std::to_string(margin) +
                  "px; list-style-position: outside;"
            : "text-indent: " + std::to_string(Int64{MarkerIndent} - LeftIndent) +
                  "px; margin-left: " + std::to_string(margin) + "px; list-style-position: inside;";
    styleAttr = " style=\"" + text + "\"";
  }
  if (!HasNumbering()) return WriteHtmlText(stream, "<ul" + styleAttr + ">");
  AnsiString typeAttr;
  switch (ListType) {
    case rplstLowerAlpha:
      typeAttr = " type=a";
      break;
    case rplstUpperAlpha:
      typeAttr = " type=A";
      break;
    case rplstLowerRoman:
      typeAttr = " type=i";
      break;
    case rplstUpperRoman:
      typeAttr = " type=I";
      break;
    // Decimal lists and image-list counters get no type attribute, which browsers show as 1, 2, 3.
    default:
      break;
  }
  WriteHtmlText(stream, "<ol" + typeAttr + styleAttr + ">");
}

// Uses the same test as HTMLOpenTag so that the tags pair up. ListType must not change between the
// two calls.
void TRPListLevel::HTMLCloseTag(TStream* stream) const {
  WriteHtmlText(stream, HasNumbering() ? "</ol>" : "</ul>");
}

TRPListLevelCollection::TRPListLevelCollection(TRPListInfo* owner)
    : TOwnedCollection(owner, &TRPListLevel::ClassInfo) {}

// Levels are compared by position, so the same levels in another order are not equal.
bool TRPListLevelCollection::IsSimpleEqual(TRPListLevelCollection* value) {
  if (Count() != value->Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetItem(i)->IsSimpleEqual(value->GetItem(i))) return false;
  return true;
}

TRPListInfo::TRPListInfo(TCollection* collection) : TCustomRPInfo(collection) { StyleName = "List Style"; }

// 0 means that no ID has been given yet. Random yields 0 to 2147483645, so with the 1 added the ID
// is never 0 and fits in 32 bits. Once drawn, it stays.
Longint TRPListInfo::GetListID() {
  if (FListID == 0) FListID = Random(2147483646) + 1;
  return FListID;
}

bool TRPListInfo::HasNumbering() const {
  for (int i = 0; i < Levels.Count(); ++i)
    if (Levels[i]->HasNumbering()) return true;
  return false;
}

bool TRPListInfo::HasTextNumbering() const {
  for (int i = 0; i < Levels.Count(); ++i)
    if (Levels[i]->HasTextNumbering()) return true;
  return false;
}

// GetListID may draw an ID for the source, so assigning can change the source as well. The
// inherited Assign runs for any source and comes last.
void TRPListInfo::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TRPListInfo*>(source)) {
    Levels.Assign(&s->Levels);
    OneLevelPreview = s->OneLevelPreview;
    // A copy is the same list: a merged or loaded list style keeps the identity its markers refer to.
    FListID = s->GetListID();
  }
  TCustomRPInfo::Assign(source);
}

bool TRPListInfo::IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) {
  auto* v = dynamic_cast<TRPListInfo*>(value);
  if (!v || OneLevelPreview != v->OneLevelPreview || Levels.Count() != v->Levels.Count()) return false;
  // Asking for the IDs creates missing ones, so two lists that had none get separate random IDs
  // here. ignoreReferences avoids both the comparison and this side effect.
  if (!ignoreReferences && GetListID() != v->GetListID()) return false;
  return Levels.IsSimpleEqual(&v->Levels) && (!CompareStyleNames || StyleName == v->StyleName);
}

bool TRPListInfo::IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList*) {
  return IsSimpleEqual(value, true);
}

// Two one-level lists that match in everything but the ID score 100 + 6300 = 6400, and 6450 with
// the same ID. Each level without a partner costs 100, so 9 levels against 1 lose 800 and a poor
// match can end below 0. The sum is kept in 64 bits and limited to 32 at the end.
Longint TRPListInfo::SimilarityValue(TCustomRPInfo* value) {
  auto* v = dynamic_cast<TRPListInfo*>(value);
  if (!v) return 0;
  Int64 r = 0;
  if (GetListID() == v->GetListID()) r += 50;
  if (OneLevelPreview == v->OneLevelPreview) r += 100;
  const int common = std::min(Levels.Count(), v->Levels.Count());
  for (int i = 0; i < common; ++i) r += Levels[i]->SimilarityValue(v->Levels[i]);
  r -= Int64{100} * (std::max(Levels.Count(), v->Levels.Count()) - common);
  return Clamp32(r);
}

// An index out of range gives the placeholder list instead of null, so callers can use the result
// without a test.
TRPListInfo* TRPListInfos::GetItem(int index) {
  if (index < 0 || index >= Count()) return GetInvalidItem();
  return static_cast<TRPListInfo*>(Items(index));
}

TRPListInfo* TRPListInfos::GetInvalidItem() {
  if (!FInvalidItem) {
    // Made with the style sheet's own list class when there is one, and with no collection, so it
    // does not add to Count. It is created once and owned here, so changes made to it remain.
    const TCollectionItemClass cls = FStyle ? FStyle->GetListStyleClass() : ItemClass();
    FInvalidItem.reset(static_cast<TRPListInfo*>(cls->Create(nullptr)));
    // One level, so that a marker of any level number finds something to draw with.
    FInvalidItem->Levels.Add();
  }
  return FInvalidItem.get();
}

// Clears the pointer in each level that refers to the component, so that none is left pointing at
// it. The placeholder list is not visited.
void TRPListInfos::RemoveImageListReferences(const TComponent* component) {
  for (int i = 0; i < Count(); ++i) {
    TRPListLevelCollection& levels = GetItem(i)->Levels;
    for (int j = 0; j < levels.Count(); ++j)
      if (levels[j]->RefersToImageList(component)) levels[j]->ImageList = nullptr;
  }
}

}  // namespace tk
