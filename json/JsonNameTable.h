// TJsonNameTable: the member names (or the short string values) of a document being parsed, each made
// once and shared by every member (or value) of that text.
#pragma once

#include <string_view>
#include <vector>

#include "json/JsonPooledText.h"

namespace tk {

// Records, configurations and most documents repeat a few member names many times; a text of its own
// per member had been a fifth of a parsed configuration's memory.
class TJsonNameTable {
 public:
  // Keeps up to `maxTexts` texts; a document of more distinct ones shares those it met first and makes the
  // others one by one.
  explicit TJsonNameTable(size_t maxTexts) : maxTexts_(maxTexts) {}
  TJsonNameTable(const TJsonNameTable&) = delete;
  TJsonNameTable& operator=(const TJsonNameTable&) = delete;
  ~TJsonNameTable();

  // The name `text`, whose hash (TJsonAvlEntry::HashName) is `hash`, sharing the text made for it
  // before; raises std::bad_alloc.
  TJsonName Name(std::u16string_view text, Cardinal hash) { return TJsonName::Holding(Text(text, hash)); }
  // The same as a pooled text (nil for the empty text) that the caller holds once.
  TJsonPooledText* Text(std::u16string_view text, Cardinal hash);

 private:
  struct TSlot {
    Cardinal Hash = 0;
    TJsonPooledText* Text = nullptr;  // one holder of it is the table's; nil for a free slot
  };
  void Grow();

  std::vector<TSlot> slots_;  // open addressing, a power of two long
  size_t count_ = 0;
  size_t maxTexts_;
};

}  // namespace tk
