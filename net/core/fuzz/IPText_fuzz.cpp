// Fuzz target: IP address literals. The input is read as IPv4 text (the inet_addr forms) and as IPv6 text
// (groups, "::", an IPv4 tail, a zone); a canonical IPv6 text must read back as the same words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/core/Exceptions.h"
#include "net/core/IPText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool failed = false;
  (void)IPv4TextToNumber(text, failed);

  TNetIPv6Words words{};
  failed = false;
  TryIPv6TextToWords(text, words, failed);
  const AnsiString canonical = CanonicalIPv6Text(text);
  if (failed != canonical.empty()) std::abort();
  if (!failed) {
    TNetIPv6Words again{};
    bool failedAgain = false;
    TryIPv6TextToWords(canonical, again, failedAgain);
    if (failedAgain || again != words) std::abort();
    (void)IPv6WordsToText(words);
  }
  try {
    IPv6TextToWords(text, words);
  } catch (const ENetException&) {
  }
  return 0;
}
