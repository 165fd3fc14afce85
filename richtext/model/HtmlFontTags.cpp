// The font, style and script tags of a text style or a list marker's font in tag-based HTML, and the CSS
// of a marker's font.
#include "richtext/model/ListStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/AnsiStrings.h"

namespace tk {

namespace {

// Builds the tags that lead from a base font to the font of a text style or list marker, the tags
// that lead back, and the CSS of a marker's font. Both kinds of font are first reduced to
// FontFacts, so one pair of functions, OpenTags and CloseTags, serves them both. Given a reference
// font, they write only the differences: a style that the reference has and the font lacks is
// closed before the text and opened again after it. Both calls around a text need the same font,
// reference and face setting, or their tags do not match.
struct StyleTag {
  TFontStyle Style;
  const char* Open;
  const char* Close;
};
// Opening order; closing runs the other way.
constexpr StyleTag kStyleTags[] = {{fsBold, "<b>", "</b>"},
                                   {fsItalic, "<i>", "</i>"},
                                   {fsUnderline, "<u>", "</u>"},
                                   {fsStrikeOut, "<s>", "</s>"}};

// What the tags say of a font, whether a text style's or a marker's.
struct FontFacts {
  Longint Size;
  TColor Color;
  // A reference into the source font, so the facts must not outlive it.
  const AnsiString& Name;
  TFontStyles Style;
  Longint VShift;
};
FontFacts Facts(const TCustomRPFontInfo& s) { return {s.Size, s.Color, s.FontName, s.Style, s.VShift}; }
// Markers have no vertical shift; the 0 keeps sub and sup tags out of their output.
FontFacts Facts(const TRPMarkerFont& f) { return {f.Size, f.Color, f.Name, f.Style, 0}; }

// Case is ignored, so "Arial" and "ARIAL" are the same face.
bool SameFace(const FontFacts& a, const FontFacts& b) { return AnsiCompareText(a.Name, b.Name) == 0; }

// The font element is needed for a differing size or colour, and for a differing face when faces count.
bool FontDiffers(const FontFacts& s, const FontFacts* base, bool withFace) {
  // Must test the same things as the attributes in OpenTags, since CloseTags relies on it to know
  // whether a font element was opened.
  return !base || base->Size != s.Size || base->Color != s.Color || (withFace && !SameFace(*base, s));
}

AnsiString OpenTags(const FontFacts& s, const FontFacts* ref, bool withFace, Word options) {
  AnsiString attrs;
  // Without a reference, size and colour are both written, so the font element is then always
  // present.
  if (!ref || ref->Size != s.Size) attrs += " size=" + MakeHtmlNumber(GetHtmlFontSize(s.Size), options);
  if (!ref || ref->Color != s.Color) attrs += " color=" + ColorToHtml(s.Color, true);
  if (withFace && (!ref || !SameFace(*ref, s))) attrs += " face=\"" + s.Name + "\"";
  AnsiString out;
  if (!attrs.empty()) out = "<font" + attrs + ">";
  if (ref) {
    // Starts at 3, the last index of kStyleTags, and must follow the table's length. For a bold
    // font on an italic reference of equal size, colour and face, the result is "</i><b>".
    for (int i = 3; i >= 0; --i)
      if (ref->Style.Contains(kStyleTags[i].Style) && !s.Style.Contains(kStyleTags[i].Style))
        out += kStyleTags[i].Close;
    for (const StyleTag& t : kStyleTags)
      if (s.Style.Contains(t.Style) && !ref->Style.Contains(t.Style)) out += t.Open;
  } else {
    for (const StyleTag& t : kStyleTags)
      if (s.Style.Contains(t.Style)) out += t.Open;
  }
  // Only the sign of the shift counts, and the reference's shift is not looked at. This tag is
  // opened last, so CloseTags must close it first.
  if (s.VShift < 0)
    out += "<sub>";
  else if (s.VShift > 0)
    out += "<sup>";
  return out;
}

AnsiString CloseTags(const FontFacts& s, const FontFacts* ref, bool withFace) {
  AnsiString out;
  if (s.VShift < 0)
    out += "</sub>";
  else if (s.VShift > 0)
    out += "</sup>";
  if (ref) {
    // Undoes the style changes of OpenTags: the bold font on an italic reference gives "</b><i>"
    // here.
    for (int i = 3; i >= 0; --i)
      if (s.Style.Contains(kStyleTags[i].Style) && !ref->Style.Contains(kStyleTags[i].Style))
        out += kStyleTags[i].Close;
    for (const StyleTag& t : kStyleTags)
      if (ref->Style.Contains(t.Style) && !s.Style.Contains(t.Style)) out += t.Open;
  } else {
    for (int i = 3; i >= 0; --i)
      if (s.Style.Contains(kStyleTags[i].Style)) out += kStyleTags[i].Close;
  }
  if (FontDiffers(s, ref, withFace)) out += "</font>";
  return out;
}

}  // namespace

AnsiString MakeHtmlFontOpenTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base,
                                bool onlyDifferences, Word options) {
  // Without a base, or when all tags are wanted, a nil reference makes OpenTags write the font in
  // full. MakeHtmlFontCloseTags takes the same decision, so it needs the same base and flag.
  if (!onlyDifferences || !base) return OpenTags(Facts(style), nullptr, true, options);
  const FontFacts ref = Facts(*base);
  return OpenTags(Facts(style), &ref, true, options);
}

AnsiString MakeHtmlFontCloseTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base,
                                 bool onlyDifferences) {
  if (!onlyDifferences || !base) return CloseTags(Facts(style), nullptr, true);
  const FontFacts ref = Facts(*base);
  return CloseTags(Facts(style), &ref, true);
}

AnsiString MakeMarkerFontOpenTags(const TRPMarkerFont& font, const TCustomRPFontInfo& base, bool withFace,
                                  Word options) {
  // A marker is always written as differences from base; withFace set to false leaves a differing
  // face out.
  const FontFacts ref = Facts(base);
  return OpenTags(Facts(font), &ref, withFace, options);
}

AnsiString MakeMarkerFontCloseTags(const TRPMarkerFont& font, const TCustomRPFontInfo& base, bool withFace) {
  const FontFacts ref = Facts(base);
  return CloseTags(Facts(font), &ref, withFace);
}

AnsiString MarkerFontToCss(const TRPMarkerFont& font, bool withFamily) {
  AnsiString css;
  if (font.Style.Contains(fsBold)) AppendWithSpace(css, "font-weight: bold;");
  if (font.Style.Contains(fsItalic)) AppendWithSpace(css, "font-style: italic;");
  // A size below 1 is not usable in points, so the font's height in pixels stands in for it.
  if (font.Size >= 1)
    AppendWithSpace(css, "font-size: " + std::to_string(font.Size) + "pt;");
  else
    AppendWithSpace(css, "font-size: " + std::to_string(font.Height()) + "px;");
  if (withFamily) {
    // For these two names, in any case, a list of general families replaces the font's own name.
    const bool symbol =
        AnsiCompareText(font.Name, "Symbol") == 0 || AnsiCompareText(font.Name, "Wingdings") == 0;
    AppendWithSpace(css, "font-family: " +
                             (symbol ? AnsiString("'Arial Unicode MS', 'Lucida Sans Unicode', 'Arial'")
                                     : "'" + font.Name + "'") +
                             ";");
  }
  // Both lines go into one declaration, because a second text-decoration would override the first.
  AnsiString decoration;
  if (font.Style.Contains(fsUnderline)) AppendWithSpace(decoration, "underline");
  if (font.Style.Contains(fsStrikeOut)) AppendWithSpace(decoration, "line-through");
  // A font size has been added by now in either branch, so css is not empty and the leading space
  // separates two declarations.
  if (!decoration.empty()) css = css + " text-decoration: " + decoration + ";";
  return css + " color: " + ColorToHtml(font.Color) + ";";
}

}  // namespace tk
