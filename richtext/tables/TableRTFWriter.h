// The RTF of a table's borders, shared by its rows and cells; the table item writes itself through
// TRPTableItemInfo::SaveRTF (TableRTFWriter.cpp).
//
//   WriteRTFBorders(stream, {rptbColor, 1, clRed, clNone}, "tr", &table->VisibleBorders, 15, colors);
//   // \trbrdrl\brdrs\brdrw15\brdrcf2\trbrdrt... for a one-pixel red table border
#pragma once

#include "richtext/model/RPLists.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

class TStream;

// Every table without a BestWidth asks readers to fit it to its content (\trautofit1), as
// rptoRTFAllowAutofit asks for one table. Nothing in the program sets it.
extern bool RTFAutofitAllTables;

// A border as the writer takes it: its style, width in pixels and colours.
struct TRPRTFBorder {
  TRPTableBorderStyle Style = rptbRaised;
  Longint Width = 0;
  TColor Color = clNone;
  TColor LightColor = clNone;
};

// The keywords of one side's kind, widthTwips already in twips.
AnsiString RTFBorderKind(TRPTableBorderStyle style, Longint widthTwips, TColor color,
                         const TRPColorList* colors);
// The four sides' keywords, prefixed "\<prefix>brdrl" and so on: only the visible sides (all four when
// visibleBorders is nil), nothing for a width of 0 or less.
void WriteRTFBorders(TStream* stream, const TRPRTFBorder& border, const char* prefix,
                     const TRPBooleanRect* visibleBorders, double twipsPerPixel, const TRPColorList* colors);

}  // namespace tk
