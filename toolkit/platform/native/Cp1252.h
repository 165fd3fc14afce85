// Code page 1252, the host's ANSI code page: bytes to UTF-16 and back.
#pragma once

namespace tk::platform::native {

char16_t Cp1252ToWide(unsigned char b);
// The byte for `c`, or -1 when code page 1252 lacks it.
int WideToCp1252(char16_t c);

}  // namespace tk::platform::native
