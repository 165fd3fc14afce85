// The UTF-8 check of TUtf8TextCheck thirty-two bytes a step, for processors with AVX2.
#pragma once

#include <cstddef>

#include "toolkit/base/Types.h"

namespace tk {

// Whether this processor (and its system, which must keep the wide registers) runs Utf8Avx2Run.
bool Utf8Avx2Available();

// The check over `count` bytes begun at a character's first byte, in whole steps of 32 bytes: `error`
// tells of a fault among them, `wide` of a byte past 127. The count returned ends before a character the
// last step cuts (its bytes judged so far were found right), for a check byte by byte to go on from there;
// it is 0 when `count` is below one step.
size_t Utf8Avx2Run(const Byte* data, size_t count, bool& error, bool& wide);

}  // namespace tk
