// The alpha image list: its items, the system list built from them, rendering at any size, and drawing.
#include "skins/core/win32/AlphaImageList.h"

#include <algorithm>
#include <vector>

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/SkinSwitches.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ResampleBitmap.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// The items publish their pixel format by name, as the bitmap classes' enumeration has no type
// information of its own.
TK_ENUM_INFO(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)

// ---- TsImgListItem

TK_IMPLEMENT_CLASS(TsImgListItem, TCollectionItem)
TK_PROPERTIES(TsImgListItem, TK_PROPERTY(ImageFormat, ImageFormat, SetImageFormat, TK_DEFAULT(ifPNG)),
              TK_PROPERTY(PixelFormat, PixelFormat, SetPixelFormat, TK_DEFAULT(pf32bit)))

TsImgListItem::TsImgListItem(TCollection* collection)
    : TCollectionItem(collection), FImgData(std::make_unique<TMemoryStream>()) {}

TsImgListItem::~TsImgListItem() = default;

// The source size is not copied: FSourceWidth and FSourceHeight keep their old values until
// GenerateStdList decodes the new bytes.
void TsImgListItem::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TsImgListItem*>(source);
  if (!other) return TCollectionItem::Assign(source);
  if (other == this) return;
  FImageFormat = other->FImageFormat;
  FPixelFormat = other->FPixelFormat;
  FImgData->Clear();
  if (other->FImgData->Size() > 0) FImgData->CopyFrom(other->FImgData.get(), 0);
  // The cached rendering came from the bytes just replaced, and Render would go on serving it for
  // a request of the same size.
  FCachedBitmap.reset();
}

void TsImgListItem::DefineProperties(TFiler* filer) {
  TCollectionItem::DefineProperties(filer);
  filer->DefineBinaryProperty("ImgData", TStreamProc(this, &TsImgListItem::ReadImgData),
                              TStreamProc(this, &TsImgListItem::WriteImgData), FImgData->Size() > 0);
}

void TsImgListItem::ReadImgData(TStream* stream) {
  FImgData->LoadFromStream(stream);
  FCachedBitmap.reset();
}

void TsImgListItem::WriteImgData(TStream* stream) {
  if (FImgData->Size() > 0) stream->CopyFrom(FImgData.get(), 0);
}

// ---- TsImgListItems

TK_IMPLEMENT_CLASS(TsImgListItems, TCollection)

TsImgListItems::TsImgListItems(TsAlphaImageList* owner)
    : TCollection(&TsImgListItem::ClassInfo), FOwner(owner) {}

TPersistent* TsImgListItems::GetOwner() { return FOwner; }

// ---- TsAlphaImageList

TK_IMPLEMENT_CLASS(TsAlphaImageList, TImageList)
TK_PROPERTIES(TsAlphaImageList,
              TK_PROPERTY(BkColor, BkColor, SetBkColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Items, Items, SetItems),
              TK_PROPERTY(UseCache, UseCache, SetUseCache, TK_DEFAULT(true)))

namespace {

// While the component is being read its items may still be incomplete, so AfterConstruction leaves
// the first build to Loaded, and Change does nothing.
bool Loading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }

// The picture of an item's bytes, rewound first.
TOwned<TBitmap> DecodeItem(TsImgListItem* item) {
  // Icons do not come here: GenerateStdList and Render both branch off ifICO before they decode.
  // What is not PNG is read as an ordinary bitmap.
  TOwned<TBitmap> picture =
      item->ImageFormat() == ifPNG ? TOwned<TBitmap>(Create<TPNGGraphic>()) : Own(Create<TBitmap>());
  item->ImgData()->SetPosition(0);
  picture->LoadFromStream(item->ImgData());
  return picture;
}

// The source must already be 32-bit: each row is copied as Width() whole Cardinals, so a 24-bit
// row would be read past its end. Render converts the picture before it calls this.
TOwned<TBitmap> CopyOf(TBitmap* bmp) {
  auto copy = CreateBmp32(bmp->Width(), bmp->Height());
  for (int y = 0; y < bmp->Height(); ++y)
    std::copy_n(static_cast<const Cardinal*>(bmp->ScanLine(y)), bmp->Width(),
                static_cast<Cardinal*>(copy->ScanLine(y)));
  return copy;
}

// The 32-bit pixels of a bitmap handle of any kind, top row first; empty when it cannot be read.
TOwned<TBitmap> Bitmap32Of(HBITMAP handle) {
  // A monochrome icon has no colour bitmap, so its hbmColor arrives here as null and the answer is
  // empty.
  BITMAP info{};
  if (!handle || !GetObjectW(handle, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
    return nullptr;
  const int w = info.bmWidth, h = info.bmHeight;
  BITMAPINFO header{};
  // The negative height asks GetDIBits for rows from the top down, so row y of the buffer is scan
  // line y of the result. With a positive height the image would come out upside down.
  header.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<Cardinal> pixels(std::size_t(w) * std::size_t(h));
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, handle, 0, UINT(h), pixels.data(), &header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  // A partial read counts as a failure, so no half-filled image gets out.
  if (rows != h) return nullptr;
  auto bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.data() + std::size_t(y) * w, w, static_cast<Cardinal*>(bmp->ScanLine(y)));
  return bmp;
}

}  // namespace

TsAlphaImageList::TsAlphaImageList(TComponent* owner)
    : TImageList(owner), FItems(std::make_unique<TsImgListItems>(this)) {}

TsAlphaImageList::~TsAlphaImageList() = default;

// Handle() is called for its effect: it creates the system list, without which GenerateStdList
// returns at once. With no items the build leaves FListGenerated false, and Change then ignores
// images until a build from at least one item has set it.
void TsAlphaImageList::AfterConstruction() {
  TImageList::AfterConstruction();
  if (Loading(this)) return;
  Handle();
  if (!FListGenerated) GenerateStdList();
}

void TsAlphaImageList::Loaded() {
  TImageList::Loaded();
  Handle();
  if (FListGenerated) return;
  GenerateStdList();
  // Set here even when there were no items, unlike in GenerateStdList, so that in a list read from
  // a form Change also handles images added directly.
  FListGenerated = true;
}

TColor TsAlphaImageList::BkColor() {
  const TColor stored = TCustomImageList::BkColor();
  // Asking HandleAllocated first keeps a mere read of the colour from creating the system list.
  if (stored != clNone || !HandleAllocated()) return stored;
  return ImageListColorToColor(ImageList_GetBkColor(Handle()));
}

void TsAlphaImageList::SetUseCache(bool value) {
  FUseCache = value;
  // The renderings go whichever way the switch is set; with the cache on, Render fills them again
  // on demand.
  for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->FreeCache();
}

void TsAlphaImageList::GenerateStdList() {
  if (!HandleAllocated()) return;
  // While this is set Change returns at once, so a call of it during the build cannot start
  // another build. The guard clears the flag also when a picture fails to decode and the error
  // leaves here; otherwise Change would stay silent for good.
  FRebuilding = true;
  ScopeGuard rebuilt([&] { FRebuilding = false; });
  HIMAGELIST list = Handle();
  // Index -1 removes all images. As the list is emptied first, a decoding error leaves it with
  // just the images of the items before the failing one.
  ImageList_Remove(list, -1);
  for (int i = 0; i < FItems->Count(); ++i) {
    TsImgListItem* item = FItems->Items(i);
    item->FreeCache();  // the item's bytes may have changed since
    if (item->ImageFormat() == ifICO) {
      TIcon picture;
      item->ImgData()->SetPosition(0);
      picture.LoadFromStream(item->ImgData());
      item->FSourceWidth = picture.Width(), item->FSourceHeight = picture.Height();
      // Index -1 appends, which keeps image i of the system list in step with item i; Render and
      // DoDraw use one index for both. The icon handle stays with the TIcon, so it is not
      // destroyed here.
      ImageList_ReplaceIcon(list, -1, picture.Handle());
      continue;
    }
    auto picture = DecodeItem(item);
    item->FSourceWidth = picture->Width(), item->FSourceHeight = picture->Height();
    HICON icon = IsWinXPOrLater()
                     ? MakeAlphaIconFromBitmap(picture.get(),
                                               ColorToRGB(ImageListColorToColor(ImageList_GetBkColor(list))))
                     : MakeMaskedIconFromBitmap(picture.get());
    ImageList_ReplaceIcon(list, -1, icon);
    // The image list keeps its own copy of the icon, so the one made above must be released here
    // or each build would leak a handle per item.
    DestroyIcon(icon);
  }
  if (FItems->Count() > 0) {
    FListGenerated = true;
    // Once the items are gone, Render takes its images from the system list, at the size they have
    // there.
    if (!FKeepItems) FItems->Clear();
  }
}

void TsAlphaImageList::CopyImagesFrom(TsAlphaImageList* source) {
  if (!HandleAllocated() || !source) return;
  if (FKeepItems) {
    FItems->Assign(source->Items());
    GenerateStdList();
    return;
  }
  // The source's icons drawn transparently: its background colour does not come with them, so the
  // source's list is left as it is.
  FRebuilding = true;
  ScopeGuard rebuilt([&] { FRebuilding = false; });
  ImageList_Remove(Handle(), -1);
  const int count = source->HandleAllocated() ? ImageList_GetImageCount(source->Handle()) : 0;
  for (int i = 0; i < count; ++i) {
    HICON icon = ImageList_GetIcon(source->Handle(), i, ILD_TRANSPARENT);
    if (!icon) continue;
    ImageList_ReplaceIcon(Handle(), -1, icon);
    DestroyIcon(icon);
  }
}

void TsAlphaImageList::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TsAlphaImageList*>(source);
  if (!source || !other) return TImageList::Assign(source);
  if (other == this) return;
  // Held over both steps below, the settings and the images; the false at the end closes the
  // update without announcing a change.
  BeginItemsUpdate();
  ScopeGuard ended([&] { EndItemsUpdate(false); });
  {
    // The setters may end up in Change while settings and images do not match yet. The flag covers
    // this block alone, since CopyImagesFrom raises and clears it itself.
    FRebuilding = true;
    ScopeGuard rebuilt([&] { FRebuilding = false; });
    FItems->Clear();
    SetMasked(other->Masked());
    SetImageType(other->ImageType());
    SetDrawingStyle(other->DrawingStyle());
    SetShareImages(other->ShareImages());
    CopySizeFromHandle(other);
    // Comes after the size and the other settings, so a list created here has them, and before
    // CopyImagesFrom, which does nothing without a system list.
    Handle();
    TCustomImageList::SetBkColor(other->BkColor());
    SetBlendColor(other->BlendColor());
  }
  CopyImagesFrom(other);
}

void TsAlphaImageList::CopySizeFromHandle(TsAlphaImageList* source) {
  int w = source->Width(), h = source->Height();
  // If the call fails, w and h keep the values of the source's properties.
  if (source->HandleAllocated()) ImageList_GetIconSize(source->Handle(), &w, &h);
  SetWidth(w);
  SetHeight(h);
}

void TsAlphaImageList::AssignTo(TPersistent* dest) {
  if (auto* list = dynamic_cast<TsAlphaImageList*>(dest)) return list->Assign(this);
  TImageList::AssignTo(dest);
}

// Works from the item's bytes where it can, else from the system list. There, width and height are
// just checked to be positive: the bitmap comes back in the icon's own size.
TOwned<TBitmap> TsAlphaImageList::Render(int index, int width, int height, bool fromCreate) {
  if (index < 0 || width <= 0 || height <= 0) return nullptr;
  TsImgListItem* item = FKeepItems && index < FItems->Count() ? FItems->Items(index) : nullptr;
  // Icons, empty items and images without items come from the system list.
  if (!item || item->ImgData()->Size() == 0 || item->ImageFormat() == ifICO) {
    if (!HandleAllocated()) return nullptr;
    auto bmp = SystemListBitmap32(Handle(), index);
    // Old systems' icons of screens below 32 bits carry no alpha.
    const bool opaque = (!IsWinVistaOrLater() && GetScreenBitsPerPixel() < 32) || (fromCreate && OpaqueIcons);
    if (bmp && opaque) AddOpaqueAlpha(bmp.get());
    return bmp;
  }
  TBitmap* cache = item->CachedBitmap();
  // The caller gets a copy, because it owns the result and may change it while the item keeps the
  // cache.
  if (FUseCache && cache && cache->Width() == width && cache->Height() == height) return CopyOf(cache);
  // An item holds one rendering, so a request of another size drops it. On a 16 x 16 list,
  // GetBitmap32 at 20 x 20 frees the 16 x 16 cache and stores nothing; CreateBitmap32 at 20 x 20
  // puts its own result there.
  item->FreeCache();
  auto picture = DecodeItem(item);
  // A picture of fewer bits has no alpha of its own, so it is made opaque; compositing with an
  // alpha of 0 would leave it invisible.
  if (picture->PixelFormat() != pf32bit) {
    picture->SetPixelFormat(pf32bit);
    AddOpaqueAlpha(picture.get());
  }
  TOwned<TBitmap> result;
  if (picture->Width() == width && picture->Height() == height) {
    result = CopyOf(picture.get());
  } else {
    result = CreateBmp32(width, height);
    ResampleBitmap(picture.get(), result.get(), width, TResampleFilter::Mitchell, height);
  }
  if (FUseCache && (fromCreate || (width == Width() && height == Height())))
    item->FCachedBitmap = CopyOf(result.get());
  return result;
}

// The size of the bitmap passed in is the request, so an empty one, 0 pixels wide, gives false.
bool TsAlphaImageList::GetBitmap32(int index, TBitmap* bmp) {
  if (!bmp) return false;
  auto rendered = Render(index, bmp->Width(), bmp->Height(), false);
  if (!rendered) return false;
  bmp->Assign(rendered.get());
  return true;
}

TOwned<TBitmap> TsAlphaImageList::CreateBitmap32(int index, int width, int height) {
  return Render(index, width, height, true);
}

// Icons and images without an item are drawn by the system. The others are composited in memory:
// the target's pixels are copied out, the image is blended over them, and the result is copied
// back, because the blending works on bitmaps and the target is just a device context.
void TsAlphaImageList::DoDraw(int index, TCanvas* canvas, int x, int y, UINT, bool) {
  if (!HandleAllocated() || index < 0) return;
  HDC dc = canvas->Handle();
  if (index >= FItems->Count() || FItems->Items(index)->ImageFormat() == ifICO) {
    // ILD_TRANSPARENT draws by the mask whatever the list's background colour, which stays as it is.
    HICON icon = ImageList_GetIcon(Handle(), index, ILD_TRANSPARENT);
    if (!icon) return;
    DrawIconEx(dc, x, y, icon, Width(), Height(), 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    return;
  }
  auto image = CreateBitmap32(index, Width(), Height());
  if (!image) return;
  auto area = CreateBmp32(Width(), Height());
  TCanvasLock areaLock(*area->Canvas());
  TCanvasLock imageLock(*image->Canvas());
  BitBlt(area->Canvas()->Handle(), 0, 0, Width(), Height(), dc, x, y, SRCCOPY);
  // The area itself as a ready cache: fuchsia pixels of the image are left out.
  const TsBackgroundCache behind = MakeBackgroundCache(area.get(), 0, 0);
  const TRect whole{0, 0, Width(), Height()};
  AlphaCompositeRectEx(whole, whole, area.get(), image.get(), behind, false, clNone, 0, false);
  BitBlt(dc, x, y, Width(), Height(), area->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Tells by the counts who changed the list. With 3 kept items and 2 images an item is not in the
// system list yet, so it is rebuilt; with 3 and 3 the change is just announced; with 3 and 4 an
// image was added directly and needs its alpha checked. Without kept items each change takes that
// last way. In the designer the change is announced and the images stay untouched.
void TsAlphaImageList::Change() {
  if (FRebuilding || !HandleAllocated() || Loading(this) || !FListGenerated) return;
  const int images = ImageList_GetImageCount(Handle());
  const int items = FItems->Count();
  if (FKeepItems && items >= images && !ComponentState().Contains(csDesigning)) {
    if (items > images) GenerateStdList();
    TImageList::Change();
    return;
  }
  TImageList::Change();
  if (ComponentState().Contains(csDesigning)) return;
  GiveDirectImagesAlpha();
}

// Goes over the whole system list rather than the new images alone; those that already have alpha
// are skipped, so a repeated call leaves them as they are.
void TsAlphaImageList::GiveDirectImagesAlpha() {
  FRebuilding = true;
  ScopeGuard rebuilt([&] { FRebuilding = false; });
  HIMAGELIST list = Handle();
  for (int i = 0, n = ImageList_GetImageCount(list); i < n; ++i) {
    HICON icon = ImageList_GetIcon(list, i, ILD_NORMAL);
    if (!icon) continue;
    ICONINFO info{};
    const bool read = GetIconInfo(icon, &info);
    DestroyIcon(icon);
    if (!read) continue;
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete. The guard does
    // so on each way out of this pass, also through continue; the icon itself is no longer needed.
    ScopeGuard bitmaps([&] {
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    });
    auto color = Bitmap32Of(info.hbmColor);
    if (!color || HasAnyAlpha(color.get())) continue;
    for (int y = 0; y < color->Height(); ++y) {
      auto* row = static_cast<Cardinal*>(color->ScanLine(y));
      // Here each pixel has alpha 0. An ordinary one such as 0x00102030 becomes 0xFF102030, while
      // fuchsia, 0x00FF00FF, keeps its 0 and so stays transparent.
      for (int x = 0; x < color->Width(); ++x)
        if ((row[x] & 0xFFFFFF) != 0xFF00FF) row[x] |= 0xFF000000u;
    }
    // CreateIconIndirect copies the two bitmaps, so the mask still belongs to the guard and the
    // colour bitmap to `color`.
    ICONINFO opaque{TRUE, 0, 0, info.hbmMask, color->Handle()};
    HICON rebuilt = CreateIconIndirect(&opaque);
    if (!rebuilt) continue;
    // Replaced in place at i, so the numbers of the other images do not move.
    ImageList_ReplaceIcon(list, i, rebuilt);
    DestroyIcon(rebuilt);
  }
}

TOwned<TBitmap> SystemListBitmap32(HIMAGELIST list, int index) {
  HICON icon = list && index >= 0 ? ImageList_GetIcon(list, index, ILD_NORMAL) : nullptr;
  if (!icon) return nullptr;
  ICONINFO info{};
  const bool read = GetIconInfo(icon, &info);
  DestroyIcon(icon);
  if (!read) return nullptr;
  // Bitmap32Of copies the pixels, so both bitmaps can be deleted right after it, whether or not it
  // succeeded.
  auto bmp = Bitmap32Of(info.hbmColor);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bmp;
}

TSize DrawAlphaImage(TCustomImageList* list, TBitmap* bmp, int x, int y, int index, int transparency,
                     TColor tint, int state, int numGlyphs, bool reflected) {
  if (!list) return {0, 0};
  numGlyphs = std::max(numGlyphs, 1);  // no parts would divide by zero: the image is one part
  // A list 48 wide with 3 parts gives w = 16. More parts than pixels, such as 12 in a width of 10,
  // gives 0, and the check below returns before drawing.
  const int w = list->Width() / numGlyphs, h = list->Height();
  const TSize size{w, h};
  if (!bmp || bmp->Width() == 0 || !list->HandleAllocated() || index < 0 || w <= 0) return size;
  // A state beyond the last part shows the last one, and a negative one the first: with 3 parts,
  // state 5 becomes 2, which is columns 32 to 48 of a 48 wide image.
  const int part = std::clamp(state, 0, numGlyphs - 1);
  if (auto* alpha = dynamic_cast<TsAlphaImageList*>(list)) {
    // The whole strip is rendered at the list's full width and the part is cut out while
    // compositing, so one cached rendering serves all states.
    auto image = alpha->CreateBitmap32(index, list->Width(), h);
    if (!image) return size;
    AlphaCompositeRectEx(TRect{x, y, x + w, y + h}, TRect{part * w, 0, part * w + w, h}, bmp, image.get(),
                         TsBackgroundCache(), false, tint, transparency, reflected);
    return size;
  }
  // A plain list draws itself: onto a copy of the area, which then goes back.
  auto area = CreateBmp32(w, h);
  BitBlt(area->Canvas()->Handle(), 0, 0, w, h, bmp->Canvas()->Handle(), x, y, SRCCOPY);
  // The strip is shifted left so that the wanted part starts at 0, and the edges of the area cut
  // off the others: part 2 of width 16 draws at -32. Tint, transparency and reflection have no
  // effect on this way.
  list->Draw(area->Canvas(), -part * w, 0, index);
  BitBlt(bmp->Canvas()->Handle(), x, y, w, h, area->Canvas()->Handle(), 0, 0, SRCCOPY);
  return size;
}

int LinkedListCount(TsAlphaImageList* source) { return source ? source->Count() : 0; }

bool GetLinkedListBitmap(TsAlphaImageList* source, TBitmap* ownBitmap, int index, TBitmap* bmp) {
  if (!bmp) return false;
  // An own bitmap wins over the source and brings its own size along, while the source renders at
  // the size `bmp` has on entry. With neither, the answer is false and `bmp` stays as it was.
  if (ownBitmap && !ownBitmap->Empty()) {
    bmp->Assign(ownBitmap);
    return true;
  }
  return source && source->GetBitmap32(index, bmp);
}

}  // namespace tk
