// Row access to toolkit bitmaps and the in-memory DIB writer.
#include "codecs/gif/win32/DIB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/gif/DIBLayout.h"
#include "codecs/gif/GIFTypes.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// The writer assembles a bitmap in memory and gives it to a toolkit bitmap as a BMP stream, while
// the reader only sets its bitmap to the requested format. BuildDIB allocates the header, the
// colour table and the pixels, and RowPointer hands out rows to fill. The host bitmap receives the
// pixels in HandOver, which the destructor calls, so rows written earlier show there only
// afterwards.
TK_IMPLEMENT_CLASS(TDIB, TObject)
TK_IMPLEMENT_CLASS(TDIBReader, TDIB)
TK_IMPLEMENT_CLASS(TDIBWriter, TDIB)

namespace {
const char* const SUnsupportedPixelFormat = "Unsupported PixelFormat";
const char* const SInvalidDimensions = "Invalid image dimensions";
const char* const SNoDIB = "Image has no DIB";
const char* const SScanLine = "Scan line index out of range";
const char* const SDIBMemory = "Failed to allocate memory for GIF DIB";

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t HeaderSize = 40;
constexpr std::size_t TableEntries = 256;
// HandOver copies the file header by this size and BuildDIB places the colour table at HeaderSize,
// so the structs must match byte for byte.
static_assert(sizeof(BITMAPFILEHEADER) == FileHeaderSize && sizeof(BITMAPINFOHEADER) == HeaderSize);
}  // namespace

void RaiseGraphicsCallFailure() {
  // The error code is read first, before another call can replace it. A zero code or an empty
  // system message falls back to the general text.
  const Cardinal code = platform::GetLastError();
  const AnsiString text = code ? platform::SysErrorMessage(code) : AnsiString();
  throw EOutOfResources(text.empty() ? AnsiString(SOutOfResources) : text);
}

TDIBReader::TDIBReader(TBitmap* bitmap, TPixelFormat format) : TDIB(bitmap, format) {
  SetBitmapFormat(bitmap, format);
}

TDIBWriter::TDIBWriter(TBitmap* bitmap, HPALETTE palette, Longint height, Longint width, TPixelFormat format)
    : TDIB(bitmap, format), DIBHeight(height), DIBWidth(width), DIBPalette(palette) {
  // BuildDIB treats whatever is not pf8bit as 24 bits, so other formats must be refused here.
  if (format != pf8bit && format != pf24bit) RaiseGIF(SUnsupportedPixelFormat);
  // A negative width means nothing in a DIB, and the most negative height has no magnitude.
  if (width <= 0 || height == 0 || height == INT32_MIN) RaiseGIF(SInvalidDimensions);
}

TDIBWriter::~TDIBWriter() {
  // The pixels are handed over only while the count of exceptions in flight equals FUnwinding;
  // otherwise they are dropped. A failing load is caught because an exception leaving a destructor
  // ends the program.
  if (std::uncaught_exceptions() == FUnwinding) {
    try {
      HandOver();
    } catch (...) {
    }
  }
  ReleaseDIB();
}

void* TDIBWriter::RowPointer(int row) {
  EnsureDIB();
  if (!PixelBits) RaiseGIF(SNoDIB);
  if (row < 0 || row >= std::abs(DIBHeight)) throw EInvalidGraphicOperation(SScanLine);
  GdiFlush();
  // A positive height stores the bottom row first: with height 4, row 0 is stored row 3. With
  // height -4 it is stored row 0.
  const std::size_t stored = DIBHeight > 0 ? static_cast<std::size_t>(DIBHeight - row - 1) : row;
  return PixelBits + stored * (PixelBytes / static_cast<std::size_t>(std::abs(DIBHeight)));
}

void TDIBWriter::BuildDIB() {
  ReleaseDIB();
  // Each throw below frees what was allocated so far; only Dismiss at the end keeps it.
  ScopeGuard failed([&] { ReleaseDIB(); });
  const int bitCount = DIBFormat == pf8bit ? 8 : 24;
  // An 8-bit header has room for 256 entries however few the palette has: 40 + 1024 = 1064 bytes.
  InfoSize = HeaderSize + (bitCount == 8 ? TableEntries * 4 : 0);
  InfoHeader = std::make_unique<Byte[]>(InfoSize);
  std::memset(InfoHeader.get(), 0, InfoSize);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(InfoHeader.get());
  header->biSize = HeaderSize;
  header->biWidth = DIBWidth;
  header->biHeight = DIBHeight;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitCount);
  header->biCompression = BI_RGB;
  if (bitCount == 8) {
    UINT n = 0;
    if (DIBPalette) {
      n = std::min<UINT>(GetPaletteEntries(DIBPalette, 0, 0, nullptr), TableEntries);
      if (n)
        n = GetPaletteEntries(DIBPalette, 0, n,
                              reinterpret_cast<PALETTEENTRY*>(InfoHeader.get() + HeaderSize));
      // Palette entries start with red and DIB entries with blue, so the n entries are converted
      // in place. Those past n stay black from the memset.
      PaletteToDIBColors(InfoHeader.get() + HeaderSize, n);
    }
    header->biClrUsed = TableEntries;
    header->biClrImportant = n;
  }
  // Width and height come from files: a size beyond the address space, or beyond what a BMP file can
  // state, is memory that cannot be had.
  std::size_t bytes = 0, total = 0, stride = 0;
  try {
    stride = static_cast<std::size_t>(RowBytes(DIBWidth, bitCount, 32));
  } catch (EIntError&) {
    throw EOutOfMemory(SDIBMemory);
  }
  if (!TryMul(stride, static_cast<std::size_t>(std::abs(DIBHeight)), bytes) ||
      !TryAdd(bytes, FileHeaderSize + InfoSize, total) || total > UINT32_MAX)
    throw EOutOfMemory(SDIBMemory);
  // This memory is not zeroed, so rows nobody writes hold arbitrary bytes.
  FPixelMemory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!FPixelMemory) throw EOutOfMemory(SDIBMemory);
  PixelBits = static_cast<Byte*>(GlobalLock(FPixelMemory));
  if (!PixelBits) throw EOutOfMemory(SDIBMemory);
  PixelBytes = bytes;
  failed.Dismiss();
}

void TDIBWriter::ReleaseDIB() {
  InfoHeader.reset();
  InfoSize = 0;
  if (FPixelMemory) {
    // PixelBits is null when the lock failed, and then there is nothing to unlock.
    if (PixelBits) GlobalUnlock(FPixelMemory);
    GlobalFree(FPixelMemory);
  }
  FPixelMemory = nullptr;
  PixelBits = nullptr;
  PixelBytes = 0;
}

void TDIBWriter::HandOver() {
  // Without built pixels the host bitmap is left as it was, also on a second call, since the first
  // releases them.
  if (!PixelBits) return;
  ScopeGuard release([&] { ReleaseDIB(); });
  const std::size_t total = FileHeaderSize + InfoSize + PixelBytes;  // bounded when built
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(total);
  file.bfOffBits = static_cast<DWORD>(FileHeaderSize + InfoSize);
  TMemoryStream stream;
  stream.SetSize(static_cast<Int64>(total));
  stream.Write(&file, FileHeaderSize);
  stream.Write(InfoHeader.get(), static_cast<Longint>(InfoSize));
  stream.Write(PixelBits, CheckedCast<Longint>(PixelBytes));
  stream.SetPosition(0);
  HostBitmap->LoadFromStream(&stream);
}

}  // namespace tk
