// TskBitBtnWnd: a push button with a glyph beside its caption, laid out as the toolkit's bit button lays
// out its own, or a foreign button showing a bitmap.
#include <algorithm>

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/core/win32/ButtonLayout.h"
#include "skins/core/win32/SkinButtonGlyph.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

TBitBtn* BitBtnOf(const TsCommonData* data) { return dynamic_cast<TBitBtn*>(data->OwnerControl); }

bool IsEmptyGlyph(TBitmap* glyph) { return !glyph || glyph->Width() == 0 || glyph->Height() == 0; }

}  // namespace

TSize TskBitBtnWnd::GetGlyphSize() {
  if (TBitBtn* button = BitBtnOf(SkinData)) {
    TBitmap* glyph = button->Glyph();
    if (IsEmptyGlyph(glyph)) return {};
    return {glyph->Width() / std::max(button->NumGlyphs(), 1), glyph->Height()};
  }
  // The bitmap's own size: the dimension GetBitmapDimensionEx reports is only what someone set, 0 for
  // almost every bitmap a button is given.
  const auto image = reinterpret_cast<HBITMAP>(SendMessageW(HandledWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  if (!image || !GetObjectW(image, sizeof info, &info)) return {};
  return {info.bmWidth, info.bmHeight};
}

int TskBitBtnWnd::GetMaxTextWidth() {
  TBitBtn* button = BitBtnOf(SkinData);
  if (!button) return TskBtnWnd::GetMaxTextWidth();
  if (CaptionText.empty()) return 0;
  int width = button->Width() - 2 * button->Margin();
  const TSize glyph = GetGlyphSize();
  if ((button->Layout() == blGlyphLeft || button->Layout() == blGlyphRight) && glyph.cy != 0)
    width -= glyph.cx + button->Spacing();
  return width;
}

TRect TskBitBtnWnd::GetCaptionRect() {
  TBitBtn* button = BitBtnOf(SkinData);
  if (!button) {
    TRect r = TskBtnWnd::GetCaptionRect();
    if (const int gw = GetGlyphSize().cx) OffsetRect(r, gw / 2 + 1, 0);
    return r;
  }
  TRect r = CalcButtonLayout(Rect(0, 0, WindowSize.X, WindowSize.Y), GetGlyphSize(), GetCaptionSize(),
                             button->Layout(), taCenter, 0, 0, /*rightToLeft=*/false)
                .CaptionRect;
  if (ButtonState() == 2) OffsetRect(r, 1, 1);
  return r;
}

TRect TskBitBtnWnd::GlyphRect() {
  const TSize glyph = GetGlyphSize();
  if (TBitBtn* button = BitBtnOf(SkinData))
    return BitBtnGlyphRect(button->Layout(), WindowSize, glyph, GetCaptionSize(), button->Spacing(),
                           !CaptionText.empty(), ButtonState() == 2);
  if (glyph.cx == 0) return TRect{};
  const int right = GetCaptionRect().Left - 2;
  const int top = (WindowSize.Y - glyph.cy) / 2 + (Pushed() ? 1 : 0);
  return Rect(right - glyph.cx, top, right, top + glyph.cy);
}

void TskBitBtnWnd::PaintGlyph() {
  TBitBtn* button = BitBtnOf(SkinData);
  if (!button) {
    // A foreign button's bitmap stands where its place was reserved beside the caption.
    const auto image = reinterpret_cast<HBITMAP>(SendMessageW(HandledWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
    if (const std::unique_ptr<TBitmap> picture = CopyOfForeignBitmap(image))
      DrawPicture(SkinData->CacheBitmap.get(), picture.get(), GlyphRect());
    return;
  }
  if (IsEmptyGlyph(button->Glyph())) return;
  TBitmap* glyph = button->Glyph();
  if (glyph->PixelFormat() == pfDevice) glyph->SetHandleType(bmDIB);
  const TRect r = GlyphRect();
  if (button->NumGlyphs() != 1 || glyph->PixelFormat() != pf32bit) {
    DrawButtonGlyph(glyph, SkinData->CacheBitmap.get(), r, Pushed(), 0, ButtonState(), 0, button->Enabled(),
                    button->NumGlyphs());
    return;
  }
  // A single 32-bit glyph blends by its own alpha channel.
  DrawPicture(SkinData->CacheBitmap.get(), glyph, r);
}

}  // namespace tk
