// TJsonArray: the items of a JSON array value, each a counted reference or nil.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "json/JsonObject.h"

namespace tk {

// Indices from the outside are checked: a negative index or one at or beyond this limit reads as nil and
// changes nothing, so that a stray index cannot ask for gigabytes.
constexpr Longint kMaxJsonArrayLength = Longint(1) << 26;

class TJsonArray : public TJsonPooled {
 public:
  // Length 0, capacity 32.
  TJsonArray() = default;
  TJsonArray(const TJsonArray&) = delete;
  TJsonArray& operator=(const TJsonArray&) = delete;

  ~TJsonArray();

  Longint Length() const { return static_cast<Longint>(length_); }
  // Grows by doubling, or to index + 1 when doubling is not enough.
  Longint Capacity() const { return static_cast<Longint>(capacity_); }
  // The item at `index` (below the length, unchecked) without a reference of its own, for a walk that
  // leaves the array as it is.
  IJsonObject* Item(size_t index) const { return run_ ? RunItem(index) : items_[index].Get(); }
  // The items, each with a reference of its own, for a walk that may change the array as it goes.
  std::vector<IJsonObjectPtr> CopyItems() const;

  // The item, or nil for an index outside 0..length-1.
  IJsonObjectPtr ItemAt(Longint index) const;
  // Stores `value` at `index` (releasing the old item); an index at or beyond the length raises the
  // length to index + 1, the items in between nil. False when the index is out of bounds or memory
  // runs out.
  bool StoreItem(Longint index, IJsonObjectPtr value);
  // Stores at index = length and returns that index; -1 on failure.
  Longint PushItem(IJsonObjectPtr value);
  // Moves `items` to the end, as PushItem would one by one (with the same capacity after), in storage
  // of their number, or in none when an empty array takes items that lie one right after another (a
  // run). False, with nothing moved, when the array would grow past its limit or memory runs out.
  bool TakeItems(std::span<IJsonObjectPtr> items);
  // ToText of the item, the empty text for nil or an index outside the array.
  WideString ItemText(Longint index) const;
  // Removes the item and moves the later ones down; nil and no change outside 0..length-1.
  IJsonObjectPtr TakeItem(Longint index);
  // Releases every item, clearing each one first (ClearValue(true)) when `all` is set.
  void RemoveAll(bool all);
  // Removes the nil items, keeping the order; with `all` packs every remaining item.
  void Compact(bool all);

 private:
  // Makes the array `length` long from the items that `keep` (given an index) keeps, in order, and nil
  // items after them; the others must be nil. The storage always has the slots StorageSlots gives for the
  // length, so that the array needs no field for them. False, nothing changed, when memory runs out.
  template <class Keep>
  bool Refit(Cardinal length, Keep keep);
  // Raises the capacity by doubling until it holds `length` items.
  void GrowCapacityTo(size_t length);

  // A parse carves the values of an array one right after another, and an array of numbers, booleans
  // or nulls keeps them so: its slots then only said what their places say. So such an array holds its
  // first item and finds the others by their place; it still holds one reference per item, and a change
  // gives it its slots first. A row of eight numbers took a fifth more for its slots.
  static constexpr size_t kRunStride = TJsonPool::CarvedSize(sizeof(TJsonObject));
  IJsonObject* RunItem(size_t index) const {
    return reinterpret_cast<IJsonObject*>(reinterpret_cast<char*>(first_) + index * kRunStride);
  }
  // True when the items lie one right after another, each kRunStride bytes past the last.
  static bool IsRun(std::span<const IJsonObjectPtr> items);
  // Gives a run its slots, so that it can change as any array does; false, nothing changed, when memory
  // runs out.
  bool LeaveRun();

  union {
    // StorageSlots(length_) slots, nil when there are none. An array is then two words: most arrays of
    // a document hold a few items, and the vector and counts they had took as much room again as those.
    IJsonObjectPtr* items_ = nullptr;
    IJsonObject* first_;  // of a run
  };
  Cardinal length_ = 0;
  Cardinal capacity_ : 30 = 32;  // at most kMaxJsonArrayLength
  Cardinal run_ : 1 = 0;         // never with length 0
  // Made for a parsed document, whose pool is told of every change (TJsonPool::NoteChange).
  Cardinal document_ : 1 = TJsonPool::MakingDocument();
  void NoteChange() const {
    if (document_) TJsonPool::NoteChange(this);
  }
};

}  // namespace tk
