// The RTF writer's font table and the routines the writer, list markers and tables share: the factor from
// pixels to twips, the character properties of a marker font, and the per-call state of one document.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "richtext/model/RPLists.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TCustomRPData;
class TRPMarkerFont;
class TRPStyle;
class TStream;

class TRPRTFFontTableItem : public TObject {
  TK_CLASS(TRPRTFFontTableItem)

  AnsiString FontName;
  Byte Charset = 0;
};

// Entry N is the font \fN of the output.
class TRPRTFFontTable : public TRPList {
  TK_CLASS(TRPRTFFontTable)

  // The entry with this name (case ignored) and charset; -1 when none.
  int IndexOfFont(std::string_view name, Byte charset) const;
  // IndexOfFont, or a new entry at the end.
  int AddFont(std::string_view name, Byte charset);
  TRPRTFFontTableItem* GetItem(int index) const { return static_cast<TRPRTFFontTableItem*>(Items(index)); }
};

// 1440 / the screen's vertical pixels per inch (or ScreenPixelsPerInchOverride).
double GetTwipsPerPixel();
// Pixels as twips, to the nearest integer with halves to even, kept within 32 bits.
Longint PixelsToTwips(Longint pixels, double twipsPerPixel);
// A length already scaled (pixels times the factor) rounded the same way and kept within 32 bits: a
// double out of an integer's range converted as it is would be undefined.
Longint RoundScaledLength(double value);
// The index of a colour in the RTF colour table; 0 (the automatic colour) when it is not there.
int ColorListIndex(const TRPColorList* list, TColor color);
// The character properties of a list marker's font.
void WriteRTFFontProps(TStream* stream, const TRPMarkerFont& font, TRPColorList* colorList, TRPStyle* style,
                       TRPRTFFontTable* fontTable);

}  // namespace tk
