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
  explicit TLockedBlock(HGLOBAL block) : FBlock(block) {
    if (FBlock) FData = static_cast<const Byte*>(GlobalLock(FBlock));
    if (FData) FSize = GlobalSize(FBlock);
  }
  ~TLockedBlock() {
    if (FData) GlobalUnlock(FBlock);
  }
  TLockedBlock(const TLockedBlock&) = delete;
  TLockedBlock& operator=(const TLockedBlock&) = delete;

  std::span<const Byte> Span() const {
    return FData ? std::span<const Byte>(FData, FSize) : std::span<const Byte>();
  }

 private:
  HGLOBAL FBlock;
  const Byte* FData = nullptr;
  size_t FSize = 0;
};

}  // namespace tk
