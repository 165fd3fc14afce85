// The skin loader: the skin's text through the text reader, its images decoded and checked, the model
// filled, its indexes resolved and the skin recoloured.
#include "skins/core/win32/SkinLoader.h"

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/SkinItems.h"
#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinPack.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinRecolouring.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

const char* const STooManyPixels = "The skin's images hold more than 256 megapixels";

// Pictures at least this large stay compressed as patterns; smaller ones become textures.
constexpr Int64 kPatternPixels = 900000;

std::string_view StreamText(TMemoryStream& s) {
  return {static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

// The packed entry named `name` (case aside, as a folder's file names compare), else nil.
TMemoryStream* PackedEntry(TskSkinConvertor& packed, std::string_view name) {
  const AnsiString wanted = UpperCase(name);
  for (TskImageItem& item : packed.ImageData)
    if (UpperCase(item.FileName) == wanted) return item.Stream.get();
  return nullptr;
}

// Decodes `name` into `graphic` from the packed entry, or from the folder (an absolute name as it
// stands); false when there is no such image.
bool ReadImage(const TSkinImageSource& images, std::string_view name, TGraphic* graphic, bool fromFolder) {
  if (images.Packed && !fromFolder) {
    TMemoryStream* entry = PackedEntry(*images.Packed, name);
    if (!entry || entry->Size() == 0) return false;
    entry->SetPosition(0);
    graphic->LoadFromStream(entry);
    return true;
  }
  const WideString file = AnsiToWide(name);
  const WideString path = file.find(u':') != WideString::npos ? file : images.SkinPath + file;
  if (!FileExists(path)) return false;
  graphic->LoadFromFile(path);
  return true;
}

// Counts a decoded picture against the toolkit's limits and the skin's whole budget.
void CountPixels(TGraphic* graphic, Int64& pixels) {
  CheckImageSize(graphic->Width(), graphic->Height());
  pixels += Int64{graphic->Width()} * graphic->Height();
  if (pixels > MaxSkinPixels) throw ESkinLoadError(STooManyPixels);
}

// A picture without alpha made 32-bit and opaque but for its fuchsia key pixels.
void MakeOpaque32(TBitmap* bmp) {
  if (bmp->PixelFormat() == pf32bit) return;
  bmp->SetPixelFormat(pf32bit);
  SetRectAlpha(bmp, TRect{0, 0, bmp->Width(), bmp->Height()}, 255, clFuchsia);
}

// A ".PNG" name decodes with its alpha; anything else is a bitmap file.
TOwned<TBitmap> NewImageFor(std::string_view name) {
  const AnsiString upper = UpperCase(name);
  if (upper.size() >= 4 && upper.ends_with(".PNG")) return Own<TBitmap>(Create<TPNGGraphic>());
  return Own(Create<TBitmap>());
}

// The decoded image of an item, 32-bit, or nil when the skin lacks it or it is empty.
TOwned<TBitmap> ReadItemImage(const TSkinImageSource& images, std::string_view name, Int64& pixels) {
  TOwned<TBitmap> bmp = NewImageFor(name);
  if (!ReadImage(images, name, bmp.get(), false) || bmp->Width() <= 0 || bmp->Height() <= 0) return nullptr;
  CountPixels(bmp.get(), pixels);
  MakeOpaque32(bmp.get());
  return bmp;
}

Cardinal ReadBitmapPixel(const void* image, int x, int y) {
  return ReadPixel32(static_cast<TBitmap*>(const_cast<void*>(image)), x, y);
}

void AddItem(TsSkinManager* manager, TsMaskData mask, TBitmap* image) {
  mask.SkinManager = manager;
  if (mask.ImageKind == 0 && image)
    mask.CornerKind = GetCornerKind(mask, image, image->Width(), image->Height(), &ReadBitmapPixel);
  manager->Model().AddMask(std::move(mask));
}

void LoadMasterBitmap(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images,
                      Int64& pixels) {
  TOwned<TBitmap> master = Own(Create<TBitmap>());
  if (!text.MasterBitmap.empty() && ReadImage(images, text.MasterBitmap, master.get(), false)) {
    CountPixels(master.get(), pixels);
    MakeOpaque32(master.get());
  }
  master->SetTransparent(true);
  master->SetTransparentColor(clFuchsia);
  master->SetHandleType(bmDIB);
  manager->SetMasterBitmap(std::move(master));
}

bool IsOwnImage(const TSkinImageValue& value) {
  return value.Form == TSkinImageForm::External || value.Form == TSkinImageForm::LegacyFile;
}

// The texture item of a small picture: its pixels drawn into a 32-bit image of its own.
void AddTexture(TsSkinManager* manager, const TSkinPictureValue& picture, TJPEGImage* jpeg) {
  TOwned<TBitmap> bmp = CreateBmp32(jpeg->Width(), jpeg->Height());
  bmp->Canvas()->Draw(0, 0, jpeg);
  SetRectAlpha(bmp.get(), TRect{0, 0, bmp->Width(), bmp->Height()}, 255, clFuchsia);
  TsMaskData mask;
  mask.SectionName = picture.SectionName;
  mask.ItemName = picture.ItemName;
  mask.ImageKind = 1;
  mask.StateCount = 1;
  // The whole picture is its one state: painters measure states by the rectangle.
  mask.SrcRect = TRect{0, 0, bmp->Width(), bmp->Height()};
  mask.Bitmap = manager->KeepItemBitmap(std::move(bmp));
  AddItem(manager, std::move(mask), nullptr);
}

}  // namespace

void LoadMasks(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images, Int64& pixels) {
  manager->FreeMasks();
  LoadMasterBitmap(manager, text, images, pixels);
  TBitmap* master = manager->MasterBitmap();
  for (TSkinImageValue value : text.Items) {
    if (!IsOwnImage(value)) {
      if (auto mask = MakeMaskData(value, master->Width(), master->Height())) AddItem(manager, *mask, master);
      continue;
    }
    TOwned<TBitmap> image = ReadItemImage(images, value.FileName, pixels);
    if (!image) continue;
    SetImageSize(value, image->Width(), image->Height());
    auto mask = MakeMaskData(value, image->Width(), image->Height());
    if (!mask) continue;
    mask->Bitmap = manager->KeepItemBitmap(std::move(image));
    AddItem(manager, *mask, mask->Bitmap);
  }
}

void LoadPatterns(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images,
                  Int64& pixels) {
  manager->FreePatterns();
  for (const TSkinPictureValue& picture : text.Pictures) {
    TOwned<TJPEGImage> jpeg = Own(Create<TJPEGImage>());
    if (!ReadImage(images, picture.FileName, jpeg.get(), picture.FromCommonSections) || jpeg->Width() <= 0 ||
        jpeg->Height() <= 0)
      continue;
    CountPixels(jpeg.get(), pixels);
    if (!picture.FromCommonSections && Int64{jpeg->Width()} * jpeg->Height() < kPatternPixels) {
      AddTexture(manager, picture, jpeg.get());
      continue;
    }
    TJPEGImage* kept = manager->KeepPatternImage(std::move(jpeg));
    manager->Model().AddPattern({kept, picture.SectionName, picture.ItemName});
  }
}

// Every gradient text parsed once its colours have turned, so that painters never parse while painting.
// A text of fewer than 2 characters is none (its percentage is 0 already).
void ParseSectionGradients(TsSkinModel& model) {
  const auto parse = [](const AnsiString& text, TsGradArray& grad) {
    if (text.size() < 2)
      grad.clear();
    else
      ParseGradientData(text, grad);
  };
  for (int i = 0; i < static_cast<int>(model.GeneralData().size()); ++i) {
    TsGeneralData& s = model.Section(i);
    parse(s.GradientData, s.GradientArray);
    parse(s.HotGradientData, s.HotGradientArray);
    for (TsGenState& state : s.Props) parse(state.GradientData, state.GradientArray);
  }
}

void LoadSections(TsSkinManager* manager, const TSkinText& text) {
  manager->CheckSkinVersion();
  manager->Model().SetGeneralData(text.Sections);
  manager->Model().UpdateSectionIndexes();
  ApplyHueOffset(manager, manager->HueOffset());
  ApplySkinSaturation(manager, manager->Saturation());
  ParseSectionGradients(manager->Model());
}

void LoadSkinInto(TsSkinManager* manager, const TSkinSource& source) {
  std::unique_ptr<TskSkinConvertor> packed;
  AnsiString options;
  switch (source.Kind) {
    case TSkinSourceKind::Folder: {
      TMemoryStream file;
      file.LoadFromFile(source.Path + kSkinOptionsFile);
      options = StreamText(file);
      break;
    }
    case TSkinSourceKind::PackedFile:
      LoadSkinPackFile(WideToAnsi(source.Path), packed, true);
      if (!packed) throw ESkinLoadError(SNotPackedSkin);
      break;
    case TSkinSourceKind::Stored:
      if (source.Stored->PackStream()->Size() == 0) break;
      packed = std::make_unique<TskSkinConvertor>();
      packed->LendPackStream(source.Stored->PackStream());
      ReadSkinPack(packed);
      break;
  }
  if (packed && packed->Options) options = StreamText(*packed->Options);

  TsSkinData& data = manager->CommonSkinData();
  const TSkinText text = ReadSkinText(options, manager->CommonSections()->Text(),
                                      static_cast<std::int16_t>(GetSystemMetrics(SM_CXFRAME)));
  static_cast<TsSkinValues&>(data) = text.Values;
  manager->CheckSkinVersion();

  const TSkinImageSource images{packed.get(), data.SkinPath};
  Int64 pixels = 0;
  LoadMasks(manager, text, images, pixels);
  LoadPatterns(manager, text, images, pixels);
  LoadSections(manager, text);
  manager->Model().UpdateCommonIndexes();
  manager->UpdateShadowTemplates();
}

void RegisterSkinLoader() { SkinManagerServices().LoadSkin = &LoadSkinInto; }

}  // namespace tk
