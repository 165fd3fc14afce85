// TFont: a logical font described by name, height, style, colour and character set, whose GDI handle is
// made when first asked for.
#pragma once

#include <cstdint>

#include "toolkit/base/FontStyles.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/GraphicsObject.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TFont : public TGraphicsObject {
  TK_CLASS(TFont)

  TFont();
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // Copies every property from another font; the handle is made anew unless this one was made from
  // properties that describe the same font.
  void Assign(TPersistent* source) override;

  // The font's handle, made from the properties when first asked for; owned by the font.
  HFONT Handle();
  // Adopts `handle` (the font owns it from now on) and takes the properties from its LOGFONT.
  void SetHandle(HFONT handle);
  bool HandleAllocated() const { return handle_ != nullptr; }

  const TFontName& Name() const { return name_; }
  void SetName(const TFontName& value);
  // Negative: the character height in pixels; positive: the cell height (the LOGFONT convention).
  int Height() const { return height_; }
  void SetHeight(int value);
  // In points, through PixelsPerInch.
  int Size() const;
  void SetSize(int value);
  // The resolution Size converts with: the screen's by default, a printer's on a printer canvas.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value);

  // The LOGFONT the handle is made from.
  LOGFONTA LogFont() const;

 protected:
  // Drops the handle (made again from the properties when next asked for), then fires OnChange.
  void Changed() override;

 private:
  void FreeHandle();
  // Puts `value` in place of the handle, fires OnChange, then deletes the old handle.
  void ReplaceHandle(HFONT value);

  HFONT handle_ = nullptr;
  // Whether handle_ was made from the properties (not adopted through SetHandle).
  bool handleFromProperties_ = false;
  TFontName name_;
  int height_;
  int pixelsPerInch_;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
};

}  // namespace tk
