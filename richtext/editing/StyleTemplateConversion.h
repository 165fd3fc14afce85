// The styles the editor's template commands turn a style into: a copy of the style with a style template
// applied, found among the sheet's styles or appended to them as a new non-standard style.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TRPStyle;

// Text style textStyleNo in a paragraph of style paraNo with template templateIndex applied (a negative
// index: the paragraph style's own template, or the "Normal" values when it has none). A style protected
// against style changes (rpprStyleProtect) stays as it is.
Longint TextStyleWithTemplate(TRPStyle* sheet, Longint textStyleNo, Longint paraNo, int templateIndex);
// Paragraph style paraNo with template templateIndex applied (a negative index: none, the "Normal" values).
// A paragraph style protected against style changes (rppaoStyleProtect) stays as it is.
Longint ParaStyleWithTemplate(TRPStyle* sheet, Longint paraNo, int templateIndex);

}  // namespace tk
