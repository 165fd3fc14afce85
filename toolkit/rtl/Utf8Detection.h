// Telling UTF-8 from ANSI text: the one decision for every reader of 8-bit text that has no byte order
// mark (text files opened into a pane, XML input without a declaration).
#pragma once

#include <cstddef>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;

// Whether 8-bit text without a byte order mark is UTF-8: it is well-formed UTF-8 (no overlong form, no
// encoded surrogate, nothing above U+10FFFF) and holds at least one byte above 127. Pure ASCII reads the
// same either way and stays with the ANSI code page; text in an ANSI code page with letters beyond ASCII
// is almost never well-formed UTF-8, so it keeps its old reading.
bool IsUtf8Text(std::string_view bytes);
// The same decision for the bytes of `stream` from its position to its end, read in blocks; the stream
// stands where it stood afterwards.
bool StreamIsUtf8Text(TStream* stream);

// The ways the check runs, from the narrowest: the byte table two machines at a time, then SSE2, AVX2 and
// AVX-512 (16, 32 and 64 bytes a step). At start-up it takes the widest the processor runs, or the one the
// environment variable ZELMO_UTF8_KERNEL names ("words", "sse2", "avx2", "avx512") if the processor runs
// it, so that tests and benchmarks reach every kernel on a machine that has a wider one.
enum class TUtf8Kernel { Words, Sse2, Avx2, Avx512 };
const char* Utf8KernelName(TUtf8Kernel kernel);
bool Utf8KernelRuns(TUtf8Kernel kernel);
TUtf8Kernel Utf8KernelInUse();
// Switches every check of the process to `kernel`; false, and nothing changed, when the processor lacks it.
bool UseUtf8Kernel(TUtf8Kernel kernel);

// The same decision over a text that passes in pieces, as a reader goes through it anyway; a character
// may be cut between two pieces.
class TUtf8TextCheck {
 public:
  void Feed(const Byte* data, size_t count);
  // Once something is not UTF-8, nothing after it changes the verdict.
  bool Failed() const { return state_ == kError; }
  // After the last piece: IsUtf8Text of all the pieces together.
  bool Verdict() const { return state_ == kAccept && wide_; }
  // Whether every byte so far was ASCII.
  bool AsciiOnly() const { return state_ == kAccept && !wide_; }

 private:
  // The state of the check between pieces: a character complete, an error, or the state inside one
  // (Utf8Detection.cpp).
  static constexpr unsigned kAccept = 0, kError = 6;
  unsigned state_ = kAccept;
  bool wide_ = false;
};

}  // namespace tk
