// Decoding and encoding of the first PNG codec's image data.
#include "codecs/png/ImageData.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "codecs/png/PngCrc.h"
#include "codecs/png/PngErrors.h"
#include "codecs/png/PngFile.h"
#include "codecs/png/PngStreams.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

TK_IMPLEMENT_CLASS(TChunkIDAT, TChunk)

const TAdam7Pass Adam7Passes[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                   {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

std::size_t RowByteCount(Byte colorType, Byte bitDepth, std::size_t n) {
  switch (colorType) {
    case 0:
    case 3:
      return (n * bitDepth + 7) / 8;
    case 2:
      return n * bitDepth * 3 / 8;
    case 4:
      return n * bitDepth * 2 / 8;
    case 6:
      return n * bitDepth * 4 / 8;
    default:
      return 0;
  }
}

int PixelGeometry(Byte colorType, Byte bitDepth) {
  switch (colorType) {
    case 0:
      return bitDepth == 16 ? 2 : 1;
    case 3:
      return 1;
    case 2:
      return bitDepth * 3 / 8;
    case 4:
      return bitDepth / 4;
    case 6:
      return bitDepth / 2;
    default:
      return 0;
  }
}

namespace {

Byte Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return Byte(a);
  return Byte(pb <= pc ? b : c);
}

}  // namespace

void UnfilterRow(Byte filter, Byte* row, const Byte* prev, std::size_t length, int bpp) {
  // The first pixel has nothing to its left: its loops run apart, so that the inner loops need no test.
  const std::size_t s = std::min(std::size_t(bpp), length);
  switch (filter) {
    case 1:
      for (std::size_t i = s; i < length; ++i) row[i] = Byte(row[i] + row[i - s]);
      break;
    case 2:
      for (std::size_t i = 0; i < length; ++i) row[i] = Byte(row[i] + prev[i]);
      break;
    case 3:
      for (std::size_t i = 0; i < s; ++i) row[i] = Byte(row[i] + (prev[i] >> 1));
      for (std::size_t i = s; i < length; ++i) row[i] = Byte(row[i] + ((row[i - s] + prev[i]) >> 1));
      break;
    case 4:
      for (std::size_t i = 0; i < s; ++i) row[i] = Byte(row[i] + prev[i]);
      for (std::size_t i = s; i < length; ++i) {
        const int a = row[i - s], b = prev[i], c = prev[i - s];
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        row[i] = Byte(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
      break;
    default:
      break;
  }
}

namespace {

// The state of one decoding: inflation straight from the IDAT payloads, row by row.
class ImageDecoder {
 public:
  ImageDecoder(TChunkIHDR* header, TStream* stream, Cardinal length)
      : header_(header),
        owner_(header->OwnerImage()),
        stream_(stream),
        input_(std::make_unique_for_overwrite<Byte[]>(kInputBlock)) {
    CheckChunkLength(stream, length);
    static const Byte idat[4] = {'I', 'D', 'A', 'T'};
    crc_ = PngCrcUpdate(0xFFFFFFFFu, idat, 4);
    left_ = length;
    if (inflateInit(&z_) != Z_OK) RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  }
  ~ImageDecoder() { inflateEnd(&z_); }

  void Decode() {
    if (owner_->InterlaceMode == 0)
      DecodePass(0, 0, 1, 1);
    else
      for (const TAdam7Pass& p : Adam7Passes) {
        if (ended_) break;
        DecodePass(p.Row, p.Column, p.RowStep, p.ColumnStep);
      }
    FinishChunk();
  }

 private:
  // Fills `count` bytes of `dest` from the image data; fewer when the zlib stream ends first.
  std::size_t Pull(Byte* dest, std::size_t count) {
    z_.next_out = dest;
    z_.avail_out = uInt(count);
    while (z_.avail_out > 0 && !ended_) {
      if (z_.avail_in == 0) {
        if (left_ == 0) {
          NextChunk();
          continue;
        }
        const Longint n = Longint(std::min<Cardinal>(left_, kInputBlock));
        stream_->ReadBuffer(input_.get(), n);
        crc_ = PngCrcUpdate(crc_, input_.get(), std::size_t(n));
        left_ -= Cardinal(n);
        z_.next_in = input_.get();
        z_.avail_in = uInt(n);
      }
      const int result = inflate(&z_, Z_NO_FLUSH);
      // The stream's end, before the last row or not, ends the image: later rows keep their fill.
      if (result == Z_STREAM_END)
        ended_ = true;
      else if (result < 0)
        RaisePngZlibError(result);
      else if (result == Z_NEED_DICT)
        RaisePngZlibError(result);
    }
    return count - z_.avail_out;
  }

  // The current chunk's payload is used up: check its CRC, then continue with the next IDAT.
  void NextChunk() {
    CheckCrc();
    Byte head[8];
    if (ReadUpTo(stream_, head, 8) < 8) RaisePngError(&EPngUnexpectedEnd::ClassInfo, EPngUnexpectedEndText);
    if (std::memcmp(head + 4, "IDAT", 4) != 0)
      RaisePngError(&EPNGMissingMultipleIDAT::ClassInfo, EPNGMissingMultipleIDATText);
    left_ = LoadU32BE(head);
    CheckChunkLength(stream_, left_);
    crc_ = PngCrcUpdate(0xFFFFFFFFu, head + 4, 4);
  }

  void CheckCrc() {
    Byte crc[4];
    stream_->ReadBuffer(crc, 4);
    if (LoadU32BE(crc) != ~crc_) RaisePngError(&EPngInvalidCRC::ClassInfo, EPngInvalidCRCText);
  }

  // Whatever the image did not need of the current payload is passed (and checked) before its CRC.
  void FinishChunk() {
    while (left_ > 0) {
      const Longint n = Longint(std::min<Cardinal>(left_, kInputBlock));
      stream_->ReadBuffer(input_.get(), n);
      crc_ = PngCrcUpdate(crc_, input_.get(), std::size_t(n));
      left_ -= Cardinal(n);
    }
    CheckCrc();
  }

  void DecodePass(int row0, int col0, int rowStep, int colStep) {
    const int width = int(header_->Width), height = int(header_->Height);
    if (col0 >= width) return;
    const std::size_t columns = std::size_t((width + colStep - col0 - 1) / colStep);
    const std::size_t length = RowByteCount(header_->ColorType, header_->BitDepth, columns);
    const int stride = PixelGeometry(header_->ColorType, header_->BitDepth);
    if (length == 0) return;
    std::vector<Byte> current(length + 1), previous(length + 1, 0);
    for (int y = row0; y < height; y += rowStep) {
      if (Pull(current.data(), length + 1) < length + 1) {
        ended_ = true;
        return;
      }
      UnfilterRow(current[0], current.data() + 1, previous.data() + 1, length, stride);
      CopyRow(current.data() + 1, y, col0, colStep, columns);
      current.swap(previous);
    }
  }

  void CopyRow(const Byte* src, int y, int col0, int colStep, std::size_t count) {
    TPngImageBuffer& b = header_->ImageBuffer;
    Byte* dst = b.RowAddress(y);
    Byte* alpha =
        b.AlphaPlane.empty() ? nullptr : b.AlphaPlane.data() + std::size_t(y) * std::size_t(b.Width);
    const auto& gamma = owner_->DisplayGammaTable;
    const int depth = header_->BitDepth;
    const bool wide = depth == 16;
    switch (header_->ColorType) {
      case 0:
      case 3:
        if (depth == 16) {
          for (std::size_t i = 0; i < count; ++i) dst[col0 + i * colStep] = src[i * 2];
        } else if (depth == 8) {
          for (std::size_t i = 0; i < count; ++i) dst[col0 + i * colStep] = src[i];
        } else if (depth == 2 && colStep == 1) {
          SpreadRow2To4(src, dst, count, header_->ColorType == 0 ? 5 : 1);
        } else if (depth == 2) {
          // Held at 4 bits: grey levels become 5 v (the 16-level table gives 0, 85, 170, 255), indices stay.
          const bool grey = header_->ColorType == 0;
          for (std::size_t i = 0; i < count; ++i) {
            const Byte v = ReadPackedSample(src, i, 2);
            WritePackedSample(dst, col0 + i * colStep, 4, grey ? Byte(v * 5) : v);
          }
        } else if (colStep == 1) {
          std::memcpy(dst, src, (count * depth + 7) / 8);
        } else {
          for (std::size_t i = 0; i < count; ++i)
            WritePackedSample(dst, col0 + i * colStep, depth, ReadPackedSample(src, i, depth));
        }
        break;
      case 2:
      case 6: {
        const std::size_t step = (header_->ColorType == 6 ? 4 : 3) * (wide ? 2 : 1), sample = wide ? 2 : 1;
        for (std::size_t i = 0; i < count; ++i) {
          const Byte* p = src + i * step;
          Byte* q = dst + (col0 + i * colStep) * 3;
          q[0] = gamma[p[2 * sample]];
          q[1] = gamma[p[sample]];
          q[2] = gamma[p[0]];
          if (alpha) alpha[col0 + i * colStep] = p[3 * sample];
        }
        break;
      }
      case 4: {
        const std::size_t sample = wide ? 2 : 1;
        for (std::size_t i = 0; i < count; ++i) {
          dst[col0 + i * colStep] = src[i * 2 * sample];
          alpha[col0 + i * colStep] = src[i * 2 * sample + sample];
        }
        break;
      }
      default:
        break;
    }
  }

  TChunkIHDR* header_;
  TPngFile* owner_;
  TStream* stream_;
  // Compressed data is read in blocks of at most this size; the block is not cleared before use.
  static constexpr Cardinal kInputBlock = 65535;
  std::unique_ptr<Byte[]> input_;
  z_stream z_{};
  Cardinal crc_ = 0;
  Cardinal left_ = 0;  // payload bytes of the current chunk not yet read
  bool ended_ = false;
};

// The state of one encoding: rows filtered and deflated into IDAT chunks of the owner's limit.
class ImageEncoder {
 public:
  ImageEncoder(TChunkIHDR* header, TStream* stream)
      : header_(header), owner_(header->OwnerImage()), stream_(stream), output_(owner_->IdatChunkLimit()) {
    if (deflateInit(&z_, owner_->DeflateLevel) != Z_OK)
      RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
    z_.next_out = output_.data();
    z_.avail_out = uInt(output_.size());
  }
  ~ImageEncoder() { deflateEnd(&z_); }

  void Encode() {
    if (owner_->InterlaceMode == 0)
      EncodePass(0, 0, 1, 1);
    else
      for (const TAdam7Pass& p : Adam7Passes) EncodePass(p.Row, p.Column, p.RowStep, p.ColumnStep);
    Flush();
  }

 private:
  void EncodePass(int row0, int col0, int rowStep, int colStep) {
    const int width = int(header_->Width), height = int(header_->Height);
    if (col0 >= width) return;
    const std::size_t columns = std::size_t((width + colStep - col0 - 1) / colStep);
    length_ = RowByteCount(header_->ColorType, header_->BitDepth, columns);
    stride_ = PixelGeometry(header_->ColorType, header_->BitDepth);
    if (length_ == 0) return;
    raw_.assign(length_, 0);
    for (auto& c : candidates_) c.assign(length_, 0);
    for (int y = row0; y < height; y += rowStep) {
      FillRow(y, col0, colStep, columns);
      const Byte filter = ChooseRowFilter();
      Push(&filter, 1);
      Push(candidates_[filter].data(), length_);
    }
  }

  void FillRow(int y, int col0, int colStep, std::size_t count) {
    const TPngImageBuffer& b = header_->ImageBuffer;
    const Byte* src = b.RowAddress(y);
    const Byte* alpha =
        b.AlphaPlane.empty() ? nullptr : b.AlphaPlane.data() + std::size_t(y) * std::size_t(b.Width);
    const auto& gamma = owner_->FileGammaTable;
    const int depth = header_->BitDepth;
    const std::size_t sample = depth == 16 ? 2 : 1;
    Byte* dst = raw_.data();
    std::fill(raw_.begin(), raw_.end(), Byte(0));
    switch (header_->ColorType) {
      case 0:
      case 3:
        if (depth == 16 || depth == 8) {
          for (std::size_t i = 0; i < count; ++i) dst[i * sample] = src[col0 + i * colStep];
        } else if (colStep == 1) {
          std::memcpy(dst, src, length_);
        } else {
          for (std::size_t i = 0; i < count; ++i)
            WritePackedSample(dst, i, depth, ReadPackedSample(src, col0 + i * colStep, depth));
        }
        break;
      case 2:
      case 6: {
        const std::size_t step = (header_->ColorType == 6 ? 4 : 3) * sample;
        for (std::size_t i = 0; i < count; ++i) {
          const Byte* p = src + (col0 + i * colStep) * 3;
          Byte* q = dst + i * step;
          q[0] = gamma[p[2]];
          q[sample] = gamma[p[1]];
          q[2 * sample] = gamma[p[0]];
          if (alpha) q[3 * sample] = alpha[col0 + i * colStep];
        }
        break;
      }
      case 4:
        for (std::size_t i = 0; i < count; ++i) {
          dst[i * 2 * sample] = src[col0 + i * colStep];
          dst[i * 2 * sample + sample] = alpha[col0 + i * colStep];
        }
        break;
      default:
        break;
    }
  }

  // Filters the raw row with every allowed filter and picks the one whose row repeats its bytes most.
  Byte ChooseRowFilter() {
    const TPNGFilterSet set = owner_->RowFilterSet;
    const std::size_t s = std::size_t(stride_);
    const Byte* prev = candidates_[0].data();
    const Byte* raw = raw_.data();
    auto has = [set](int f) { return (set >> f) & 1; };
    for (int f = 1; f <= 4; ++f) {
      if (!has(f)) continue;
      Byte* out = candidates_[f].data();
      for (std::size_t i = 0; i < length_; ++i) {
        const int left = i >= s ? raw[i - s] : 0, up = prev[i], upLeft = i >= s ? prev[i - s] : 0;
        const int predictor = f == 1   ? left
                              : f == 2 ? up
                              : f == 3 ? (left + up) >> 1
                                       : Paeth(left, up, upLeft);
        out[i] = Byte(raw[i] - predictor);
      }
    }
    std::copy(raw_.begin(), raw_.end(), candidates_[0].begin());
    if ((set & 0x1F) == 0 || (set & 0x1F) == 1) return 0;
    int best = 0, bestScore = 0;
    for (int f = 0; f <= 4; ++f) {
      if (!has(f)) continue;
      if ((set & 0x1F) == (1 << f)) return Byte(f);
      const Byte* row = candidates_[f].data();
      int score = 0;
      for (std::size_t j = 2; j < length_; ++j) score += row[j] == row[j - 1] || row[j] == row[j - 2];
      if (score > bestScore) best = f, bestScore = score;
    }
    return Byte(best);
  }

  void Push(const Byte* data, std::size_t size) {
    z_.next_in = const_cast<Byte*>(data);
    z_.avail_in = uInt(size);
    while (z_.avail_in > 0) {
      deflate(&z_, Z_NO_FLUSH);
      if (z_.avail_out == 0) WriteChunk();
    }
  }

  void Flush() {
    for (;;) {
      const int result = deflate(&z_, Z_FINISH);
      if (result == Z_STREAM_END) break;
      if (result < 0 && result != Z_BUF_ERROR) RaisePngZlibError(result);
      WriteChunk();
    }
    if (z_.avail_out < output_.size()) WriteChunk();
  }

  void WriteChunk() {
    const std::size_t size = output_.size() - z_.avail_out;
    Byte head[8];
    StoreU32BE(head, Cardinal(size));
    std::memcpy(head + 4, "IDAT", 4);
    stream_->WriteBuffer(head, 8);
    stream_->WriteBuffer(output_.data(), Longint(size));
    Byte crc[4];
    StoreU32BE(crc, PngChunkCrc(head + 4, output_.data(), size));
    stream_->WriteBuffer(crc, 4);
    z_.next_out = output_.data();
    z_.avail_out = uInt(output_.size());
  }

  TChunkIHDR* header_;
  TPngFile* owner_;
  TStream* stream_;
  std::vector<Byte> output_;
  z_stream z_{};
  std::size_t length_ = 0;
  int stride_ = 1;
  std::vector<Byte> raw_;
  std::vector<Byte> candidates_[5];
};

}  // namespace

bool TChunkIDAT::ReadFromStream(TStream* stream, const TPngTypeCode&, Cardinal length) {
  TChunkIHDR* header = HeaderChunk();
  // A palette image must have its palette before its pixels.
  if (header->ColorType == 3 && !OwnerImage()->ChunkList.FirstOf<TChunkPLTE>())
    RaisePngError(&EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText);
  if (header->ImageBuffer.HasColorTable) header->BuildGrayColorTable();
  ImageDecoder decoder(header, stream, length);
  decoder.Decode();
  return true;
}

bool TChunkIDAT::WriteToStream(TStream* stream) {
  ImageEncoder encoder(HeaderChunk(), stream);
  encoder.Encode();
  return true;
}

}  // namespace tk
