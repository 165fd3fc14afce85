// The published types of colours, cursors, charsets, font styles and pitches: portable, so that classes
// below the graphics layer (the rich-text styles) stream them under the same types as the controls do.
#pragma once

#include "toolkit/base/FontStyles.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

// Integer types whose values stream as identifiers ("clBtnFace", "crHandPoint", "DEFAULT_CHARSET"); the
// controls unit registers the identifiers when it starts.
inline constexpr TTypeInfo ColorTypeInfo = IntegerTypeInfo("TColor");
inline constexpr TTypeInfo CursorTypeInfo =
    detail::MakeOrdinalType(tkInteger, "TCursor", otSWord, -32768, 32767);
inline constexpr TTypeInfo FontCharsetTypeInfo =
    detail::MakeOrdinalType(tkInteger, "TFontCharset", otUByte, 0, 255);

TK_ENUM_INFO(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
TK_ENUM_INFO(TFontPitch, fpDefault, fpVariable, fpFixed)

}  // namespace tk
