// Pictures of HTML pages: the numbered picture files beside a page, the graphic classes written in their
// own format, the state one export shares between its items, and image-list images written once each.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TCustomImageList;
class TCustomRPData;
class TGraphic;
class TRPListLevel;

// The file format of a picture written for a page.
enum class TRPHTMLImageFormat {
  rphifBitmap,  // a BMP file
  rphifJpeg     // JPEG, or the picture's own format when its class is in HTMLGraphicFormats
};

// Graphic classes whose pictures HTML export writes in their own format, with the extension the class is
// registered for (empty at start: every picture becomes JPEG). The application fills it.
extern std::vector<TClass> HTMLGraphicFormats;

// One image-list image (or picture) already written during an export, with the background it was drawn on.
struct TRPHTMLBulletInfo {
  AnsiString FileName;  // the location the page refers to
  TColor BackColor = clNone;
  TCustomImageList* ImageList = nullptr;  // borrowed
  Longint ImageIndex = 0;
  TGraphic* Graphic = nullptr;  // borrowed
};
using TRPHTMLBulletList = std::vector<TRPHTMLBulletInfo>;

// What one export shares between the items that write pictures (a table hands it to its cells): the file
// name prefix, the number of the last picture file and the image-list images written so far.
struct TRPHTMLSaveContext {
  AnsiString ImagesPrefix;
  int* ImageCounter = nullptr;           // borrowed
  TRPHTMLBulletList* Bullets = nullptr;  // borrowed
  TColor BackColor = clNone;             // behind the pictures of the current paragraph
};

// The context of the export under way, or one of its own for an item written outside an export (its
// picture numbers start afresh).
class TRPHTMLContextScope {
 public:
  explicit TRPHTMLContextScope(TCustomRPData* rpData);
  TRPHTMLSaveContext& Context() { return *FContext; }

 private:
  int FCounter = 0;
  TRPHTMLBulletList FBullets;
  TRPHTMLSaveContext FAlone;
  TRPHTMLSaveContext* FContext;
};

// " border=0 " with rphsoNoImageBorders, else " "; then "width=W height=H " with rphsoImageSizes unless
// the item asks for no sizes.
AnsiString MakeHTMLImageSizeAttributes(Word options, Longint width, Longint height, bool noHTMLImageSize);

// The location of an image-list image (imageList, imageIndex) or of a picture (graphic) drawn on
// backColor: a file written for the same image and colour earlier in this export is reused; otherwise a
// new JPEG file is written and recorded in bullets. Empty when nothing could be written.
void SaveHTMLBulletImage(TCustomImageList* imageList, Longint imageIndex, TGraphic* graphic,
                         AnsiString& location, TCustomRPData* rpData, const AnsiString& path,
                         const AnsiString& imgSavePrefix, int& imgSaveNo, TColor backColor, Word options,
                         TRPHTMLBulletList& bullets);

// ---- the graphics layer's side (Windows: the toolkit's graphic classes; the portable build has none)
// The extension, with its dot, of the file a picture is written to in that format.
AnsiString HTMLPictureExtension(TGraphic* graphic, TRPHTMLImageFormat format);
// Writes the picture to fileName: JPEG pictures and classes of HTMLGraphicFormats as they are (JPEG
// format), anything else as a bitmap drawn over backColor (white for clNone), saved as JPEG or BMP.
// False when there is no picture.
bool WriteHTMLPictureFile(TGraphic* graphic, TRPHTMLImageFormat format, TColor backColor,
                          const AnsiString& fileName);
// Draws the image of the list (or the picture) over backColor on a new bitmap of its size and hands the
// bitmap to use; false when there is nothing to draw.
// The picture of a list level; nil without one.
TGraphic* LevelHTMLGraphic(TRPListLevel* level);
bool DrawHTMLBulletBitmap(TCustomImageList* imageList, Longint imageIndex, TGraphic* graphic,
                          TColor backColor, const std::function<void(TGraphic*)>& use);

}  // namespace tk
