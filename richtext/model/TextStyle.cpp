// Text styles: defaults, assignment, equality, the closeness score and the placeholder style.
#include "richtext/model/TextStyle.h"

#include <algorithm>
#include <climits>

#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SaturatingMath.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Holds text styles as collection items and answers three questions about them: whether two are
// equal, how close they are, and which one in a collection can stand in for another. Assignment
// and comparison are layered: each class handles its own fields and passes the rest to its base.
// The collection's searches rest on IsEqual with a set of properties to ignore, and on GetItem,
// which answers a bad index with a placeholder style instead of null. CompareStyleNames is a
// global switch that makes style names count in both equality tests.
TK_IMPLEMENT_CLASS(TCustomRPInfo, TCollectionItem)
TK_IMPLEMENT_CLASS(TCustomRPFontInfo, TCustomRPInfo)
TK_IMPLEMENT_CLASS(TFontInfo, TCustomRPFontInfo)
TK_IMPLEMENT_CLASS(TCustomRPInfos, TOwnedCollection)
TK_IMPLEMENT_CLASS(TFontInfos, TCustomRPInfos)

bool CompareStyleNames = false;
bool ResetStandardOnMerge = true;

namespace {

// Ignores case, so "Arial" and "ARIAL" count as one font in the equality tests and in the score.
bool SameFontName(const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) == 0; }

}  // namespace

TCustomRPInfo::TCustomRPInfo(TCollection* collection) : TCollectionItem(collection) {}

// Takes over the fields shared by all style kinds; a source that is not a style is left to the
// collection item's own Assign.
void TCustomRPInfo::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TCustomRPInfo*>(source)) {
    BaseStyleNo = s->BaseStyleNo;
    StyleName = s->StyleName;
    Standard = s->Standard;
    StyleTemplateId = s->StyleTemplateId;
    return;
  }
  TCollectionItem::Assign(source);
}

TCustomRPFontInfo::TCustomRPFontInfo(TCollection* collection) : TCustomRPInfo(collection) {
  StyleName = "Font Style";
}

// A source that AssignFromFont accepts ends the work there, leaving the name, base style and
// template untouched. A style source has its font fields copied here and its shared fields by the
// base call, which also runs for sources of other kinds.
void TCustomRPFontInfo::Assign(TPersistent* source) {
  if (AssignFromFont(source)) return;
  if (auto* s = dynamic_cast<TCustomRPFontInfo*>(source)) {
    BiDiMode = s->BiDiMode;
    Jump = s->Jump;
    JumpCursor = s->JumpCursor;
    FontName = s->FontName;
    Size = s->Size;
    Color = s->Color;
    BackColor = s->BackColor;
    HoverColor = s->HoverColor;
    HoverBackColor = s->HoverBackColor;
    Style = s->Style;
    StyleEx = s->StyleEx;
    VShift = s->VShift;
    Charset = s->Charset;
    Protection = s->Protection;
    Options = s->Options;
    CharScale = s->CharScale;
    CharSpacing = s->CharSpacing;
  }
  TCustomRPInfo::Assign(source);
}

void TCustomRPFontInfo::AssignTo(TPersistent* dest) {
  if (!AssignToFont(dest)) TCustomRPInfo::AssignTo(dest);
}

// Copies only the properties named in p. Members of the Style, StyleEx and Options sets are
// switched one by one, since assigning a whole set would overwrite members that were not selected:
// with p holding only rpfiBold, an italic style given a bold, upright source ends up bold and
// italic.
void TCustomRPFontInfo::AssignSelectedProperties(TCustomRPFontInfo* s, TRPFontInfoProperties p) {
  auto copyStyle = [&](TRPFontInfoProperty id, TFontStyle fs) {
    if (!p.Contains(id)) return;
    if (s->Style.Contains(fs))
      Style.Include(fs);
    else
      Style.Exclude(fs);
  };
  auto copyStyleEx = [&](TRPFontInfoProperty id, TRPFontStyleEx fs) {
    if (!p.Contains(id)) return;
    if (s->StyleEx.Contains(fs))
      StyleEx.Include(fs);
    else
      StyleEx.Exclude(fs);
  };
  auto copyOption = [&](TRPFontInfoProperty id, TRPTextOption o) {
    if (!p.Contains(id)) return;
    if (s->Options.Contains(o))
      Options.Include(o);
    else
      Options.Exclude(o);
  };
  if (p.Contains(rpfiFontName)) FontName = s->FontName;
  if (p.Contains(rpfiSize)) Size = s->Size;
  if (p.Contains(rpfiCharset)) Charset = s->Charset;
  copyStyle(rpfiBold, fsBold);
  copyStyle(rpfiItalic, fsItalic);
  copyStyle(rpfiUnderline, fsUnderline);
  copyStyle(rpfiStrikeout, fsStrikeOut);
  copyStyleEx(rpfiOverline, rpfsOverline);
  copyStyleEx(rpfiAllCaps, rpfsAllCaps);
  if (p.Contains(rpfiVShift)) VShift = s->VShift;
  if (p.Contains(rpfiColor)) Color = s->Color;
  if (p.Contains(rpfiBackColor)) BackColor = s->BackColor;
  if (p.Contains(rpfiJump)) Jump = s->Jump;
  if (p.Contains(rpfiHoverBackColor)) HoverBackColor = s->HoverBackColor;
  if (p.Contains(rpfiHoverColor)) HoverColor = s->HoverColor;
  if (p.Contains(rpfiJumpCursor)) JumpCursor = s->JumpCursor;
  if (p.Contains(rpfiProtection)) Protection = s->Protection;
  if (p.Contains(rpfiCharScale)) CharScale = s->CharScale;
  if (p.Contains(rpfiBiDiMode)) BiDiMode = s->BiDiMode;
  if (p.Contains(rpfiCharSpacing)) CharSpacing = s->CharSpacing;
  copyOption(rpfiHTMLCode, rpteoHTMLCode);
  copyOption(rpfiRTFCode, rpteoRTFCode);
}

// The second parameter has no effect at this level, because no reference to another style is
// compared here; TFontInfo's override uses it for NextStyleNo. BaseStyleNo and Standard do not
// take part, so styles differing only in those are equal.
bool TCustomRPFontInfo::IsSimpleEqual(TCustomRPInfo* value, bool) {
  auto* v = dynamic_cast<TCustomRPFontInfo*>(value);
  if (!v) return false;
  if (!(Size == v->Size && Charset == v->Charset && Style == v->Style && StyleEx == v->StyleEx &&
        SameFontName(FontName, v->FontName) && VShift == v->VShift && Color == v->Color &&
        BackColor == v->BackColor && Jump == v->Jump))
    return false;
  // Hover colours and the jump cursor matter only for hypertext styles. Jump is already known to
  // be equal on both sides, so testing one is enough.
  if (Jump &&
      !(HoverColor == v->HoverColor && HoverBackColor == v->HoverBackColor && JumpCursor == v->JumpCursor))
    return false;
  if (!(Protection == v->Protection && Options == v->Options && CharScale == v->CharScale &&
        CharSpacing == v->CharSpacing && BiDiMode == v->BiDiMode))
    return false;
  return !CompareStyleNames || StyleName == v->StyleName;
}

// The set ig lists the properties that may differ. Each member of Style, StyleEx and Options is
// tested separately so that, for example, bold can be ignored while italic must still match.
bool TCustomRPFontInfo::IsEqual(TCustomRPFontInfo* v, TRPFontInfoProperties ig) {
  auto same = [&](TRPFontInfoProperty id, bool equal) { return ig.Contains(id) || equal; };
  if (!(same(rpfiSize, Size == v->Size) && same(rpfiCharset, Charset == v->Charset) &&
        same(rpfiBold, Style.Contains(fsBold) == v->Style.Contains(fsBold)) &&
        same(rpfiItalic, Style.Contains(fsItalic) == v->Style.Contains(fsItalic)) &&
        same(rpfiUnderline, Style.Contains(fsUnderline) == v->Style.Contains(fsUnderline)) &&
        same(rpfiStrikeout, Style.Contains(fsStrikeOut) == v->Style.Contains(fsStrikeOut)) &&
        same(rpfiOverline, StyleEx.Contains(rpfsOverline) == v->StyleEx.Contains(rpfsOverline)) &&
        same(rpfiAllCaps, StyleEx.Contains(rpfsAllCaps) == v->StyleEx.Contains(rpfsAllCaps)) &&
        same(rpfiFontName, SameFontName(FontName, v->FontName)) && same(rpfiVShift, VShift == v->VShift) &&
        same(rpfiColor, Color == v->Color) && same(rpfiBackColor, BackColor == v->BackColor) &&
        same(rpfiJump, Jump == v->Jump)))
    return false;
  // When rpfiJump is ignored the two Jump values may differ, and then this style's value alone
  // decides whether the hover properties are compared.
  if (Jump && !(same(rpfiHoverColor, HoverColor == v->HoverColor) &&
                same(rpfiHoverBackColor, HoverBackColor == v->HoverBackColor) &&
                same(rpfiJumpCursor, JumpCursor == v->JumpCursor)))
    return false;
  if (!(same(rpfiProtection, Protection == v->Protection) &&
        same(rpfiRTFCode, Options.Contains(rpteoRTFCode) == v->Options.Contains(rpteoRTFCode)) &&
        same(rpfiHTMLCode, Options.Contains(rpteoHTMLCode) == v->Options.Contains(rpteoHTMLCode)) &&
        same(rpfiCharScale, CharScale == v->CharScale) &&
        same(rpfiCharSpacing, CharSpacing == v->CharSpacing) && same(rpfiBiDiMode, BiDiMode == v->BiDiMode) &&
        same(rpfiBaseStyleNo, BaseStyleNo == v->BaseStyleNo)))
    return false;
  return !CompareStyleNames || StyleName == v->StyleName;
}

// Adds up a score in which a higher value means a closer match, for picking a substitute when no
// equal style exists. The sum is kept in 64 bits and clamped to the Longint range at the end. A
// value that is not a font style scores 0.
Longint TCustomRPFontInfo::SimilarityValue(TCustomRPInfo* value) {
  auto* v = dynamic_cast<TCustomRPFontInfo*>(value);
  if (!v) return 0;
  Int64 r = Int64{WeightedIntSimilarity(v->Size, Size, 10000)} +
            WeightedIntSimilarity(v->VShift, VShift, 1000) +
            WeightedIntSimilarity(v->CharScale, CharScale, 300) +
            WeightedIntSimilarity(v->CharSpacing, CharSpacing, 1000);
  r += WeightedColorSimilarity(v->Color, Color, 3333, 3000);
  r += WeightedColorSimilarity(v->BackColor, BackColor, 10000, 50000);
  if (BiDiMode == v->BiDiMode) r += 10000;
  if (SameFontName(FontName, v->FontName)) r += 10000;
  for (TFontStyle fs : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (Style.Contains(fs) == v->Style.Contains(fs)) r += 50000;
  for (TRPFontStyleEx fs : {rpfsOverline, rpfsAllCaps})
    if (StyleEx.Contains(fs) == v->StyleEx.Contains(fs)) r += 50000;
  // An extra reward when both styles are plain or both are decorated. Bold against italic agrees
  // on four of the six flags, giving 200000 plus this 50000; bold against plain agrees on five,
  // giving 250000 without it, so the two cases tie.
  if ((Style.Empty() && StyleEx.Empty()) == (v->Style.Empty() && v->StyleEx.Empty())) r += 50000;
  if (Jump && v->Jump) {
    if (JumpCursor == v->JumpCursor) r += 5000;
    // Hover colours use the same weights as the normal colours but count half, and only between
    // two hypertext styles.
    r += WeightedColorSimilarity(v->HoverColor, HoverColor, 3333, 3000) / 2;
    r += WeightedColorSimilarity(v->HoverBackColor, HoverBackColor, 10000, 50000) / 2;
  }
  // Differing protection is a penalty, not just a missing reward, so it outweighs any two of the
  // 50000 matches.
  if (Protection != v->Protection) r -= 100000;
  for (TRPTextOption o : {rpteoHTMLCode, rpteoRTFCode})
    if (Options.Contains(o) == v->Options.Contains(o)) r += 50000;
  // Equal charsets earn the full 50000; if they differ but one side is 1, a quarter of that is
  // given.
  if (Charset == v->Charset)
    r += 50000;
  else if (Charset == 1 || v->Charset == 1)
    r += 12500;
  return Clamp32(r);
}

void TCustomRPFontInfo::FillLogFont(TRPLogFont& lf, Longint canvasPPI, bool canUseCustomPPI) {
  lf = TRPLogFont();
  auto* owner = dynamic_cast<TFontInfos*>(Collection());
  // The collection's own resolution replaces the canvas's only when the caller allows it, the
  // style belongs to a TFontInfos and PixelsPerInch is not 0.
  const Longint ppi =
      (canUseCustomPPI && owner && owner->PixelsPerInch != 0) ? owner->PixelsPerInch : canvasPPI;
  // GDI reads a negative height as character height rather than cell height. Size is in points, 72
  // to the inch: 10 points at 96 pixels per inch give 13.33, rounded to -13.
  lf.Height = -MulDiv(Size, ppi, 72);
  lf.Weight = Style.Contains(fsBold) ? 700 : 400;
  lf.Italic = Style.Contains(fsItalic);
  lf.Underline = Style.Contains(fsUnderline);
  lf.StrikeOut = Style.Contains(fsStrikeOut);
  lf.CharSet = Charset;
  // A longer font name is cut so that the last byte of FaceName remains for the terminating zero.
  const size_t n = std::min(FontName.size(), sizeof lf.FaceName - 1);
  std::copy_n(FontName.data(), n, lf.FaceName);
}

// A source that is only a TCustomRPFontInfo has none of these three fields, so they keep their
// values while the base call copies the rest.
void TFontInfo::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TFontInfo*>(source)) {
    Unicode = s->Unicode;
    NextStyleNo = s->NextStyleNo;
    ModifiedProperties = s->ModifiedProperties;
  }
  TCustomRPFontInfo::Assign(source);
}

bool TFontInfo::IsSimpleEqual(TCustomRPInfo* value, bool ignoreReferences) {
  if (!TCustomRPFontInfo::IsSimpleEqual(value, ignoreReferences)) return false;
  auto* v = dynamic_cast<TFontInfo*>(value);
  if (!v) return true;
  return Unicode == v->Unicode && ModifiedProperties == v->ModifiedProperties &&
         StyleTemplateId == v->StyleTemplateId && (ignoreReferences || NextStyleNo == v->NextStyleNo);
}

// Compares styles from two collections whose numbering differs: mapping turns a style number on
// the value's side into one on this side. If value's NextStyleNo is 2 and mapping's item 2 is 5,
// this style's NextStyleNo must be 5. A negative number skips that check.
bool TFontInfo::IsSimpleEqualEx(TCustomRPInfo* value, TRPIntegerList* mapping) {
  if (!IsSimpleEqual(value, true)) return false;
  auto* v = dynamic_cast<TFontInfo*>(value);
  if (!v || v->NextStyleNo < 0) return true;
  if (v->NextStyleNo >= mapping->Count()) {
    // This changes the style passed in: a reference beyond the mapping leads nowhere, so it is
    // cleared and the styles count as equal.
    v->NextStyleNo = -1;
    return true;
  }
  return mapping->GetItem(v->NextStyleNo) == NextStyleNo;
}

bool TFontInfo::IsEqual(TCustomRPFontInfo* value, TRPFontInfoProperties ig) {
  if (!TCustomRPFontInfo::IsEqual(value, ig)) return false;
  auto* v = dynamic_cast<TFontInfo*>(value);
  if (!v) return true;
  // The template and the modified properties have no entry in ig here, so a difference in either
  // makes the styles unequal whatever the caller ignores.
  return (ig.Contains(rpfiUnicode) || Unicode == v->Unicode) &&
         (ig.Contains(rpfiNextStyleNo) || NextStyleNo == v->NextStyleNo) &&
         StyleTemplateId == v->StyleTemplateId && ModifiedProperties == v->ModifiedProperties;
}

TCustomRPInfos::TCustomRPInfos(TRPStyle* owner, TCollectionItemClass itemClass)
    : TOwnedCollection(owner, itemClass), FStyle(owner) {}

// A string list receives the style names in index order, replacing its contents, so a line's index
// is also the style number.
void TCustomRPInfos::AssignTo(TPersistent* dest) {
  auto* strings = dynamic_cast<TStrings*>(dest);
  if (!strings) return TOwnedCollection::AssignTo(dest);
  strings->Clear();
  for (int i = 0; i < Count(); ++i) strings->Add(static_cast<TCustomRPInfo*>(Items(i))->StyleName);
}

TFontInfos::TFontInfos(TRPStyle* owner, TCollectionItemClass itemClass) : TCustomRPInfos(owner, itemClass) {}
TFontInfos::~TFontInfos() = default;

// A bad index yields the placeholder, so callers can use the result without a null test. That
// object is shared by all bad indexes of this collection.
TFontInfo* TFontInfos::GetItem(int index) {
  if (index < 0 || index >= Count()) return GetInvalidItem();
  return static_cast<TFontInfo*>(Items(index));
}

TFontInfo* TFontInfos::GetInvalidItem() {
  if (!FInvalidItem) {
    const TCollectionItemClass cls = FStyle ? FStyle->GetTextStyleClass() : ItemClass();
    // Created without a collection, so it does not become an item and Count and the style numbers
    // stay as they are.
    FInvalidItem.reset(static_cast<TFontInfo*>(cls->Create(nullptr)));
    if (Count() > 0) FInvalidItem->Assign(Items(0));
    // Set after the Assign, which would otherwise overwrite them with style 0's colours; white on
    // red makes text with a bad style number stand out.
    FInvalidItem->Color = clWhite;
    FInvalidItem->BackColor = clRed;
  }
  return FInvalidItem.get();
}

// Here mask names the properties that must match, so it is inverted for IsEqual. The base style is
// tried first to avoid a needless change of number, then the lowest matching index wins; -1 means
// none was found.
int TFontInfos::FindEqualStyle(int baseStyle, TFontInfo* style, TRPFontInfoProperties mask) {
  const TRPFontInfoProperties ignore = RPAllFontInfoProperties - mask;
  if (baseStyle >= 0 && baseStyle < Count() && style->IsEqual(GetItem(baseStyle), ignore)) return baseStyle;
  for (int i = 0; i < Count(); ++i)
    if (i != baseStyle && style->IsEqual(GetItem(i), ignore)) return i;
  return -1;
}

// Looks for a non-Unicode style with the given charset that otherwise equals the base. Charset and
// Unicode are ignored in IsEqual because they are tested directly: the base may differ in exactly
// those two. The result is -1 when no such style exists.
int TFontInfos::FindStyleWithCharset(int baseStyle, Byte charset) {
  TFontInfo* base = GetItem(baseStyle);
  if (base->Charset == charset && !base->Unicode) return baseStyle;
  for (int i = 0; i < Count(); ++i) {
    TFontInfo* s = GetItem(i);
    if (i != baseStyle && s->Charset == charset && !s->Unicode &&
        base->IsEqual(s, {rpfiCharset, rpfiUnicode}))
      return i;
  }
  return -1;
}

}  // namespace tk
