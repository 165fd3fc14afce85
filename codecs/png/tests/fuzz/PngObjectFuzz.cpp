// Fuzz target: arbitrary bytes read by the chunk-list codec, and what loads is written again and read back.
// Any crash, sanitizer report or hang is a finding; exceptions of the toolkit are expected.
#include <cstddef>
#include <cstdint>

#include "codecs/png/PngFile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterStandardChunkClasses(), true);
  (void)registered;
  TMemoryStream stream;
  if (size) stream.Write(data, Longint(size));
  stream.SetPosition(0);
  TPngFile png;
  try {
    png.ReadPng(&stream);
    TMemoryStream saved;
    png.WritePng(&saved);
    saved.SetPosition(0);
    TPngFile again;
    again.ReadPng(&saved);
  } catch (const Exception&) {
  }
  return 0;
}
