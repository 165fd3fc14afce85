// Texts of the system's own libraries that the skinned dialogs once took over: two of user32's strings
// and one of comctl32's, read at start-up into the library's variables (nothing reads them today), empty
// when the library or the string is missing.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr Word kUser32FirstString = 905, kUser32SecondString = 900;
inline constexpr Word kComctl32String = 4163;

extern WideString User32FirstString, User32SecondString;
extern WideString Comctl32String;

// Each reads its library's strings and frees the library again (comctl32 mapped as a data file, its code
// not run); the pairs clear them.
void LoadUser32Strings();
void FreeUser32Strings();
void LoadComctl32String();
void FreeComctl32String();

}  // namespace tk
