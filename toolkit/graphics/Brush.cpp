// TBrush's properties and handle.
#include "toolkit/graphics/Brush.h"

#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Keeps colour, style and pattern as the lasting description of a fill and builds the GDI brush
// from them only when one is asked for. Each setter stores its fields and then calls Changed,
// which tells the listeners before it drops the old handle, so the next request builds a fresh
// one.
TK_IMPLEMENT_CLASS(TBrush, TGraphicsObject)

TBrush::~TBrush() { FreeHandle(); }

void TBrush::FreeHandle() {
  if (handle_ && ownsHandle_) DeleteObject(handle_);
  handle_ = nullptr;
  ownsHandle_ = false;
}

void TBrush::Changed() {
  // Listeners (canvases) deselect the old handle first; a selected object cannot be deleted.
  TGraphicsObject::Changed();
  FreeHandle();
}

void TBrush::Assign(TPersistent* source) {
  if (!Is<TBrush>(source)) return TGraphicsObject::Assign(source);
  auto* other = static_cast<TBrush*>(source);
  if (other == this) return;
  color_ = other->color_;
  style_ = other->style_;
  bitmap_ = other->bitmap_;
  Changed();
}

// The first match decides: a pattern that is not empty wins over the style, while an empty one is
// passed over in favour of style and colour.
HBRUSH TBrush::Handle() {
  if (handle_) return handle_;
  ownsHandle_ = true;
  if (bitmap_ && !bitmap_->Empty()) {
    handle_ = CreatePatternBrush(bitmap_->Handle());
  } else if (style_ == bsClear) {
    handle_ = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    ownsHandle_ = false;
  } else if (style_ == bsSolid) {
    handle_ = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color_)));
  } else {
    // HS_HORIZONTAL (0) .. HS_DIAGCROSS (5) follow bsHorizontal .. bsDiagCross.
    handle_ = CreateHatchBrush(style_ - bsHorizontal, static_cast<COLORREF>(ColorToRGB(color_)));
  }
  return handle_;
}

void TBrush::SetHandle(HBRUSH handle) {
  if (handle == handle_) return;
  LOGBRUSH lb{};
  if (handle && GetObjectA(handle, sizeof(lb), &lb) == sizeof(lb)) {
    color_ = static_cast<TColor>(lb.lbColor);
    if (lb.lbStyle == BS_NULL)
      style_ = bsClear;
    else if (lb.lbStyle == BS_HATCHED && lb.lbHatch <= HS_DIAGCROSS)
      style_ = static_cast<TBrushStyle>(bsHorizontal + lb.lbHatch);
    else
      style_ = bsSolid;
  }
  bitmap_ = nullptr;
  // The old handle must go before the new one is stored, or Changed would delete the handle just
  // adopted.
  Changed();
  handle_ = handle;
  ownsHandle_ = true;
}

void TBrush::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  if (value == clNone)
    style_ = bsClear;
  else if (style_ == bsClear)
    style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == style_) return;
  style_ = value;
  // Handle prefers a pattern to the style, so one left here would keep a clear brush painting.
  if (value == bsClear) bitmap_ = nullptr;
  Changed();
}

void TBrush::SetBitmap(TBitmap* value) {
  if (value == bitmap_) return;
  bitmap_ = value;
  Changed();
}

}  // namespace tk
