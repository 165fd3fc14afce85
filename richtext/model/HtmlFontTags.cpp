// The font, style and script tags of a text style in tag-based HTML.
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/AnsiStrings.h"

namespace tk {

namespace {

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

bool FontDiffers(const TCustomRPFontInfo& s, const TCustomRPFontInfo* base, bool withFace) {
  return !base || base->Size != s.Size || base->Color != s.Color ||
         (withFace && AnsiCompareText(base->FontName, s.FontName) != 0);
}

}  // namespace

AnsiString MakeHtmlFontOpenTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base,
                                bool onlyDifferences, Word options) {
  const TCustomRPFontInfo* ref = onlyDifferences ? base : nullptr;
  AnsiString attrs;
  if (!ref || ref->Size != style.Size)
    attrs += " size=" + MakeHtmlNumber(GetHtmlFontSize(style.Size), options);
  if (!ref || ref->Color != style.Color) attrs += " color=" + ColorToHtml(style.Color, true);
  if (!ref || AnsiCompareText(ref->FontName, style.FontName) != 0)
    attrs += " face=\"" + style.FontName + "\"";
  AnsiString out;
  if (!attrs.empty()) out = "<font" + attrs + ">";
  if (ref) {
    for (int i = 3; i >= 0; --i)
      if (ref->Style.Contains(kStyleTags[i].Style) && !style.Style.Contains(kStyleTags[i].Style))
        out += kStyleTags[i].Close;
    for (const StyleTag& t : kStyleTags)
      if (style.Style.Contains(t.Style) && !ref->Style.Contains(t.Style)) out += t.Open;
  } else {
    for (const StyleTag& t : kStyleTags)
      if (style.Style.Contains(t.Style)) out += t.Open;
  }
  if (style.VShift < 0)
    out += "<sub>";
  else if (style.VShift > 0)
    out += "<sup>";
  return out;
}

AnsiString MakeHtmlFontCloseTags(const TCustomRPFontInfo& style, const TCustomRPFontInfo* base,
                                 bool onlyDifferences) {
  const TCustomRPFontInfo* ref = onlyDifferences ? base : nullptr;
  AnsiString out;
  if (style.VShift < 0)
    out += "</sub>";
  else if (style.VShift > 0)
    out += "</sup>";
  if (ref) {
    for (int i = 3; i >= 0; --i)
      if (style.Style.Contains(kStyleTags[i].Style) && !ref->Style.Contains(kStyleTags[i].Style))
        out += kStyleTags[i].Close;
    for (const StyleTag& t : kStyleTags)
      if (ref->Style.Contains(t.Style) && !style.Style.Contains(t.Style)) out += t.Open;
  } else {
    for (int i = 3; i >= 0; --i)
      if (style.Style.Contains(kStyleTags[i].Style)) out += kStyleTags[i].Close;
  }
  if (FontDiffers(style, ref, true)) out += "</font>";
  return out;
}

}  // namespace tk
