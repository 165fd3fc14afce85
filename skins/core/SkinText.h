// A skin's text read whole: its skin-wide values, its sections with their inherited values, its image
// items and JPEG pictures, and what the manager's extra sections add; everything but the images.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "skins/core/SkinImageValue.h"
#include "skins/core/SkinSections.h"

namespace tk {

// A value naming a JPEG picture (a pattern, or a texture when small).
struct TSkinPictureValue {
  AnsiString SectionName, ItemName;  // upper-cased
  AnsiString FileName;               // the value as written
  bool FromCommonSections = false;   // always a pattern, and only when the file exists
};

struct TSkinText {
  // The text has its GLOBALINFO section: without it (an empty or binary file, text in another encoding)
  // it holds no skin, and a load of it fails.
  bool HoldsSkin = false;
  TsSkinValues Values;
  AnsiString MasterBitmap;  // GLOBALINFO's MASTERBITMAP as written
  TsGeneralDataArray Sections;
  std::vector<TSkinImageValue> Items;  // the skin's, in text order, then the legacy items of the extra text
  std::vector<TSkinPictureValue> Pictures;
};

// More image items and pictures than any skin needs (skins hold a few hundred): past them the load ends,
// as each is decoded, scanned and painted.
constexpr size_t MaxSkinItems = 16384;

// Reads "Options.dat" and the manager's extra sections (`commonSections`, its blanks already removed).
// `formOffset` is FORMOFFSET's default. A malformed number where the text must hold one raises
// EConvertError; more than MaxSkinItems items and pictures, or an image value that would divide by zero
// ESkinLoadError: either ends the load.
TSkinText ReadSkinText(std::string_view options, std::string_view commonSections, std::int16_t formOffset);

}  // namespace tk
