// The skin loader: the skin's text through the text reader, its images decoded and checked, the model
// filled, its indexes resolved and the skin recoloured.
#include "skins/core/win32/SkinLoader.h"

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/SkinItems.h"
#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinNameMap.h"
#include "skins/core/SkinPaths.h"
#include "skins/core/win32/BitmapPlane.h"
#include "skins/core/win32/ImageHeaders.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinRecolouring.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

const char* const STooManyPixels = "The skin's images hold more than 12 megapixels";
const char* const SNoSkin = "The skin's text has no [GLOBALINFO] section: it holds no skin";

// Pictures at least this large stay compressed as patterns; smaller ones become textures.
constexpr Int64 kPatternPixels = 900000;

std::string_view StreamText(TMemoryStream& s) {
  return {static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

// An image file of the skin: a packed entry, or a file of the skin's folder (a drive path as it stands,
// never a network path). Found before any picture object is made for it, so that the many values a skin
// may name without a file cost a lookup each.
struct TImageFile {
  TMemoryStream* Entry = nullptr;
  WideString Path;

  explicit operator bool() const { return Entry || !Path.empty(); }
  // Hands the file's stream to `decode` once the pixels its header declares fit the skin's budget beside
  // the `pixels` counted already.
  template <class Decoder>
  void Decode(Int64 pixels, Decoder decode) const {
    TMemoryStream file;
    if (!Entry) file.LoadFromFile(Path);
    TMemoryStream* bytes = Entry ? Entry : &file;
    const Int64 declared =
        DeclaredImagePixels({static_cast<const Byte*>(bytes->Memory()), static_cast<size_t>(bytes->Size())});
    if (declared > MaxSkinPixels - pixels) throw ESkinLoadError(STooManyPixels);
    bytes->SetPosition(0);
    decode(bytes);
  }
  void LoadInto(TGraphic* graphic, Int64 pixels) const {
    Decode(pixels, [&](TStream* stream) { graphic->LoadFromStream(stream); });
  }
};

// The file `name`, from the packed entries unless `fromFolder`; none when the skin lacks it or its entry
// is empty.
TImageFile FindImage(const TSkinImageSource& images, std::string_view name, bool fromFolder) {
  if (images.Packed && !fromFolder) {
    TMemoryStream* entry = PackedEntry(images, name);
    return entry && entry->Size() > 0 ? TImageFile{entry, {}} : TImageFile{};
  }
  WideString path = SkinFilePath(images.SkinPath, AnsiToWide(name));
  return !path.empty() && FileExists(path) ? TImageFile{nullptr, std::move(path)} : TImageFile{};
}

// Counts a decoded picture against the toolkit's limits and the skin's whole budget.
void CountPixels(TGraphic* graphic, Int64& pixels) {
  CheckImageSize(graphic->Width(), graphic->Height());
  pixels += Int64{graphic->Width()} * graphic->Height();
  if (pixels > MaxSkinPixels) throw ESkinLoadError(STooManyPixels);
}

// A picture without alpha made opaque but for its fuchsia key pixels.
void MakeOpaque(TBitmap* bmp) { SetRectAlpha(bmp, TRect{0, 0, bmp->Width(), bmp->Height()}, 255, clFuchsia); }

// A picture without alpha made 32-bit and opaque but for its fuchsia key pixels.
void MakeOpaque32(TBitmap* bmp) {
  if (bmp->PixelFormat() == pf32bit) return;
  bmp->SetPixelFormat(pf32bit);
  MakeOpaque(bmp);
}

// A bitmap file decoded straight into 32 bits, counted, and made opaque as MakeOpaque32 does: a paletted
// picture converted after its decode held its own form, the 32-bit one and a copy made by the conversion
// at once.
void LoadBitmap32(const TImageFile& file, TBitmap* bmp, Int64& pixels) {
  TPixelFormat stored = pf32bit;
  file.Decode(pixels, [&](TStream* stream) { stored = bmp->LoadFromStream32(stream); });
  CountPixels(bmp, pixels);
  if (stored != pf32bit) MakeOpaque(bmp);
}

bool IsPngName(std::string_view name) {
  const AnsiString upper = UpperCase(name);
  return upper.size() >= 4 && upper.ends_with(".PNG");
}

// Skins up to this version draw PNG images as they are stored, only cleared of transparent white; later
// ones premultiplied by their alpha, as the painters blend them.
constexpr double kLastStraightAlphaVersion = 7.45;

// The decoded image of an item, 32-bit, or nil when the skin lacks it or it is empty.
TOwned<TBitmap> ReadItemImage(const TSkinImageSource& images, const TSkinImageValue& value, double version,
                              Int64& pixels) {
  const TImageFile file = FindImage(images, value.FileName, value.FromCommonSections);
  if (!file) return nullptr;
  // A ".PNG" name decodes with its alpha; anything else is a bitmap file.
  if (!IsPngName(value.FileName)) {
    TOwned<TBitmap> bmp = Own(Create<TBitmap>());
    LoadBitmap32(file, bmp.get(), pixels);
    return bmp;
  }
  TOwned<TBitmap> bmp = Own<TBitmap>(Create<TPNGGraphic>());
  file.LoadInto(bmp.get(), pixels);
  if (bmp->Width() <= 0 || bmp->Height() <= 0) return nullptr;
  CountPixels(bmp.get(), pixels);
  const bool png = bmp->PixelFormat() == pf32bit;
  MakeOpaque32(bmp.get());
  if (png && version <= kLastStraightAlphaVersion)
    ClearTransparentWhitePixels(bmp.get());
  else if (png)
    PremultiplyAlpha(bmp.get());
  return bmp;
}

// The corner scans read the bitmap's rows in place: a scan line asked for each pixel flushed GDI each time.
TSkinDecodedImage DecodedImage(TBitmap* bmp) { return {bmp, Plane32(bmp), bmp->Width(), bmp->Height()}; }

void LoadMasterBitmap(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images,
                      Int64& pixels) {
  TOwned<TBitmap> master = Own(Create<TBitmap>());
  if (const TImageFile file =
          text.MasterBitmap.empty() ? TImageFile{} : FindImage(images, text.MasterBitmap, false)) {
    LoadBitmap32(file, master.get(), pixels);
  }
  master->SetTransparent(true);
  master->SetTransparentColor(clFuchsia);
  master->SetHandleType(bmDIB);
  manager->SetMasterBitmap(std::move(master));
}

// A small picture's pixels drawn into a 32-bit image of its own, opaque but for its fuchsia pixels.
TOwned<TBitmap> TextureImage(TJPEGImage* jpeg) {
  TOwned<TBitmap> bmp = CreateBmp32(jpeg->Width(), jpeg->Height());
  bmp->Canvas()->Draw(0, 0, jpeg);
  SetRectAlpha(bmp.get(), TRect{0, 0, bmp->Width(), bmp->Height()}, 255, clFuchsia);
  return bmp;
}

// The texture item of a small picture.
void AddTexture(TsSkinManager* manager, const TSkinPictureValue& picture, TBitmap* image) {
  TsMaskData mask;
  mask.SectionName = picture.SectionName;
  mask.ItemName = picture.ItemName;
  mask.ImageKind = 1;
  mask.StateCount = 1;
  // The whole picture is its one state: painters measure states by the rectangle.
  mask.SrcRect = TRect{0, 0, image->Width(), image->Height()};
  mask.Bitmap = image;
  mask.SkinManager = manager;
  manager->Model().AddMask(std::move(mask));
}

// A picture file as the load keeps it: compressed as a pattern, or a texture's image; neither when the
// skin lacks it.
struct TDecodedPicture {
  TJPEGImage* Pattern = nullptr;
  TBitmap* Texture = nullptr;
};

TDecodedPicture DecodePicture(TsSkinManager* manager, const TSkinPictureValue& picture,
                              const TSkinImageSource& images, Int64& pixels) {
  const TImageFile file = FindImage(images, picture.FileName, picture.FromCommonSections);
  if (!file) return {};
  TOwned<TJPEGImage> jpeg = Own(Create<TJPEGImage>());
  file.LoadInto(jpeg.get(), pixels);
  if (jpeg->Width() <= 0 || jpeg->Height() <= 0) return {};
  CountPixels(jpeg.get(), pixels);
  if (!picture.FromCommonSections && Int64{jpeg->Width()} * jpeg->Height() < kPatternPixels)
    return {nullptr, manager->KeepItemBitmap(TextureImage(jpeg.get()))};
  return {manager->KeepPatternImage(std::move(jpeg)), nullptr};
}

}  // namespace

void LoadMasks(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images, Int64& pixels) {
  manager->FreeMasks();
  LoadMasterBitmap(manager, text, images, pixels);
  TSkinDecodedImage master = DecodedImage(manager->MasterBitmap());
  master.Bitmap = nullptr;  // the items of the master bitmap hold none of their own
  LoadMasks(manager->Model(), manager, text, master, [&](const TSkinImageValue& value) {
    TOwned<TBitmap> image = ReadItemImage(images, value, text.Values.Version, pixels);
    return image ? DecodedImage(manager->KeepItemBitmap(std::move(image))) : TSkinDecodedImage{};
  });
}

void LoadPatterns(TsSkinManager* manager, const TSkinText& text, const TSkinImageSource& images,
                  Int64& pixels) {
  manager->FreePatterns();
  // Each picture file decoded once however many values name it.
  TSkinNameMap<AnsiString, TDecodedPicture> decoded;
  for (const TSkinPictureValue& picture : text.Pictures) {
    auto [at, isNew] = decoded.try_emplace(ImageFileKey(picture.FileName, picture.FromCommonSections));
    if (isNew) at->second = DecodePicture(manager, picture, images, pixels);
    if (at->second.Texture)
      AddTexture(manager, picture, at->second.Texture);
    else if (at->second.Pattern)
      manager->Model().AddPattern({at->second.Pattern, picture.SectionName, picture.ItemName});
  }
}

void LoadSections(TsSkinManager* manager, TsGeneralDataArray sections) {
  manager->CheckSkinVersion();
  manager->Model().SetGeneralData(std::move(sections));
  manager->Model().UpdateSectionIndexes();
  ApplyHueOffset(manager, manager->HueOffset());
  ApplySkinSaturation(manager, manager->Saturation());
  ParseSectionGradients(manager->Model());
}

TUnpackedSkin UnpackSkin(const TSkinSource& source) {
  TUnpackedSkin skin;
  switch (source.Kind) {
    case TSkinSourceKind::Folder: {
      if (SkinOverrideText) {
        skin.FolderText = SkinOverrideText->Text();
        return skin;
      }
      // The same bound as a packed skin's text, checked before the file is read.
      const WideString options = source.Path + kSkinOptionsFile;
      if (FileSizeByName(options) > MaxPackedOptionsSize) throw ESkinLoadError(STextTooLarge);
      TMemoryStream file;
      file.LoadFromFile(options);
      skin.FolderText = StreamText(file);
      return skin;
    }
    case TSkinSourceKind::PackedFile:
      LoadSkinPackFile(source.Path, skin.Packed, true);
      if (!skin.Packed) throw ESkinLoadError(SNotPackedSkin);
      break;
    case TSkinSourceKind::Stored:
      if (source.Stored->PackStream()->Size() == 0) return skin;
      skin.Packed = std::make_unique<TskSkinConvertor>();
      skin.Packed->LendPackStream(source.Stored->PackStream());
      ReadSkinPack(skin.Packed);
      break;
  }
  return skin;
}

std::string_view TUnpackedSkin::Options() const {
  if (Packed) return Packed->Options ? StreamText(*Packed->Options) : std::string_view();
  return FolderText;
}

void LoadSkinInto(TsSkinManager* manager, const TSkinSource& source) {
  // The skin loaded before stays until this one is whole; a failure frees what this one made.
  TsSkinManager::TLoadedSkin before = manager->TakeLoadedSkin();
  ScopeGuard failed([&] {
    manager->FreePatterns();
    manager->FreeMasks();
    manager->PutBackLoadedSkin(std::move(before));
  });
  const TUnpackedSkin skin = UnpackSkin(source);
  TsSkinData& data = manager->CommonSkinData();
  TSkinText text = ReadSkinText(skin.Options(), manager->CommonSections()->Text(),
                                static_cast<std::int16_t>(GetSystemMetrics(SM_CXFRAME)));
  if (!text.HoldsSkin) throw ESkinLoadError(SNoSkin);
  static_cast<TsSkinValues&>(data) = text.Values;
  manager->CheckSkinVersion();

  const TSkinImageSource images{skin.Packed.get(), data.SkinPath};
  Int64 pixels = 0;
  LoadMasks(manager, text, images, pixels);
  LoadPatterns(manager, text, images, pixels);
  LoadSections(manager, std::move(text.Sections));
  manager->Model().UpdateCommonIndexes();
  manager->UpdateShadowTemplates();
  failed.Dismiss();
}

void RegisterSkinLoader() { SkinManagerServices().LoadSkin = &LoadSkinInto; }

}  // namespace tk
