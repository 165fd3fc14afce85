// Looking member names up in a parse's name table, and adding them.
#include "json/JsonNameTable.h"

#include <cstdint>
#include <cstring>

namespace tk {

namespace {

constexpr size_t kFirstSlots = 64;

// The member hash mixes its last units into the low bits hardly at all; the slot comes from the high
// bits of a multiplicative mix.
size_t SlotOf(Cardinal hash, size_t slots) {
  return size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15u) >> 32) & (slots - 1);
}

// Equality of two texts by their bytes: the library's comparison of 16-bit characters goes unit by unit.
bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(WideChar)) == 0;
}

}  // namespace

TJsonNameTable::~TJsonNameTable() {
  for (const TSlot& slot : slots_)
    if (slot.Text) TJsonPooledText::Free(slot.Text);
}

TJsonPooledText* TJsonNameTable::Text(std::u16string_view text, Cardinal hash) {
  if (text.empty()) return nullptr;
  if (slots_.empty()) slots_.resize(kFirstSlots);
  size_t i = SlotOf(hash, slots_.size());
  for (; slots_[i].Text; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].Hash == hash && SameUnits(slots_[i].Text->View(), text))
      return slots_[i].Text->ShareInParse();
  TJsonPooledText* made = TJsonPooledText::Make(text);
  if (count_ == maxTexts_) return made;
  slots_[i] = {hash, made->ShareInParse()};
  if (++count_ * 2 > slots_.size()) Grow();
  return made;
}

void TJsonNameTable::Grow() {
  std::vector<TSlot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const TSlot& slot : old) {
    if (!slot.Text) continue;
    size_t i = SlotOf(slot.Hash, slots_.size());
    while (slots_[i].Text) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
}

}  // namespace tk
