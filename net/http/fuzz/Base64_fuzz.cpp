// Fuzz target: the Base64 decoder over any text (fill characters anywhere, line breaks, characters outside
// the alphabet); what decodes must not be longer than three bytes for every four characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/core/Exceptions.h"
#include "net/http/CoderMIME.h"
#include "toolkit/rtl/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tk;
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  try {
    const TNetBytes bytes = TNetDecoderMIME::DecodeToBytes(text);
    if (bytes.size() > (size + 3) / 4 * 3) std::abort();
    TMemoryStream out;
    TNetDecoderMIME::DecodeToStream(text, &out);
    if (out.Size() != static_cast<Int64>(bytes.size())) std::abort();
  } catch (const ENetException&) {
    // Text the decoder refuses ends with its exception.
  }
  return 0;
}
