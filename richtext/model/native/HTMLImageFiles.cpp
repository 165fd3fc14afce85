// The host build has no graphic classes: HTML export writes no picture files.
#include "richtext/model/HTMLImages.h"

namespace tk {

AnsiString HTMLPictureExtension(TGraphic*, TRPHTMLImageFormat format) {
  return format == TRPHTMLImageFormat::rphifJpeg ? ".jpg" : ".bmp";
}

bool WriteHTMLPictureFile(TGraphic*, TRPHTMLImageFormat, TColor, const AnsiString&) { return false; }

TGraphic* LevelHTMLGraphic(TRPListLevel*) { return nullptr; }

bool DrawHTMLBulletBitmap(TCustomImageList*, Longint, TGraphic*, TColor,
                          const std::function<void(TGraphic*)>&) {
  return false;
}

}  // namespace tk
