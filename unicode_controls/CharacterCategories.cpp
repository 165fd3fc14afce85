// The category table and the trim.
#include "unicode_controls/CharacterCategories.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "toolkit/rtl/ResourceStream.h"

namespace tk {

namespace {

using TCategoriesArray = std::array<TCharacterCategories, 256>;

struct TCategoryTable {
  std::array<std::unique_ptr<TCategoriesArray>, 256> Pages;
  std::atomic<bool> Loaded{false};
  std::mutex Lock;
};

TCategoryTable& Table() {
  static TCategoryTable table;
  return table;
}

constexpr int kCategoryCount = 56;  // the set's width; higher numbers in the data are skipped

void ReadCategories(TCategoryTable& t) {
  TResourceStream stream(HInstance(), TResName("CATEGORIES"), TResName("UNICODEDATA"));
  const Int64 size = stream.Size();
  while (stream.Position() < size) {
    Byte category = 0;
    Longint count = 0;
    stream.ReadBuffer(&category, 1);
    stream.ReadBuffer(&count, 4);
    for (Longint i = 0; i < count; ++i) {
      std::uint32_t range[2];
      stream.ReadBuffer(range, 8);
      // Entries exist for the Basic Multilingual Plane only.
      for (std::uint32_t cp = range[0]; cp <= range[1] && cp <= 0xFFFF; ++cp) {
        auto& page = t.Pages[cp >> 8];
        if (!page) page = std::make_unique<TCategoriesArray>();
        if (category < kCategoryCount) (*page)[cp & 0xFF].Include(static_cast<TCharacterCategory>(category));
      }
    }
  }
}

}  // namespace

void LoadCharacterCategories() {
  TCategoryTable& t = Table();
  if (t.Loaded) return;
  std::lock_guard lock(t.Lock);
  if (t.Loaded) return;  // another thread loaded it while this one waited
  // Set before reading: a damaged resource raises once, and later tests use what was read.
  t.Loaded = true;
  ReadCategories(t);
}

void UnloadCharacterCategories() {
  TCategoryTable& t = Table();
  std::lock_guard lock(t.Lock);
  for (auto& page : t.Pages) page.reset();
  t.Loaded = false;
}

bool CharHasCategory(WideChar c, TCharacterCategories categories) {
  TCategoryTable& t = Table();
  if (!t.Loaded) LoadCharacterCategories();
  const auto& page = t.Pages[c >> 8];
  return page && (*page)[c & 0xFF].Intersects(categories);
}

bool IsWhiteSpaceCategory(WideChar c) {
  return CharHasCategory(c, {ccSeparatorSpace, ccSegmentSeparator, ccWhiteSpace, ccSpaceOther});
}

bool IsControlCategory(WideChar c) { return CharHasCategory(c, {ccOtherControl, ccOtherFormat}); }

WideString TrimWhiteSpaceAndControls(std::u16string_view s) {
  auto trimmed = [](WideChar c) { return IsWhiteSpaceCategory(c) || IsControlCategory(c); };
  size_t start = 0;
  while (start < s.size() && trimmed(s[start])) ++start;
  if (start == s.size()) return {};
  size_t end = s.size() - 1;
  while (trimmed(s[end])) --end;  // stops at `start` at the latest, which is kept
  return WideString(s.substr(start, end - start + 1));
}

}  // namespace tk
