// Pictures in HTML pages: the img element with its file's location, size, alternative text, spacing,
// hint and vertical shift.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

// " align=middle" for a picture centred on the baseline.
AnsiString MakeHTMLAlignAttribute(Byte vAlign, Word options, bool useCSS) {
  // The leading space lets the result follow "<img" directly, and any alignment other than 1 adds
  // nothing.
  if (vAlign != 1) return {};
  return (useCSS && (options & rphsoXhtml)) ? AnsiString(" align=\"middle\"") : AnsiString(" align=middle");
}

}  // namespace

AnsiString TRPRectItemInfo::GetVShiftCSS() const {
  // The size does not depend on the style for pictures, so nil is passed. Without a positive
  // height the result is empty, even for a shift given in pixels.
  const Longint height = GetImageHeight(nullptr);
  if (VShift == 0 || height <= 0 || VAlign != 0) return {};
  // A height of 40 with a VShift of 25 percent gives 10, so "vertical-align: 10px"; with VShiftAbs
  // the same 25 is written as 25px. A negative shift keeps its sign.
  const Longint v = VShiftAbs ? VShift : MulDiv(height, VShift, 100);
  // Valid CSS: a length with its unit, no braces around the declaration.
  return "vertical-align: " + std::to_string(v) + "px";
}

void TRPGraphicItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString&,
                                    const AnsiString& path, Word options, bool useCSS) {
  if (!rpData) return;
  TRPHTMLContextScope scope(rpData);
  TRPHTMLSaveContext* context = &scope.Context();
  const bool ownFile = (options & rphsoUseItemImageFileNames) && !ImageFileName.empty();
  AnsiString location = ownFile ? ExtractRelativePath(path, ImageFileName) : AnsiString();
  bool doDefault = true;
  // The handler sees the proposed location first. If it clears doDefault, location is used as it
  // then stands and no image file is written here; otherwise the steps below set it, again from
  // ImageFileName when the item keeps its own file.
  rpData->DoHTMLSaveImage(rpData, itemNo, path, context->BackColor, location, doDefault);
  if (doDefault) {
    if (ownFile)
      location = ExtractRelativePath(path, ImageFileName);
    else if (Image)
      rpData->SaveImageFile(TRPHTMLImageFormat::rphifJpeg, context->ImagesPrefix, location, Image.get(),
                            context->BackColor, (options & rphsoOverrideImages) != 0, *context->ImageCounter,
                            path);
  }
  // Without a location there is nothing for src to point to, so the picture is left out of the
  // page altogether.
  if (location.empty()) return;
  const AnsiString element =
      HtmlImageElement(nullptr, rpData->GetDefaultCodePage(), location, options, useCSS);
  stream->WriteBuffer(element.data(), static_cast<Longint>(element.size()));
}

AnsiString TRPGraphicItemInfo::HtmlImageElement(TRPStyle* style, Cardinal codePage,
                                                const AnsiString& location, Word options, bool useCSS) const {
  // Only the alternative text and the hint pass through this; FileNameToHtmlPath gets the options
  // and code page to treat the location itself.
  const auto utf8 = [&](const AnsiString& s) { return (options & rphsoUtf8) ? AnsiToUTF8(s, codePage) : s; };
  AnsiString attributes;
  if (options & rphsoNoImageBorders) AppendWithSpace(attributes, "border=" + MakeHtmlNumber(0, options));
  // A size set on the item is written even when the options or NoHTMLImageSize leave sizes out.
  // Both attributes go together: ImageWidth 50 with no ImageHeight on a graphic 80 high gives
  // width=50 height=80.
  if (((options & rphsoImageSizes) && !NoHTMLImageSize) || ImageWidth > 0 || ImageHeight > 0)
    AppendWithSpace(attributes, "width=" + MakeHtmlNumber(GetImageWidth(style), options) +
                                    " height=" + MakeHtmlNumber(GetImageHeight(style), options));
  // With CSS the attribute is written even when the text is empty.
  if (!Alt.empty() || useCSS)
    AppendWithSpace(attributes, "alt=\"" + EscapeHtmlAttributeValue(utf8(Alt)) + "\"");
  if (Spacing > 0)
    AppendWithSpace(attributes, "hspace=" + MakeHtmlNumber(Spacing, options) +
                                    " vspace=" + MakeHtmlNumber(Spacing, options));
  if (!Hint.empty()) AppendWithSpace(attributes, utf8(MakeHintAttribute(1, Hint)));
  if (useCSS)
    if (const AnsiString css = GetVShiftCSS(); !css.empty())
      AppendWithSpace(attributes, "style=\"" + css + "\"");
  // The padding separates the attributes from "<img" before them and "src=" after them; with no
  // attributes one space does both.
  attributes = attributes.empty() ? AnsiString(" ") : " " + attributes + " ";
  return "<img" + MakeHTMLAlignAttribute(VAlign, options, useCSS) + attributes + "src=\"" +
         EscapeHtmlAttributeValue(FileNameToHtmlPath(location, options, codePage)) + "\"" +
         GetXhtmlTagCloser(options) + ">";
}

}  // namespace tk
