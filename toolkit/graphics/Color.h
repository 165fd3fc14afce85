// TColor: the named and system colours, their conversion to RGB, and their names for streaming.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// 0x00BBGGRR, red in the low byte. Stored documents keep colours as integers, so the encoding is fixed.
// A system colour has the top byte 0xFF and the system colour index in the low byte, so it is negative.
using TColor = Longint;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

// "No colour" and "the control's own default": neither is an RGB value nor a system colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The image-list API's own "none" and "default" (CLR_NONE, CLR_DEFAULT).
constexpr Cardinal clrImageListNone = 0xFFFFFFFFu;
constexpr Cardinal clrImageListDefault = 0xFF000000u;

constexpr TColor RGBToColor(Byte r, Byte g, Byte b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr Byte ColorRed(TColor c) { return Byte(c); }
constexpr Byte ColorGreen(TColor c) { return Byte(c >> 8); }
constexpr Byte ColorBlue(TColor c) { return Byte(c >> 16); }
constexpr bool IsSystemColor(TColor c) { return c < 0; }

// A system colour becomes the current RGB value of its index; every other value is returned unchanged.
TColor ColorToRGB(TColor color);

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
