// The identifiers of the named and system colours ("clRed", "clBtnFace", ...) and the text form of a colour
// that streams and settings use. Plain data: no colour is resolved here.
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

// The colour's identifier ("clRed", "clBtnFace", ...) when it has one.
bool ColorToIdent(TColor color, AnsiString& ident);
// The colour an identifier names, without regard to ASCII case.
bool IdentToColor(std::string_view ident, TColor& color);
// The identifier, or "$00BBGGRR" for a colour without one.
AnsiString ColorToString(TColor color);
// An identifier or an integer in any form StrToInt reads; EConvertError otherwise.
TColor StringToColor(std::string_view s);

}  // namespace tk
