// What painting decides before it draws anything: which draw items a repaint covers, which characters of
// a run the selection covers, which draw items get a paragraph or line-break mark, and the rectangle of a
// paragraph's background. Kept apart from the drawing so that these rules are tested without a device.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCustomRPFormattedData;

// The selection in draw items, start before end; no selection when StartDrawItem is below 0.
struct TRPPaintSelection {
  int StartDrawItem = -1;
  int EndDrawItem = -1;
  Longint StartOffs = 0;
  Longint EndOffs = 0;
  bool Exists() const { return StartDrawItem >= 0 && EndDrawItem >= 0; }
};

// The document's selection, ordered.
TRPPaintSelection PaintSelectionOf(const TCustomRPFormattedData& data);

// How much of one text run the selection covers: nothing, all of it, or characters From..To (1-based in
// the run, inclusive).
enum class TRPRunSelectionKind : Byte {
  None,   // drawn in normal colours only
  Whole,  // drawn in selection colours only
  Part,   // drawn normally, then From..To again in selection colours
};
struct TRPRunSelection {
  TRPRunSelectionKind Kind = TRPRunSelectionKind::None;
  int From = 0;
  int To = 0;
};

// Draw item n is a text run of `length` characters.
TRPRunSelection RunSelection(const TRPPaintSelection& sel, int n, int length);
// Draw item n is a non-text item (offsets 0 before it, 1 after it): it is selected when the selection
// passes over it, not when the selection only ends before it or starts after it.
bool IsNonTextSelected(const TRPPaintSelection& sel, int n);

// The mark shown after a draw item when special characters are shown.
enum class TRPLineMark : Byte {
  None,       // the item goes on in the line, or this is not its last draw item
  Paragraph,  // the next item starts a paragraph, or the document ends
  LineBreak,  // the next item starts a new line of the same paragraph
};
TRPLineMark LineMarkAfter(const TCustomRPFormattedData& data, int drawItemNo);

// The characters of a run (its first character at item offset runOffset, runLength of them) that an item
// range (1-based start, length) covers, as From..To 1-based in the run; false when they do not meet.
bool RangeInRun(Longint start, Longint length, Longint runOffset, Longint runLength, int& from, int& to);

// The first draw item a repaint from document y `top` draws: two lines above, moved back to the first
// draw item of its paragraph, so that paragraph backgrounds and partly visible lines are complete.
int FirstPaintedDrawItem(const TCustomRPFormattedData& data, Longint top);

// The paragraph whose first draw item is `first`, in document coordinates: from its left indent to where
// its lines may reach (widened to its rightmost draw item), from its first draw item's top to the bottom
// of its last line with the line gap. `last` receives the paragraph's last draw item.
TRect ParagraphPaintRect(TCustomRPFormattedData& data, int first, int& last);

}  // namespace tk
