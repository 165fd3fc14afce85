// Simple one-to-one upper- and lower-casing of UTF-16 code units, for the host's case mapping.
#pragma once

namespace tk::platform::native {

char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);

}  // namespace tk::platform::native
