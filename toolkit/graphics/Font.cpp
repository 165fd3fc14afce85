// TFont's properties and its handle.
#include "toolkit/graphics/Font.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/graphics/ScreenDevice.h"

namespace tk {

TK_IMPLEMENT_CLASS(TFont, TGraphicsObject)

namespace {
const char* const kDefaultFontName = "Tahoma";
constexpr int kDefaultFontSize = 8;
}  // namespace

TFont::TFont() : name_(kDefaultFontName), pixelsPerInch_(ScreenLogPixels()) {
  height_ = -MulDiv(kDefaultFontSize, pixelsPerInch_, 72);
}

TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

void TFont::Changed() { ReplaceHandle(nullptr); }

void TFont::ReplaceHandle(HFONT value) {
  // The listeners hear of the change with the new handle in place (or made on demand), so a window
  // given the font's handle meanwhile gets the new font. The old handle lives until they have all heard:
  // a canvas lets go of it then, and a selected object cannot be deleted.
  HFONT old = std::exchange(handle_, value);
  TGraphicsObject::Changed();
  if (old && old != handle_) DeleteObject(old);
}

void TFont::Assign(TPersistent* source) {
  if (!Is<TFont>(source)) return TGraphicsObject::Assign(source);
  auto* other = static_cast<TFont*>(source);
  if (other == this) return;
  // A canvas takes its control's font before every paint: a handle made from an equal description (the
  // LOGFONT it was made from) is kept, since making and realising a font again costs more than most paints.
  const LOGFONTA described = LogFont();
  const bool sameRest = pixelsPerInch_ == other->pixelsPerInch_ && color_ == other->color_;
  name_ = other->name_;
  height_ = other->height_;
  pixelsPerInch_ = other->pixelsPerInch_;
  style_ = other->style_;
  color_ = other->color_;
  charset_ = other->charset_;
  pitch_ = other->pitch_;
  const LOGFONTA copied = LogFont();
  if (!handleFromProperties_ || std::memcmp(&described, &copied, sizeof described) != 0)
    Changed();
  else if (!sameRest)
    TGraphicsObject::Changed();
}

LOGFONTA TFont::LogFont() const {
  LOGFONTA lf{};
  lf.lfHeight = height_;
  lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(fsItalic);
  lf.lfUnderline = style_.Contains(fsUnderline);
  lf.lfStrikeOut = style_.Contains(fsStrikeOut);
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = pitch_ == fpVariable ? VARIABLE_PITCH
                        : pitch_ == fpFixed  ? FIXED_PITCH
                                             : DEFAULT_PITCH;
  const size_t n = std::min(name_.size(), sizeof(lf.lfFaceName) - 1);
  name_.copy(lf.lfFaceName, n);
  return lf;
}

HFONT TFont::Handle() {
  if (!handle_) {
    const LOGFONTA lf = LogFont();
    handle_ = CreateFontIndirectA(&lf);
    handleFromProperties_ = true;
  }
  return handle_;
}

void TFont::SetHandle(HFONT handle) {
  if (handle == handle_) return;
  LOGFONTA lf{};
  if (handle && GetObjectA(handle, sizeof(lf), &lf) == sizeof(lf)) {
    name_ = lf.lfFaceName;
    height_ = lf.lfHeight;
    style_ = {};
    if (lf.lfWeight >= FW_BOLD) style_.Include(fsBold);
    if (lf.lfItalic) style_.Include(fsItalic);
    if (lf.lfUnderline) style_.Include(fsUnderline);
    if (lf.lfStrikeOut) style_.Include(fsStrikeOut);
    charset_ = lf.lfCharSet;
    const int pitch = lf.lfPitchAndFamily & 3;
    pitch_ = pitch == VARIABLE_PITCH ? fpVariable : pitch == FIXED_PITCH ? fpFixed : fpDefault;
  }
  ReplaceHandle(handle);
  // An adopted handle may hold more than the properties say (its quality, width or angle, say).
  handleFromProperties_ = false;
}

void TFont::SetName(const TFontName& value) {
  if (value.empty() || value == name_) return;
  name_ = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int value) { SetHeight(-MulDiv(value, pixelsPerInch_, 72)); }

void TFont::SetPixelsPerInch(int value) {
  if (value <= 0 || value == pixelsPerInch_) return;
  pixelsPerInch_ = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  // The colour is the canvas's to apply, not the handle's: skinned text changes it several times a
  // paint, and a handle made again for each would cost far more than the text.
  TGraphicsObject::Changed();
}

void TFont::SetCharset(TFontCharset value) {
  if (value == charset_) return;
  charset_ = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == pitch_) return;
  pitch_ = value;
  Changed();
}

}  // namespace tk
