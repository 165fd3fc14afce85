// Fuzz target: arbitrary bytes read as a skin's "Options.dat", with what follows a NUL byte as the
// manager's extra sections; each item whose margins come from its image is completed for a few sizes.
// EConvertError and ESkinLoadError are the expected ends of a load; a crash, sanitizer report or hang is
// a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skins/core/SkinText.h"
#include "toolkit/rtl/Exceptions.h"

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nul = all.find('\0');
  const std::string_view options = all.substr(0, nul);
  const std::string_view common = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);
  try {
    TSkinText text = ReadSkinText(options, StripCommonSectionBlanks(common), 4);
    for (TSkinImageValue& item : text.Items) {
      if (!item.MarginsFromImage) continue;
      for (const auto& [w, h] : {std::pair{0, 0}, {1, 1}, {90, 60}, {-7, 2147483647}}) {
        try {
          SetImageSize(item, w, h);
        } catch (const Exception&) {
        }
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
