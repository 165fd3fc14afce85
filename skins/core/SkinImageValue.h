// The image values of a skin's text: which values name image items, and the item each one describes,
// before any image is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// The shapes of image values, by their marks.
enum class TSkinImageForm {
  External,    // "!file!StateCount!MaskKind!ImageKind[!margins...[!DrawMode]]": an image file of its own
  Glyph,       // "@": a glyph rectangle of the master bitmap
  BorderMask,  // "^": a nine-slice border mask of the master bitmap
  Texture,     // "~": a texture of the master bitmap
  LegacyRect,  // "#": the old rectangle form, of the master bitmap
  LegacyFile,  // an old ".BMP" file name
};

// One image item as the text describes it. For the two file forms whose margins depend on the image
// (External without margins, LegacyFile), SetImageSize completes the rectangle and margins once the
// image is read.
struct TSkinImageValue {
  TSkinImageForm Form = TSkinImageForm::Glyph;
  AnsiString SectionName, ItemName;  // as written for the marked forms, upper-cased for the legacy ones
  AnsiString FileName;               // External and LegacyFile
  TRect SrcRect{};
  std::int16_t StateCount = 0, MaskKind = 0, BorderWidth = 0;
  Word DrawMode = 0;
  Byte ImageKind = 0;  // 0 border mask, 1 texture, 2 glyph; 3 and 4 only from External
  std::int16_t BorderLeft = 0, BorderTop = 0, BorderRight = 0, BorderBottom = 0;
  bool MarginsFromImage = false;    // thirds of the image, by SetImageSize
  bool FromCommonSections = false;  // a file of the manager's extra text: always in the skin's folder
};

// The item that `value` of `section` and `key` describes, or none for a value of no image form. The
// fixed numeric fields of "@", "^" and "~", and a present BorderWidth or DrawMode of "#", must be
// numbers (EConvertError otherwise); margins that would divide by a StateCount or MaskKind + 1 of 0
// raise ESkinLoadError. `version` is the skin's VERSION (old skins adjust "^" items). A "!" value whose
// file name lacks ".BMP" or ".PNG" in upper case describes nothing.
std::optional<TSkinImageValue> ParseSkinImageValue(std::string_view section, std::string_view key,
                                                   std::string_view value, double version);

// The manager's extra text takes only the legacy forms: "#" rectangles when the skin has a master
// bitmap and the value holds "#", else ".BMP" file names.
std::optional<TSkinImageValue> ParseLegacyImageValue(std::string_view section, std::string_view key,
                                                     std::string_view value, bool hasMasterBitmap);

// True for a value naming a JPEG picture (".JPG" or ".JPEG", any case).
bool IsPictureValue(std::string_view value);

// Completes an item whose own image is `width` × `height`: the rectangle is the whole image and, where
// the text gave none, the margins are thirds of one state image. ESkinLoadError when a third would
// divide by 0.
void SetImageSize(TSkinImageValue& item, Longint width, Longint height);

}  // namespace tk
