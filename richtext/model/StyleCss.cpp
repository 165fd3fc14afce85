// The CSS that text styles, paragraph styles and the whole style sheet write for HTML export.
#include <cstdio>

#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/StyleIni.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

// Turns text styles and paragraph styles into CSS on a stream. TRPStyle::SaveCSSToStream walks the
// text styles and then the paragraph styles, writes a selector for each, chooses a base style and
// lets the style's own SaveCSSToStream write the declarations between the braces. Given a base, a
// style writes mainly what differs from it; without one it writes a fuller set. The small helpers
// turn fields into CSS words or sizes, and several are applied to both the style and its base, so
// that the comparison is made on the resulting CSS rather than on raw fields.
AnsiString Fmt(const char* format, long long value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The one "%s" of a format filled, as the INI keys are.
AnsiString Fmt(const char* format, const AnsiString& value) { return IniKey(format, value); }

// The quotes keep a name with spaces together as one family. "Symbol", in any letter case, is
// replaced by a list from which the browser takes the first font it has.
AnsiString FontFamily(const AnsiString& name, bool utf8) {
  if (AnsiCompareText(name, "Symbol") == 0) return "'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'";
  return "'" + (utf8 ? AnsiToUTF8(name, 0) : name) + "'";
}

// The words are joined in a fixed order, so two styles with the same lines give equal strings and
// can be compared as text. No line at all gives "none", which lets a style switch off the
// decoration of its base.
AnsiString Decoration(const TCustomRPFontInfo& s) {
  AnsiString words;
  if (s.Style.Contains(fsUnderline)) AppendWithSpace(words, "underline");
  if (s.Style.Contains(fsStrikeOut)) AppendWithSpace(words, "line-through");
  if (s.StyleEx.Contains(rpfsOverline)) AppendWithSpace(words, "overline");
  return words.empty() ? AnsiString("none") : words;
}

// "super", "sub", or empty for text on the baseline.
AnsiString VerticalAlign(Longint vshift) { return vshift > 0 ? "super" : (vshift < 0 ? "sub" : ""); }

// Four sides in the order of the CSS shorthands. It also carries margins, so values may be
// negative.
struct TPadding {
  Longint Top = 0, Right = 0, Bottom = 0, Left = 0;
  bool operator==(const TPadding&) const = default;
};

bool BorderVisible(const TCustomRPParaInfo& p) {
  return p.Border.Style != rpbNone && p.Border.Color != clNone;
}

// Offsets of a border that is not drawn count as zero, whatever the fields hold.
TPadding BorderPadding(const TCustomRPParaInfo& p) {
  if (!BorderVisible(p)) return {};
  const TRPRect& o = p.Border.BorderOffsets;
  return {o.Top, o.Right, o.Bottom, o.Left};
}

// CSS takes one width for the whole border, so line widths and gaps are added up. With Width 3 and
// InternalWidth 2, single gives 3, double 5, triple 7, and the remaining styles 3 * 3 / 2 + 2 = 6,
// the half being cut off by integer division.
Longint CssBorderWidth(const TRPBorder& b) {
  switch (b.Style) {
    case rpbSingle:
      return b.Width;
    case rpbDouble:
      return b.Width + b.InternalWidth;
    case rpbTriple:
      return b.Width + 2 * b.InternalWidth;
    default:
      return 3 * b.Width / 2 + b.InternalWidth;
  }
}

}  // namespace

void WriteHtmlText(TStream* stream, std::string_view s) { WriteStreamString(stream, s); }

void WriteHtmlLine(TStream* stream, std::string_view s) {
  WriteHtmlText(stream, s);
  WriteHtmlText(stream, "\r\n");
}

// Without line breaks the declarations stay on one line. The callers start each declaration with a
// space, which keeps them apart then.
void WriteCssLine(TStream* stream, std::string_view s, bool multiline) {
  WriteHtmlText(stream, s);
  if (multiline) WriteHtmlText(stream, "\r\n");
}

// With no base, size, family, style, weight, color and decoration are written even at default
// values, while spacing, capitals and vertical alignment appear only when set.
void TCustomRPFontInfo::SaveCSSToStream(TStream* stream, TCustomRPFontInfo* base, bool multiline, bool utf8) {
  const auto line = [&](const AnsiString& s) { WriteCssLine(stream, s, multiline); };
  if (!base || base->Size != Size) line(Fmt(" font-size: %dpt;", Size));
  if (!base || AnsiCompareText(base->FontName, FontName) != 0)
    line(Fmt(" font-family: %s;", FontFamily(FontName, utf8)));
  if (!base || base->Style.Contains(fsItalic) != Style.Contains(fsItalic))
    line(Fmt(" font-style: %s;", AnsiString(Style.Contains(fsItalic) ? "italic" : "normal")));
  if (!base || base->Style.Contains(fsBold) != Style.Contains(fsBold))
    line(Fmt(" font-weight: %s;", AnsiString(Style.Contains(fsBold) ? "bold" : "normal")));
  if (!base || base->Color != Color) line(Fmt(" color: %s;", ColorToHtml(Color)));
  if (base ? base->CharSpacing != CharSpacing : CharSpacing != 0)
    line(Fmt(" letter-spacing: %dpx;", CharSpacing));
  const bool caps = StyleEx.Contains(rpfsAllCaps), baseCaps = base && base->StyleEx.Contains(rpfsAllCaps);
  if (caps && !baseCaps) line(" text-transform: uppercase;");
  if (!caps && baseCaps) line(" text-transform: none;");
  // With no base, a missing background is left out of a multiline rule but still written in the
  // single-line form.
  if (base ? base->BackColor != BackColor : (BackColor != clNone || !multiline))
    line(Fmt(" background-color: %s;", ColorToCssValue(BackColor)));
  // Only the direction of the shift reaches CSS: shifts of 20 and 50 both give "super", so a style
  // with one and a base with the other write nothing here.
  const AnsiString va = VerticalAlign(VShift);
  if (base ? VerticalAlign(base->VShift) != va : !va.empty())
    line(Fmt(" vertical-align: %s;", va.empty() ? AnsiString("baseline") : va));
  const AnsiString deco = Decoration(*this);
  // Browsers underline links by default, so a link without lines needs an explicit "none" even
  // when its base has the same decoration.
  if (!base || Decoration(*base) != deco || (Jump && deco == "none"))
    line(Fmt(" text-decoration: %s;", deco));
}

void TCustomRPParaInfo::SaveCSSToStream(TStream* stream, TCustomRPParaInfo* base, bool multiline,
                                        bool ignoreLeftAlignment, bool ignoreLeftIndents) {
  const auto line = [&](const AnsiString& s) { WriteCssLine(stream, s, multiline); };
  static constexpr const char* kAlign[] = {"left", "right", "center", "justify"};
  if (base ? base->Alignment != Alignment : !(ignoreLeftAlignment && Alignment == rpaLeft))
    line(Fmt(" text-align: %s;", AnsiString(kAlign[Alignment])));
  if (!ignoreLeftIndents && (!base || base->FirstIndent != FirstIndent))
    line(Fmt(" text-indent: %dpx;", FirstIndent));
  const bool percent = LineSpacingType == rplsPercent;
  const bool basePercent = base && base->LineSpacingType == rplsPercent;
  if (percent && (base ? (basePercent && base->LineSpacing != LineSpacing) : LineSpacing != 100)) {
    char buf[64];
    // The percentage becomes a factor without a unit: 150 gives "1.50" and 105 gives "1.05". The
    // two-digit padding matters, as 105 would otherwise read as 1.5.
    std::snprintf(buf, sizeof buf, " line-height: %d.%02d;", LineSpacing / 100, LineSpacing % 100);
    line(buf);
  } else if (basePercent && base->LineSpacing != 100 && !percent) {
    // A spacing that is not a percentage has no value written here, but the factor of the base
    // must still be undone.
    line(" line-height: normal;");
  }
  // The off value is written only to undo an option of the base; an option absent from both leaves
  // no trace.
  const auto option = [&](TRPParaOption o, const char* on, const char* off) {
    if (Options.Contains(o))
      line(on);
    else if (base && base->Options.Contains(o))
      line(off);
  };
  option(rppaoNoWrap, " white-space: nowrap;", " white-space: normal;");
  option(rppaoKeepLinesTogether, " page-break-inside: avoid;", " page-break-inside: auto;");
  option(rppaoKeepWithNext, " page-break-after: avoid;", " page-break-after: auto;");
  // A visible border is written in full, even if the base has the same one. The hidden sides must
  // follow the general declarations, because a later declaration wins and border-style would turn
  // them on again.
  if (BorderVisible(*this)) {
    line(Fmt(" border-color: %s;", ColorToHtml(Border.Color)));
    line(Fmt(" border-style: %s;", AnsiString(Border.Style == rpbSingle ? "solid" : "double")));
    line(Fmt(" border-width: %dpx;", CssBorderWidth(Border)));
    const TRPBooleanRect& v = Border.VisibleBorders;
    if (!v.Top) line(" border-top: none;");
    if (!v.Right) line(" border-right: none;");
    if (!v.Bottom) line(" border-bottom: none;");
    if (!v.Left) line(" border-left: none;");
  } else if (base && BorderVisible(*base)) {
    line(" border: none;");
  }
  // Border and background can each ask for space around the text, but CSS has one padding, so the
  // larger offset wins on each side. A border offset of 5 and a background offset of 8 give 8.
  TPadding pad = BorderPadding(*this);
  if (Background.Color != clNone) {
    const TRPRect& o = Background.BorderOffsets;
    pad = {std::max(pad.Top, o.Top), std::max(pad.Right, o.Right), std::max(pad.Bottom, o.Bottom),
           std::max(pad.Left, o.Left)};
  }
  const TPadding basePad = base ? BorderPadding(*base) : TPadding();
  if (base ? base->Background.Color != Background.Color : Background.Color != clNone)
    line(Fmt(" background: %s;", ColorToCssValue(Background.Color)));
  char buf[160];
  if (!base || basePad != pad) {
    std::snprintf(buf, sizeof buf, " padding: %dpx %dpx %dpx %dpx;", pad.Top, pad.Right, pad.Bottom,
                  pad.Left);
    line(buf);
  }
  // Indents reach to the text, whereas a CSS margin ends where the padding begins, so the padding
  // is taken off. A LeftIndent of 20 with 8 of padding gives a margin of 12; an indent smaller
  // than the padding gives a negative margin.
  const auto margins = [](const TCustomRPParaInfo& p, const TPadding& q) {
    return TPadding{p.SpaceBefore - q.Top, p.RightIndent - q.Right, p.SpaceAfter - q.Bottom,
                    p.LeftIndent - q.Left};
  };
  const TPadding m = margins(*this, pad);
  if (!base || margins(*base, basePad) != m) {
    // The shorthand would also set the left margin, so the other three sides are written one by
    // one.
    if (ignoreLeftIndents) {
      line(Fmt(" margin-top: %dpx;", m.Top));
      line(Fmt(" margin-right: %dpx;", m.Right));
      line(Fmt(" margin-bottom: %dpx;", m.Bottom));
    } else {
      std::snprintf(buf, sizeof buf, " margin: %dpx %dpx %dpx %dpx;", m.Top, m.Right, m.Bottom, m.Left);
      line(buf);
    }
  }
}

void TRPStyle::SaveCSSToStream(TStream* stream, Word options) {
  const bool useBase = options & CssUseBaseStyles, ignoreLeft = options & CssIgnoreLeftAlignment;
  const bool noDefaults = options & CssNoDefaultStyles, utf8 = options & CssUTF8;
  const auto comment = [&](TCustomRPInfo* s) {
    if (!s->Standard) return AnsiString();
    return Fmt(" /* %s */", utf8 ? AnsiToUTF8(s->StyleName, DefCodePage) : s->StyleName);
  };
  TFontInfos& texts = *TextStyles();
  WriteHtmlLine(stream, "/* ========== Text Styles ========== */");
  WriteHtmlLine(stream, "hr { color: " + ColorToHtml(texts.GetItem(0)->Color) + "}");
  TFontInfo* first = texts.Count() > 0 ? texts.GetItem(0) : nullptr;
  // The first text style can serve as the page default only if it is not a link and has no
  // background color, since its rule then applies to body and table.
  const bool plainFirst = first && !first->Jump && first->BackColor == clNone && !noDefaults;
  for (int i = 0; i < texts.Count(); ++i) {
    TFontInfo* s = texts.GetItem(i);
    const AnsiString n = std::to_string(i);
    if (i == 0 && plainFirst)
      WriteHtmlLine(stream, "body, table" + comment(s));
    else if (s->Jump)
      WriteHtmlLine(stream, "a.rpts" + n + ", span.rpts" + n + comment(s));
    else
      WriteHtmlLine(stream, "span.rpts" + n + comment(s));
    // A base style in range takes precedence, then the first style if it became the page default.
    // Otherwise base stays null and the style is written without reference to another.
    TFontInfo* base = nullptr;
    if (useBase && s->BaseStyleNo >= 0 && s->BaseStyleNo < texts.Count())
      base = texts.GetItem(s->BaseStyleNo);
    else if (i > 0 && plainFirst)
      base = first;
    WriteHtmlLine(stream, "{");
    s->SaveCSSToStream(stream, base, true, utf8);
    WriteHtmlLine(stream, "}");
    const TColor hover = GetHoverColor(s->HoverColor);
    if (s->Jump && (hover != clNone || s->HoverBackColor != clNone)) {
      WriteHtmlText(stream, "a.rpts" + n + ":hover {");
      // Hover colors are written for links only, so a base that is not a link has no hover rule to
      // rely on and the colors are written in full.
      const bool plainBase = !base || !base->Jump;
      if (hover != clNone && (plainBase || GetHoverColor(base->HoverColor) != hover))
        WriteHtmlText(stream, Fmt(" color: %s;", ColorToHtml(hover)));
      if (s->HoverBackColor != clNone && (plainBase || base->HoverBackColor != s->HoverBackColor))
        WriteHtmlText(stream, Fmt(" background-color: %s;", ColorToHtml(s->HoverBackColor)));
      WriteHtmlLine(stream, " }");
    }
  }
  TParaInfos& paras = *ParaStyles();
  WriteHtmlLine(stream, "/* ========== Para Styles ========== */");
  for (int i = 0; i < paras.Count(); ++i) {
    TParaInfo* s = paras.GetItem(i);
    // The first paragraph style becomes the rule for the plain tags and the fallback base of the
    // later ones. With CssNoDefaultStyles it gets a numbered class like the rest.
    if (i == 0 && !noDefaults)
      WriteHtmlLine(stream, "p,ul,ol" + comment(s));
    else
      WriteHtmlLine(stream, ".rpps" + std::to_string(i) + comment(s));
    TParaInfo* base = nullptr;
    if (useBase && s->BaseStyleNo >= 0 && s->BaseStyleNo < paras.Count())
      base = paras.GetItem(s->BaseStyleNo);
    else if (i > 0 && !noDefaults)
      base = paras.GetItem(0);
    WriteHtmlLine(stream, "{");
    s->SaveCSSToStream(stream, base, true, ignoreLeft, false);
    WriteHtmlLine(stream, "}");
  }
}

}  // namespace tk
