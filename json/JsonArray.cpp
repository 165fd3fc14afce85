// TJsonArray: bounds-checked item storage with the doubling capacity rule.
#include "json/JsonArray.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

#include "json/JsonGuard.h"

namespace tk {

// The pointer and the two counts, as before runs: a run costs the array no room.
static_assert(sizeof(TJsonArray) == sizeof(void*) + 2 * sizeof(Cardinal));

namespace {

// The slots of storage for `length` items: the length itself up to 8, beyond that the next of four
// steps per doubling (10, 12, 14, 16, 20, ...). An array read from a document of a few items takes no
// room it does not use, and one that grows item by item moves its items a bounded number of times.
Cardinal StorageSlots(Cardinal length) {
  if (length <= 8) return length;
  const Cardinal step = Cardinal(1) << (std::bit_width(length - 1) - 3);
  return (length + step - 1) & ~(step - 1);
}

void FreeStorage(IJsonObjectPtr* items, Cardinal slots) {
  if (!items) return;
  std::destroy_n(items, slots);
  TJsonPoolAllocator<IJsonObjectPtr>().deallocate(items, slots);
}

// `slots` nil slots, nil when memory runs out.
IJsonObjectPtr* NewStorage(Cardinal slots) {
  auto* items = JsonNoThrow(static_cast<IJsonObjectPtr*>(nullptr),
                            [&] { return TJsonPoolAllocator<IJsonObjectPtr>().allocate(slots); });
  if (items) std::uninitialized_value_construct_n(items, slots);
  return items;
}

// Empties `item` without the release its destructor would make: the caller holds its reference now.
void HandOverReference(IJsonObjectPtr& item) { std::construct_at(&item); }

}  // namespace

TJsonArray::~TJsonArray() {
  if (!run_) {
    FreeStorage(items_, StorageSlots(length_));
    return;
  }
  for (size_t i = 0; i < length_; ++i) RunItem(i)->_Release();
}

bool TJsonArray::IsRun(std::span<const IJsonObjectPtr> items) {
  const auto first = reinterpret_cast<std::uintptr_t>(items.front().Get());
  if (!first) return false;
  for (size_t i = 1; i < items.size(); ++i)
    if (reinterpret_cast<std::uintptr_t>(items[i].Get()) != first + i * kRunStride) return false;
  return true;
}

bool TJsonArray::LeaveRun() {
  if (!run_) return true;
  IJsonObjectPtr* items = NewStorage(StorageSlots(length_));
  if (!items) return false;
  for (size_t i = 0; i < length_; ++i) items[i] = IJsonObjectPtr::Adopt(RunItem(i));
  items_ = items;
  run_ = 0;
  return true;
}

std::vector<IJsonObjectPtr> TJsonArray::CopyItems() const {
  std::vector<IJsonObjectPtr> items;
  items.reserve(length_);
  for (size_t i = 0; i < length_; ++i) items.emplace_back(Item(i));
  return items;
}

void TJsonArray::GrowCapacityTo(size_t length) {
  size_t capacity = capacity_;
  while (capacity < length) capacity = std::min<size_t>(capacity * 2, kMaxJsonArrayLength);
  capacity_ = static_cast<Cardinal>(capacity);
}

template <class Keep>
bool TJsonArray::Refit(Cardinal length, Keep keep) {
  const Cardinal slots = StorageSlots(length), oldSlots = StorageSlots(length_);
  if (slots == oldSlots) {
    Cardinal to = 0;
    for (Cardinal from = 0; from < length_; ++from)
      if (keep(from)) {
        if (to != from) items_[to] = std::move(items_[from]);
        ++to;
      }
    length_ = length;
    return true;
  }
  IJsonObjectPtr* items = nullptr;
  if (slots > 0 && !(items = NewStorage(slots))) return false;
  Cardinal to = 0;
  for (Cardinal from = 0; from < length_; ++from)
    if (keep(from)) items[to++] = std::move(items_[from]);
  // The old storage goes after the array holds the new one, so that what its release frees sees a
  // consistent array.
  IJsonObjectPtr* old = std::exchange(items_, items);
  length_ = length;
  FreeStorage(old, oldSlots);
  return true;
}

IJsonObjectPtr TJsonArray::ItemAt(Longint index) const {
  if (index < 0 || index >= Length()) return nullptr;
  return IJsonObjectPtr(Item(static_cast<size_t>(index)));
}

bool TJsonArray::StoreItem(Longint index, IJsonObjectPtr value) {
  NoteChange();
  if (index < 0 || index >= kMaxJsonArrayLength || !LeaveRun()) return false;
  const auto i = static_cast<Cardinal>(index);
  if (i >= length_) {
    size_t capacity = capacity_;
    if (i + size_t(1) > capacity) capacity = std::max(capacity * 2, i + size_t(1));
    capacity_ = static_cast<Cardinal>(std::min(capacity, static_cast<size_t>(kMaxJsonArrayLength)));
    if (!Refit(i + 1, [](Cardinal) { return true; })) return false;
  }
  // The old item is released after the slot holds the new one, so that its destruction sees a
  // consistent array.
  std::swap(items_[i], value);
  return true;
}

Longint TJsonArray::PushItem(IJsonObjectPtr value) {
  const Longint index = Length();
  return StoreItem(index, std::move(value)) ? index : -1;
}

bool TJsonArray::TakeItems(std::span<IJsonObjectPtr> items) {
  NoteChange();
  const size_t length = length_ + items.size();
  if (length > static_cast<size_t>(kMaxJsonArrayLength)) return false;
  if (items.empty()) return true;
  if (length_ == 0 && IsRun(items)) {
    first_ = items.front().Get();
    for (IJsonObjectPtr& item : items) HandOverReference(item);
    run_ = 1;
  } else {
    const Cardinal start = length_;
    if (!LeaveRun() || !Refit(static_cast<Cardinal>(length), [](Cardinal) { return true; })) return false;
    std::move(items.begin(), items.end(), items_ + start);
  }
  length_ = static_cast<Cardinal>(length);
  GrowCapacityTo(length);
  return true;
}

WideString TJsonArray::ItemText(Longint index) const {
  if (index < 0 || index >= Length()) return {};
  IJsonObject* item = Item(static_cast<size_t>(index));
  return item ? item->ToText() : WideString();
}

IJsonObjectPtr TJsonArray::TakeItem(Longint index) {
  NoteChange();
  if (index < 0 || index >= Length() || !LeaveRun()) return nullptr;
  const auto i = static_cast<Cardinal>(index);
  IJsonObjectPtr item = std::move(items_[i]);
  if (!Refit(length_ - 1, [i](Cardinal from) { return from != i; })) {
    items_[i] = std::move(item);  // out of memory: the array as it was
    return nullptr;
  }
  return item;
}

void TJsonArray::RemoveAll(bool all) {
  NoteChange();
  if (run_) {
    // The items go with a copy of the run, so that whatever their release frees sees this array empty.
    TJsonArray run;
    run.first_ = first_;
    run.length_ = std::exchange(length_, 0);
    run.run_ = 1;
    items_ = nullptr;
    run_ = 0;
    if (all)
      for (size_t i = 0; i < run.length_; ++i) run.RunItem(i)->ClearValue(true);
    return;
  }
  IJsonObjectPtr* old = std::exchange(items_, nullptr);
  const Cardinal length = std::exchange(length_, 0);
  if (all)
    for (Cardinal i = 0; i < length; ++i)
      if (old[i]) old[i]->ClearValue(true);
  FreeStorage(old, StorageSlots(length));
}

void TJsonArray::Compact(bool all) {
  NoteChange();
  if (run_) {
    // A run has no nil item: nothing to remove.
    if (all)
      for (size_t i = 0; i < length_; ++i) RunItem(i)->PackValue(true);
    return;
  }
  const auto kept = static_cast<Cardinal>(std::count_if(
      items_, items_ + length_, [](const IJsonObjectPtr& item) { return static_cast<bool>(item); }));
  // Out of memory the nil items stay.
  Refit(kept, [this](Cardinal from) { return static_cast<bool>(items_[from]); });
  if (all)
    for (Cardinal i = 0; i < length_; ++i)
      if (items_[i]) items_[i]->PackValue(true);
}

}  // namespace tk
