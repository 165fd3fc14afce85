// The portable half of the skin loader.
#include "skins/core/SkinLoading.h"

#include <unordered_map>

#include "skins/core/CornerKinds.h"
#include "skins/core/SkinItems.h"
#include "skins/core/SkinNameMap.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Makes mask records of the text's image items and parses the gradient texts of the sections.
// Items without a file of their own are cut from the master image; the others are decoded through
// a map local to the load, then sized, checked and added to the model. Gradients are shared in the
// same way, through a map by text identity.
bool IsOwnImage(const TSkinImageValue& value) {
  return value.Form == TSkinImageForm::External || value.Form == TSkinImageForm::LegacyFile;
}

void AddItem(TsSkinModel& model, TsSkinManager* manager, TsMaskData mask, const TSkinDecodedImage& image,
             TCornerKinds& corners) {
  mask.SkinManager = manager;
  // The corner scan is done only for ImageKind 0; other kinds keep the CornerKind they came with.
  if (mask.ImageKind == 0) mask.CornerKind = corners.KindOf(mask, image.Pixels);
  model.AddMask(std::move(mask));
}

}  // namespace

AnsiString ImageFileKey(std::string_view fileName, bool fromCommonSections) {
  // The prefix keeps apart two files of the same name from different places: "a.bmp" becomes
  // "FA.BMP" or "PA.BMP".
  return (fromCommonSections ? "F" : "P") + UpperCase(fileName);
}

TMemoryStream* PackedEntry(const TSkinImageSource& images, std::string_view name) {
  return images.Entries ? images.Entries->Find(name) : nullptr;
}

void LoadMasks(TsSkinModel& model, TsSkinManager* manager, const TSkinText& text,
               const TSkinDecodedImage& master, const TDecodeItemImage& decode) {
  TSkinNameMap<AnsiString, TSkinDecodedImage> decoded;
  TCornerKinds corners;
  // Each value is a copy, so setting the image size below leaves text.Items as it was.
  for (TSkinImageValue value : text.Items) {
    if (!IsOwnImage(value)) {
      if (auto mask = MakeMaskData(value, master.Width, master.Height))
        AddItem(model, manager, *mask, master, corners);
      continue;
    }
    auto [at, isNew] = decoded.try_emplace(ImageFileKey(value.FileName, value.FromCommonSections));
    // An image that could not be had stays in the map with no size, so later items naming it are
    // skipped without another decode.
    if (isNew) at->second = decode(value);
    const TSkinDecodedImage& image = at->second;
    if (image.Width <= 0 || image.Height <= 0) continue;
    SetImageSize(value, image.Width, image.Height);
    auto mask = MakeMaskData(value, image.Width, image.Height);
    if (!mask) continue;
    mask->Bitmap = image.Bitmap;
    AddItem(model, manager, *mask, image, corners);
  }
}

void ParseSectionGradients(TsSkinModel& model) {
  std::unordered_map<const void*, TsShared<TsGradArray>> parsed;
  const auto parse = [&](const TsSharedText& text, TsShared<TsGradArray>& grad) {
    auto [at, isNew] = parsed.try_emplace(text.Identity());
    // A text that is too short leaves the empty array in the map, and its sections get that one.
    if (isNew && text->size() >= 2) {
      TsGradArray stops;
      ParseGradientData(*text, stops);
      at->second = std::move(stops);
    }
    // Sections with the same text get the same shared array rather than one each.
    grad = at->second;
  };
  for (int i = 0; i < static_cast<int>(model.GeneralData().size()); ++i) {
    TsGeneralData& s = model.Section(i);
    parse(s.GradientData, s.GradientArray);
    parse(s.HotGradientData, s.HotGradientArray);
    for (TsGenState& state : s.Props) parse(state.GradientData, state.GradientArray);
  }
}

}  // namespace tk
