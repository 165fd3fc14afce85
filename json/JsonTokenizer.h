// The parser's state: the states of its character-driven machine, its error codes, and the tokenizer
// that holds the token buffer and the explicit stack of levels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "json/JsonNameTable.h"
#include "json/JsonObject.h"
#include "json/JsonWriter.h"

namespace tk {

enum class TJsonState : Byte {
  jsSkipBlanks,        // skip blanks and comments, then enter the saved state
  jsValueStart,        // decide the kind of the next value
  jsFinish,            // the value of this level is complete
  jsNullWord,          // reading "null"
  jsCommentStart,      // after "/"
  jsBlockComment,      // inside "/*"
  jsLineComment,       // inside "//"
  jsBlockCommentStar,  // after "*" in a block comment
  jsString,            // inside a quoted string
  jsEscape,            // after a backslash
  jsBareWord,          // an unquoted word
  jsUnicodeEscape,     // the four hexadecimal digits of \u
  jsHexEscape,         // the two hexadecimal digits of \x
  jsBooleanWord,       // reading "true" or "false"
  jsNumber,            // a number token
  jsArrayValue,        // before an item or the closing bracket
  jsArrayAdd,          // an item has been read
  jsArraySeparator,    // expects "," or "]"
  jsMemberStart,       // before a member name or the closing brace
  jsQuotedName,        // inside a quoted member name
  jsBareName,          // inside an unquoted member name
  jsNameEnd,           // expects ":"
  jsMemberValue,       // before a member's value
  jsMemberAdd,         // a member's value has been read
  jsObjectSeparator,   // expects "," or "}"
  // Path evaluation (a context is given).
  jsPathName,            // a member name of the path
  jsPathIndex,           // after "["
  jsPathIndexEnd,        // the index has been read; expects "]"
  jsPathMethod,          // after "("
  jsPathParamAdd,        // a parameter has been read
  jsPathParamSeparator,  // expects "," or ")"
};
using enum TJsonState;

// Why the machine stopped; there are no messages, callers get nil.
enum class TJsonError : Byte {
  jeNone = 0,              // no error
  jeIncomplete = 1,        // the length limit came before the value was complete
  jeTooDeep = 2,           // nesting beyond the stack
  jeUnexpectedEnd = 3,     // the text ended inside a value
  jeArraySeparator = 8,    // "," or "]" expected
  jeMemberName = 9,        // a member name cannot start here
  jeColon = 10,            // ":" expected
  jeObjectSeparator = 11,  // "," or "}" expected
  jeBadEscape = 12,        // a bad escape digit, or a bare word in strict mode
  jeBadComment = 13,       // "/" not followed by "*" or "/"
  jePathObject = 14,       // "." after something that is not an object
  jePathArray = 15,        // "[" after something that is not an array, or "]" missing
  jePathMethod = 16,       // a call of something that is not a method
  jePathIndex = 17,        // an index that is not an integer of 0 or more
};
using enum TJsonError;

// The outermost value is at level 0; a container at the last level may only be empty.
constexpr int kJsonMaxDepth = 32;

// The blanks that the parser skips between tokens (0x0B is not one).
constexpr bool IsJsonBlank(WideChar c) {
  return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

// A character after "true", "false" or "null" that makes them the start of a longer bare word.
constexpr bool ContinuesJsonWord(WideChar c) {
  return c >= 0x100 || c == u'.' || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that end an unquoted member name or a path name and cannot start one; from 0x100 every
// character belongs to a name.
constexpr bool IsJsonDelimiter(WideChar c) {
  switch (c) {
    case 0x00:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case u' ':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u'[':
    case u']':
    case u'{':
    case u'}':
      return true;
    default:
      return false;
  }
}

// One level of the stack.
struct TJsonTokenerSrec {
  TJsonState State = jsSkipBlanks;
  TJsonState Saved = jsValueStart;  // the state to enter after skipping blanks
  IJsonObjectPtr Aux;               // a path index, or the parameters of a call
  IJsonObjectPtr Current;           // the value of this level
  WideString Name;                  // the member name being read
  IJsonObjectPtr Parent;            // path evaluation: the value that holds Current
  TJsonError CloseError = jeNone;   // path evaluation: after "]" or ")" only a delimiter may follow
  Longint ParamCount = 0;           // path evaluation: parameters of the call read so far
  size_t ItemsStart = 0;            // where this level's array items begin among the pending items
};

class TJsonTokenizer {
 public:
  TJsonTokenizer() = default;
  TJsonTokenizer(const TJsonTokenizer&) = delete;
  TJsonTokenizer& operator=(const TJsonTokenizer&) = delete;

  // Resets every level from the current depth down to 0; depth 0, no error.
  void ClearAll();
  void ClearLevel(int level);
  // Moves the line and column over `processed`.
  void CountPosition(std::u16string_view processed);
  TJsonTokenerSrec& Level() { return Stack[static_cast<size_t>(Depth)]; }

  TJsonWriterString Token;  // the characters of the current string, word or name
  std::string Number;       // the characters of the current number
  int Depth = 0;
  bool Floating = false;  // the number holds "." or an exponent
  int Position = 0;       // within a word or an escape
  size_t Offset = 0;      // the character being processed
  TJsonError Error = jeNone;
  WideChar EscapeValue = 0;
  WideChar Quote = 0;
  int ParamLevel = 0;       // path evaluation: inside an index expression or a parameter list
  bool RequireEnd = false;  // path evaluation: the path must be the whole text before anything changes
  IJsonObjectPtr Last;      // the value of the level that finished last
  // The items of the arrays being read, the outer arrays' first: an array takes its items when it
  // closes, in storage of their number, rather than growing item by item.
  std::vector<IJsonObjectPtr> PendingItems;
  // The member names read so far, and the short string values. Values repeat fewer distinct texts than
  // names (states, kinds, units), and a table of them that stays in the nearest cache is looked up in
  // less time than a parse saves by sharing them.
  TJsonNameTable Names{4096};
  TJsonNameTable Texts{256};
  // Where the characters processed so far end, for a caller that reports positions: the line from 1 and
  // the column from 0; a tab counts 4 columns and a line feed starts the next line.
  Longint Line = 1;
  Longint Column = 0;
  std::array<TJsonTokenerSrec, kJsonMaxDepth> Stack;
};

}  // namespace tk
