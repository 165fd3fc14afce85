// TColor: the named and system colours, their conversion to RGB, and their names for streaming.
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/SystemColors.h"

namespace tk {

// Resolving a system colour is the platform's.
using platform::ColorToRGB;

// The image-list API's own "none" and "default" (CLR_NONE, CLR_DEFAULT).
constexpr Cardinal clrImageListNone = 0xFFFFFFFFu;
constexpr Cardinal clrImageListDefault = 0xFF000000u;

// CLR_NONE becomes clNone and CLR_DEFAULT clDefault; other values are RGB colours already.
TColor ImageListColorToColor(Cardinal color);
// The reverse, for handing a colour to the image-list API (system colours resolved).
Cardinal ColorToImageListColor(TColor color);

// The colour's identifier ("clRed", "clBtnFace", ...) when it has one.
bool ColorToIdent(TColor color, AnsiString& ident);
// The colour an identifier names, without regard to ASCII case.
bool IdentToColor(std::string_view ident, TColor& color);
// The identifier, or "$00BBGGRR" for a colour without one.
AnsiString ColorToString(TColor color);
// An identifier or an integer in any form StrToInt reads; EConvertError otherwise.
TColor StringToColor(std::string_view s);

}  // namespace tk
