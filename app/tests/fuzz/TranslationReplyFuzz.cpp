// Fuzz target: the bytes the translation service answers with, decoded as the program decodes them and
// searched for the translation. Any crash, sanitizer report or hang is a finding, and so is an exception
// (the extraction never raises) or decoded text with a surrogate out of its pair.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/TranslationReply.h"

using namespace tk;

namespace {

bool SurrogatesPaired(const WideString& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const WideChar c = text[i];
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  try {
    const WideString text = DecodeReply(reply);
    if (!SurrogatesPaired(text)) __builtin_trap();
    const TExtractedTranslation t = ExtractTranslation(text);
    if (!t.Error.empty() && !t.Translation.empty()) __builtin_trap();
  } catch (...) {
    __builtin_trap();
  }
  return 0;
}
