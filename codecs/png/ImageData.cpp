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
#include "codecs/png/RowOrder.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Converts between the compressed payload of IDAT chunks and the rows of the header chunk's image
// buffer. Reading inflates one filtered row at a time, undoes its filter against the previous row
// of the same pass and copies the samples to their places. Writing gathers a row, tries the
// allowed filters and deflates the chosen result into chunks of limited size. Both directions walk
// the same Adam7 table, or a single pass with steps of 1 when the image is not interlaced. Filters
// work on samples as the file holds them, so gamma and reordering come after unfiltering and
// before filtering.
TK_IMPLEMENT_CLASS(TChunkIDAT, TChunk)

const TAdam7Pass Adam7Passes[7] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                   {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

// The length leaves out the filter byte. Packed rows round up to whole bytes: 9 pixels of 1 bit
// give (9 + 7) / 8 = 2. An unknown colour type gives 0, which makes both pass loops return before
// they touch a row.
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

// Distance in bytes from a byte to its counterpart in the pixel on the left, as the filters need
// it. Pixels smaller than a byte count as 1. Colour type 4 at 16 bits gives 16 / 4 = 4, type 6 at
// 8 bits gives 8 / 2 = 4.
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

// Picks whichever of left, up and upper left is nearest to a + b - c; ties go to a, then b. With a
// = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. UnfilterRow
// must break ties the same way, or written rows would not read back.
Byte Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return Byte(a);
  return Byte(pb <= pc ? b : c);
}

bool IsIdentity(const std::array<Byte, 256>& table) {
  for (int i = 0; i < 256; ++i)
    if (table[std::size_t(i)] != i) return false;
  return true;
}

}  // namespace

// Works in place, so bytes to the left are already restored when they are used. `prev` must be the
// unfiltered previous row of the same pass, or zeros for the first. Sums wrap at 256: 200 + 100 is
// stored as 44. Filter numbers outside 1 to 4 leave the row unchanged.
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
      // The sum is taken as int, so it keeps its ninth bit before halving: 200 and 100 average to
      // 150.
      for (std::size_t i = s; i < length; ++i) row[i] = Byte(row[i] + ((row[i - s] + prev[i]) >> 1));
      break;
    case 4:
      for (std::size_t i = 0; i < s; ++i) row[i] = Byte(row[i] + prev[i]);
      for (std::size_t i = s; i < length; ++i) {
        const int a = row[i - s], b = prev[i], c = prev[i - s];
        // The distances of Paeth with a + b - c already substituted: the estimate minus a is b -
        // c, and minus b is a - c.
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
  // Expects the stream just past the chunk's length and type. The type bytes were consumed before
  // this point but belong to the CRC, so they are fed in by hand.
  ImageDecoder(TChunkIHDR* header, TStream* stream, Cardinal length)
      : FHeader(header),
        FOwner(header->OwnerImage()),
        FStream(stream),
        FInput(std::make_unique_for_overwrite<Byte[]>(kInputBlock)),
        FPlainGamma(IsIdentity(FOwner->DisplayGammaTable)) {
    CheckChunkLength(stream, length);
    static const Byte idat[4] = {'I', 'D', 'A', 'T'};
    FCrc = PngCrcUpdate(0xFFFFFFFFu, idat, 4);
    FLeft = length;
    if (inflateInit(&FZ) != Z_OK) RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  }
  ~ImageDecoder() { inflateEnd(&FZ); }

  // Passes follow each other in one zlib stream, so the inflater's state carries over from pass to
  // pass. Once the stream has ended, the remaining passes are skipped.
  void Decode() {
    if (FOwner->InterlaceMode == 0)
      DecodePass(0, 0, 1, 1);
    else
      for (const TAdam7Pass& p : Adam7Passes) {
        if (FEnded) break;
        DecodePass(p.Row, p.Column, p.RowStep, p.ColumnStep);
      }
    FinishChunk();
  }

 private:
  // Fills `count` bytes of `dest` from the image data; fewer when the zlib stream ends first.
  std::size_t Pull(Byte* dest, std::size_t count) {
    FZ.next_out = dest;
    FZ.avail_out = uInt(count);
    // Input left over from one call stays in FZ for the next, because a row may end in the middle
    // of an input block.
    while (FZ.avail_out > 0 && !FEnded) {
      if (FZ.avail_in == 0) {
        if (FLeft == 0) {
          // A chunk may have an empty payload, so the loop tests FLeft again after moving on
          // instead of reading at once.
          NextChunk();
          continue;
        }
        const Longint n = Longint(std::min<Cardinal>(FLeft, kInputBlock));
        FStream->ReadBuffer(FInput.get(), n);
        // The CRC covers the compressed bytes, so it is updated as they are read, not as they are
        // inflated.
        FCrc = PngCrcUpdate(FCrc, FInput.get(), std::size_t(n));
        FLeft -= Cardinal(n);
        FZ.next_in = FInput.get();
        FZ.avail_in = uInt(n);
      }
      const int result = inflate(&FZ, Z_NO_FLUSH);
      // The stream's end, before the last row or not, ends the image: later rows keep their fill.
      if (result == Z_STREAM_END)
        FEnded = true;
      else if (result < 0)
        RaisePngZlibError(result);
      else if (result == Z_NEED_DICT)
        RaisePngZlibError(result);
    }
    return count - FZ.avail_out;
  }

  // The current chunk's payload is used up: check its CRC, then continue with the next IDAT.
  void NextChunk() {
    // The CRC stands between the payload and the next chunk's length, so it has to be read first.
    CheckCrc();
    Byte head[8];
    if (ReadUpTo(FStream, head, 8) < 8) RaisePngError(&EPngUnexpectedEnd::ClassInfo, EPngUnexpectedEndText);
    if (std::memcmp(head + 4, "IDAT", 4) != 0)
      RaisePngError(&EPNGMissingMultipleIDAT::ClassInfo, EPNGMissingMultipleIDATText);
    FLeft = LoadU32BE(head);
    CheckChunkLength(FStream, FLeft);
    // Each chunk has its own CRC, restarted here with the type code, while the zlib stream runs on
    // across the chunk boundary.
    FCrc = PngCrcUpdate(0xFFFFFFFFu, head + 4, 4);
  }

  void CheckCrc() {
    Byte crc[4];
    FStream->ReadBuffer(crc, 4);
    // FCrc holds the running value; the file stores its complement.
    if (LoadU32BE(crc) != ~FCrc) RaisePngError(&EPngInvalidCRC::ClassInfo, EPngInvalidCRCText);
  }

  // Whatever the image did not need of the current payload is passed (and checked) before its CRC.
  void FinishChunk() {
    // Reads to the end of the payload without inflating, which leaves the stream just after this
    // chunk's CRC.
    while (FLeft > 0) {
      const Longint n = Longint(std::min<Cardinal>(FLeft, kInputBlock));
      FStream->ReadBuffer(FInput.get(), n);
      FCrc = PngCrcUpdate(FCrc, FInput.get(), std::size_t(n));
      FLeft -= Cardinal(n);
    }
    CheckCrc();
  }

  void DecodePass(int row0, int col0, int rowStep, int colStep) {
    const int width = int(FHeader->Width), height = int(FHeader->Height);
    if (col0 >= width) return;
    // Rounds up the number of columns this pass covers: width 10, first column 4 and step 8 give
    // 13 / 8 = 1. The test above keeps the result at 1 or more.
    const std::size_t columns = std::size_t((width + colStep - col0 - 1) / colStep);
    const std::size_t length = RowByteCount(FHeader->ColorType, FHeader->BitDepth, columns);
    const int stride = PixelGeometry(FHeader->ColorType, FHeader->BitDepth);
    if (length == 0) return;
    // The extra byte in front is the row's filter number. `previous` starts as zeros in each pass,
    // since filters do not look back into an earlier pass.
    std::vector<Byte> current(length + 1), previous(length + 1, 0);
    for (int y = row0; y < height; y += rowStep) {
      // An incomplete row is dropped whole, and setting FEnded stops the later passes as well.
      if (Pull(current.data(), length + 1) < length + 1) {
        FEnded = true;
        return;
      }
      UnfilterRow(current[0], current.data() + 1, previous.data() + 1, length, stride);
      CopyRow(current.data() + 1, y, col0, colStep, columns);
      // The swap must follow CopyRow: the restored row becomes the reference for the next one, and
      // the old buffer is overwritten by the next Pull.
      current.swap(previous);
    }
  }

  void CopyRow(const Byte* src, int y, int col0, int colStep, std::size_t count) {
    TPngImageBuffer& b = FHeader->ImageBuffer;
    Byte* dst = b.RowAddress(y);
    Byte* alpha =
        b.AlphaPlane.empty() ? nullptr : b.AlphaPlane.data() + std::size_t(y) * std::size_t(b.Width);
    const auto& gamma = FOwner->DisplayGammaTable;
    const int depth = FHeader->BitDepth;
    const bool wide = depth == 16;
    switch (FHeader->ColorType) {
      case 0:
      case 3:
        if (depth == 16) {
          // Samples of 16 bits are stored high byte first, and the buffer keeps only that byte:
          // 0xAB12 becomes 0xAB.
          for (std::size_t i = 0; i < count; ++i) dst[col0 + i * colStep] = src[i * 2];
        } else if (depth == 8) {
          for (std::size_t i = 0; i < count; ++i) dst[col0 + i * colStep] = src[i];
        } else if (depth == 2 && colStep == 1) {
          SpreadRow2To4(src, dst, count, FHeader->ColorType == 0 ? 5 : 1);
        } else if (depth == 2) {
          // Held at 4 bits: grey levels become 5 v (the 16-level table gives 0, 85, 170, 255), indices stay.
          const bool grey = FHeader->ColorType == 0;
          for (std::size_t i = 0; i < count; ++i) {
            const Byte v = ReadPackedSample(src, i, 2);
            WritePackedSample(dst, col0 + i * colStep, 4, grey ? Byte(v * 5) : v);
          }
        } else if (colStep == 1) {
          // The passes with column step 1 start at column 0, so source and target pixels line up
          // and packed bytes can be copied as they are.
          std::memcpy(dst, src, (count * depth + 7) / 8);
        } else {
          for (std::size_t i = 0; i < count; ++i)
            WritePackedSample(dst, col0 + i * colStep, depth, ReadPackedSample(src, i, depth));
        }
        break;
      case 2:
      case 6: {
        // Whole-row conversion fits only when pixels are adjacent, samples are single bytes and
        // the gamma table changes nothing.
        if (!wide && colStep == 1 && FPlainGamma) {
          if (alpha)
            RgbaRowToBgrAndAlpha(src, dst, alpha, count);
          else
            RgbRowToBgr(src, dst, count);
          break;
        }
        // `sample` steps from one channel's high byte to the next: 16-bit RGBA has step 8, with
        // alpha at p[6]. Alpha is copied without gamma.
        const std::size_t step = (FHeader->ColorType == 6 ? 4 : 3) * (wide ? 2 : 1), sample = wide ? 2 : 1;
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
          // Written without a null test, so colour type 4 relies on the alpha plane being
          // allocated.
          alpha[col0 + i * colStep] = src[i * 2 * sample + sample];
        }
        break;
      }
      default:
        break;
    }
  }

  TChunkIHDR* FHeader;
  TPngFile* FOwner;
  TStream* FStream;
  // Compressed data is read in blocks of at most this size; the block is not cleared before use.
  static constexpr Cardinal kInputBlock = 65535;
  std::unique_ptr<Byte[]> FInput;
  z_stream FZ{};
  Cardinal FCrc = 0;
  Cardinal FLeft = 0;  // payload bytes of the current chunk not yet read
  bool FEnded = false;
  // No gamma to apply: 8-bit colour rows are moved whole.
  const bool FPlainGamma;
};

// The state of one encoding: rows filtered and deflated into IDAT chunks of the owner's limit.
class ImageEncoder {
 public:
  ImageEncoder(TChunkIHDR* header, TStream* stream)
      : FHeader(header), FOwner(header->OwnerImage()), FStream(stream), FOutput(FOwner->IdatChunkLimit()) {
    if (deflateInit(&FZ, FOwner->DeflateLevel) != Z_OK)
      RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
    // The output buffer is exactly one chunk's payload, so a full buffer means a chunk is due.
    FZ.next_out = FOutput.data();
    FZ.avail_out = uInt(FOutput.size());
  }
  ~ImageEncoder() { deflateEnd(&FZ); }

  void Encode() {
    if (FOwner->InterlaceMode == 0)
      EncodePass(0, 0, 1, 1);
    else
      for (const TAdam7Pass& p : Adam7Passes) EncodePass(p.Row, p.Column, p.RowStep, p.ColumnStep);
    Flush();
  }

 private:
  void EncodePass(int row0, int col0, int rowStep, int colStep) {
    const int width = int(FHeader->Width), height = int(FHeader->Height);
    if (col0 >= width) return;
    const std::size_t columns = std::size_t((width + colStep - col0 - 1) / colStep);
    FLength = RowByteCount(FHeader->ColorType, FHeader->BitDepth, columns);
    FStride = PixelGeometry(FHeader->ColorType, FHeader->BitDepth);
    if (FLength == 0) return;
    FRaw.assign(FLength, 0);
    // Clearing entry 0 gives the first row of the pass a zero row above it, matching what the
    // decoder assumes.
    for (auto& c : FCandidates) c.assign(FLength, 0);
    for (int y = row0; y < height; y += rowStep) {
      FillRow(y, col0, colStep, columns);
      const Byte filter = ChooseRowFilter();
      Push(&filter, 1);
      // The filter number doubles as the index of the candidate row it produced.
      Push(FCandidates[filter].data(), FLength);
    }
  }

  void FillRow(int y, int col0, int colStep, std::size_t count) {
    const TPngImageBuffer& b = FHeader->ImageBuffer;
    const Byte* src = b.RowAddress(y);
    const Byte* alpha =
        b.AlphaPlane.empty() ? nullptr : b.AlphaPlane.data() + std::size_t(y) * std::size_t(b.Width);
    const auto& gamma = FOwner->FileGammaTable;
    const int depth = FHeader->BitDepth;
    const std::size_t sample = depth == 16 ? 2 : 1;
    Byte* dst = FRaw.data();
    // Clearing keeps leftovers of the previous row out of unused bits, and leaves the low byte of
    // 16-bit samples at 0, so 0xAB is written as 0xAB00.
    std::fill(FRaw.begin(), FRaw.end(), Byte(0));
    switch (FHeader->ColorType) {
      case 0:
      case 3:
        if (depth == 16 || depth == 8) {
          for (std::size_t i = 0; i < count; ++i) dst[i * sample] = src[col0 + i * colStep];
        } else if (colStep == 1) {
          std::memcpy(dst, src, FLength);
        } else {
          for (std::size_t i = 0; i < count; ++i)
            WritePackedSample(dst, i, depth, ReadPackedSample(src, col0 + i * colStep, depth));
        }
        break;
      case 2:
      case 6: {
        const std::size_t step = (FHeader->ColorType == 6 ? 4 : 3) * sample;
        for (std::size_t i = 0; i < count; ++i) {
          const Byte* p = src + (col0 + i * colStep) * 3;
          Byte* q = dst + i * step;
          // Turns blue, green, red back into the file's red, green, blue, through the file's gamma
          // table. At 16 bits the high bytes go to offsets 0, 2 and 4.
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
    const TPNGFilterSet set = FOwner->RowFilterSet;
    const std::size_t s = std::size_t(FStride);
    // Until the copy below, candidate 0 still holds the previous raw row, since an unfiltered row
    // is the raw row itself.
    const Byte* prev = FCandidates[0].data();
    const Byte* raw = FRaw.data();
    auto has = [set](int f) { return (set >> f) & 1; };
    for (int f = 1; f <= 4; ++f) {
      if (!has(f)) continue;
      Byte* out = FCandidates[f].data();
      for (std::size_t i = 0; i < FLength; ++i) {
        const int left = i >= s ? raw[i - s] : 0, up = prev[i], upLeft = i >= s ? prev[i - s] : 0;
        const int predictor = f == 1   ? left
                              : f == 2 ? up
                              : f == 3 ? (left + up) >> 1
                                       : Paeth(left, up, upLeft);
        out[i] = Byte(raw[i] - predictor);
      }
    }
    // Must come after the filter loop, which needs the old contents, and before any return,
    // because the next row takes this one as its reference.
    std::copy(FRaw.begin(), FRaw.end(), FCandidates[0].begin());
    if ((set & 0x1F) == 0 || (set & 0x1F) == 1) return 0;
    int best = 0, bestScore = 0;
    for (int f = 0; f <= 4; ++f) {
      if (!has(f)) continue;
      // With a single filter allowed there is nothing to compare: a set of 0x10 returns 4 without
      // scoring.
      if ((set & 0x1F) == (1 << f)) return Byte(f);
      const Byte* row = FCandidates[f].data();
      int score = 0;
      // Counts bytes equal to one of the two before them, a cheap sign of how well deflate will
      // do. The row 5 5 5 7 5 scores 2, for its third and fifth bytes.
      for (std::size_t j = 2; j < FLength; ++j) score += row[j] == row[j - 1] || row[j] == row[j - 2];
      // Only a higher score replaces the choice, so ties go to the lower filter number, and 0 is
      // returned when no row scores.
      if (score > bestScore) best = f, bestScore = score;
    }
    return Byte(best);
  }

  void Push(const Byte* data, std::size_t size) {
    FZ.next_in = const_cast<Byte*>(data);
    FZ.avail_in = uInt(size);
    // zlib may hold data back, so a row can produce no output at all or fill several chunks.
    // Emptying a full buffer at once gives the next deflate call room to work.
    while (FZ.avail_in > 0) {
      deflate(&FZ, Z_NO_FLUSH);
      if (FZ.avail_out == 0) WriteChunk();
    }
  }

  void Flush() {
    for (;;) {
      // Finishing can need more room than one buffer, so the call is repeated, with a chunk
      // written each time, until zlib reports the end of the stream.
      const int result = deflate(&FZ, Z_FINISH);
      if (result == Z_STREAM_END) break;
      if (result < 0 && result != Z_BUF_ERROR) RaisePngZlibError(result);
      WriteChunk();
    }
    // Writes the last, usually shorter chunk, and skips it when the buffer holds nothing.
    if (FZ.avail_out < FOutput.size()) WriteChunk();
  }

  void WriteChunk() {
    const std::size_t size = FOutput.size() - FZ.avail_out;
    Byte head[8];
    StoreU32BE(head, Cardinal(size));
    std::memcpy(head + 4, "IDAT", 4);
    FStream->WriteBuffer(head, 8);
    FStream->WriteBuffer(FOutput.data(), Longint(size));
    Byte crc[4];
    // The CRC covers the type code and the payload but not the length, hence head + 4.
    StoreU32BE(crc, PngChunkCrc(head + 4, FOutput.data(), size));
    FStream->WriteBuffer(crc, 4);
    // Only now may the buffer be reused, as its bytes have been written out.
    FZ.next_out = FOutput.data();
    FZ.avail_out = uInt(FOutput.size());
  }

  TChunkIHDR* FHeader;
  TPngFile* FOwner;
  TStream* FStream;
  std::vector<Byte> FOutput;
  z_stream FZ{};
  std::size_t FLength = 0;
  int FStride = 1;
  std::vector<Byte> FRaw;
  // Indexed by filter number; entry 0 also carries the raw row over to the next one.
  std::vector<Byte> FCandidates[5];
};

}  // namespace

// May consume several consecutive IDAT chunks in one call, including their CRCs. Failures are
// raised as exceptions, so the result is true whenever it returns.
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

// Writes complete chunks, with length, type and CRC, as many as the compressed data needs.
bool TChunkIDAT::WriteToStream(TStream* stream) {
  ImageEncoder encoder(HeaderChunk(), stream);
  encoder.Encode();
  return true;
}

}  // namespace tk
