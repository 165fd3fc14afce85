// Fuzz target: the image file readers. The input's own signature picks the reader: BMP files (read from
// bytes and from a stream, which must agree and read no byte past the file), ICO files (directory, and a
// stream read), metafiles, JPEG files (header, then rows into memory of the size it gives), a picture's
// stored data (class name, then that graphic's stored form), and otherwise a packed DIB. Readers may refuse
// the input; they must not read or write outside it, nor allocate beyond the image size limits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "toolkit/imaging/BmpFile.h"
#include "toolkit/imaging/IconFile.h"
#include "toolkit/imaging/JpegFile.h"
#include "toolkit/imaging/MetafileFile.h"
#include "toolkit/imaging/StoredImage.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

void Fill(TMemoryStream& stream, std::span<const Byte> bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
}

// A paletted file's pixels unpacked straight into 32 bits are the colours of the indexes it reads as stored.
void UnpackAs32(std::span<const Byte> bytes, const TDibImage& image) {
  const TDibHeader& h = image.Info.Header;
  const int bits = h.biBitCount;
  if (bits > 8 || Int64{h.biWidth} * h.biHeight > (1 << 22)) return;
  const std::size_t stride = std::size_t(h.biWidth) * 4;
  std::vector<Byte> rows(stride * std::size_t(h.biHeight));
  UnpackPalettedRows32(ReadBmpParts(bytes), rows.data(), stride);
  const std::size_t stored = std::size_t(image.Info.Stride());
  for (int y = 0; y < h.biHeight; ++y)
    for (int x = 0; x < h.biWidth; ++x) {
      const std::size_t bit = std::size_t(x) * std::size_t(bits);
      const int index = (image.Bits[y * stored + bit / 8] >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
      if (std::memcmp(&rows[y * stride + std::size_t(x) * 4], &image.Info.Colors[index], 4) != 0)
        std::abort();
    }
}

void ReadBmp(std::span<const Byte> bytes) {
  bool fromBytes = true;
  TDibImage image;
  try {
    image = ReadBmpFile(bytes);
  } catch (const Exception&) {
    fromBytes = false;
  }
  if (fromBytes) UnpackAs32(bytes, image);
  TMemoryStream stream;
  Fill(stream, bytes);
  try {
    const TDibImage streamed = ReadBmpFile(&stream);
    // The stream read takes a prefix of the bytes: the same image, whatever follows.
    if (stream.Position() > stream.Size()) std::abort();
    if (fromBytes && streamed.Bits != image.Bits) std::abort();
  } catch (const Exception&) {
  }
}

void ReadIcon(std::span<const Byte> bytes) {
  try {
    for (const TIconDirEntry& entry : ReadIconDirectory(bytes))
      if (entry.Offset + entry.Size > bytes.size()) std::abort();
  } catch (const Exception&) {
  }
  TMemoryStream stream;
  Fill(stream, bytes);
  try {
    const std::vector<Byte> file = ReadIconFile(&stream);
    if (static_cast<Int64>(file.size()) != stream.Position()) std::abort();
  } catch (const Exception&) {
  }
}

void ReadMetafile(std::span<const Byte> bytes) {
  TMemoryStream stream;
  Fill(stream, bytes);
  try {
    const TMetafileFile file = ReadMetafileFile(&stream);
    if (!file.Enhanced && file.Inch <= 0) std::abort();
  } catch (const Exception&) {
  }
}

void ReadJpeg(std::span<const Byte> bytes) {
  try {
    TJpegDecoder decoder(bytes);
    decoder.ReadHeader();
    // Within the limits, but large images only slow the search down.
    if (Int64{decoder.Width()} * decoder.Height() > (Int64{1} << 22)) return;
    const int bytesPerPixel = decoder.Grey() ? 1 : 3;
    const std::ptrdiff_t stride = std::ptrdiff_t{decoder.Width()} * bytesPerPixel;
    std::vector<Byte> pixels(static_cast<std::size_t>(stride) * decoder.Height());
    decoder.ReadRows(pixels.data(), stride);
  } catch (const Exception&) {
  }
}

// A picture's stored data, read as the picture reads it for the graphic classes of the toolkit.
void ReadStoredPicture(std::span<const Byte> bytes) {
  TMemoryStream stream;
  Fill(stream, bytes);
  try {
    const AnsiString name = ReadStoredGraphicClassName(&stream);
    if (name == "TBitmap") {
      const std::vector<Byte> file = ReadSizePrefixedFile(&stream, "bad bitmap");
      if (!file.empty()) ReadBmpFile(std::span<const Byte>(file));
    } else if (name == "TIcon") {
      ReadIconFile(&stream);
    } else if (name == "TMetafile") {
      ReadMetafileFile(&stream);
    } else {
      ReadSizePrefixedFile(&stream, "bad image");
    }
  } catch (const Exception&) {
  }
  if (stream.Position() > stream.Size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  auto startsWith = [&](std::initializer_list<Byte> signature) {
    return size >= signature.size() && std::equal(signature.begin(), signature.end(), data);
  };
  if (startsWith({'B', 'M'})) {
    ReadBmp(bytes);
  } else if (startsWith({0xFF, 0xD8, 0xFF})) {
    ReadJpeg(bytes);
  } else if (startsWith({0, 0, 1, 0})) {
    ReadIcon(bytes);
  } else if (startsWith({0xD7, 0xCD, 0xC6, 0x9A}) || startsWith({1, 0, 0, 0})) {
    ReadMetafile(bytes);
  } else if (size > 1 && data[0] > 0 && data[0] < 64 && data[1] == 'T') {
    ReadStoredPicture(bytes);
  } else {
    try {
      const TDibImage image = ReadPackedDib(bytes);
      if (image.Bits.size() != image.Info.ImageSize()) std::abort();
    } catch (const Exception&) {
    }
  }
  return 0;
}
