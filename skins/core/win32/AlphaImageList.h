// TsAlphaImageList: an image list that keeps its images as the image files themselves (PNG, icon or 32-bit
// BMP) and draws them with their alpha, resampled to the list's size, while the system list built from
// them serves every control that only knows ordinary image lists.
//   auto list = Own(Create<TsAlphaImageList>(nullptr));   // Create: AfterConstruction makes the list
//   list->SetWidth(48), list->SetHeight(16);
//   auto* item = list->Items()->Add();
//   item->ImgData()->LoadFromStream(&pngBytes);
//   list->GenerateStdList();                               // the items changed: build the system list
//   list->Draw(canvas, x, y, 0);                           // or CreateBitmap32 / DrawAlphaImage
#pragma once

#include <memory>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TsAlphaImageList;

TK_ENUM(TsImageFormat, ifPNG, ifICO, ifBMP32)

// One image: the file's bytes, and the last rendering of it at one size.
class TsImgListItem : public TCollectionItem {
  TK_CLASS(TsImgListItem)
  TK_PUBLISHED_PROPERTIES

  explicit TsImgListItem(TCollection* collection);
  ~TsImgListItem() override;
  // From another item: its format, pixel format and bytes.
  void Assign(TPersistent* source) override;
  // The bytes stream with the form as the binary "ImgData".
  void DefineProperties(TFiler* filer) override;

  TsImageFormat ImageFormat() const { return FImageFormat; }
  void SetImageFormat(TsImageFormat value) { FImageFormat = value; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value) { FPixelFormat = value; }
  // The image file's bytes, owned by the item.
  TMemoryStream* ImgData() const { return FImgData.get(); }
  // The decoded picture's size, known once the system list was built from the item.
  int SourceWidth() const { return FSourceWidth; }
  int SourceHeight() const { return FSourceHeight; }
  // The cached rendering, nil when there is none; owned by the item.
  TBitmap* CachedBitmap() const { return FCachedBitmap.get(); }
  void FreeCache() { FCachedBitmap.reset(); }

 private:
  friend class TsAlphaImageList;
  void ReadImgData(TStream* stream);
  void WriteImgData(TStream* stream);

  TsImageFormat FImageFormat = ifPNG;
  TPixelFormat FPixelFormat = pf32bit;
  int FSourceWidth = 0;
  int FSourceHeight = 0;
  std::unique_ptr<TMemoryStream> FImgData;
  TOwned<TBitmap> FCachedBitmap;
};

class TsImgListItems : public TCollection {
  TK_CLASS(TsImgListItems)

  // `owner` is borrowed: the list owns its items.
  explicit TsImgListItems(TsAlphaImageList* owner);

  TsImgListItem* Add() { return static_cast<TsImgListItem*>(TCollection::Add()); }
  TsImgListItem* Items(int index) const { return static_cast<TsImgListItem*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

 private:
  TsAlphaImageList* FOwner;  // borrowed: the list that owns the collection
};

class TsAlphaImageList : public TImageList {
  TK_CLASS(TsAlphaImageList)
  TK_PUBLISHED_PROPERTIES

  explicit TsAlphaImageList(TComponent* owner = nullptr);
  ~TsAlphaImageList() override;

  // Unless the list is being read, builds the system list from the items.
  void AfterConstruction() override;
  void Loaded() override;
  // From another alpha list: its settings, background and items (a copy of each), without announcing a
  // change; nil releases the system list; any other source as an ordinary image list.
  void Assign(TPersistent* source) override;
  void AssignTo(TPersistent* dest) override;

  // The stored colour, or the system list's while the stored one is clNone (CLR_NONE reads as clNone and
  // CLR_DEFAULT as clDefault).
  TColor BkColor();
  void SetBkColor(TColor value) { TCustomImageList::SetBkColor(value); }
  TsImgListItems* Items() const { return FItems.get(); }
  void SetItems(TsImgListItems* value) { FItems->Assign(value); }
  // Renderings of the list's size are cached per item; switching the cache off frees every one.
  bool UseCache() const { return FUseCache; }
  void SetUseCache(bool value);
  // The items stay once the system list is built from them (true unless set otherwise).
  bool KeepItems() const { return FKeepItems; }
  void SetKeepItems(bool value) { FKeepItems = value; }
  bool ListGenerated() const { return FListGenerated; }

  // Rebuilds the system list from the items. Decoding errors of the pictures leave here.
  void GenerateStdList();
  // Takes the source's images: a copy of its items when items are kept, else its system list's icons.
  void CopyImagesFrom(TsAlphaImageList* source);
  // Image `index` rendered into `bmp` at its current size, 32-bit; false when there is no such image.
  bool GetBitmap32(int index, TBitmap* bmp);
  // A new 32-bit bitmap of image `index` at that size, nil when there is no such image.
  TOwned<TBitmap> CreateBitmap32(int index, int width, int height);

  // The items carry the images: the base list's stored form is neither read nor written.
  void ReadData(TStream*) override {}
  void WriteData(TStream*) override {}

 protected:
  void DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled) override;
  void Change() override;

 private:
  // The rendering behind GetBitmap32 and CreateBitmap32 (`fromCreate`: cached whatever its size; else
  // only a rendering of the list's own size is).
  TOwned<TBitmap> Render(int index, int width, int height, bool fromCreate);
  // The source's image size, as its system list has it when it has one.
  void CopySizeFromHandle(TsAlphaImageList* source);
  // Images added to the system list directly, not from items: those without any alpha made opaque.
  void GiveDirectImagesAlpha();

  std::unique_ptr<TsImgListItems> FItems;
  bool FListGenerated = false;
  bool FRebuilding = false;
  bool FUseCache = true;
  bool FKeepItems = true;
};

// Image `index` of the system list as a 32-bit bitmap of the icon's own size, nil when there is none.
TOwned<TBitmap> SystemListBitmap32(HIMAGELIST list, int index);

// Part `state` of image `index`, the image being `numGlyphs` parts side by side, composited onto the
// 32-bit `bmp` at (x, y) with its alpha, `transparency` percent and `tint` (clNone: none); `reflected`
// adds a fading mirror image below. Answers the part's size (the list's width divided by `numGlyphs`, its
// height) whether or not there was anything to draw. Any image list: a plain one draws itself onto a copy
// of the area.
TSize DrawAlphaImage(TCustomImageList* list, TBitmap* bmp, int x, int y, int index, int transparency,
                     TColor tint, int state, int numGlyphs, bool reflected);

// An image list of the linked kind, which shows a source alpha list's images: its image count (0 without
// source), and image `index` into `bmp`, from the source or, when the linked list keeps its own bitmap
// for that index, a copy of that one.
int LinkedListCount(TsAlphaImageList* source);
bool GetLinkedListBitmap(TsAlphaImageList* source, TBitmap* ownBitmap, int index, TBitmap* bmp);

}  // namespace tk
