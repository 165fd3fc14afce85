// Image lists over the system's image-list API.
#include "toolkit/graphics/ImageList.h"

#include <algorithm>
#include <utility>

#include "toolkit/classes/Filer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/CommonControls.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Wraps a system image list that is created on demand and tells change links and OnChange when it
// changes. Images read from a stored form wait as bitmap strips until Handle adds them to a new
// system list; methods that only read or draw go through ListIfAny, which does this but creates
// nothing for a list without images. Changing the image size or masking starts an empty list.
// Links and lists point at each other, so whichever goes first clears the other's reference.
TK_IMPLEMENT_CLASS(TChangeLink, TObject)
TK_IMPLEMENT_CLASS(TCustomImageList, TComponent)
TK_IMPLEMENT_CLASS(TImageList, TCustomImageList)

namespace {
const char* const SImageListCreate = "Unable to create image list";
const char* const SInvalidImageListData = "Invalid image list data";
const Byte kStoredMagic[4] = {'Z', 'I', 'L', '1'};
}  // namespace

TChangeLink::~TChangeLink() {
  // Takes the link out of the list's vector, so that later changes do not call a destroyed object.
  if (Sender) Sender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(Sender);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(int width, int height)
    : TComponent(nullptr), width_(width), height_(height) {}

TCustomImageList::~TCustomImageList() {
  // A link that outlives the list would otherwise call UnRegisterChanges on a destroyed object
  // from its own destructor.
  for (TChangeLink* link : links_) link->Sender = nullptr;
  ReleaseImageListHandle();
}

void TCustomImageList::CreateImageListHandle() {
  InitCommonControlClasses();
  const UINT flags = ILC_COLOR32 | (masked_ ? ILC_MASK : 0);
  // AllocBy serves both as the initial room and as the growth step: at 4 the list starts with
  // space for four images and grows by four.
  handle_ = ImageList_Create(width_, height_, flags, allocBy_, allocBy_);
  if (!handle_) throw EInvalidOperation(SImageListCreate);
  if (bkColor_ != clNone) ImageList_SetBkColor(handle_, ColorToImageListColor(bkColor_));
}

// Waiting strips are dropped along with the handle, so every caller that releases also discards
// images not yet added. A shared system list is only forgotten, not destroyed.
void TCustomImageList::ReleaseImageListHandle() {
  if (handle_ && !shareImages_) ImageList_Destroy(handle_);
  handle_ = nullptr;
  waitingImages_.reset();
  waitingMasks_.reset();
}

HIMAGELIST TCustomImageList::Handle() {
  if (handle_) return handle_;
  CreateImageListHandle();
  if (waitingImages_) {
    // Taken first: the images belong to the system list from here on, even when adding them fails.
    const std::unique_ptr<TBitmap> images = std::move(waitingImages_);
    const std::unique_ptr<TBitmap> masks = std::move(waitingMasks_);
    // AddStrip calls Handle again, which returns at once because handle_ is already set. No change
    // is announced here, since the images were already counted while they waited.
    AddStrip(images.get(), masks.get());
  }
  return handle_;
}

// The system cuts the strip by the list's image width, so a strip 64 pixels wide adds four images
// to a list of width 16. It copies the pixels, and the caller keeps its bitmaps. Announcing the
// change is left to the caller: Add does it, Handle does not.
int TCustomImageList::AddStrip(TBitmap* image, TBitmap* mask) {
  image->Dormant();
  if (mask) mask->Dormant();
  return ImageList_Add(Handle(), image->Handle(), mask ? mask->Handle() : nullptr);
}

void TCustomImageList::SetHandle(HIMAGELIST value) {
  // A list with only waiting images has a null handle, so setting null must still go on and drop
  // them.
  if (value == handle_ && !waitingImages_) return;
  ReleaseImageListHandle();
  handle_ = value;
  if (handle_) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(handle_, &cx, &cy);
    width_ = cx;
    height_ = cy;
  }
  Change();
}

// The old images are lost, and the empty replacement is created at once rather than on demand.
void TCustomImageList::Recreate() {
  ReleaseImageListHandle();
  CreateImageListHandle();
  Change();
}

void TCustomImageList::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  Recreate();
}

void TCustomImageList::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Recreate();
}

int TCustomImageList::Count() {
  // Read images are counted without making the system list for them.
  if (waitingImages_) return waitingImages_->Width() / width_;
  return handle_ ? ImageList_GetImageCount(handle_) : 0;
}

void TCustomImageList::SetMasked(bool value) {
  if (value == masked_) return;
  masked_ = value;
  Recreate();
}

void TCustomImageList::SetImageType(TImageType value) {
  if (value == imageType_) return;
  imageType_ = value;
  // The image type and the drawing style are read only when drawing, so no new system list is
  // needed and the images stay.
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle value) {
  if (value == drawingStyle_) return;
  drawingStyle_ = value;
  Change();
}

void TCustomImageList::SetBkColor(TColor value) {
  if (value == bkColor_) return;
  bkColor_ = value;
  // Without a system list the colour is just remembered; CreateImageListHandle applies it later.
  if (handle_) ImageList_SetBkColor(handle_, ColorToImageListColor(value));
  Change();
}

void TCustomImageList::SetBlendColor(TColor value) {
  if (value == blendColor_) return;
  blendColor_ = value;
  Change();
}

void TCustomImageList::Assign(TPersistent* source) {
  if (!source) {
    ReleaseImageListHandle();
    Change();
    return;
  }
  if (!Is<TCustomImageList>(source)) return TPersistent::Assign(source);
  auto* other = static_cast<TCustomImageList*>(source);
  if (other == this) return;
  BeginItemsUpdate();
  // If copying throws, the guard lowers the update count again without announcing anything;
  // otherwise the list would stay silent for good.
  ScopeGuard abandon([&] { EndItemsUpdate(false); });
  // The fields are set directly because the setters for size and masking would each create a
  // system list that is thrown away below.
  width_ = other->width_;
  height_ = other->height_;
  masked_ = other->masked_;
  imageType_ = other->imageType_;
  drawingStyle_ = other->drawingStyle_;
  bkColor_ = other->bkColor_;
  blendColor_ = other->blendColor_;
  allocBy_ = other->allocBy_;
  ReleaseImageListHandle();
  // Cleared only after the release, which needs the old flag to know whether to destroy the
  // previous list. The duplicate made below belongs to this object.
  shareImages_ = false;
  // Images still waiting in the other list are put into its system list first, as only a system
  // list can be duplicated.
  const HIMAGELIST images = other->ListIfAny();
  handle_ = images ? ImageList_Duplicate(images) : nullptr;
  abandon.Dismiss();
  EndItemsUpdate(true);
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  const int index = AddStrip(image, mask);
  Change();
  return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  image->Dormant();
  const int index =
      ImageList_AddMasked(Handle(), image->Handle(), static_cast<COLORREF>(ColorToRGB(maskColor)));
  Change();
  return index;
}

int TCustomImageList::AddIcon(TIcon* icon) {
  // Index -1 makes the system append the icon instead of replacing an image.
  const int index = ImageList_ReplaceIcon(Handle(), -1, icon->Handle());
  Change();
  return index;
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
  image->Dormant();
  if (mask) mask->Dormant();
  ImageList_Replace(Handle(), index, image->Handle(), mask ? mask->Handle() : nullptr);
  Change();
}

void TCustomImageList::ReplaceIcon(int index, TIcon* icon) {
  ImageList_ReplaceIcon(Handle(), index, icon->Handle());
  Change();
}

void TCustomImageList::Delete(int index) {
  // Besides testing for images, ListIfAny creates the system list for waiting ones, so handle_ can
  // be used directly below.
  if (!ListIfAny()) return;
  ImageList_Remove(handle_, index);
  Change();
}

// The system takes index -1 as a request to remove all images. The list itself and its settings
// remain.
void TCustomImageList::Clear() { Delete(-1); }

void TCustomImageList::GetBitmap(int index, TBitmap* image) {
  if (!image || !ListIfAny()) return;
  image->SetSize(width_, height_);
  Draw(image->Canvas(), 0, 0, index);
}

void TCustomImageList::GetIcon(int index, TIcon* icon) {
  if (!icon || !ListIfAny() || index < 0 || index >= Count()) return;
  // ImageList_GetIcon creates a new icon that its caller must destroy; SetHandle passes that duty
  // to `icon`.
  icon->SetHandle(ImageList_GetIcon(handle_, index, ILD_NORMAL));
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  if (!ListIfAny() || index < 0 || index >= Count()) return;
  // Indexed by TDrawingStyle, so the entries must stay in the order of that enumeration: dsNormal
  // is 2 and selects ILD_NORMAL.
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  UINT style = kStyles[drawingStyle_] | (imageType_ == itMask ? ILD_MASK : 0);
  canvas->Changing();
  DoDraw(index, canvas, x, y, style, enabled);
  canvas->Changed();
}

void TCustomImageList::DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled) {
  HDC dc = canvas->Handle();
  // Added whatever the drawing style, so that masked parts let the background through instead of
  // being filled.
  style |= ILD_TRANSPARENT;
  if (enabled) {
    ImageList_DrawEx(handle_, index, dc, x, y, 0, 0, CLR_NONE, ColorToImageListColor(blendColor_), style);
    return;
  }
  // Disabled: the image blended half with what lies beneath. The image is drawn over a copy of the area
  // and the copy laid over the area at half strength, so transparent parts stay as they were; the system's
  // own blending (ILD_BLEND50 without a colour) is not done the same way everywhere.
  TBitmap area;
  area.SetPixelFormat(pf32bit);
  area.SetSize(width_, height_);
  HDC copy = area.Canvas()->Handle();
  BitBlt(copy, 0, 0, width_, height_, dc, x, y, SRCCOPY);
  ImageList_DrawEx(handle_, index, copy, 0, 0, 0, 0, CLR_NONE, CLR_NONE, style);
  // Constant strength 128 of 255 with no use of per-pixel alpha. An image value of 200 over 100
  // gives (200 * 128 + 100 * 127) / 255, about 150, while a transparent spot holds 100 in both
  // places and stays 100.
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(dc, x, y, width_, height_, copy, 0, 0, width_, height_, half);
}

void TCustomImageList::BeginItemsUpdate() { ++updateCount_; }

// Updates nest, and only the outermost end can announce: an inner call with `change` true still
// finds the count above zero in Change and stays silent. The outer caller must therefore ask for
// the announcement itself.
void TCustomImageList::EndItemsUpdate(bool change) {
  if (updateCount_ > 0) --updateCount_;
  if (change) Change();
}

void TCustomImageList::Change() {
  if (updateCount_ > 0) return;
  // Loops over a copy, since a handler may register or unregister links and so alter links_ during
  // the loop.
  for (TChangeLink* link : std::vector<TChangeLink*>(links_)) link->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  // A second registration is ignored, so a link hears of each change once.
  if (!link || std::find(links_.begin(), links_.end(), link) != links_.end()) return;
  // A link has one sender at a time, so it leaves its former list before joining this one.
  if (link->Sender) link->Sender->UnRegisterChanges(link);
  links_.push_back(link);
  link->Sender = this;
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  std::erase(links_, link);
  if (link && link->Sender == this) link->Sender = nullptr;
}

void TCustomImageList::WriteData(TStream* stream) {
  // The images side by side, 32 bits, and their masks the same way.
  ListIfAny();
  const int count = Count();
  stream->WriteBuffer(kStoredMagic, 4);
  const Longint header[3] = {width_, height_, count};
  stream->WriteBuffer(header, sizeof header);
  // An empty list is stored as the 16 header bytes alone: 4 of magic and three 4-byte numbers.
  // ReadData likewise expects no strips for a count of 0.
  if (count == 0) return;
  TBitmap images, masks;
  images.SetPixelFormat(pf32bit);
  images.SetSize(width_ * count, height_);
  masks.SetPixelFormat(pf1bit);
  masks.SetSize(width_ * count, height_);
  for (int i = 0; i < count; ++i) {
    // Image i starts at i * width_, so with a width of 16 image 3 lands at x = 48. That is the
    // layout AddStrip needs when the strips are read back.
    ImageList_DrawEx(handle_, i, images.Canvas()->Handle(), i * width_, 0, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_NORMAL);
    ImageList_DrawEx(handle_, i, masks.Canvas()->Handle(), i * width_, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  }
  images.SaveToStream(stream);
  masks.SaveToStream(stream);
}

void TCustomImageList::ReadData(TStream* stream) {
  Byte magic[4];
  Longint header[3];
  stream->ReadBuffer(magic, 4);
  stream->ReadBuffer(header, sizeof header);
  // The header is checked before any field is changed, so a foreign or damaged one leaves the list
  // as it was.
  if (!std::equal(magic, magic + 4, kStoredMagic) || header[0] <= 0 || header[1] <= 0 || header[2] < 0 ||
      header[0] > 256 || header[1] > 256 || header[2] > MaxImageSide)
    throw EReadError(SInvalidImageListData);
  BeginItemsUpdate();
  ScopeGuard abandon([&] { EndItemsUpdate(false); });
  width_ = header[0];
  height_ = header[1];
  ReleaseImageListHandle();
  if (header[2] > 0) {
    auto images = std::make_unique<TBitmap>();
    auto masks = std::make_unique<TBitmap>();
    images->LoadFromStream(stream);
    // The masks are read even if the list is not masked, which moves the stream past them; they
    // are then dropped.
    masks->LoadFromStream(stream);
    // Three images of 16 by 16 must come as a strip of exactly 48 by 16, otherwise Count and the
    // cutting into images would disagree with the header.
    if (images->Width() != width_ * header[2] || images->Height() != height_)
      throw EReadError(SInvalidImageListData);
    waitingImages_ = std::move(images);
    if (masked_) waitingMasks_ = std::move(masks);
  }
  abandon.Dismiss();
  EndItemsUpdate(true);
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  bool hasData = Count() > 0;
  if (auto* ancestor = dynamic_cast<TCustomImageList*>(filer->Ancestor())) {
    TMemoryStream mine, theirs;
    WriteData(&mine);
    ancestor->WriteData(&theirs);
    const auto* a = static_cast<const Byte*>(std::as_const(mine).Memory());
    const auto* b = static_cast<const Byte*>(std::as_const(theirs).Memory());
    // The sizes are compared first so that std::equal does not run past the shorter buffer. A list
    // emptied in a descendant differs from its ancestor and is written as a bare header, which
    // clears the inherited images on reading.
    hasData = mine.Size() != theirs.Size() || !std::equal(a, a + mine.Size(), b);
  }
  filer->DefineBinaryProperty("Bitmap", TStreamProc(this, &TCustomImageList::ReadData),
                              TStreamProc(this, &TCustomImageList::WriteData), hasData);
}

}  // namespace tk
