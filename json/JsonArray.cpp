// TJsonArray: bounds-checked item storage with the doubling capacity rule.
#include "json/JsonArray.h"

#include <algorithm>
#include <iterator>

#include "json/JsonGuard.h"

namespace tk {

IJsonObjectPtr TJsonArray::ItemAt(Longint index) const {
  if (index < 0 || index >= Length()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

bool TJsonArray::Reserve(size_t count) {
  size_t capacity = static_cast<size_t>(capacity_);
  if (count > capacity) capacity = std::max(capacity * 2, count);
  capacity_ = static_cast<Longint>(std::min(capacity, static_cast<size_t>(kMaxJsonArrayLength)));
  // The storage itself grows as items arrive: most arrays hold a few items, and setting 32 slots aside
  // for each of them costs more than the growth.
  return JsonNoThrow(false, [&] {
    if (items_.capacity() < count) items_.reserve(std::max(count, items_.capacity() * 2));
    return true;
  });
}

bool TJsonArray::StoreItem(Longint index, IJsonObjectPtr value) {
  if (index < 0 || index >= kMaxJsonArrayLength) return false;
  const size_t i = static_cast<size_t>(index);
  if (i >= items_.size()) {
    if (!Reserve(i + 1)) return false;
    items_.resize(i + 1);  // within the reserved storage: cannot fail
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
  const size_t length = items_.size() + items.size();
  if (length > static_cast<size_t>(kMaxJsonArrayLength)) return false;
  if (items.empty()) return true;
  return JsonNoThrow(false, [&] {
    if (items_.capacity() < length) items_.reserve(length);
    Longint capacity = capacity_;
    while (static_cast<size_t>(capacity) < length) capacity = std::min(capacity * 2, kMaxJsonArrayLength);
    capacity_ = capacity;
    items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return true;
  });
}

WideString TJsonArray::ItemText(Longint index) const {
  if (index < 0 || index >= Length()) return {};
  const IJsonObjectPtr& item = items_[static_cast<size_t>(index)];
  return item ? item->ToText() : WideString();
}

IJsonObjectPtr TJsonArray::TakeItem(Longint index) {
  if (index < 0 || index >= Length()) return nullptr;
  IJsonObjectPtr item = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  return item;
}

void TJsonArray::RemoveAll(bool all) {
  decltype(items_) old;
  old.swap(items_);
  if (all)
    for (const IJsonObjectPtr& item : old)
      if (item) item->ClearValue(true);
}

void TJsonArray::Compact(bool all) {
  std::erase_if(items_, [](const IJsonObjectPtr& item) { return !item; });
  if (all)
    for (const IJsonObjectPtr& item : items_) item->PackValue(true);
}

}  // namespace tk
