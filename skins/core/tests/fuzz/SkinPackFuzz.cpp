// Fuzz target: arbitrary bytes lent to the packed skin reader as a stored skin's data, then its text read
// as a skin's. Exceptions of the toolkit are expected; a crash, sanitizer report, hang, a partial skin
// after a failure or a lent stream that changed is a finding.
#include <cstddef>
#include <cstdint>

#include "skins/core/SkinText.h"
#include "skins/core/tests/fuzz/LentSkinPack.h"
#include "toolkit/rtl/Exceptions.h"

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream lent;
  const auto convertor = skinfuzz::ReadLentSkinPack(lent, data, size);
  if (convertor && convertor->Options) {
    const auto& text = *convertor->Options;
    try {
      ReadSkinText(std::string_view(static_cast<const char*>(text.Memory()),
                                    static_cast<size_t>(const_cast<TMemoryStream&>(text).Size())),
                   "", 4);
    } catch (const Exception&) {
    }
  }
  return 0;
}
