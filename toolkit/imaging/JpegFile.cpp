// JPEG decoding and encoding over the C shim around the codec.
#include "toolkit/imaging/JpegFile.h"

#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/imaging/JpegShim.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
// Puts the C shim's decoder handle and encoder output under C++ ownership and turns its nonzero
// return codes into EInvalidGraphic. ReadHeader fills the size and colour kind, and ReadRows then
// continues on the same handle, so the header must be read first.
const char* const SJPEGError = "JPEG error: %s";
const char* const SInvalidJPEGData = "Invalid JPEG data";

struct BufferDeleter {
  void operator()(unsigned char* p) const { zj_free(p); }
};
}  // namespace

void TJpegDecoder::Deleter::operator()(zj_decoder* decoder) const { zj_decoder_destroy(decoder); }

TJpegDecoder::TJpegDecoder(std::span<const Byte> data)
    : FDecoder(zj_decoder_create(data.data(), data.size())) {
  if (!FDecoder) throw EOutOfMemory(SInvalidJPEGData);
}

TJpegDecoder::~TJpegDecoder() = default;

void TJpegDecoder::ReadHeader() {
  int grey = 0;
  if (zj_decoder_header(FDecoder.get(), &FWidth, &FHeight, &grey))
    throw EInvalidGraphic(SJPEGError, {zj_decoder_error(FDecoder.get())});
  // Width and height are already stored when this throws, so they are usable only after ReadHeader
  // returns.
  CheckImageSize(FWidth, FHeight);
  FGrey = grey != 0;
}

Int64 TJpegDecoder::BufferBytes() const {
  return static_cast<Int64>(zj_decoder_buffer_bytes(FDecoder.get()));
}

Int64 TJpegDecoder::DecodedBlocks() const { return static_cast<Int64>(zj_decoder_blocks(FDecoder.get())); }

void TJpegDecoder::ReadRows(Byte* first, std::ptrdiff_t stride) {
  if (zj_decoder_rows(FDecoder.get(), first, stride))
    throw EInvalidGraphic(SJPEGError, {zj_decoder_error(FDecoder.get())});
}

std::vector<Byte> EncodeJpeg(const Byte* first, std::ptrdiff_t stride, int width, int height, int quality,
                             bool grey, bool progressive) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char error[200] = {};
  // On failure the shim has already freed its buffer, so throwing here leaks nothing.
  if (zj_encode(first, stride, width, height, quality, grey, progressive, &out, &size, error, sizeof error))
    throw EInvalidGraphic(SJPEGError, {error});
  // Owned before the copy, so that the buffer is freed even if building the vector throws.
  std::unique_ptr<unsigned char, BufferDeleter> owned(out);
  return {out, out + size};
}

}  // namespace tk
