// The tables an RTF stream declares (fonts, colours, style sheet) and the picture and embedded object
// being read.
#pragma once

#include <memory>
#include <vector>

#include "richtext/formats/RTFParaProperties.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

struct TRPRTFFont {
  Longint Number = 0;  // the "f" value of the font table
  AnsiString Name;
  Byte Family = 0;   // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech, 7 bidi
  Byte Charset = 1;  // the default charset until "fcharset"
};

class TRPRTFFontList {
 public:
  std::vector<TRPRTFFont> Items;

  int Count() const { return static_cast<int>(Items.size()); }
  // The first font numbered `number`; else the one numbered like the default font; else 0. An empty
  // table has no font to give: -1.
  int IndexOfNumber(Longint number, Longint defaultNumber) const;
  // The code page of the text of the font at `index`: its charset's (the Mac charsets' own too), or, for
  // a font that names no charset and an index outside the table, the stream's ("ansicpg").
  Cardinal CodePageOf(Longint index, Cardinal streamCodePage) const;
  // At the end of the font table: the charset suffix ("Name cyr" of charset 204) cut from every name.
  void RemoveCharsetSuffixes();
};

using TRPRTFColorList = std::vector<TColor>;

class TRPRTFStyleSheetEntry {
 public:
  TRPRTFParaProperties ParaProps;
  TRPRTFCharProperties CharProps;
  bool Additive = false;
  bool Hidden = false;
  Longint Number = 0;
  Byte Kind = 1;                             // 0 character, 1 paragraph, 2 section
  TRPRTFStyleSheetEntry* BasedOn = nullptr;  // borrowed from the same style sheet
  TRPRTFStyleSheetEntry* Next = this;        // borrowed from the same style sheet
  AnsiString Name;
};

class TRPRTFStyleSheet {
 public:
  std::vector<std::unique_ptr<TRPRTFStyleSheetEntry>> Items;
  // The first entry numbered `number`; nil when none.
  TRPRTFStyleSheetEntry* FindByNumber(Longint number) const;
};

// Picture types ("emfblip" ... "wbitmap").
enum class TRPRTFPictureType : Byte { Emf, Png, Jpeg, MacPict, PmMetafile, Wmf, DiBitmap, WBitmap };

class TRPRTFPicture {
 public:
  TRPRTFPicture();

  TRPRTFPictureType PicType = TRPRTFPictureType::Emf;
  Longint MetaMapMode = 1;
  Longint PicW = 0, PicH = 0;
  Longint PicWGoal = 0, PicHGoal = 0;
  Longint PicScaleX = 100, PicScaleY = 100;
  Longint WBMWidthBytes = 0;
  Longint WBMBitsPixel = 1;
  Longint WBMPlanes = 1;
  bool PicBmp = false;
  bool ShpPict = false;  // inside a shape picture
  TOwned<TMemoryStream> Data;
  Longint SuggestedWidth = 0, SuggestedHeight = 0;  // display size in pixels, when known

  // "dibitmap": room for the 14-byte file header the data lacks, filled in by Complete.
  void ReserveFileHeader();
  // At the end of the group: a Windows metafile that only draws one bitmap becomes that bitmap (when
  // asked); the data of the device-independent and device-dependent bitmap types is checked against the
  // sizes it declares (and the first gets its file header); the display size comes from the goal sizes
  // or the picture's own. False when the data cannot be a picture of its type.
  bool Complete(Longint pixelsPerInch, bool extractMetafileBitmaps);

 private:
  bool FHeaderReserved = false;
};

class TRPRTFObject {
 public:
  TRPRTFObject();

  Byte ObjType = 0;  // 0 embedded, 1 link, 2 auto link, 3 subscriber, 4 publisher, 5 icon, 6 HTML, 7 control
  Longint Width = 0, Height = 0;
  TOwned<TMemoryStream> Data;
};

}  // namespace tk
