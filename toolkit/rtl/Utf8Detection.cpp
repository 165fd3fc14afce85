// The UTF-8 check of 8-bit text, whole or streamed in blocks.
#include "toolkit/rtl/Utf8Detection.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/Utf8VectorCheck.h"

namespace tk {

namespace {

// The check is a state machine over the bytes, one table row per byte value: each state is a shift of 6
// bits a step, and a byte's row holds at each state's shift the shift of the state it leads to, so that
// a step is a shift and a mask, without a branch (branches on the lead byte's kind missed on most bytes
// of text that mixes scripts, and the check took several times a parse's time). States: a character
// complete, an error (which stays), one or two continuation bytes to come, and the second byte of the
// leads whose second byte is narrowed (E0, ED, F0, F1 to F3, F4).
enum TState : unsigned {
  sAccept,
  sError,
  sOneMore,
  sTwoMore,
  sAfterE0,
  sAfterED,
  sAfterF0,
  sAfterF1,
  sAfterF4
};
constexpr unsigned Shift(TState s) { return 6 * s; }
static_assert(Shift(sAccept) == 0 && Shift(sError) == 6, "the header's kAccept and kError");

struct TUtf8Table {
  std::uint64_t Rows[256] = {};
  constexpr TUtf8Table() {
    for (unsigned b = 0; b < 256; ++b) {
      // Every state goes to the error but those set below.
      std::uint64_t row = 0;
      for (unsigned s = sAccept; s <= sAfterF4; ++s) row |= std::uint64_t(Shift(sError)) << Shift(TState(s));
      const auto set = [&](TState from, TState to) {
        row &= ~(std::uint64_t(63) << Shift(from));
        row |= std::uint64_t(Shift(to)) << Shift(from);
      };
      if (b < 0x80) set(sAccept, sAccept);
      if (b >= 0x80 && b <= 0xBF) {
        set(sOneMore, sAccept);
        set(sTwoMore, sOneMore);
        set(sAfterF1, sTwoMore);
        if (b <= 0x9F) set(sAfterED, sOneMore);
        if (b >= 0xA0) set(sAfterE0, sOneMore);
        if (b >= 0x90) set(sAfterF0, sTwoMore);
        if (b <= 0x8F) set(sAfterF4, sTwoMore);
      }
      if (b >= 0xC2 && b <= 0xDF) set(sAccept, sOneMore);
      if (b == 0xE0) set(sAccept, sAfterE0);
      if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) set(sAccept, sTwoMore);
      if (b == 0xED) set(sAccept, sAfterED);
      if (b == 0xF0) set(sAccept, sAfterF0);
      if (b >= 0xF1 && b <= 0xF3) set(sAccept, sAfterF1);
      if (b == 0xF4) set(sAccept, sAfterF4);
      Rows[b] = row;
    }
  }
};
constexpr TUtf8Table kUtf8Table;

// Bytes the machine takes between two looks for an error or a run of ASCII.
constexpr size_t kStretch = 256;

// The state after `count` bytes of `data` from `state`.
inline unsigned Run(unsigned state, const Byte* data, size_t count) {
  for (size_t i = 0; i < count; ++i) state = static_cast<unsigned>(kUtf8Table.Rows[data[i]] >> state) & 63;
  return state;
}

// The same for a stretch begun in a character's first byte, as two machines side by side over its halves
// (a step waits for the one before it, so that one machine leaves the processor idle most of the time):
// the second half begins at a character's first byte; a first half that ends inside a character is an
// error, the byte after it being no continuation.
inline unsigned RunTwo(const Byte* data, size_t count) {
  size_t half = count / 2;
  for (int k = 0; k < 3 && half < count && (data[half] & 0xC0) == 0x80; ++k) ++half;
  unsigned a = Shift(sAccept), b = Shift(sAccept);
  const size_t common = std::min(half, count - half);
  for (size_t i = 0; i < common; ++i) {
    a = static_cast<unsigned>(kUtf8Table.Rows[data[i]] >> a) & 63;
    b = static_cast<unsigned>(kUtf8Table.Rows[data[half + i]] >> b) & 63;
  }
  a = Run(a, data + common, half - common);
  b = Run(b, data + half + common, count - half - common);
  return a != Shift(sAccept) ? Shift(sError) : b;
}

#if defined(__SSE2__)
// The same check sixteen bytes a step, for a stretch begun in a character's first byte (the table, even
// two machines side by side, took about a parse's own time on text that mixes scripts): a byte must be a
// continuation exactly where one of the three bytes before it is a lead that reaches it. The leads that
// narrow their second byte or are never UTF-8 (C0, C1, E0, ED, F0 and up) are left to the table: a
// stretch that holds one returns 0, for the table to take it whole. Else the count returned ends before a
// character that the stretch's end cuts, for the table to go on from there; `error` tells of a fault,
// `wide` of a byte past 127.
size_t RunBlocks(const Byte* data, size_t count, bool& error, bool& wide) {
  const auto splat = [](int b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
  // Bytes above `b` as they are, those up to it zero: a comparison without sign, which SSE2 lacks.
  const auto above = [&](__m128i v, int b) { return _mm_subs_epu8(v, splat(b)); };
  const __m128i zero = _mm_setzero_si128();
  // The largest byte tells of a byte past 127 and of the leads from F0 up, one operation for both.
  __m128i bad = zero, rare = zero, largest = zero;
  // The bytes one, two and three places back are loaded from where they stand, where shifting them out
  // of the registers took six operations of the step's twenty-five; the first step's, before the
  // stretch, are zeros, in a copy.
  const auto step = [&](const Byte* p) {
    const __m128i v = load(p), back1 = load(p - 1), back2 = load(p - 2), back3 = load(p - 3);
    // 80 to BF, the continuation bytes, are the bytes below C0 taken with a sign; a byte is one exactly
    // where a lead reaches it (C0 and up one place back, E0 and up two, F0 and up three).
    const __m128i continuation = _mm_cmplt_epi8(v, splat(0xC0));
    const __m128i unreached = _mm_cmpeq_epi8(
        _mm_or_si128(above(back1, 0xBF), _mm_or_si128(above(back2, 0xDF), above(back3, 0xEF))), zero);
    bad = _mm_or_si128(bad, _mm_cmpeq_epi8(continuation, unreached));
    rare = _mm_or_si128(
        rare, _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, splat(0xFE)), splat(0xC0)),
                           _mm_or_si128(_mm_cmpeq_epi8(v, splat(0xE0)), _mm_cmpeq_epi8(v, splat(0xED)))));
    largest = _mm_max_epu8(largest, v);
  };
  const size_t end = count / 16 * 16;
  if (end == 0) return 0;
  Byte head[3 + 16] = {};
  std::memcpy(head + 3, data, 16);
  step(head + 3);
  for (size_t i = 16; i < end; i += 16) step(data + i);
  rare = _mm_or_si128(rare, above(largest, 0xEF));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(rare, zero)) != 0xFFFF) return 0;
  error = _mm_movemask_epi8(_mm_cmpeq_epi8(bad, zero)) != 0xFFFF;
  wide = _mm_movemask_epi8(largest) != 0;
  // A lead among the last three bytes whose character goes on past them.
  for (size_t k = 1; k <= 3 && k <= end; ++k) {
    const Byte b = data[end - k];
    if (b < 0x80) break;
    if (b >= 0xC0) return (b >= 0xE0 ? 3u : 2u) > k ? end - k : end;
  }
  return end;
}
#endif

constexpr size_t kBlockSize = 32768;

constexpr const char* kKernelNames[] = {"words", "sse2", "avx2", "avx512"};

// The widest kernel the processor runs checks a byte in a fraction of the time of the machines, which
// took about half a parse's time on text that mixes scripts; the environment may name a narrower one.
TUtf8Kernel KernelAtStart() {
  TUtf8Kernel widest = TUtf8Kernel::Words;
  for (TUtf8Kernel k : {TUtf8Kernel::Sse2, TUtf8Kernel::Avx2, TUtf8Kernel::Avx512})
    if (Utf8KernelRuns(k)) widest = k;
  const char* named = std::getenv("ZELMO_UTF8_KERNEL");
  if (!named) return widest;
  for (TUtf8Kernel k : {TUtf8Kernel::Words, TUtf8Kernel::Sse2, TUtf8Kernel::Avx2, TUtf8Kernel::Avx512})
    if (std::strcmp(named, Utf8KernelName(k)) == 0 && Utf8KernelRuns(k)) return k;
  return widest;
}
std::atomic<TUtf8Kernel> gKernel{KernelAtStart()};

using TWideRun = size_t (*)(const Byte* data, size_t count, bool& error, bool& wide);

}  // namespace

const char* Utf8KernelName(TUtf8Kernel kernel) { return kKernelNames[static_cast<int>(kernel)]; }

bool Utf8KernelRuns(TUtf8Kernel kernel) {
  switch (kernel) {
    case TUtf8Kernel::Words:
      return true;
#if defined(__SSE2__)
    case TUtf8Kernel::Sse2:
      return true;
#else
    case TUtf8Kernel::Sse2:
      return false;
#endif
    case TUtf8Kernel::Avx2:
      return Utf8Avx2Available();
    case TUtf8Kernel::Avx512:
      return Utf8Avx512Available();
  }
  return false;
}

TUtf8Kernel Utf8KernelInUse() { return gKernel.load(std::memory_order_relaxed); }

bool UseUtf8Kernel(TUtf8Kernel kernel) {
  if (!Utf8KernelRuns(kernel)) return false;
  gKernel.store(kernel, std::memory_order_relaxed);
  return true;
}

void TUtf8TextCheck::Feed(const Byte* data, size_t count) {
  const TUtf8Kernel kernel = Utf8KernelInUse();
  const TWideRun wideRun = kernel == TUtf8Kernel::Avx512 ? Utf8Avx512Run
                           : kernel == TUtf8Kernel::Avx2 ? Utf8Avx2Run
                                                         : nullptr;
  size_t i = 0;
  unsigned state = state_;
  Byte seen = 0;
  while (i < count && state != Shift(sError)) {
    if (state == Shift(sAccept)) {
      // Runs of ASCII, most of many texts, eight bytes a step.
      for (std::uint64_t w; count - i >= 8; i += 8) {
        std::memcpy(&w, data + i, 8);
        if (w & 0x8080808080808080u) break;
      }
    }
    if (wideRun && state == Shift(sAccept)) {
      bool error = false, wide = false;
      if (const size_t done = wideRun(data + i, count - i, error, wide)) {
        i += done;
        if (error) state = Shift(sError);
        if (wide) seen = 0x80;
        if (error) continue;
      }
    }
    const size_t n = std::min(kStretch, count - i);
#if defined(__SSE2__)
    if (kernel != TUtf8Kernel::Words && state == Shift(sAccept) && n == kStretch) {
      bool error = false, wide = false;
      if (const size_t done = RunBlocks(data + i, n, error, wide)) {
        i += done;
        if (error) state = Shift(sError);
        if (wide) seen = 0x80;
        continue;
      }
    }
#endif
    for (size_t k = 0; k < n; ++k) seen |= data[i + k];
    state = state == Shift(sAccept) && n == kStretch ? RunTwo(data + i, n) : Run(state, data + i, n);
    i += n;
  }
  state_ = state;
  wide_ = wide_ || (seen & 0x80) != 0;
}

bool IsUtf8Text(std::string_view bytes) {
  TUtf8TextCheck check;
  check.Feed(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
  return check.Verdict();
}

bool StreamIsUtf8Text(TStream* stream) {
  const Int64 start = stream->Position();
  std::vector<Byte> block(kBlockSize);
  TUtf8TextCheck check;
  for (Longint n = stream->Read(block.data(), static_cast<Longint>(kBlockSize)); n > 0 && !check.Failed();
       n = stream->Read(block.data(), static_cast<Longint>(kBlockSize)))
    check.Feed(block.data(), static_cast<size_t>(n));
  stream->Seek(start, soBeginning);
  return check.Verdict();
}

}  // namespace tk
