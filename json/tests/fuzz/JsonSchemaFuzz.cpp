// Fuzz target: schema validation. The input holds up to three texts separated by the byte 0x1E (rules,
// definitions, value), read as Latin-1; each parses as it can and the value is validated against the rules
// with every report counted. Any crash, sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json/JsonObject.h"

using namespace tk;

namespace {

void Count(void* sender, JsonRuleError, const WideString& path) {
  ++*static_cast<long*>(sender);
  if (path.size() > (1u << 20)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WideString parts[3];
  int part = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1E && part < 2) {
      ++part;
      continue;
    }
    parts[part].push_back(static_cast<WideChar>(data[i]));
  }
  const IJsonObjectPtr value = ParseJson(parts[2]);
  if (!value) return 0;
  long reports = 0;
  const bool valid = value->ValidateText(parts[0], parts[1], &Count, &reports);
  // A valid value has nothing to report.
  if (valid && reports != 0) std::abort();
  const IJsonObjectPtr rules = ParseJson(parts[0]);
  if (rules) (void)value->ValidateValue(rules, ParseJson(parts[1]), nullptr, nullptr);
  return 0;
}
