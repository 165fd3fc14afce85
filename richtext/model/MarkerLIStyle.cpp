// The style attribute of a list item element that a CSS page writes for a list marker.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"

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
    AnsiString location;
    bool doDefault = true;
    rpData->DoHTMLSaveImage(rpData, itemNo, path, clNone, location, doDefault);
    if (doDefault && level->ListType == rplstPicture && level->PictureGraphic())
      location = rpData->SaveImageFile(level->PictureGraphic(), path, clNone, options);
    if (!location.empty()) text = "list-style-image: url('" + location + "')";
  }
  if (style->ParaStyles()->GetItem(ParaNo)->LeftIndent != 0) {
    if (!text.empty()) text += "; ";
    text += "margin-left: 0";
  }
  return text.empty() ? AnsiString() : " style=\"{ " + text + " }\"";
}

}  // namespace tk
