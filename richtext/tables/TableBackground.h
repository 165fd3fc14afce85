// The background picture of a table or of a table cell and the way it is placed. Only the Windows build
// has pictures: there a TRPBackground holds the picture, made when a picture or a picture style is set and
// freed as soon as it shows nothing again; the host build keeps the style alone.
//
//   TRPItemBackground background;
//   background.SetStyle(rpbsTiled);
//   background.AssignImage(picture, /*copy=*/true);  // a copy of the caller's picture
//   background.Get()->Draw(...);                     // nil while there is no picture and no style
#pragma once

#include <string_view>

#include "richtext/model/BackgroundLayout.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomRPData;
class TFiler;
class TGraphic;
class TRPBackground;
class TStream;

class TRPItemBackground {
 public:
  TRPItemBackgroundStyle GetStyle() const { return FStyle; }
  // Each answers whether anything changed.
  bool SetStyle(TRPItemBackgroundStyle value);
  // The picture, a copy of it (copy), or the picture itself, which the background then owns; nil clears
  // it. The current picture again changes nothing.
  bool AssignImage(TGraphic* picture, bool copy);
  // Takes the other background's picture object and style, and gives it this one's: no picture is copied.
  void Swap(TRPItemBackground& other);
  // Takes `picture` (a TGraphic, nil for none) as it is and gives back the picture object it had: neither
  // is copied.
  void ExchangeImage(TOwned<TObject>& picture);

  TGraphic* GetImage() const;
  // A picture that is not empty: one that writers save.
  bool HasPicture() const;
  // The background object: nil while there is no picture and the style is rpbsColor.
  TRPBackground* Get() const;

  // The binary property "BackgroundImg" of the owner's stream, stored while there is a picture: the
  // length of the picture's class name (signed 32 bits, little-endian), the name, then the picture's
  // block (ReadGraphicBlock's form). A class that is no registered picture class (every class in the
  // host build) fails the read, unless rpData's RPF options ignore unknown picture formats: the picture
  // is then skipped with that warning. rpData is the document read into (nil: no options).
  void DefineImageProperty(TFiler* filer, TCustomRPData* rpData);

 private:
  void ReadImage(TStream* stream);
  void WriteImage(TStream* stream);
  // Loads the picture's data into a new picture of the class, which it keeps when the data is a picture;
  // false when there is no such picture class.
  bool LoadImage(const AnsiString& className, std::string_view data);
  // Frees the background object once it shows nothing.
  void DropWhenEmpty();

  TRPItemBackgroundStyle FStyle = rpbsColor;
  TOwned<TObject> FBackground;  // a TRPBackground
  // The document a read of the property is for, while DefineImageProperty runs (the filer reads the
  // property inside that call); borrowed.
  TCustomRPData* FReadFor = nullptr;
};

}  // namespace tk
