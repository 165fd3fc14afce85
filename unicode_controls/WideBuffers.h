// NUL-terminated wide-character buffers, and the routines that put an 8-bit call's result into a wide
// caller's buffer as the wide call would have.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Room for `n` characters, preceded by a 32-bit field holding the block's byte size (2n + 4). Free it
// with WideBufFree.
WideChar* WideBufAlloc(Cardinal n);
void WideBufFree(WideChar* text);
// Nil for nil; else a WideBufAlloc block holding a copy of the text and its NUL.
WideChar* WideBufNew(const WideChar* text);
// A WideBufAlloc block holding `text` and a NUL.
WideChar* WideBufNew(std::u16string_view text);
Cardinal WideBufLen(const WideChar* text);
WideChar* WideBufEnd(WideChar* text);
// Copies `n` characters and returns `dest`.
WideChar* WideBufMove(WideChar* dest, const WideChar* source, Cardinal n);
// Copies exactly `n` characters, NULs included, without a terminator.
WideChar* WideBufCopyN(WideChar* dest, const WideChar* source, Cardinal n);
// Copies at most `n` characters, stopping at the source's NUL, then writes a NUL; returns `dest`.
WideChar* WideBufLCopy(WideChar* dest, const WideChar* source, Cardinal n);
// The first occurrence of `c`, the terminator included when `c` is NUL; nil when absent.
WideChar* WideBufScan(WideChar* text, WideChar c);

// The text of a NUL-terminated buffer; a `count` other than -1 takes at most that many characters.
WideString WideFromBuffer(const WideChar* buffer, int count = -1);
// True when the high 16 bits are 0: the argument carries a resource or atom number, not an address.
bool IsShortResourceId(std::uintptr_t value);

// How FitStringResult treats a buffer that is too small (flags may be combined; the first that applies
// wins, in this order).
constexpr Cardinal frExactFill = 4;    // fill the buffer exactly, no NUL; return its length
constexpr Cardinal frOneShort = 1;     // a buffer of exactly the length: length - 1 characters and a NUL
constexpr Cardinal frEmptyString = 2;  // an empty string in the buffer
constexpr Cardinal frPathPrefix = 8;   // the leading part of a path that fits (CopyPathPrefix)
// Puts the 8-bit result `ansiResult` of a call, converted to wide, into the caller's buffer and
// returns what the wide call would return: the length L when the buffer is longer than L, else (mostly)
// L + 1, the size the caller needs.
Cardinal FitStringResult(Cardinal length, WideChar* buffer, std::string_view ansiResult, Cardinal flags);
// Copies the longest leading part of `source` that ends just before or at a backslash lying inside a
// buffer of `length` characters, without a NUL; nothing for a length below 4.
void CopyPathPrefix(WideChar* dest, std::u16string_view source, Cardinal length);

}  // namespace tk
