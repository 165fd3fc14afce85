// Member iteration over object values and the enumerator object.
#include "json/JsonEnumerator.h"

#include "json/JsonArray.h"
#include "json/JsonGuard.h"

namespace tk {

namespace {

// Two ways of walking a value: a caller-held record, filled afresh at each step, and an enumerator
// that also handles arrays. Both read objects through a tree iterator that points into the table
// without owning it, so each keeps a reference to the value.
bool TakeCurrent(TJsonObjectIter& iter) {
  TJsonAvlEntry* e = iter.Iterator ? iter.Iterator->Current() : nullptr;
  if (!e) {
    iter.Name.clear();
    iter.Value.Reset();
    return false;
  }
  iter.Name = e->Name;
  iter.Value = e->Value;
  return true;
}

}  // namespace

bool FirstMember(const IJsonObjectPtr& value, TJsonObjectIter& iter) {
  return JsonNoThrow(false, [&] {
    EndMemberIteration(iter);
    TJsonTableString* table = value ? value->ToObjectTable() : nullptr;
    if (!table) return false;
    iter.Owner = value;
    iter.Iterator = table->NewIterator();
    return TakeCurrent(iter);
  });
}

bool NextMember(TJsonObjectIter& iter) {
  return JsonNoThrow(false, [&] {
    if (!iter.Iterator) return false;
    iter.Iterator->Advance();
    return TakeCurrent(iter);
  });
}

void EndMemberIteration(TJsonObjectIter& iter) {
  // The iterator goes before Owner, whose release may free the table it points into.
  iter.Iterator.reset();
  iter.Value.Reset();
  iter.Owner.Reset();
  iter.Name.clear();
}

TJsonEnumerator::TJsonEnumerator(IJsonObjectPtr value) : value_(std::move(value)) {
  if (TJsonTableString* table = value_ ? value_->ToObjectTable() : nullptr) iterator_ = table->NewIterator();
}

bool TJsonEnumerator::MoveNext() {
  if (iterator_) {
    // A new iterator already stands on the first entry, so the first call only raises the counter
    // from -1 to 0.
    if (++counter_ > 0) iterator_->Advance();
    return iterator_->Current() != nullptr;
  }
  TJsonArray* array = value_ ? value_->ToArray() : nullptr;
  // The counter stops at the length: with two items it goes 0, 1, 2, and further calls leave it at
  // 2.
  if (!array || counter_ >= array->Length()) return false;
  return ++counter_ < array->Length();
}

WideString TJsonEnumerator::CurrentName() const {
  // Before the first MoveNext the iterator has an entry, but the counter of -1 hides it.
  TJsonAvlEntry* e = iterator_ && counter_ >= 0 ? iterator_->Current() : nullptr;
  return e ? e->Name : WideString();
}

IJsonObjectPtr TJsonEnumerator::Current() const {
  if (iterator_) {
    TJsonAvlEntry* e = counter_ >= 0 ? iterator_->Current() : nullptr;
    return e ? e->Value : nullptr;
  }
  TJsonArray* array = value_ ? value_->ToArray() : nullptr;
  return array ? array->ItemAt(counter_) : nullptr;
}

}  // namespace tk
