// RTF picture groups ("{\pict ...}") of pictures, image-list images and list-level pictures: a
// device-independent bitmap, a metafile or a JPEG image, as the RTF options ask.
#include <cmath>
#include <cstdlib>

#include "richtext/model/ItemGraphics.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPHex.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Writes pictures as RTF \pict groups with the image data in hex. WriteRTFPicture opens the group,
// writes the scale, then picks a format by the picture's class and the options; image-list images
// take a shorter path, and list-level pictures go through WriteRTFPicture. The bitmap and metafile
// writers turn the picture into hex text and skip the leading file header, which RTF does not
// carry. Two hex digits stand for one byte, so the header lengths below are twice the byte counts.
constexpr size_t kBmpFileHeaderDigits = 28;    // the 14-byte file header RTF leaves out
constexpr size_t kPlaceableHeaderDigits = 44;  // the 22-byte header of a placeable metafile
constexpr int kTwipsPerScreenPixel = 15;       // the goal sizes of bitmaps are taken at 96 dpi

// Halves go to the even neighbour in the default rounding mode: 62.5 becomes 62 and 63.5 becomes
// 64.
Longint RoundTo(double v) { return static_cast<Longint>(std::nearbyint(v)); }

void WriteBitmap(TStream* stream, TBitmap* bitmap) {
  const AnsiString hex = GraphicToHex(bitmap);
  const int w = bitmap->Width(), h = bitmap->Height();
  // Rows may run bottom-up; the row size is the distance either way.
  Longint rowBytes = w;
  // The distance between two rows includes their padding: 10 pixels of 24 bits take 30 bytes but
  // lie 32 apart. A bitmap of one row has no second row to measure against and keeps the width.
  if (h >= 2)
    rowBytes = static_cast<Longint>(
        std::llabs(static_cast<char*>(bitmap->ScanLine(1)) - static_cast<char*>(bitmap->ScanLine(0))));
  // An inch has 1440 twips, so at 96 dpi a pixel is 15, and a bitmap 100 pixels wide gets a goal
  // width of 1500. The closing space ends the last keyword before the hex data.
  WriteStreamString(stream, "\\dibitmap0\\wbmwidthbytes" + IntToStr(rowBytes) + "\\picw" + IntToStr(w) +
                                "\\pich" + IntToStr(h) + "\\picwgoal" + IntToStr(w * kTwipsPerScreenPixel) +
                                "\\pichgoal" + IntToStr(h * kTwipsPerScreenPixel) + " ");
  // The check keeps substr within the text; a bitmap that yields no more than a header writes no
  // data.
  if (hex.size() > kBmpFileHeaderDigits)
    WriteStreamString(stream, std::string_view(hex).substr(kBmpFileHeaderDigits));
}

void WriteMetafile(TStream* stream, TMetafile* metafile, bool asWmf, const char* wmfKeyword) {
  const AnsiString size =
      "\\picw" + IntToStr(metafile->MMWidth()) + "\\pich" + IntToStr(metafile->MMHeight()) + " ";
  // An enhanced metafile goes out whole, with no header removed, and wmfKeyword is not used.
  if (!asWmf) {
    WriteStreamString(stream, "\\emfblip" + size + GraphicToHex(metafile));
    return;
  }
  // The conversion is done on a second object because SetEnhanced(false) would otherwise change
  // the caller's picture.
  TOwned<TMetafile> plain(Create<TMetafile>());
  plain->Assign(metafile);
  plain->SetEnhanced(false);
  const AnsiString hex = GraphicToHex(plain.get());
  WriteStreamString(stream, wmfKeyword + size);
  // The placeable header belongs to metafile files only; the RTF data starts with the metafile
  // proper.
  if (hex.size() > kPlaceableHeaderDigits)
    WriteStreamString(stream, std::string_view(hex).substr(kPlaceableHeaderDigits));
}

// A picture of another class as a bitmap; one that cannot be converted is drawn on white.
TOwned<TBitmap> ToBitmap(TGraphic* graphic) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  try {
    bitmap->Assign(graphic);
  } catch (const Exception&) {
    // Starts again with a fresh bitmap, so nothing of the failed assignment remains. White is
    // painted first because the picture may leave parts of its area undrawn.
    bitmap.reset(Create<TBitmap>());
    bitmap->SetSize(graphic->Width(), graphic->Height());
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect{0, 0, graphic->Width(), graphic->Height()});
    bitmap->Canvas()->Draw(0, 0, graphic);
  }
  return bitmap;
}

TOwned<TMetafile> ToMetafile(TGraphic* graphic, int width, int height) {
  TOwned<TMetafile> metafile(Create<TMetafile>());
  metafile->SetWidth(width);
  metafile->SetHeight(height);
  {
    // The recording reaches the metafile only when its canvas is destroyed, so the inner block
    // must end before the metafile is returned.
    TMetafileCanvas canvas(metafile.get(), nullptr);
    canvas.Draw(0, 0, graphic);
  }
  return metafile;
}

}  // namespace

void WriteRTFPicture(TStream* stream, TGraphic* graphic, double twipsPerPixel, Longint width, Longint height,
                     TRPRTFOptions options) {
  if (!graphic) return;
  WriteStreamString(stream, "{\\pict");
  auto* metafile = dynamic_cast<TMetafile*>(graphic);
  // True for a metafile that is already in the old format or that the options ask to convert. It
  // decides both the base of the scale and the format written.
  const bool wmf = metafile && (!metafile->Enhanced() || options.Contains(rprtfSaveEMFAsWMF));
  const auto scale = [&](Longint shown, int own, int mm, const char* keyword) {
    // A shown size of 0 means the picture's own size, and no scale keyword is written.
    if (shown <= 0 || own <= 0) return;
    double base = own;
    // The metafile's size is in hundredths of a millimetre, and 72/127 is 1440/2540 shortened.
    // With 2540 (one inch) and 15 twips per pixel the base is 96 pixels, so a shown width of 48
    // gives a scale of 50.
    if (wmf && mm > 0 && twipsPerPixel > 0) base = std::nearbyint(mm * 72.0 / (twipsPerPixel * 127));
    if (base > 0) WriteStreamString(stream, keyword + IntToStr(RoundTo(shown * 100.0 / base)));
  };
  // The scales have to come before the format branches, since each of those ends with the picture
  // data.
  scale(width, graphic->Width(), metafile ? metafile->MMWidth() : 0, "\\picscalex");
  scale(height, graphic->Height(), metafile ? metafile->MMHeight() : 0, "\\picscaley");
  // A bitmap is written as one whatever the options say; they matter for metafiles, JPEG images
  // and the other classes.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
    WriteBitmap(stream, bitmap);
  } else if (metafile) {
    WriteMetafile(stream, metafile, wmf, "\\wmetafile8");
  } else if (dynamic_cast<TJPEGImage*>(graphic) && options.Contains(rprtfSaveJpegAsJpeg)) {
    WriteStreamString(stream, "\\jpegblip\\picw" + IntToStr(graphic->Width()) + "\\pich" +
                                  IntToStr(graphic->Height()) + " " + GraphicToHex(graphic));
  } else if (options.Contains(rprtfSaveBitmapDefault)) {
    WriteBitmap(stream, ToBitmap(graphic).get());
  } else {
    TOwned<TMetafile> drawn = ToMetafile(graphic, graphic->Width(), graphic->Height());
    // The drawn metafile stays enhanced only if the options ask for it; otherwise it is converted
    // to the old format.
    WriteMetafile(stream, drawn.get(), !options.Contains(rprtfSaveEMFDefault), "\\wmetafile1");
  }
  WriteStreamString(stream, "}");
}

void WriteRTFImageListImage(TStream* stream, TCustomImageList* list, Longint imageIndex,
                            TRPRTFOptions options) {
  // Checked before the group is opened, so a bad index leaves nothing in the stream.
  if (!list || imageIndex < 0 || imageIndex >= list->Count()) return;
  WriteStreamString(stream, "{\\pict");
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  list->GetBitmap(static_cast<int>(imageIndex), bitmap.get());
  if (options.Contains(rprtfSaveBitmapDefault)) {
    WriteBitmap(stream, bitmap.get());
  } else {
    TOwned<TMetafile> drawn = ToMetafile(bitmap.get(), list->Width(), list->Height());
    // Image-list images that are not saved as bitmaps take the old metafile format; the option for
    // enhanced metafiles plays no part.
    WriteMetafile(stream, drawn.get(), true, "\\wmetafile1");
  }
  WriteStreamString(stream, "}");
}

void WriteRTFLevelPicture(TStream* stream, TRPListLevel* level, double twipsPerPixel, TRPRTFOptions options) {
  // HasPicture is asked before Picture(), which would create an empty object. The zero sizes mean
  // no scale is written, so the picture keeps its own size.
  if (level && level->HasPicture())
    WriteRTFPicture(stream, level->Picture()->Graphic(), twipsPerPixel, 0, 0, options);
}

}  // namespace tk
