// The tokenizer's level resets and position counters.
#include "json/JsonTokenizer.h"

#include <algorithm>

namespace tk {

void TJsonTokenizer::ClearLevel(int level) {
  TJsonTokenerSrec& l = Stack[static_cast<size_t>(level)];
  l.State = jsSkipBlanks;
  l.Saved = jsValueStart;
  l.Aux.Reset();
  l.Current.Reset();
  l.Name.clear();
  l.Parent.Reset();
  l.CloseError = jeNone;
  l.ParamCount = 0;
  l.ItemsStart = 0;
}

void TJsonTokenizer::ClearAll() {
  for (int level = Depth; level >= 0; --level) ClearLevel(level);
  Depth = 0;
  Error = jeNone;
  ParamLevel = 0;
  Last.Reset();
  PendingItems.clear();
}

void TJsonTokenizer::CountPosition(std::u16string_view processed) {
  // Counted over the text at once rather than character by character, which had been a tenth of a
  // parse, and a chunk at a time, so that memory is read once: the chunk's second count reads it from
  // the cache. Only the characters after the last line feed move the column.
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < processed.size(); at += kChunk) {
    std::u16string_view chunk = processed.substr(at, kChunk);
    const auto breaks = std::count(chunk.begin(), chunk.end(), u'\n');
    if (breaks > 0) {
      Line += static_cast<Longint>(breaks);
      Column = 0;
      chunk.remove_prefix(chunk.rfind(u'\n') + 1);
    }
    const auto tabs = std::count(chunk.begin(), chunk.end(), u'\t');
    Column += static_cast<Longint>(chunk.size() + 3 * static_cast<size_t>(tabs));
  }
}

}  // namespace tk
