// TCustomImageList and TImageList: same-sized images in a system image list, drawn normally or blended
// for disabled controls, with change links to the controls that show them and a stored form.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/platform/win32/Win32.h"

// The image-list API needs windows.h first.
// clang-format off
#include <commctrl.h>
// clang-format on

namespace tk {

class TBitmap;
class TCanvas;
class TCustomImageList;
class TIcon;

TK_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
TK_ENUM(TImageType, itImage, itMask)

// What a control registers with an image list to hear of its changes. A link unregisters itself when it
// goes; a list that goes first leaves its links with no sender.
class TChangeLink : public TObject {
  TK_CLASS(TChangeLink)

  TChangeLink() = default;
  ~TChangeLink() override;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  // Fires OnChange with the list as the sender.
  virtual void Change();

  TCustomImageList* Sender = nullptr;  // borrowed
  TNotifyEvent OnChange;
};

// A component, so that forms keep their image lists in their definitions and menus, tool bars and views
// name them there (the controls unit publishes its properties, with the colours' identifiers).
class TCustomImageList : public TComponent {
  TK_CLASS(TCustomImageList)

  explicit TCustomImageList(TComponent* owner = nullptr);
  // A list of `width` by `height` images without owner.
  TCustomImageList(int width, int height);
  ~TCustomImageList() override;
  TCustomImageList(const TCustomImageList&) = delete;
  TCustomImageList& operator=(const TCustomImageList&) = delete;

  // From another list: its settings and a copy of its images; nil releases the handle.
  void Assign(TPersistent* source) override;

  // The system list, made when first asked for (with the images read from a stored form, which wait for
  // it, so that a window's list loads the common controls only once shown or drawn); owned unless
  // ShareImages.
  HIMAGELIST Handle();
  // Wraps an existing system list; its image size becomes the list's.
  void SetHandle(HIMAGELIST value);
  // It has a system list, or images waiting for the one Handle makes.
  bool HandleAllocated() const { return handle_ != nullptr || waitingImages_ != nullptr; }
  // Leave the system list alone when this object goes.
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool value) { shareImages_ = value; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new size empties the list.
  void SetWidth(int value);
  void SetHeight(int value);
  int Count();
  bool Masked() const { return masked_; }
  void SetMasked(bool value);
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType value);
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle value);
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor value);
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor value);
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int value) { allocBy_ = value; }

  // Adding and replacing return the new image's index (-1 on failure).
  int Add(TBitmap* image, TBitmap* mask);
  int AddMasked(TBitmap* image, TColor maskColor);
  int AddIcon(TIcon* icon);
  void Replace(int index, TBitmap* image, TBitmap* mask);
  void ReplaceIcon(int index, TIcon* icon);
  void Delete(int index);
  void Clear();
  // Image `index` drawn at the list's size onto `image` (whose size is set), or onto its icon.
  void GetBitmap(int index, TBitmap* image);
  void GetIcon(int index, TIcon* icon);

  // Draws image `index`; a disabled one is blended half with what lies beneath. Nothing for a bad index.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);

  // Changes during an items update are announced once, at its end, when asked for.
  void BeginItemsUpdate();
  void EndItemsUpdate(bool change);

  void RegisterChanges(TChangeLink* link);
  void UnRegisterChanges(TChangeLink* link);
  TNotifyEvent OnChange;

  // The stored form of the images: the image and mask strips as BMP files. Definitions keep it as the
  // binary "Bitmap", written when the list has images (against an ancestor: other images).
  virtual void ReadData(TStream* stream);
  virtual void WriteData(TStream* stream);
  void DefineProperties(TFiler* filer) override;

 protected:
  virtual void CreateImageListHandle();
  virtual void ReleaseImageListHandle();
  virtual void DoDraw(int index, TCanvas* canvas, int x, int y, UINT style, bool enabled);
  // Notifies the links and OnChange, unless an items update is running.
  virtual void Change();

 private:
  // A new empty system list of the current settings.
  void Recreate();
  // The system list when the list has one or images waiting for it (made then), else nullptr.
  HIMAGELIST ListIfAny() { return waitingImages_ ? Handle() : handle_; }
  // Adds a strip of images (with its masks) to the system list; the first new image's index.
  int AddStrip(TBitmap* image, TBitmap* mask);

  HIMAGELIST handle_ = nullptr;
  // The stored form's images and masks, read and checked, until the system list is made.
  std::unique_ptr<TBitmap> waitingImages_;
  std::unique_ptr<TBitmap> waitingMasks_;
  bool shareImages_ = false;
  int width_ = 16;
  int height_ = 16;
  bool masked_ = true;
  TImageType imageType_ = itImage;
  TDrawingStyle drawingStyle_ = dsNormal;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  int allocBy_ = 4;
  int updateCount_ = 0;
  std::vector<TChangeLink*> links_;
};

class TImageList : public TCustomImageList {
  TK_CLASS(TImageList)
  using TCustomImageList::TCustomImageList;
};

}  // namespace tk
