// The library's no-raise boundary, which turns anything a body raises (chiefly std::bad_alloc) into the
// operation's failure result, and the busy mark of the walks over values.
#pragma once

#include <new>
#include <utility>

#include "json/JsonObject.h"

namespace tk {

template <class R, class Body>
R JsonNoThrow(R failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failure;
  }
}

template <class Body>
void JsonNoThrow(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

// The library's constructors give nil only when memory runs out; inside a parse that aborts it.
inline IJsonObjectPtr JsonRequired(IJsonObjectPtr value) {
  if (!value) throw std::bad_alloc();
  return value;
}

// Marks a value busy for the length of a scope: the walks over values (writing, clearing, packing,
// copying, merging, validating) do not enter a busy value, so a value that contains itself ends them.
// A TJsonObject's own walks mark it without a virtual call.
template <class Value>
class TJsonBusyScope {
 public:
  explicit TJsonBusyScope(Value& value) : value_(value) { value_.SetBusy(true); }
  ~TJsonBusyScope() { value_.SetBusy(false); }
  TJsonBusyScope(const TJsonBusyScope&) = delete;
  TJsonBusyScope& operator=(const TJsonBusyScope&) = delete;

 private:
  Value& value_;
};

}  // namespace tk
