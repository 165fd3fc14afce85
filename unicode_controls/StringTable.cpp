// Wide string-table entries.
#include "unicode_controls/StringTable.h"

#include <algorithm>
#include <cstring>

#include "toolkit/base/Endian.h"
#include "unicode_controls/UniSystem.h"

namespace tk {

namespace {
platform::HModule ModuleOrMain(platform::HModule module) { return module ? module : platform::MainModule(); }

// Copies the text by the LoadString rules and returns the number of characters the caller is told.
int CopyEntry(const WideChar* text, int count, WideChar* buffer, int length) {
  // The full length, without the NUL, so a caller that sizes a buffer from it must add one.
  if (!buffer || length <= 0) return count;
  // One place is kept for the NUL: with a `length` of 5 and a `count` of 10, 4 characters are
  // copied and buffer[4] ends them.
  const int n = std::min(length - 1, count);
  if (n > 0) std::memcpy(buffer, text, static_cast<size_t>(n) * sizeof(WideChar));
  buffer[n] = 0;
  return n;
}
}  // namespace

int WideLoadString(platform::HModule module, Cardinal id, WideChar* buffer, int length) {
  if (!UnicodePlatform) return LoadStringFromTable(module, id, buffer, length);
  // A larger id would lose its high bits in the cast, 0x10001 reading entry 1, so it gives empty
  // text instead.
  const WideString text =
      id <= 0xFFFF ? platform::LoadStringW(ModuleOrMain(module), static_cast<Word>(id)) : WideString();
  return CopyEntry(text.data(), static_cast<int>(text.size()), buffer, length);
}

int LoadStringFromTable(platform::HModule module, Cardinal id, WideChar* buffer, int length) {
  // For example 0xFFFFFFFB, which is -5 as a signed number, becomes 5.
  if ((id & 0xFFFF0000u) == 0xFFFF0000u) id = 0u - id;
  module = ModuleOrMain(module);
  // A block holds 16 entries: id 37 is in block 3 (37 / 16 + 1), as entry 5 (37 % 16).
  const platform::HResInfo info = platform::FindResourceA(
      module, platform::TResName(static_cast<Word>(id / 16 + 1)), platform::TResName(platform::rtString));
  if (!info) return 0;
  const platform::HResData data = platform::LoadResource(module, info);
  const auto* bytes = data ? static_cast<const Byte*>(platform::LockResource(data)) : nullptr;
  if (!bytes) return 0;
  const size_t size = platform::SizeofResource(module, info);
  // Each entry: a 16-bit count and that many UTF-16 characters; the earlier entries are skipped.
  size_t pos = 0;
  for (Cardinal entry = 0;; ++entry) {
    // This also ends the loop when the block holds too few entries.
    if (pos + 2 > size) return 0;
    const size_t count = LoadU16LE(bytes + pos);
    pos += 2;
    // `pos` is at most `size` here, so the subtraction can't wrap below zero.
    if (count * 2 > size - pos) return 0;
    if (entry == id % 16) {
      WideString text(count, 0);
      for (size_t i = 0; i < count; ++i) text[i] = LoadU16LE(bytes + pos + 2 * i);
      return CopyEntry(text.data(), static_cast<int>(count), buffer, length);
    }
    pos += count * 2;
  }
}

}  // namespace tk
