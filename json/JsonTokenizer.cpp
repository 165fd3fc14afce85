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
  // Counted over the whole text at once rather than character by character, which had been a tenth of
  // a parse: only the characters after the last line feed move the column.
  const auto breaks = std::count(processed.begin(), processed.end(), u'\n');
  if (breaks > 0) {
    // Searched from the end, which a text of one line would walk through whole.
    Line += static_cast<Longint>(breaks);
    Column = 0;
    processed.remove_prefix(processed.rfind(u'\n') + 1);
  }
  const auto tabs = std::count(processed.begin(), processed.end(), u'\t');
  Column += static_cast<Longint>(processed.size() + 3 * static_cast<size_t>(tabs));
}

}  // namespace tk
