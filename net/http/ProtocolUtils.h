// Text routines the protocol code shares: character searches, header values with parameters and quoting,
// media types, folded-header wrapping, host tests and relative path resolution. Positions are 1-based.
#pragma once

#include <initializer_list>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TStrings;

// Which characters force a header parameter value into double quotes.
enum HeaderQuoting { hqPlain, hqRFC822, hqMIME, hqHTTP };

// The special characters of a quoting type (without the controls, space and DEL every type adds).
std::string_view QuotingSpecials(HeaderQuoting quoting);
// Controls 0..32, the type's specials and 127: the characters that end an unquoted value.
bool IsQuotingSeparator(char c, HeaderQuoting quoting);

// The characters from `first` to `last`; empty when last < first.
AnsiString CharSpan(char first, char last);
bool IsLeadByte(Byte b);
// The first position from `start` over `length` characters (-1: to the end) whose character is in `set`;
// 0 when none or the set is empty.
int FirstIndexOfAny(std::string_view set, std::string_view text, int length = -1, int start = 1);
// The first position whose character is not in `set`; `start` itself for an empty set; 0 when none.
int FirstIndexNotOf(std::string_view set, std::string_view text, int length = -1, int start = 1);
// Backwards from `start` (-1: the end), the last position where `part` occurs, ASCII case folded.
int LastIndexOfText(std::string_view part, std::string_view text, int start = -1);
Cardinal RotateLeft32(Cardinal value, int count);

// The text before the first ";", trimmed.
AnsiString HeaderMainValue(std::string_view value);
// HeaderMainValue in place, for a look at it that keeps no copy.
std::string_view HeaderMainView(std::string_view value);
// Appends one name=value line per parameter of the header value.
void SplitSubItems(std::string_view value, TStrings* items, HeaderQuoting quoting);
// Sets (or, for an empty new value, removes) one parameter and rebuilds the value; `oldValue` receives
// the parameter's previous value.
AnsiString ReplaceSubItem(std::string_view value, std::string_view name, std::string_view newValue,
                          HeaderQuoting quoting, AnsiString& oldValue);
AnsiString ReplaceSubItem(std::string_view value, std::string_view name, std::string_view newValue,
                          HeaderQuoting quoting);
AnsiString QuoteSubItemValue(std::string_view value, HeaderQuoting quoting);

bool MediaTypeIs(std::string_view mediaType, std::string_view wanted);
bool HeaderMediaTypeIs(std::string_view value, std::string_view wanted);
bool HeaderMediaTypeIn(std::string_view value, std::initializer_list<std::string_view> wanted);
AnsiString HeaderMediaSubtype(std::string_view value);

// The computer name the system reports (at most 15 characters; empty when it reports none).
AnsiString LocalComputerName();
// The system's temporary folder with a trailing path delimiter; empty when the system gives none.
AnsiString TempFolder();

bool IsIPAddress(std::string_view text);
bool IsHostName(std::string_view text);
// Joins `path` to `base`, collapsing delimiter runs and resolving "..".
AnsiString ResolveRelativePath(std::string_view base, std::string_view path, char delimiter = '/');

// Inserts `breakText` after the last break character before `maxColumn`; quoted text is never broken,
// an existing break text counts as a break and an over-long word stays whole.
AnsiString WrapHeaderText(std::string_view line, std::string_view breakText, std::string_view breakChars,
                          int maxColumn);

}  // namespace tk
