// RTF import: the text style and paragraph style of each imported run, either the one the settings name,
// the closest existing one by a similarity score, or an exact match that is added when missing; a link's
// run always in a link style.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "richtext/formats/RTFImport.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// Rounded to the nearest integer (halves to even) and kept within what a style field holds.
Longint RoundClamped(double v) {
  // Clamping does not help with NaN, and converting it to an integer is undefined.
  if (!std::isfinite(v)) return 0;
  return static_cast<Longint>(std::clamp(std::nearbyint(v), -1.0e9, 1.0e9));
}

// The run's font as a text style would carry it.
struct TRunFont {
  // The defaults describe a run before RunFont fills it; the name and charset keep them when the
  // reader's font index is not in the table and no name is given.
  AnsiString Name;
  Byte Charset = 1;
  Longint Size = 10;
  TColor Color = clWindowText, BackColor = clNone;
  TFontStyles Styles;
  bool Caps = false;
  Longint Scale = 100;
  Longint Spacing = 0;  // pixels
  // Only the direction is kept, because styles are compared by the sign of their shift and not by
  // its size.
  int Script = 0;       // the sign of VShift: -1 subscript, 1 superscript
};

// A style raised by 30 and one raised by 45 both count as superscript, so a sheet's own
// superscript style can be reused.
int ScriptClass(Longint vshift) { return vshift < 0 ? -1 : vshift > 0 ? 1 : 0; }

// A paragraph border as the style sheet draws it.
struct TBorderParams {
  // While this is false the other fields keep their defaults, and callers must not take them for a
  // real border.
  bool Lines = false;
  TRPBorderStyle Style = rpbNone;
  Longint Width = 0, Internal = 0;
  TColor Color = clNone;
  // This order is also the index that FindSide takes, so sides 2 and 3 are the right and bottom
  // ones.
  Longint Offsets[4] = {};  // left, top, right, bottom
  bool Visible[4] = {};
};

// One side's RTF border type and width (twips) as style, width and internal width.
void SideStyle(const TRPRTFBorderSide& side, bool rightOrBottom, double f, TRPBorderStyle& style,
               Longint& width, Longint& internal) {
  const double c = side.Width * f;
  const Longint w = RoundClamped(c);
  // Which of the two lines lies outside depends on the side, so the thick-and-thin styles change
  // places between left or top and right or bottom.
  const TRPBorderStyle thinThick = rightOrBottom ? rpbThickInside : rpbThickOutside;
  const TRPBorderStyle thickThin = rightOrBottom ? rpbThickOutside : rpbThickInside;
  internal = 0;
  switch (side.Type) {
    case 0:
      style = rpbNone, width = 0;
      break;
    case 2:
      style = rpbSingle, width = RoundClamped(c * 2);
      break;
    case 4:
    case 22:
      // The internal width grows with the line: 30 twips at 1/15 are 2 pixels, giving lines of 2
      // with an internal width of 3.
      style = rpbDouble, width = w, internal = 2 * w - 1;
      break;
    case 7:
      style = rpbSingle, width = 1;
      break;
    case 11:
      style = rpbTriple, width = w, internal = 2 * w - 1;
      break;
    case 12:
      // Integer division rounds the half up: at 2 pixels the width is 1 and the internal width 1 +
      // (1 + 1) / 2 = 2.
      style = thinThick, width = RoundClamped(c / 2), internal = width + (width + 1) / 2;
      break;
    case 13:
      // The added pixel keeps the line visible for narrow borders: at 2 pixels, 0.75 rounds to 1
      // and the width becomes 2, with an internal width of 3.
      style = thickThin, width = RoundClamped(c * 3 / 8) + 1, internal = width + (width + 1) / 2;
      break;
    case 14:
      style = rpbTriple, width = RoundClamped(c / 3), internal = 2 * width - 1;
      break;
    case 15:
      style = thinThick, width = RoundClamped(c / 2), internal = 2 * width + (width + 1) / 2;
      break;
    case 16:
      style = thickThin, width = RoundClamped(c / 2), internal = 2 * width + (width + 1) / 2;
      break;
    case 17:
      style = rpbTriple, width = RoundClamped(c / 2), internal = 3 * width - 1;
      break;
    case 18:
      style = thinThick, width = 1, internal = w + 1;
      break;
    case 19:
      style = thickThin, width = 1, internal = w + 1;
      break;
    case 20:
      style = rpbTriple, width = 1, internal = w;
      break;
    default:
      if (side.Type <= 27)
        style = rpbSingle, width = w;
      else
        style = rpbNone, width = 0;  // types we do not know draw nothing
      break;
  }
  // A very thin border can round to width 0, where 2 * width - 1 would be -1.
  internal = std::max<Longint>(internal, 0);
}

// Reduces the four RTF sides to the one style, width and colour that a paragraph style can hold.
// Each side keeps only its own offset and whether it is visible.
TBorderParams BorderParams(const TRPRTFParaProperties& para, double f) {
  TBorderParams b;
  const TRPRTFParaBorder* border = para.FindBorder();
  if (!border || !border->HasLines()) return b;
  b.Lines = true;
  // The first side in this order that has a line lends its look to the whole border, so a thick
  // left side is drawn like the top one when both exist.
  static constexpr int kMainOrder[] = {1, 0, 3, 2};  // top, left, bottom, right
  // Dereferenced below without a test: the code relies on HasLines being true only when some side
  // has a nonzero type.
  const TRPRTFBorderSide* main = nullptr;
  int mainSide = 0;
  for (int side : kMainOrder) {
    const TRPRTFBorderSide* s = border->FindSide(side);
    if (s && s->Type != 0) {
      main = s, mainSide = side;
      break;
    }
  }
  for (int side = 0; side < 4; ++side) {
    const TRPRTFBorderSide* s = border->FindSide(side);
    // The offset is kept even for a side that has no line, so such a side still takes part in the
    // style comparison.
    b.Offsets[side] = s ? RoundClamped(s->Space * f) : 0;
    b.Visible[side] = s && s->Type != 0;
  }
  b.Color = main->Color;
  SideStyle(*main, mainSide >= 2, f, b.Style, b.Width, b.Internal);
  return b;
}

// Asks a temporary border for its total width, so that the import measures a border just as
// ClosestParaStyle measures those of the sheet.
Longint BorderThickness(TRPBorderStyle style, Longint width, Longint internal) {
  TRPBorder border;
  border.Style = style;
  border.Width = width;
  border.InternalWidth = internal;
  return border.GetTotalWidth();
}

// The paragraph's geometry in pixels, widened so that its border fits.
struct TParaGeometry {
  Longint Left, Right, First, Before, After;
  Longint Percent;  // line spacing
};

// Converts indents and spacing to pixels. Passing an empty TBorderParams gives the plain values,
// as ClosestParaStyle needs; AddOrFindParaStyle passes the real border.
TParaGeometry Geometry(const TRPRTFParaProperties& para, const TBorderParams& b, double f) {
  // The values must follow the order of the fields. The last is line spacing in percent, 240 being
  // single: 360 gives 150. The sign is dropped, and 64-bit arithmetic keeps the product from
  // overflowing before the cap is applied.
  TParaGeometry g{
      RoundClamped(para.LeftIndent * f),
      RoundClamped(para.RightIndent * f),
      RoundClamped(para.FirstIndent * f),
      RoundClamped(para.SpaceBefore * f),
      RoundClamped(para.SpaceAfter * f),
      static_cast<Longint>(std::min<Int64>(std::llabs(Int64{para.LineSpacing}) * 100 / 240, 1000000))};
  if (b.Lines) {
    const Longint t = BorderThickness(b.Style, b.Width, b.Internal);
    // The larger value wins, they are not added: with an offset of 4 and a thickness of 1, an
    // indent of 0 becomes 5 while an indent of 48 stays.
    g.Left = std::max(g.Left, b.Offsets[0] + t);
    g.Before = std::max(g.Before, b.Offsets[1] + t);
    g.Right = std::max(g.Right, b.Offsets[2] + t);
    g.After = std::max(g.After, b.Offsets[3] + t);
  }
  return g;
}

// Kind 3 shares the right alignment; kinds without a case become left tabs.
TRPTabAlign TabAlign(Byte kind) {
  return kind == 1 || kind == 3 ? rptaRight : kind == 2 ? rptaCenter : rptaLeft;
}

// An unknown leader gives an empty string, the same as no leader, so a search can still match such
// a tab.
AnsiString TabLeader(Byte leader) {
  switch (leader) {
    case 1:
      return ".";
    case 2:
      return "\xB7";
    case 3:
      return "-";
    case 4:
      return "_";
    case 5:
      return "=";
    default:
      return {};
  }
}

}  // namespace

// The single conversion from twips for both style and list code. A value must be rounded the same
// way when it is stored and when it is searched for, or a style just added would not be found
// again.
Longint TRPRTFImport::Pixels(double twips) const { return RoundClamped(twips * FPixelsPerTwip); }

// ---------------------------------------------------------------------------------------------- text

namespace {

// The run's font from the reader's state; false when the font table is empty.
bool RunFont(TRPRTFReader& r, double f, TRunFont& run) {
  const TRPRTFCharProperties& cp = r.State().CharProps;
  // The index comes from the stream and may lie outside the table; then only an override can name
  // the font.
  const Longint index = cp.FontIndex;
  const bool hasFont = index >= 0 && index < r.FontTable().Count();
  if (hasFont) {
    const TRPRTFFont& font = r.FontTable().Items[static_cast<size_t>(index)];
    run.Name = font.Name;
    run.Charset = font.Charset;
  }
  if (!cp.FontNameOverride.empty()) {
    run.Name = cp.FontNameOverride;
    // The override otherwise keeps the charset of the table's font, which would be wrong for these
    // two symbol fonts.
    if (SameText(run.Name, "Symbol") || SameText(run.Name, "Wingdings")) run.Charset = 2;
  }
  run.Script = cp.Script == 1 ? -1 : cp.Script == 2 ? 1 : 0;
  // Subscript and superscript runs are matched at half size: 24 becomes 12, and 9 becomes 4, as
  // 4.5 rounds to even.
  run.Size = run.Script != 0 ? RoundClamped(cp.Size / 2.0) : cp.Size;
  run.Color = cp.Color;
  run.BackColor = cp.BackColor;
  run.Styles = TFontStyles::FromBits(cp.Styles & 0x0F);
  run.Caps = cp.ExtraStyles & rtfAllCaps;
  run.Scale = cp.Scale;
  run.Spacing = RoundClamped(cp.Spacing * f);
  // The other fields are filled even when this is false, so a caller can supply a face and use the
  // rest.
  return hasFont || !cp.FontNameOverride.empty();
}

// How close a style comes to the run's font.
Int64 TextStyleScore(const TFontInfo& s, const TRunFont& run) {
  // The weights rank the features. Charset, capitals, script and each font style are worth 50000,
  // a matching name only 10000, so a style in another face can beat one with the right face but
  // the wrong boldness.
  Int64 score = 0;
  if (SameText(s.FontName, run.Name)) score += 10000;
  if (s.Charset == run.Charset)
    score += 50000;
  else if (s.Charset == 1 || run.Charset == 1)
    score += 12500;
  score += WeightedIntSimilarity(run.Size, s.Size, 10000);
  score += WeightedColorSimilarity(s.Color, run.Color, 3333, 3000);
  score += WeightedColorSimilarity(s.BackColor, run.BackColor, 10000, 50000);
  if (s.StyleEx.Contains(rpfsAllCaps) == run.Caps) score += 50000;
  // Lacking a feature on both sides counts as agreement, just as having it does.
  for (TFontStyle fs : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (s.Style.Contains(fs) == run.Styles.Contains(fs)) score += 50000;
  // Sets plain text apart from styled text. For a bold run, an italic style agrees on underline
  // and strikeout only, yet gains this bonus because neither is plain.
  if ((s.Style == TFontStyles{}) == (run.Styles == TFontStyles{})) score += 50000;
  // At most 300 points: a run at 150 percent against a style at 100 gets 150. A difference above
  // 100 makes the term negative.
  score += RoundClamped((1.0 - std::fabs(double(s.CharScale) - double(run.Scale)) / 100.0) * 300);
  score += WeightedIntSimilarity(run.Spacing, s.CharSpacing, 10000);
  if (ScriptClass(s.VShift) == run.Script) score += 50000;
  // An overlined style is not ruled out, only cut to a quarter, so it wins only when the others
  // fit badly.
  if (s.StyleEx.Contains(rpfsOverline)) score /= 4;
  return score;
}

// The closest of the styles that `admits` (index, style) lets in, -1 when none scores above 0; ties keep
// the lower index.
template <class TAdmits>
Longint ClosestOf(TFontInfos* styles, const TRunFont& run, TAdmits admits) {
  // Since the best score starts at 0 and must be exceeded, a style with a score of 0 or less is
  // never chosen.
  Longint best = -1;
  Int64 bestScore = 0;
  for (int i = 0; i < styles->Count(); ++i) {
    const TFontInfo* s = styles->GetItem(i);
    if (!admits(i, *s)) continue;
    if (const Int64 score = TextStyleScore(*s, run); score > bestScore) best = i, bestScore = score;
  }
  return best;
}

}  // namespace

// Picks the text style for the current run by the mode in the settings. A specified style needs no
// style sheet and is returned as it is; the other modes give 0 when there is no sheet.
Longint TRPRTFImport::ChooseTextStyle(bool unicode, std::string_view text, bool unicodeText) {
  if (FSettings.TextStyleMode == rprsUseSpecified) return FSettings.TextStyleNo();
  if (!FStyle) return 0;
  return FSettings.TextStyleMode == rprsAddIfNeeded ? AddOrFindTextStyle(unicode)
                                                    : ClosestTextStyle(unicode, text, unicodeText);
}

// Finds a style with exactly the run's look, or adds one. Also called by ClosestTextStyle when a
// link has no suitable style, so it can add styles in that mode too.
Longint TRPRTFImport::AddOrFindTextStyle(bool unicode) {
  TRunFont run;
  const bool jump = InHyperlink();
  TFontInfos* styles = FStyle->TextStyles();
  if (!RunFont(FReader, FPixelsPerTwip, run)) {
    // Without a font a run has no look of its own to match; a link still needs a link style, which takes
    // the face of the sheet's first style.
    if (!jump || styles->Count() == 0) return 0;
    run.Name = styles->GetItem(0)->FontName;
    run.Charset = styles->GetItem(0)->Charset;
  }
  for (int i = 0; i < styles->Count(); ++i) {
    TFontInfo* s = styles->GetItem(i);
    // A style charset of 1 is accepted for any run. Raised or lowered text is compared by
    // direction only.
    if (SameText(s->FontName, run.Name) && s->Size == run.Size && s->Color == run.Color &&
        s->BackColor == run.BackColor && s->Style == run.Styles &&
        (s->Charset == run.Charset || s->Charset == 1) && s->CharScale == run.Scale &&
        s->CharSpacing == run.Spacing && s->StyleEx.Contains(rpfsAllCaps) == run.Caps &&
        !s->StyleEx.Contains(rpfsOverline) && ScriptClass(s->VShift) == run.Script && s->Unicode == unicode &&
        (s->Jump == jump || (!jump && FSettings.UseHypertextStyles)))
      return i;
  }
  // The fields set here are the ones compared above, so the next run of the same look finds this
  // style and does not add another.
  TFontInfo* s = styles->Add();
  s->Standard = false;
  // A run outside a link makes an ordinary style, even when the settings let such runs borrow link
  // styles.
  s->Jump = jump;
  s->Unicode = unicode;
  s->Style = run.Styles;
  s->Size = run.Size;
  s->Color = run.Color;
  s->BackColor = run.BackColor;
  s->FontName = run.Name;
  s->Charset = run.Charset;
  s->CharScale = run.Scale;
  s->CharSpacing = run.Spacing;
  // Only the sign is looked at when the style is searched for again, so these amounts affect the
  // look but not the match.
  s->VShift = run.Script < 0 ? -25 : run.Script > 0 ? 45 : 0;
  if (run.Caps) s->StyleEx.Include(rpfsAllCaps);
  return styles->Count() - 1;
}

// Picks by score, first among styles of the same kind, Unicode or 8-bit. A run outside a link then
// falls back to style 0; a link goes on to styles of the other kind and at last to adding one.
Longint TRPRTFImport::ClosestTextStyle(bool unicode, std::string_view text, bool unicodeText) {
  TRunFont run;
  // The result is not needed: without a font the name is empty and the charset is the default, and
  // the remaining features still decide the score.
  RunFont(FReader, FPixelsPerTwip, run);
  const bool jump = InHyperlink();
  TFontInfos* styles = FStyle->TextStyles();
  const Longint sameKind = ClosestOf(styles, run, [&](int, const TFontInfo& s) {
    // A link's run is admitted to link styles only. Ordinary text may also take a link style, but
    // only if the settings allow it.
    return s.Unicode == unicode && (s.Jump == jump || (!jump && FSettings.UseHypertextStyles));
  });
  if (sameKind >= 0 || !jump) return std::max<Longint>(sameKind, 0);
  // A link's run in any other style would lose the link, though the item kept its target. A link style of
  // the other kind takes it when it keeps the text (a Unicode one always); else one is made for the run
  // as the mode that adds styles makes it, and found again by the next link.
  const AnsiString raw = unicodeText ? AnsiString(text) : AnsiToRawUnicode(text, RunCodePage());
  // The text was brought to raw UTF-16 above so that one test serves both kinds of run. An 8-bit
  // style is admitted only if its code page can hold the whole text.
  const Longint otherKind = ClosestOf(styles, run, [&](int i, const TFontInfo& s) {
    return s.Jump && s.Unicode != unicode &&
           (s.Unicode || CanConvertRawUnicodeToAnsi(raw, FTarget->GetStyleCodePage(i)));
  });
  return otherKind >= 0 ? otherKind : AddOrFindTextStyle(unicode);
}

// ---------------------------------------------------------------------------------------------- paragraphs

Longint TRPRTFImport::LastParaNo() const { return FIndex > 0 ? FDoc->GetItem(FIndex - 1)->ParaNo : 0; }

// Gives the paragraph style for an item about to be added. FIndex must still point at the place of
// insertion, because the item before it may supply the answer.
Longint TRPRTFImport::ChooseParaStyle(TRPRTFPosition position) {
  // Such an item stays in the paragraph already begun, so it takes the previous item's style, or 0
  // at the start of the document, and not one from the reader's present state.
  if (position == rtf_ts_ContinuePara || position == rtf_ts_NewLine) return LastParaNo();
  switch (FSettings.ParaStyleMode) {
    case rprsUseSpecified:
      return FSettings.ParaStyleNo();
    case rprsAddIfNeeded:
      return FStyle ? AddOrFindParaStyle() : 0;
    default:
      return FStyle ? ClosestParaStyle() : 0;
  }
}

// Gives a style with the wanted alignment and no indents, spacing, border or background, so that
// none of these shift what is placed with it.
Longint TRPRTFImport::TableParaStyle(Byte alignment) {
  if (!FStyle) return 0;
  if (FSettings.ParaStyleMode == rprsUseSpecified) return FSettings.ParaStyleNo();
  const TRPAlignment align = alignment == 1 ? rpaRight : alignment == 2 ? rpaCenter : rpaLeft;
  TParaInfos* styles = FStyle->ParaStyles();
  for (int i = 0; i < styles->Count(); ++i) {
    const TParaInfo* s = styles->GetItem(i);
    if (s->Alignment == align && s->LeftIndent == 0 && s->RightIndent == 0 && s->FirstIndent == 0 &&
        s->SpaceBefore == 0 && s->SpaceAfter == 0 && s->Border.Style == rpbNone &&
        s->Background.Color == clNone)
      return i;
  }
  // Only the adding mode may extend the sheet; otherwise style 0 is used even though its alignment
  // may differ.
  if (FSettings.ParaStyleMode != rprsAddIfNeeded) return 0;
  TParaInfo* s = styles->Add();
  s->Standard = false;
  s->Alignment = align;
  return styles->Count() - 1;
}

// Looks for a style that agrees with the paragraph in every compared property and adds one when
// there is none. The first match wins, so the sheet's earlier styles are preferred.
Longint TRPRTFImport::AddOrFindParaStyle() {
  const TRPRTFParaProperties& para = FReader.State().ParaProps;
  const TBorderParams b = BorderParams(para, FPixelsPerTwip);
  const TParaGeometry g = Geometry(para, b, FPixelsPerTwip);
  // Larger alignment values from the stream are treated as justified, which keeps the cast within
  // the enumeration.
  const TRPAlignment align = static_cast<TRPAlignment>(std::min<Byte>(para.Alignment, rpaJustify));
  // With a positive SpacesInTab the tab stops are neither compared nor stored.
  const bool useTabs = FStyle->SpacesInTab <= 0;
  const TRPRTFTabList* tabs = para.FindTabs();
  const size_t tabCount = tabs ? tabs->size() : 0;
  TParaInfos* styles = FStyle->ParaStyles();
  for (int i = 0; i < styles->Count(); ++i) {
    TParaInfo* s = styles->GetItem(i);
    if (s->Alignment != align || s->LeftIndent != g.Left || s->RightIndent != g.Right ||
        s->FirstIndent != g.First || s->SpaceBefore != g.Before || s->SpaceAfter != g.After ||
        s->Background.Color != para.Color ||
        s->Options.Contains(rppaoKeepLinesTogether) != para.KeepLinesTogether ||
        s->Options.Contains(rppaoKeepWithNext) != para.KeepWithNext)
      continue;
    // Without multiple line spacing the style's own spacing is ignored in the search.
    if (para.LineSpacingMulti != 0) {
      if (s->LineSpacingType == rplsSpaceBetween) {
        // A style that spaces by a gap can stand in only for single or tighter spacing, and only
        // when its gap is 0 or 1 at most.
        if (!(s->LineSpacing < 2 && g.Percent < 101)) continue;
      } else if (!(s->LineSpacing == g.Percent || (s->LineSpacing < 100 && g.Percent < 100))) {
        continue;
      }
    }
    if (useTabs) {
      // The counts must agree before the loop, which would otherwise read past the style's tabs.
      // Tabs are compared in order, so the same stops in another order do not match.
      if (static_cast<size_t>(s->Tabs.Count()) != tabCount) continue;
      bool same = true;
      for (size_t t = 0; t < tabCount && same; ++t) {
        const TRPTabInfo* tab = s->Tabs.GetItem(static_cast<int>(t));
        const TRPRTFTab& rt = (*tabs)[t];
        same = tab->Position() == Pixels(rt.Position) && tab->Align == TabAlign(rt.Kind) &&
               tab->Leader == TabLeader(rt.Leader);
      }
      if (!same) continue;
    }
    const TRPBorder& sb = s->Border;
    if (!b.Lines) {
      if (sb.Style != rpbNone) continue;
    } else {
      // The internal width is compared only for borders of more than one line, as it has no
      // meaning for a single one.
      if (sb.Style != b.Style || sb.Width != b.Width || sb.Color != b.Color ||
          !sb.VisibleBorders.IsEqualToValues(b.Visible[0], b.Visible[1], b.Visible[2], b.Visible[3]) ||
          sb.BorderOffsets.Left != b.Offsets[0] || sb.BorderOffsets.Top != b.Offsets[1] ||
          sb.BorderOffsets.Right != b.Offsets[2] || sb.BorderOffsets.Bottom != b.Offsets[3] ||
          (sb.Style != rpbSingle && sb.InternalWidth != b.Internal))
        continue;
    }
    return i;
  }
  TParaInfo* s = styles->Add();
  s->Standard = false;
  s->Alignment = align;
  // The indents and spacing already include the room for the border, the same values the search
  // used.
  s->FirstIndent = g.First;
  s->LeftIndent = g.Left;
  s->RightIndent = g.Right;
  s->SpaceBefore = g.Before;
  s->SpaceAfter = g.After;
  if (para.LineSpacingMulti != 0)
    s->LineSpacing =
        static_cast<Longint>(std::clamp<Int64>(Int64{para.LineSpacing} * 100 / 240, -1000000, 1000000));
  s->Background.Color = para.Color;
  if (para.KeepLinesTogether) s->Options.Include(rppaoKeepLinesTogether);
  if (para.KeepWithNext) s->Options.Include(rppaoKeepWithNext);
  // The leader and alignment go through the same helpers as in the search, so that both sides of a
  // later comparison agree.
  if (useTabs)
    for (size_t t = 0; t < tabCount; ++t) {
      TRPTabInfo* tab = s->Tabs.Add();
      tab->SetPosition(Pixels((*tabs)[t].Position));
      tab->Leader = TabLeader((*tabs)[t].Leader);
      tab->Align = TabAlign((*tabs)[t].Kind);
    }
  if (b.Lines) {
    s->Border.Style = b.Style;
    s->Border.Width = b.Width;
    s->Border.InternalWidth = b.Internal;
    s->Border.Color = b.Color;
    s->Border.VisibleBorders.SetValues(b.Visible[0], b.Visible[1], b.Visible[2], b.Visible[3]);
    s->Border.BorderOffsets.Left = b.Offsets[0];
    s->Border.BorderOffsets.Top = b.Offsets[1];
    s->Border.BorderOffsets.Right = b.Offsets[2];
    s->Border.BorderOffsets.Bottom = b.Offsets[3];
  }
  return styles->Count() - 1;
}

// Scores each existing style against the paragraph and never adds one. Agreement on alignment and
// background weighs far more than the distances, which are worth 1000 each.
Longint TRPRTFImport::ClosestParaStyle() {
  const TRPRTFParaProperties& para = FReader.State().ParaProps;
  const TBorderParams b = BorderParams(para, FPixelsPerTwip);
  // Taken without the paragraph's border, because the room for a border is added below from the
  // style being scored.
  const TParaGeometry g = Geometry(para, TBorderParams{}, FPixelsPerTwip);
  const TRPAlignment align = static_cast<TRPAlignment>(std::min<Byte>(para.Alignment, rpaJustify));
  const TRPRTFTabList* tabs = para.FindTabs();
  const int tabCount = tabs ? static_cast<int>(tabs->size()) : 0;
  const TRPRTFParaBorder* border = para.FindBorder();
  TParaInfos* styles = FStyle->ParaStyles();
  // Style 0 is the answer when no style scores above 0; on a tie the lower index stays.
  Longint best = 0;
  Int64 bestScore = 0;
  for (int i = 0; i < styles->Count(); ++i) {
    TParaInfo* s = styles->GetItem(i);
    const TRPBorder& sb = s->Border;
    const Longint o = sb.GetTotalWidth();
    Int64 score = 0;
    if (s->Alignment == align) score += 50000;
    // For a paragraph with a left indent of 48 and a style whose border takes 3 pixels, the
    // style's indent is compared with 51.
    score += WeightedIntSimilarity(g.Left + o, s->LeftIndent, 1000);
    score += WeightedIntSimilarity(g.Right + o, s->RightIndent, 1000);
    score += WeightedIntSimilarity(g.First, s->FirstIndent, 1000);
    score += WeightedIntSimilarity(g.Before + o, s->SpaceBefore, 1000);
    score += WeightedIntSimilarity(g.After + o, s->SpaceAfter, 1000);
    score += WeightedColorSimilarity(s->Background.Color, para.Color, 10000, 50000);
    if (s->Options.Contains(rppaoKeepLinesTogether) == para.KeepLinesTogether) score += 500;
    if (s->Options.Contains(rppaoKeepWithNext) == para.KeepWithNext) score += 500;
    if (para.LineSpacingMulti != 0) {
      // A style that spaces by a gap above 1 is pushed back by 20000. Otherwise it earns 5000 if
      // the paragraph is at single spacing or less, and nothing if it is wider.
      if (s->LineSpacingType == rplsSpaceBetween)
        score += s->LineSpacing > 1 ? -20000 : std::max<Longint>(g.Percent, 100) == 100 ? 5000 : 0;
      else
        score += WeightedIntSimilarity(g.Percent, std::max<Longint>(s->LineSpacing, 100), 5000);
    }
    if (!b.Lines) {
      // A bordered style loses only this bonus for a plain paragraph, so it can still win on other
      // points.
      if (sb.Style == rpbNone) score += 20000;
    } else {
      // Both arrays use the side order left, top, right, bottom, to line up with b.Offsets and
      // FindSide.
      const Longint styleOffsets[4] = {sb.BorderOffsets.Left, sb.BorderOffsets.Top, sb.BorderOffsets.Right,
                                       sb.BorderOffsets.Bottom};
      const bool shown[4] = {sb.VisibleBorders.Left, sb.VisibleBorders.Top, sb.VisibleBorders.Right,
                             sb.VisibleBorders.Bottom};
      for (int side = 0; side < 4; ++side) {
        score += WeightedIntSimilarity(b.Offsets[side], styleOffsets[side], 1000);
        const TRPRTFBorderSide* rs = border->FindSide(side);
        TRPBorderStyle st = rpbNone;
        Longint width = 0, internal = 0;
        // Each side is judged by its own type and width here, not by the main side that
        // BorderParams picks.
        if (rs) SideStyle(*rs, side >= 2, FPixelsPerTwip, st, width, internal);
        const bool styleShows = sb.Style != rpbNone && shown[side];
        // A missing line is rewarded when the style hides that side too. When only one of the two
        // shows a line, nothing is added for its look.
        if (st == rpbNone) {
          if (!styleShows) score += 20000;
        } else if (styleShows) {
          score += WeightedIntSimilarity(width, sb.Width, 1000) +
                   WeightedIntSimilarity(internal, sb.InternalWidth, 1000) +
                   WeightedColorSimilarity(sb.Color, rs->Color, 3333, 3000) + (st == sb.Style ? 6000 : 5000);
        }
      }
      if (FStyle->SpacesInTab <= 0) {
        // Only the tabs both have are paired. Without tabs in the paragraph n is 0, so the null
        // pointer is not touched.
        const int n = std::min(tabCount, s->Tabs.Count());
        for (int t = 0; t < n; ++t) {
          const TRPTabInfo* tab = s->Tabs.GetItem(t);
          const TRPRTFTab& rt = (*tabs)[static_cast<size_t>(t)];
          score += WeightedIntSimilarity(Pixels(rt.Position), tab->Position(), 200);
          if (tab->Align == TabAlign(rt.Kind)) score += 100;
          if (tab->Leader == TabLeader(rt.Leader)) score += 50;
        }
        // Equal counts cancel out to 0, and each tab without a partner costs 400: one tab in the
        // style against three in the paragraph gives 800 - 400 - 1200 = -800.
        score += 800 * n - 400 * s->Tabs.Count() - 400 * tabCount;
      }
    }
    if (score > bestScore) best = i, bestScore = score;
  }
  return best;
}

}  // namespace tk
