// Walking the members of an object value: the TJsonObjectIter record with FirstMember, NextMember and
// EndMemberIteration, and the enumerator object that IJsonObject::MakeEnumerator hands out.
#pragma once

#include <memory>

#include "json/JsonAvlTree.h"

namespace tk {

struct TJsonObjectIter {
  WideString Name;
  IJsonObjectPtr Value;
  std::unique_ptr<TJsonAvlIterator> Iterator;
  IJsonObjectPtr Owner;  // keeps the table alive while the iteration runs
};

// True, with the first member in `iter`, when `value` is an object with members; an object always gets
// the record's iterator. Members come in table order (descending name hash).
bool FirstMember(const IJsonObjectPtr& value, TJsonObjectIter& iter);
// Moves on; true while there is a member.
bool NextMember(TJsonObjectIter& iter);
// Frees the iterator and releases what the record holds.
void EndMemberIteration(TJsonObjectIter& iter);

// Steps through the members of an object (in table order) or the items of an array.
class TJsonEnumerator {
 public:
  explicit TJsonEnumerator(IJsonObjectPtr value);

  // Moves to the next member or item; false at the end and for values of other kinds.
  bool MoveNext();
  // The member's name (empty for array items) and value.
  WideString CurrentName() const;
  IJsonObjectPtr Current() const;

 private:
  IJsonObjectPtr value_;
  std::unique_ptr<TJsonAvlIterator> iterator_;  // objects only
  Longint counter_ = -1;
};

}  // namespace tk
