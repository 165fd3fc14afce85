// Row access to toolkit bitmaps for the GIF codec: TDIBReader converts a bitmap to the wanted pixel
// format and hands out its rows; TDIBWriter builds an 8- or 24-bit DIB in memory row by row and passes
// it to a toolkit bitmap as an in-memory BMP file. Also the codec's check of system graphics calls.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TDIB : public TObject {
  TK_CLASS(TDIB)

  TDIB(TBitmap* bitmap, TPixelFormat format) : HostBitmap(bitmap), DIBFormat(format) {}
  // The address of the row's first byte; row 0 is the top row of the picture.
  virtual void* RowPointer(int row) = 0;

  TBitmap* HostBitmap;  // borrowed
  TPixelFormat DIBFormat;
};

class TDIBReader : public TDIB {
  TK_CLASS(TDIBReader)

  // Converts `bitmap` itself to `format`.
  TDIBReader(TBitmap* bitmap, TPixelFormat format);
  void* RowPointer(int row) override { return HostBitmap->ScanLine(row); }
};

class TDIBWriter : public TDIB {
  TK_CLASS(TDIBWriter)

  // `format` is pf8bit or pf24bit, else GIFException "Unsupported PixelFormat"; a width of 0 or less or
  // a height of 0 raises "Invalid image dimensions". A positive height stores the rows bottom-up.
  // `palette` (borrowed) gives the colour table of an 8-bit DIB. No memory is taken until a row is asked
  // for.
  TDIBWriter(TBitmap* bitmap, HPALETTE palette, Longint height, Longint width, TPixelFormat format);
  // Hands the DIB over unless a failure is unwinding; a hand-over that fails then leaves the bitmap as it
  // was, so callers that must know call HandOver first.
  ~TDIBWriter() override;
  TDIBWriter(const TDIBWriter&) = delete;
  TDIBWriter& operator=(const TDIBWriter&) = delete;

  // Builds the DIB on first use. EInvalidGraphicOperation for a row outside the DIB.
  void* RowPointer(int row) override;
  // Loads the DIB, when one was built, into the host bitmap as a BMP file and frees it; a writer whose
  // rows were never asked for leaves the bitmap alone.
  void HandOver();

  Longint DIBHeight;
  Longint DIBWidth;
  HPALETTE DIBPalette;

 private:
  void EnsureDIB() {
    if (!PixelBits) BuildDIB();
  }
  void BuildDIB();
  void ReleaseDIB();

  std::unique_ptr<Byte[]> InfoHeader;  // BITMAPINFOHEADER and, for 8 bits, 256 colour-table entries
  std::size_t InfoSize = 0;
  Byte* PixelBits = nullptr;  // locked view of FPixelMemory
  std::size_t PixelBytes = 0;
  HGLOBAL FPixelMemory = nullptr;
  int FUnwinding = std::uncaught_exceptions();
};

// Returns a non-zero `value`; for 0 raises EOutOfResources with the system's text for the last error, or
// "Out of system resources" when there is none.
[[noreturn]] void RaiseGraphicsCallFailure();
template <class T>
T CheckGraphicsCall(T value) {
  if (!value) RaiseGraphicsCallFailure();
  return value;
}

// A bitmap that a DIB of more pixels than this will replace starts at 1 bit a pixel, so that it holds
// little meanwhile.
constexpr Int64 SmallStartPixels = 500000;

inline TPixelFormat GetBitmapFormat(TBitmap* bitmap) { return bitmap->PixelFormat(); }
inline void SetBitmapFormat(TBitmap* bitmap, TPixelFormat format) { bitmap->SetPixelFormat(format); }

}  // namespace tk
