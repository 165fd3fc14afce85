// The loader of the skin manager: reads a skin's text and images from its folder, its packed file or a
// stored skin into the manager's model, resolves the indexes painters use and recolours the skin by the
// manager's hue offset and saturation.
//   RegisterSkinLoader();          // once: the manager's skin changes load through it
//   manager->SetSkinName(u"Blue");
#pragma once

#include <memory>

#include "skins/core/SkinLoading.h"
#include "skins/core/win32/SkinManager.h"

namespace tk {

// All decoded pictures of one skin (master bitmap, items' own images, JPEG pictures) together, each
// counted by its header before it is decoded; beyond this the load fails. Skins hold a few megapixels
// (the generated test skin 2.3); each is kept as 4 bytes, and more while it is decoded.
constexpr Int64 MaxSkinPixels = Int64{12} * 1000 * 1000;

// A skin's text and, of a packed file or a stored skin, its unpacked entries.
struct TUnpackedSkin {
  std::unique_ptr<TskSkinConvertor> Packed;  // nil for a folder skin
  AnsiString FolderText;                     // a folder skin's "Options.dat" (or the skin editor's text)
  // The "Options.dat" text where it lies, the packed entry's or the folder's: a packed text of megabytes
  // is read in place, not copied once more.
  std::string_view Options() const;
};
// Reads what `source` holds: the folder's "Options.dat" (or the skin editor's text in its place), or the
// packed entries of a packed file or stored skin. Raises as LoadSkinInto does.
TUnpackedSkin UnpackSkin(const TSkinSource& source);

// Reads the skin `source` names into `manager`'s model, replacing what it held. Raises to fail the load:
// ESkinLoadError for what the skin's data cannot be, EConvertError for malformed numbers, EInvalidGraphic
// for an image beyond the toolkit's limits.
void LoadSkinInto(TsSkinManager* manager, const TSkinSource& source);
// Makes LoadSkinInto the manager's loader.
void RegisterSkinLoader();

// The three passes over the skin's text. Each counts the pixels it decodes into `pixels`.
void LoadMasks(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images, Int64& pixels);
void LoadPatterns(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images,
                  Int64& pixels);
void LoadSections(TsSkinManager* manager, TsGeneralDataArray sections);

}  // namespace tk
