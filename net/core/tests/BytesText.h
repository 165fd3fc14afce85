// The network tests' small conversions: bytes from and to text, a memory stream's contents, and what an
// action raised.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "net/core/Bytes.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace nettest {

inline tk::TNetBytes Bytes(std::string_view text) { return tk::TNetBytes(text.begin(), text.end()); }

inline std::string Str(const tk::TNetBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::string Contents(tk::TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// The class name and message of what `action` raises; empty when it raises nothing.
template <class Action>
std::pair<std::string, std::string> Raised(Action action) {
  try {
    action();
  } catch (const tk::Exception& e) {
    return {std::string(e.ClassName()), e.Message};
  }
  return {};
}

}  // namespace nettest
