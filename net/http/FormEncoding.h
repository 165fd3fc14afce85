// The body of an HTML form post: fields encoded the way browsers send application/x-www-form-urlencoded,
// and the lines of a form joined into one body text.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TNetTextEncoding;
class TStrings;

// The characters a form field keeps as they are.
extern const char* const FormSafeChars;  // A-Z, a-z, 0-9, "*", "-", ".", "_"

// The text, read in `sourceEncoding` (null: the ANSI code page), with a space as "+", safe characters
// unchanged and every other character as "%XX" per byte of `byteEncoding` (null: UTF-8); a character the
// byte encoding cannot represent becomes "&#<code point>;".
AnsiString EncodeFormField(std::string_view text, const TNetTextEncoding* byteEncoding = nullptr,
                           const TNetTextEncoding* sourceEncoding = nullptr);
// The lines' text trimmed at both ends; with two or more lines every line break becomes "&".
AnsiString JoinFormLines(TStrings* lines);
// The form body of name=value lines (null: empty). With `encode` the name before the first "=" and the
// value after it are each encoded (a line without "=" whole); otherwise the lines go out as they are.
// The caller's lines never change.
AnsiString EncodeFormFields(TStrings* lines, bool encode, const TNetTextEncoding* byteEncoding = nullptr,
                            const TNetTextEncoding* sourceEncoding = nullptr);

}  // namespace tk
