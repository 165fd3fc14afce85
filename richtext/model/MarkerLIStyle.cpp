// The style attribute of a list item element that a CSS page writes for a list marker.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"

namespace tk {

AnsiString TRPMarkerItemInfo::GetLIStyleAttr(TCustomRPData* rpData, int itemNo, const AnsiString& path,
                                             Word options) {
  TRPStyle* style = rpData->GetRPStyle();
  if (!style) return {};
  TRPListLevel* level = GetLevelInfo(style);
  AnsiString text;
  if (level && (level->ListType == rplstPicture || level->ListType == rplstImageList ||
                level->ListType == rplstImageListCounter)) {
    // The application may place the picture itself; otherwise a level picture is saved beside the page.
    TRPHTMLContextScope scope(rpData);
    TRPHTMLSaveContext& context = scope.Context();
    AnsiString location;
    bool doDefault = true;
    rpData->DoHTMLSaveImage(rpData, itemNo, path, context.BackColor, location, doDefault);
    if (doDefault && level->ListType == rplstPicture && level->PictureGraphic())
      rpData->SaveImageFile(TRPHTMLImageFormat::rphifJpeg, context.ImagesPrefix, location,
                            level->PictureGraphic(), context.BackColor, (options & rphsoOverrideImages) != 0,
                            *context.ImageCounter, path);
    if (!location.empty()) text = "list-style-image: url('" + EscapeCssString(location) + "')";
  }
  if (style->ParaStyles()->GetItem(ParaNo)->LeftIndent != 0) {
    if (!text.empty()) text += "; ";
    text += "margin-left: 0";
  }
  // A style attribute holds declarations alone: braces would make a browser drop them all.
  return text.empty() ? AnsiString() : " style=\"" + text + "\"";
}

}  // namespace tk
