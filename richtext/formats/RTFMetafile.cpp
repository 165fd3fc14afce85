// A checked walk of Windows metafile records for the single bitmap a metafile may wrap.
#include "richtext/formats/RTFMetafile.h"

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Checked.h"

namespace tk {

namespace {

constexpr Int64 kHeaderBytes = 18;       // the metafile header: 9 words
constexpr Int64 kRecordHeaderBytes = 6;  // size in words (32 bits) and function (16 bits)

// Records that only set up the drawing.
bool IsSetupRecord(Word function) {
  switch (function) {
    case 0x020B:  // window origin
    case 0x020C:  // window extent
    case 0x020D:  // viewport origin
    case 0x020E:  // viewport extent
    case 0x0103:  // map mode
    case 0x0107:  // stretch mode
    case 0x0209:  // text colour
    case 0x0201:  // background colour
    case 0x001E:  // save
    case 0x0127:  // restore
    case 0x012D:  // select object
    case 0x0234:  // select palette
    case 0x0626:  // escape: comments
    case 0x012C:  // select clip region
    case 0x0415:  // exclude clip rectangle
    case 0x0416:  // intersect clip rectangle
      return true;
    default:
      return false;
  }
}

// Where the bitmap starts inside a bitmap record, after its parameters; 0 for other records.
Int64 BitmapOffset(Word function) {
  switch (function) {
    case 0x0D33:  // set DIB bits to device: colour use and eight coordinates
      return kRecordHeaderBytes + 18;
    case 0x0F43:  // stretch DIB bits: raster operation, colour use and eight coordinates
      return kRecordHeaderBytes + 22;
    default:
      return 0;
  }
}

}  // namespace

std::string_view FindRTFMetafileBitmap(std::string_view metafile) {
  const Byte* p = reinterpret_cast<const Byte*>(metafile.data());
  const Int64 size = static_cast<Int64>(metafile.size());
  if (size < kHeaderBytes || LoadU16LE(p + 2) != 9) return {};
  std::string_view bitmap;
  Int64 at = kHeaderBytes;
  while (at + kRecordHeaderBytes <= size) {
    const Int64 words = LoadU32LE(p + at);
    const Word function = LoadU16LE(p + at + 4);
    // A record is at least its own header and lies inside the data.
    if (words < 3 || !FitsWithin(at, words * 2, size)) return {};
    const Int64 bytes = words * 2;
    if (function == 0) return bitmap;  // end of the metafile
    if (const Int64 offset = BitmapOffset(function)) {
      if (!bitmap.empty() || offset >= bytes) return {};
      bitmap = metafile.substr(static_cast<size_t>(at + offset), static_cast<size_t>(bytes - offset));
    } else if (!IsSetupRecord(function)) {
      return {};
    }
    at += bytes;
  }
  // Records ran to the end of the data without an end record.
  return bitmap;
}

}  // namespace tk
