// The portable half of the skin loader: where a load finds the files its text names (the packed entries
// by name, else the skin's folder), the image items made of the text against the decoded images, and the
// gradient texts parsed. The Windows loader (win32/SkinLoader.h) decodes the images into the manager.
//   const TSkinImageSource images(convertor, skinFolder);
//   LoadMasks(model, manager, text, master, [&](const TSkinImageValue& v) { return Decode(images, v); });
//   ParseSectionGradients(model);   // once the colours are final
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "skins/core/Resampler.h"
#include "skins/core/SkinModel.h"
#include "skins/core/SkinPack.h"
#include "skins/core/SkinText.h"

namespace tk {

// Where the images of the skin being loaded are read from: the packed entries, else the skin's folder.
struct TSkinImageSource {
  TSkinImageSource(TskSkinConvertor* packed, WideString skinPath)
      : Packed(packed),
        SkinPath(std::move(skinPath)),
        Entries(packed ? std::make_unique<TskPackedEntries>(*packed) : nullptr) {}

  TskSkinConvertor* Packed;                   // borrowed; nil for a folder skin
  WideString SkinPath;                        // the folder, ending in a backslash; empty for a stored skin
  std::unique_ptr<TskPackedEntries> Entries;  // the packed entries by name, once per load
};

// The packed entry named `name` (case aside, as a folder's file names compare), else nil.
TMemoryStream* PackedEntry(const TSkinImageSource& images, std::string_view name);
// What tells one image file of a load from another, so that each is decoded once: its name, case aside
// as both packed and folder names compare, and whether the manager's extra text names it (then it is
// always a file of the folder, never a packed entry).
AnsiString ImageFileKey(std::string_view fileName, bool fromCommonSections);

// An image of the skin as its items borrow it: the platform's bitmap (nil where there is none, as for the
// master bitmap's rectangles), its size, and its pixels as the corner scan reads them (32- or 24-bit rows;
// none where no corner is to be scanned).
struct TSkinDecodedImage {
  TBitmap* Bitmap = nullptr;
  TPixelPlane Pixels;
  int Width = 0, Height = 0;
};
// Decodes the file an item value names; an image of no size when the skin lacks it.
using TDecodeItemImage = std::function<TSkinDecodedImage(const TSkinImageValue& value)>;

// Adds the image items of `text` to `model` for `manager`: rectangles of `master`, and items of their own
// files, each file decoded once by `decode` however many items name it (so that the images and their
// pixel budget count each file once). Border items get their corner kind from their image
// (TCornerKinds: past its bound the load raises ESkinLoadError).
void LoadMasks(TsSkinModel& model, TsSkinManager* manager, const TSkinText& text,
               const TSkinDecodedImage& master, const TDecodeItemImage& decode);

// Every gradient text of the sections parsed, so that painters never parse while painting; a text that
// sections share is parsed once for all of them. A text of fewer than 2 characters is none (its
// percentage is 0 already). A word that is no number raises EConvertError.
void ParseSectionGradients(TsSkinModel& model);

}  // namespace tk
