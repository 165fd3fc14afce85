// The picture files of HTML pages, written through the toolkit's graphic classes: JPEG pictures and the
// classes the application lists in their own format, anything else as a bitmap saved as JPEG or BMP.
#include <algorithm>

#include "richtext/model/HTMLImages.h"
#include "richtext/model/ListStyle.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

bool InOwnFormat(TGraphic* graphic) {
  return std::find(HTMLGraphicFormats.begin(), HTMLGraphicFormats.end(), graphic->ClassType()) !=
         HTMLGraphicFormats.end();
}

// The extension the picture's class is registered for; empty when it has none.
AnsiString RegisteredExtension(TGraphic* graphic) {
  AnsiString ext;
  // The registration made last for the class wins, as it does for loading.
  for (const TGraphicFileFormat& f : GraphicFileFormats())
    if (f.GraphicClass == graphic->ClassType()) ext = f.Extension;
  return ext;
}

// A bitmap of the picture's size: a bitmap copied, anything else drawn over the colour.
TOwned<TBitmap> MakeBitmap(TGraphic* graphic, TColor backColor) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  if (auto* source = dynamic_cast<TBitmap*>(graphic)) {
    bitmap->Assign(source);
    return bitmap;
  }
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetWidth(graphic->Width());
  bitmap->SetHeight(graphic->Height());
  bitmap->Canvas()->Brush()->SetColor(backColor == clNone ? clWhite : backColor);
  bitmap->Canvas()->FillRect({0, 0, graphic->Width(), graphic->Height()});
  bitmap->Canvas()->Draw(0, 0, graphic);
  return bitmap;
}

}  // namespace

AnsiString HTMLPictureExtension(TGraphic* graphic, TRPHTMLImageFormat format) {
  if (format != TRPHTMLImageFormat::rphifJpeg) return ".bmp";
  if (graphic && InOwnFormat(graphic))
    if (const AnsiString ext = RegisteredExtension(graphic); !ext.empty()) return "." + ext;
  return ".jpg";
}

bool WriteHTMLPictureFile(TGraphic* graphic, TRPHTMLImageFormat format, TColor backColor,
                          const AnsiString& fileName) {
  if (!graphic || graphic->Empty()) return false;
  if (format == TRPHTMLImageFormat::rphifJpeg &&
      (dynamic_cast<TJPEGImage*>(graphic) ||
       (InOwnFormat(graphic) && !RegisteredExtension(graphic).empty()))) {
    graphic->SaveToFile(fileName);
    return true;
  }
  TOwned<TBitmap> bitmap = MakeBitmap(graphic, backColor);
  if (format != TRPHTMLImageFormat::rphifJpeg) {
    bitmap->SaveToFile(fileName);
    return true;
  }
  TOwned<TJPEGImage> jpeg(Create<TJPEGImage>());
  jpeg->Assign(bitmap.get());
  jpeg->SaveToFile(fileName);
  return true;
}

TGraphic* LevelHTMLGraphic(TRPListLevel* level) {
  if (!level || !level->HasPicture()) return nullptr;
  return level->Picture()->Graphic();
}

bool DrawHTMLBulletBitmap(TCustomImageList* imageList, Longint imageIndex, TGraphic* graphic,
                          TColor backColor, const std::function<void(TGraphic*)>& use) {
  int width = 0, height = 0;
  if (imageList) {
    if (imageIndex < 0 || imageIndex >= imageList->Count()) return false;
    width = imageList->Width();
    height = imageList->Height();
  } else if (graphic && !graphic->Empty()) {
    width = graphic->Width();
    height = graphic->Height();
  } else {
    return false;
  }
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->Canvas()->Brush()->SetColor(backColor == clNone ? clWhite : backColor);
  bitmap->Canvas()->FillRect({0, 0, width, height});
  if (imageList)
    imageList->Draw(bitmap->Canvas(), 0, 0, static_cast<int>(imageIndex));
  else
    bitmap->Canvas()->Draw(0, 0, graphic);
  use(bitmap.get());
  return true;
}

}  // namespace tk
