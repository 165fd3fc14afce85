// The parser's state machine over one text: one character at a time, an explicit stack of levels, the
// same machine for JSON text and for paths evaluated against a context value. Internal to the library.
#pragma once

#include <string_view>

#include "json/JsonText.h"
#include "json/JsonTokenizer.h"

namespace tk {

class TJsonMachine {
 public:
  TJsonMachine(TJsonTokenizer& tokenizer, std::u16string_view text, Longint length, bool strict,
               IJsonObject* context, Byte options, const IJsonObjectPtr& put, JsonKind kind);

  // Runs until the value (or the path) is complete or an error stops it; raises only std::bad_alloc.
  void Run();

 private:
  // What a state did with the character.
  enum class TAction : Byte {
    Consume,  // used it: go on with the next character
    HandOn,   // changed state or level: the same character goes to the new state
    Stop,     // finished, or an error is set
  };

  TJsonTokenerSrec& Level() { return t_.Level(); }
  TAction Fail(TJsonError error) {
    t_.Error = error;
    return TAction::Stop;
  }
  // Pushes a level for a nested value; nesting too deep stops the machine.
  bool Push();
  TAction Step(WideChar c);
  // A scalar is complete: it becomes the level's value and `c` goes to skip-blanks before finishing.
  TAction Complete(IJsonObjectPtr value);
  TAction FinishLevel();
  // The array of this level takes its pending items.
  void CloseArray();

  TAction SkipBlanks(WideChar c);
  TAction ValueStart(WideChar c);
  TAction Word(WideChar c, std::u16string_view word);
  TAction Number(WideChar c);
  TAction CompleteNumber(const TJsonNumber& number);
  TAction QuotedText(WideChar c);
  TAction Escape(WideChar c);
  TAction HexEscape(WideChar c, int digits);
  TAction BareWord(WideChar c);
  TAction BareName(WideChar c);
  TAction MemberStart(WideChar c);
  TAction CompleteWord();

  // Path evaluation (JsonPath.cpp).
  bool Modifying() const { return t_.ParamLevel == 0; }
  bool Writing() const { return Modifying() && (options_ & (jpoPut | jpoCreate)); }
  IJsonObjectPtr NewOfCallKind() const;
  // False when the outermost path must be the whole text and something other than blanks follows it:
  // the change at its end is then not made.
  bool PathEndAccepted() const;
  TAction PathName(WideChar c);
  TAction PathNameEnd(WideChar c);
  TAction PathObjectStep(WideChar c);
  TAction PathArrayStep(WideChar c);
  TAction PathEnterObject();
  TAction PathEnterIndex();
  TAction PathEnterCall();
  TAction PathEnd();
  TAction PathIndex(WideChar c);
  TAction PathIndexEnd(WideChar c);
  TAction PathMethod(WideChar c);
  TAction PathParamAdd(WideChar c);
  TAction PathParamSeparator(WideChar c);
  TAction PathLeadingIndex(const IJsonObjectPtr& number);

  TJsonTokenizer& t_;
  const WideChar* text_;
  size_t size_;   // characters of `text_`; beyond them the text reads as zero
  size_t limit_;  // the length limit, or SIZE_MAX
  size_t end_;    // where runs stop: the size or the limit, whichever comes first
  bool strict_;
  IJsonObject* context_;
  Byte options_;
  const IJsonObjectPtr& put_;
  JsonKind kind_;
};

}  // namespace tk
