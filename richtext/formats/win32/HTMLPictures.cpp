// The picture files of HTML export, written as JPEG through the toolkit's graphic classes.
#include "richtext/formats/HTMLPictures.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

bool SaveHTMLPicture(TGraphic* graphic, TColor backColor, const AnsiString& fileName) {
  if (!graphic || graphic->Empty()) return false;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic)) {
    jpeg->SaveToFile(fileName);
    return true;
  }
  // Transparent parts and metafiles show on the page's colour.
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(graphic->Width());
  bitmap->SetHeight(graphic->Height());
  bitmap->Canvas()->Brush()->SetColor(backColor == clNone ? clWhite : backColor);
  bitmap->Canvas()->FillRect({0, 0, graphic->Width(), graphic->Height()});
  bitmap->Canvas()->Draw(0, 0, graphic);
  TOwned<TJPEGImage> jpeg(Create<TJPEGImage>());
  jpeg->Assign(bitmap.get());
  jpeg->SaveToFile(fileName);
  return true;
}

}  // namespace tk
