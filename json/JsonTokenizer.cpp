// The tokenizer's level resets and position counters.
#include "json/JsonTokenizer.h"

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
  for (const WideChar c : processed) {
    if (c == u'\n') {
      ++Line;
      Column = 0;
    } else {
      Column += c == u'\t' ? 4 : 1;
    }
  }
}

}  // namespace tk
