// A value of the skin model that copies share instead of duplicating: a gradient's text and its stops
// are held once however many sections inherit or repeat them.
#pragma once

#include <memory>

namespace tk {

// Read-only once made; a holder changes its value by taking another. Copies are cheap and hold the same
// value, so whoever turns or parses the values of many holders does it once per value (Identity tells
// the holders of one value apart from the others).
template <class T>
class TsShared {
 public:
  TsShared() = default;
  TsShared(T value) : FValue(std::make_shared<const T>(std::move(value))) {}

  const T& operator*() const { return FValue ? *FValue : Empty(); }
  const T* operator->() const { return &**this; }
  operator const T&() const { return **this; }
  const void* Identity() const { return FValue.get(); }

  friend bool operator==(const TsShared& a, const T& b) { return *a == b; }

 private:
  static const T& Empty() {
    static const T empty;
    return empty;
  }
  std::shared_ptr<const T> FValue;
};

}  // namespace tk
