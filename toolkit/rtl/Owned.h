// The owning pointer of objects freed the toolkit's way (BeforeDestruction, then delete): a unique_ptr
// whose deleter is Free.
#pragma once

#include <memory>

#include "toolkit/rtl/Object.h"

namespace tk {

struct TFreeObject {
  void operator()(TObject* obj) const { Free(obj); }
};

template <class T>
using TOwned = std::unique_ptr<T, TFreeObject>;

// Takes ownership of an object just made, e.g. `auto list = Own(Create<TStringList>());`.
template <class T>
TOwned<T> Own(T* obj) {
  return TOwned<T>(obj);
}

}  // namespace tk
