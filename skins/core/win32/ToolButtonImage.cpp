// The image of a tool button drawn into the bitmap the skinned tool bar paints the button in.
#include "skins/core/win32/ToolButtonImage.h"

#include "skins/core/win32/AlphaImageList.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {
namespace {

// 0 normal, 1 hot, 2 pressed: a plain or merely greyed button is normal, a selected or checked one pressed.
int ButtonState(Word itemState) {
  if (itemState == 0 || itemState == CDIS_GRAYED) return 0;
  if (itemState & (CDIS_SELECTED | CDIS_CHECKED)) return 2;
  return 1;
}

TCustomImageList* ImagesFor(TToolBar* toolBar, TToolButton* button, int state) {
  TCustomImageList* hot = toolBar->HotImages();
  if (state != 0 && hot && button->ImageIndex() < hot->Count()) return hot;
  if (button->Enabled() || !toolBar->DisabledImages()) return toolBar->Images();
  return toolBar->DisabledImages();
}

// The part of an alpha list's image the state shows: hot, checked or normal.
int AlphaImageState(Word itemState) {
  if (itemState & CDIS_HOT) return 1;
  return (itemState & CDIS_CHECKED) ? 2 : 0;
}

}  // namespace

TRect ToolButtonImageRect(TSize buttonSize, TSize imageSize, bool listLayout, bool dropDown,
                          bool showCaptions, int textHeight, int state) {
  TRect r;
  if (listLayout) {
    r.Left = 5;
    r.Top = (buttonSize.cy - imageSize.cy) / 2;
  } else {
    r.Left = (buttonSize.cx - imageSize.cx) / 2 + 1 - (dropDown ? 8 : 0);
    r.Top = (buttonSize.cy - imageSize.cy - (textHeight + 3) * (showCaptions ? 1 : 0)) / 2;
  }
  r.Right = r.Left + imageSize.cx;
  r.Bottom = r.Top + imageSize.cy;
  if (state == 2) OffsetRect(r, 1, 1);
  return r;
}

void DrawToolButtonImage(TToolBar* toolBar, TToolButton* button, Word itemState, TBitmap* bmp) {
  TCustomImageList* images = toolBar->Images();
  if (!images) return;
  const int state = ButtonState(itemState);
  const TRect r = ToolButtonImageRect(
      {button->Width(), button->Height()}, {images->Width(), images->Height()}, toolBar->List(),
      button->Style() == tbsDropDown, toolBar->ShowCaptions(), bmp->Canvas()->TextHeight("A"), state);
  TCustomImageList* list = ImagesFor(toolBar, button, state);
  if (!list) return;
  if (dynamic_cast<TsAlphaImageList*>(list)) {
    DrawAlphaImage(list, bmp, r.Left, r.Top, button->ImageIndex(), 0, clNone, AlphaImageState(itemState), 1,
                   /*reflected=*/false);
    return;
  }
  const TColor key = images->BkColor() == clNone ? TColor(0xFF00FF) : images->BkColor();
  TOwned<TBitmap> image = CreateBmp32(list->Width(), list->Height());
  FillRectSolid(image->Canvas()->Handle(), TRect{0, 0, list->Width(), list->Height()}, key);
  list->GetBitmap(button->ImageIndex(), image.get());
  CopyBitmapTransparent(bmp, image.get(), r.Left, r.Top, key);
}

}  // namespace tk
