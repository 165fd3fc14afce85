// Item graphics in the Windows build: marker text measured and drawn in the level's font on the canvas,
// pictures and image-list images through the toolkit's graphics.
#include "richtext/model/ItemGraphics.h"

#include <limits>

#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Math.h"

namespace tk {

namespace {

// The canvas takes the marker font; a style sheet with a resolution of its own sizes it from that.
void ApplyMarkerFont(TCanvas* canvas, const TRPMarkerFont& f, Longint stylePPI) {
  TFont* font = canvas->Font();
  font->SetName(f.Name);
  font->SetStyle(f.Style);
  font->SetCharset(f.Charset);
  font->SetPitch(f.Pitch);
  font->SetColor(f.Color);
  // A negative height asks for the character height without internal leading. Size 10 at 96 pixels
  // per inch gives -13. A size of zero or less goes through SetSize whatever the resolution.
  if (stylePPI != 0 && f.Size > 0)
    font->SetHeight(-MulDiv(f.Size, stylePPI, 72));
  else
    font->SetSize(f.Size);
  // Text styles applied to the same canvas leave their character spacing and alignment in the
  // device context. Both are put back to 0 (left and top), or they would change the marker's width
  // and place.
  SetTextCharacterExtra(canvas->Handle(), 0);
  SetTextAlign(canvas->Handle(), 0);
}

// HasPicture is asked first because Picture() creates an empty picture object on demand, and a
// mere query should not add one to the level. The level must not be null.
TGraphic* LevelGraphic(TRPListLevel* level) {
  return level->HasPicture() ? level->Picture()->Graphic() : nullptr;
}

}  // namespace

TRPTextSize MeasureMarkerText(TCanvas* canvas, const TRPMarkerFont& font, Longint stylePPI,
                              std::string_view ansi, const WideString* wide, Longint& descent) {
  // Without a canvas (formatting before the control has one) a memory context measures.
  TOwned<TBitmap> scratch;
  // The scratch bitmap owns the canvas used from here on and lives until the function returns.
  if (!canvas) {
    scratch.reset(Create<TBitmap>());
    canvas = scratch->Canvas();
  }
  ApplyMarkerFont(canvas, font, stylePPI);
  // The canvas's own extent calls select the font first.
  const TSize size = wide ? canvas->TextExtent(*wide) : canvas->TextExtent(AnsiString(ansi));
  TEXTMETRICW tm{};
  // This must follow the extent call, which has put the marker font into the device context; the
  // descent would otherwise be that of another font.
  GetTextMetricsW(canvas->Handle(), &tm);
  descent = tm.tmDescent;
  return {size.cx, size.cy};
}

Longint ImageListWidth(const TCustomImageList* list) { return list ? list->Width() : 0; }
Longint ImageListHeight(const TCustomImageList* list) { return list ? list->Height() : 0; }
// Count is not callable on a const list, hence the cast. A missing list counts as empty, which
// makes the range check in DrawMarker fail for each index.
int ImageListCount(const TCustomImageList* list) {
  return list ? const_cast<TCustomImageList*>(list)->Count() : 0;
}

Longint ImageListTag(const TCustomImageList* list) { return list ? list->Tag() : 0; }

// A level without a picture measures 0, the same as in LevelPictureHeight.
Longint LevelPictureWidth(TRPListLevel* level) {
  TGraphic* g = LevelGraphic(level);
  return g ? g->Width() : 0;
}

Longint LevelPictureHeight(TRPListLevel* level) {
  TGraphic* g = LevelGraphic(level);
  return g ? g->Height() : 0;
}

bool LevelPictureIsMetafile(TRPListLevel* level) { return Is<TMetafile>(LevelGraphic(level)); }

void TRPMarkerItemInfo::DrawMarker(Longint x, Longint y, TRPColorMode colorMode, TRPDrawLineInfo* drawItem,
                                   TRPStyle* style, TCanvas* canvas) {
  TRPListLevel* level = GetLevelInfo(style);
  if (ListNo < 0 || Level < 0 || !level || !canvas) return;
  Longint spaceBefore = 0, w = 0, h = 0;
  // Only the space before the marker matters for drawing; the box's width and height are fetched
  // because GetLayoutBox returns them together. Without a draw item x is used as given.
  if (drawItem && GetLayoutBox(w, h, spaceBefore)) x += spaceBefore;
  switch (level->ListType) {
    case rplstPicture:
      if (TGraphic* g = LevelGraphic(level)) canvas->Draw(x, y, g);
      return;
    case rplstImageList:
    case rplstImageListCounter: {
      // Widened to 64 bits so that adding the counter cannot overflow before the range check.
      Int64 index = level->ImageIndex;
      // Counters start at 1, so the first item shows ImageIndex itself: with ImageIndex 4 a
      // Counter of 3 draws image 6.
      if (level->ListType == rplstImageListCounter) index += Int64{Counter} - 1;
      // A counter that runs past the last image draws nothing; the images do not start again from
      // the first.
      if (level->ImageList && index >= 0 && index < ImageListCount(level->ImageList))
        level->ImageList->Draw(canvas, x, y, static_cast<int>(index), true);
      return;
    }
    default:
      break;
  }
  // The same routine sets the font for MeasureMarkerText, so a marker is drawn in the font it is
  // measured in if both get the same resolution.
  ApplyMarkerFont(canvas, *level->Font(), style->TextStyles()->PixelsPerInch);
  // Has to follow ApplyMarkerFont, which sets the font's unconverted colour.
  canvas->Font()->SetColor(ApplyColorModeToText(level->Font()->Color, colorMode));
  canvas->Brush()->SetStyle(bsClear);
  // Only this list type draws the wide format string; the remaining text types draw the marker's
  // prepared DisplayString.
  if (level->ListType == rplstUnicodeBullet)
    canvas->TextOut(x, y, level->FormatStringW);
  else
    canvas->TextOut(x, y, DisplayString);
}

}  // namespace tk
