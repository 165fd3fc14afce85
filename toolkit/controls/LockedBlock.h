// TLockedBlock: a global memory block's bytes, locked for a scope, as the clipboard and drag and drop
// hand them over.
#pragma once

#include <span>

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The bytes are the block's size as the system reports it, which may exceed what was written; empty
// when the block is nil or cannot be locked.
class TLockedBlock {
 public:
  explicit TLockedBlock(HGLOBAL block) : block_(block) {
    if (block_) data_ = static_cast<const Byte*>(GlobalLock(block_));
    if (data_) size_ = GlobalSize(block_);
  }
  ~TLockedBlock() {
    if (data_) GlobalUnlock(block_);
  }
  TLockedBlock(const TLockedBlock&) = delete;
  TLockedBlock& operator=(const TLockedBlock&) = delete;

  std::span<const Byte> Span() const {
    return data_ ? std::span<const Byte>(data_, size_) : std::span<const Byte>();
  }

 private:
  HGLOBAL block_;
  const Byte* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tk
