// TJsonDirectParser: plain JSON text read straight into values, beside the parser's state machine, which
// reads everything else. Internal to the library.
#pragma once

#include <string_view>

#include "json/JsonTokenizer.h"

namespace tk {

// The state machine takes a step per character and a dispatch per state; on the documents services send
// and programs keep that was most of a parse. This parser reads the common forms where they start: an
// explicit stack of the open arrays and objects, strings, words and numbers scanned in one go, the values
// made as the machine makes them. Whatever it does not read itself (comments, single quotes, bare words
// and names, trailing commas, nesting near the limit, the end of the text inside a value, text after a
// value that starts a comment) it leaves to the machine: it then reports that it did not parse and
// leaves the tokenizer as it found it, so the machine runs from the start as if it had not been tried.
class TJsonDirectParser {
 public:
  // `tokenizer` must be fresh: depth 0, offset 0, nothing read.
  TJsonDirectParser(TJsonTokenizer& tokenizer, std::u16string_view text);

  // True when the text was read, its value and the offset where it ends left in the tokenizer as the
  // machine leaves them; raises only std::bad_alloc. The line and column stay where they were: this
  // parse serves ParseText, whose tokenizer goes unread with it, and counting them read the whole text
  // from memory once more (about a seventh of the parse of an indented document).
  bool Run();

 private:
  struct TOpen;

  bool ReadString(IJsonObjectPtr& value);
  // The member name after its opening quote, then the colon.
  bool ReadName(TOpen& open);
  // The text between the quotes, `p_` after the closing quote; false for forms left to the machine.
  bool ReadQuoted(std::u16string_view& text);
  bool ReadWord(IJsonObjectPtr& value);
  void ReadNumber(IJsonObjectPtr& value);
  void SkipBlanks() {
    while (p_ < end_ && IsJsonBlank(*p_)) ++p_;
  }
  WideChar Peek() const { return p_ < end_ ? *p_ : 0; }

  TJsonTokenizer& t_;
  const WideChar* const begin_;
  const WideChar* const end_;
  const WideChar* p_;
};

}  // namespace tk
