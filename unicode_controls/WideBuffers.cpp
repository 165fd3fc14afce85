// Wide buffer routines.
#include "unicode_controls/WideBuffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "toolkit/rtl/Checked.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {

// Allocates and copies NUL-terminated wide text, and places a converted 8-bit result in a caller's
// wide buffer. Callers hold a pointer 4 bytes into each block, just past the size field, and the
// freeing routine steps back by the same 4 bytes, so a pointer from another allocator must not be
// passed to it. The fitting routine converts the text first and then chooses what to write by
// comparing its length with the buffer's.
WideChar* WideBufAlloc(Cardinal n) {
  const Cardinal size = CheckedAdd(CheckedMul(n, Cardinal{2}), Cardinal{4});
  auto* block = static_cast<Byte*>(std::malloc(size));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, 4);
  return reinterpret_cast<WideChar*>(block + 4);
}

void WideBufFree(WideChar* text) {
  if (text) std::free(reinterpret_cast<Byte*>(text) - 4);
}

WideChar* WideBufNew(const WideChar* text) {
  if (!text) return nullptr;
  return WideBufNew(std::u16string_view(text, WideBufLen(text)));
}

WideChar* WideBufNew(std::u16string_view text) {
  const auto n = static_cast<Cardinal>(text.size());
  // The extra character is for the NUL written at index n.
  WideChar* buf = WideBufAlloc(CheckedAdd(n, Cardinal{1}));
  WideBufMove(buf, text.data(), n);
  buf[n] = 0;
  return buf;
}

Cardinal WideBufLen(const WideChar* text) {
  Cardinal n = 0;
  while (text[n]) ++n;
  return n;
}

WideChar* WideBufEnd(WideChar* text) { return text + WideBufLen(text); }

WideChar* WideBufMove(WideChar* dest, const WideChar* source, Cardinal n) {
  // memmove allows the two ranges to overlap. The test on n keeps a nil pointer, such as an empty
  // view may hold, out of the call.
  if (n) std::memmove(dest, source, static_cast<size_t>(n) * sizeof(WideChar));
  return dest;
}

WideChar* WideBufCopyN(WideChar* dest, const WideChar* source, Cardinal n) {
  return WideBufMove(dest, source, n);
}

WideChar* WideBufLCopy(WideChar* dest, const WideChar* source, Cardinal n) {
  Cardinal i = 0;
  for (; i < n && source[i]; ++i) dest[i] = source[i];
  // When the source has n or more characters the NUL lands at index n, so dest needs room for n +
  // 1 characters.
  dest[i] = 0;
  return dest;
}

WideChar* WideBufScan(WideChar* text, WideChar c) {
  for (;; ++text) {
    // The match is tested before the terminator, so a search for NUL finds the terminator itself.
    if (*text == c) return text;
    if (!*text) return nullptr;
  }
}

WideString WideFromBuffer(const WideChar* buffer, int count) {
  if (!buffer) return {};
  // A negative count means no limit. The count is tested before buffer[n] is read, so a text
  // without a NUL is not read past count characters.
  size_t n = 0;
  while ((count < 0 || n < static_cast<size_t>(count)) && buffer[n]) ++n;
  return WideString(buffer, n);
}

bool IsShortResourceId(std::uintptr_t value) { return (value >> 16) == 0; }

Cardinal FitStringResult(Cardinal length, WideChar* buffer, std::string_view ansiResult, Cardinal flags) {
  const WideString text = CodePageToWide(ansiResult, DefaultAnsiCodePage);
  const auto L = static_cast<Cardinal>(text.size());
  // Strictly greater, because the NUL needs a place too: a text of 14 characters fits from a
  // length of 15.
  if (length > L) {
    WideBufMove(buffer, text.data(), L);
    buffer[L] = 0;
    return L;
  }
  if (flags & frExactFill) {
    WideBufCopyN(buffer, text.data(), length);
    return length;
  }
  if ((flags & frOneShort) && length == L) {
    // For an empty text the length is 0 as well, so there is no room even for a NUL, and L - 1
    // would wrap.
    if (L > 0) {
      WideBufMove(buffer, text.data(), L - 1);
      buffer[L - 1] = 0;
    }
    return L + 1;
  }
  if (length != 0) {
    if (flags & frEmptyString)
      buffer[0] = 0;
    else if (flags & frPathPrefix)
      CopyPathPrefix(buffer, text, length);
  }
  return L + 1;
}

void CopyPathPrefix(WideChar* dest, std::u16string_view source, Cardinal length) {
  // This also keeps length - 1 below from wrapping at length 0.
  if (length < 4) return;
  // A character is copied while a backslash at or after it still lies inside the buffer, so the copy
  // ends at a folder boundary.
  size_t i = 0;
  // For "C:\ab\cd\e.txt" and length 10 the backslashes are at 2, 5 and 8, so indexes 0 to 8 are
  // copied and "C:\ab\cd\" results.
  while (i < source.size() && i < length - 1) {
    const size_t next = source.find(u'\\', i);
    if (next == std::u16string_view::npos || next >= length) break;
    dest[i] = source[i];
    ++i;
  }
}

}  // namespace tk
