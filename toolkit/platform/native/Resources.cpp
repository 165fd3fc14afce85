// Host implementation of module resources: an in-memory table that tests fill, read through the same
// calls the Win32 build makes.
#include "toolkit/platform/Resources.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <tuple>

#include "toolkit/base/Endian.h"
#include "toolkit/platform/TextServices.h"

namespace tk::platform {

namespace {

// A name or type as the table keys it: a number, or a string in upper case.
struct Key {
  Word Id = 0;
  std::u16string Name;  // empty for a number
  auto operator<=>(const Key&) const = default;
};

Key KeyOf(const TWideResName& n) {
  if (n.IsId()) return {n.Id(), {}};
  const std::u16string& s = n.Name();
  // "#123" is the number 123.
  if (s.size() > 1 && s[0] == u'#') {
    unsigned value = 0;
    bool digits = true;
    for (size_t i = 1; i < s.size() && digits; ++i) {
      digits = s[i] >= u'0' && s[i] <= u'9';
      value = (value * 10 + (s[i] - u'0')) & 0xFFFF;
    }
    if (digits) return {static_cast<Word>(value), {}};
  }
  Key k{0, s};
  for (char16_t& c : k.Name) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return k;
}

TWideResName Widen(const TResName& n) {
  return n.IsId() ? TWideResName(n.Id()) : TWideResName(MultiByteToWide(n.Name()));
}

struct Table {
  std::mutex lock;
  std::map<std::tuple<HModule, Key, Key>, std::vector<Byte>> entries;
};

Table& Resources() {
  static Table table;
  return table;
}

const std::vector<Byte>* Entry(HResInfo info) { return reinterpret_cast<const std::vector<Byte>*>(info); }

// The count-prefixed UTF-16 entry `id` of its string-table block; empty when absent or cut short.
WideString StringEntry(HModule module, Word id) {
  const HResInfo info = FindResourceW(module, static_cast<Word>(id / 16 + 1), rtString);
  if (!info) return {};
  TByteReader block(*Entry(info));
  for (unsigned entry = 0; entry < id % 16u; ++entry) block.Skip(2 * std::size_t{block.U16LE()});
  const std::size_t count = block.U16LE();
  if (!block.Has(2 * count)) return {};
  WideString text(count, u'\0');
  for (char16_t& c : text) c = block.U16LE();
  return text;
}

}  // namespace

HModule MainModule() { return 0x00400000; }

HModule LoadDataModule(const WideString& fileName) {
  errno = ENOSYS;
  return 0;
}

void FreeDataModule(HModule module) {}

HResInfo FindResourceA(HModule module, const TResName& name, const TResName& type) {
  return FindResourceW(module, Widen(name), Widen(type));
}

HResInfo FindResourceW(HModule module, const TWideResName& name, const TWideResName& type) {
  Table& t = Resources();
  std::lock_guard guard(t.lock);
  const auto it = t.entries.find({module, KeyOf(type), KeyOf(name)});
  return it == t.entries.end() ? 0 : reinterpret_cast<HResInfo>(&it->second);
}

HResData LoadResource(HModule module, HResInfo info) { return info; }

Cardinal SizeofResource(HModule module, HResInfo info) {
  return info ? static_cast<Cardinal>(Entry(info)->size()) : 0;
}

// A resource without bytes still locks to an address, as on Windows.
const void* LockResource(HResData data) {
  if (!data) return nullptr;
  const std::vector<Byte>& bytes = *Entry(data);
  return bytes.empty() ? static_cast<const void*>(&bytes) : bytes.data();
}

AnsiString LoadStringA(HModule module, Word id) { return WideToMultiByte(StringEntry(module, id)); }
WideString LoadStringW(HModule module, Word id) { return StringEntry(module, id); }

void RegisterResource(HModule module, const TWideResName& type, const TWideResName& name,
                      std::vector<Byte> data) {
  Table& t = Resources();
  std::lock_guard guard(t.lock);
  t.entries[{module, KeyOf(type), KeyOf(name)}] = std::move(data);
}

void UnregisterResource(HModule module, const TWideResName& type, const TWideResName& name) {
  Table& t = Resources();
  std::lock_guard guard(t.lock);
  t.entries.erase({module, KeyOf(type), KeyOf(name)});
}

}  // namespace tk::platform
