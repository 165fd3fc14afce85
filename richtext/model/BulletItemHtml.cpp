// Image-list items in HTML pages: the image written as a picture file once per image and background colour
// in an export, and the img element with its sizes, vertical shift, alternative text, hint and spacing.
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Writes an image-list item to an HTML page as one img element. The location of the picture comes
// first, from the application or from the default export, and without one the page gets nothing.
// The attributes are then gathered in one string and joined with size and location into a single
// write to the stream.
void TRPBulletItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString&,
                                   const AnsiString& path, Word options, bool useCSS) {
  if (!rpData) return;
  TRPHTMLContextScope scope(rpData);
  TRPHTMLSaveContext& context = scope.Context();
  AnsiString location;
  bool doDefault = true;
  // The application is asked first: it can fill in location and clear doDefault. The default
  // export runs only while the flag is still set.
  rpData->DoHTMLSaveImage(rpData, itemNo, path, context.BackColor, location, doDefault);
  if (doDefault)
    SaveHTMLBulletImage(ImageList, ImageIndex, nullptr, location, rpData, path, context.ImagesPrefix,
                        *context.ImageCounter, context.BackColor, options, *context.Bullets);
  if (location.empty()) return;
  const Cardinal codePage = rpData->GetDefaultCodePage();
  const auto utf8 = [&](const AnsiString& s) { return (options & rphsoUtf8) ? AnsiToUTF8(s, codePage) : s; };
  AnsiString attributes;
  if (useCSS)
    if (const AnsiString css = GetVShiftCSS(); !css.empty())
      AppendWithSpace(attributes, "style=\"" + css + "\"");
  // With CSS the alt attribute is written even when the text is empty; without CSS only when there
  // is some text.
  if (!Alt.empty() || useCSS)
    AppendWithSpace(attributes, "alt=\"" + EscapeHtmlAttributeValue(utf8(Alt)) + "\"");
  if (!Hint.empty()) AppendWithSpace(attributes, utf8(MakeHintAttribute(1, Hint)));
  if (Spacing > 0)
    AppendWithSpace(attributes, "hspace=" + MakeHtmlNumber(Spacing, options) +
                                    " vspace=" + MakeHtmlNumber(Spacing, options));
  // The src attribute follows directly, so a filled attribute string needs a space at its end.
  if (!attributes.empty()) attributes += " ";
  // No space is added after "<img" here: the separation from the next attribute rests on what
  // MakeHTMLImageSizeAttributes returns, also when NoHTMLImageSize is set.
  const AnsiString element = "<img" +
                             MakeHTMLImageSizeAttributes(options, ImageListWidth(ImageList),
                                                         ImageListHeight(ImageList), NoHTMLImageSize) +
                             attributes + "src=\"" + EscapeHtmlAttributeValue(location) + "\"" +
                             GetXhtmlTagCloser(options) + ">";
  stream->WriteBuffer(element.data(), static_cast<Longint>(element.size()));
}

}  // namespace tk
