// The string and value types every layer of the system shares.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

// Bytes in the ANSI code page (or UTF-8 where a caller says so); length-counted, may hold NUL.
using AnsiString = std::string;
// UTF-16 text. Portable code never uses wchar_t, which is 32 bits wide on Linux.
using WideString = std::u16string;
using WideChar = char16_t;
using UTF8String = std::string;

// Days since 1899-12-30; the time of day is the fraction.
using TDateTime = double;

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;
using Longint = std::int32_t;
using Int64 = std::int64_t;

}  // namespace tk
