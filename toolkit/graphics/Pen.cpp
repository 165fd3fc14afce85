// TPen's properties and handle.
#include "toolkit/graphics/Pen.h"

#include <array>

namespace tk {

TK_IMPLEMENT_CLASS(TPen, TGraphicsObject)

int PenModeToROP2(TPenMode mode) {
  static constexpr std::array<int, 16> kRop2{R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                             R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                             R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                             R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return kRop2.at(static_cast<size_t>(mode));
}

TPen::~TPen() { FreeHandle(); }

void TPen::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

void TPen::Changed() {
  // Listeners (canvases) deselect the old handle first; a selected object cannot be deleted.
  TGraphicsObject::Changed();
  FreeHandle();
}

void TPen::Assign(TPersistent* source) {
  if (!Is<TPen>(source)) return TGraphicsObject::Assign(source);
  auto* other = static_cast<TPen*>(source);
  if (other == this) return;
  color_ = other->color_;
  width_ = other->width_;
  style_ = other->style_;
  mode_ = other->mode_;
  Changed();
}

HPEN TPen::Handle() {
  // PS_ values follow the style order; psClear is PS_NULL and psInsideFrame PS_INSIDEFRAME.
  if (!handle_)
    handle_ = CreatePen(static_cast<int>(style_), width_, static_cast<COLORREF>(ColorToRGB(color_)));
  return handle_;
}

void TPen::SetHandle(HPEN handle) {
  if (handle == handle_) return;
  LOGPEN lp{};
  if (handle && GetObjectA(handle, sizeof(lp), &lp) == sizeof(lp)) {
    color_ = static_cast<TColor>(lp.lopnColor);
    width_ = lp.lopnWidth.x;
    if (lp.lopnStyle <= PS_INSIDEFRAME) style_ = static_cast<TPenStyle>(lp.lopnStyle);
  }
  Changed();
  handle_ = handle;
}

void TPen::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TPen::SetWidth(int value) {
  if (value < 0 || value == width_) return;
  width_ = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == mode_) return;
  mode_ = value;
  // The handle does not depend on the mode; only the canvas re-applies it.
  TGraphicsObject::Changed();
}

}  // namespace tk
