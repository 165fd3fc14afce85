// Metafile files as stored: enhanced metafiles, and Windows metafiles behind the placeable header that
// gives their bounds and units per inch. Reading checks every size the file announces against the bytes
// the stream holds before anything is allocated.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;

// Units per inch of a placeable metafile that gives none.
constexpr int kMetafileDefaultInch = 1440;
// More than any real document holds; a larger announced size is not to be believed.
constexpr Cardinal kMaxMetafileSize = 256u * 1024 * 1024;

struct TMetafileFile {
  bool Enhanced = false;
  std::vector<Byte>
      Records;   // an enhanced metafile's whole file; else the records after the placeable header
  int Inch = 0;  // a Windows metafile's units per inch (never 0)
  int MMWidth = 0, MMHeight = 0;  // a Windows metafile's placeable bounds, in 0.01 mm
};

// Reads exactly one metafile from the stream's position; EInvalidGraphic when it is not one or the
// stream ends first.
TMetafileFile ReadMetafileFile(TStream* stream);

// The placeable header of a Windows metafile of the given size and units per inch.
void WritePlaceableHeader(TStream* stream, int mmWidth, int mmHeight, int inch);

}  // namespace tk
