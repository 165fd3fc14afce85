// Linear character positions: a document's items, with the documents nested in its tables, counted as
// one long string the way messages written for plain edit controls count it. Every item that starts a
// line is preceded by one line break (a carriage return); a text item counts its characters (bytes of an
// 8-bit item, UTF-16 units of a Unicode item); another item counts one character (a tab for a tab item,
// a blank otherwise); an item with sub-documents counts a line break before each sub-document's text
// (the break of its first item) and one after the last. The lengths below include the leading break of a
// document's first item; public positions leave it out, so that position 0 is before the first character.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomRPData;

// The linear length of one item, its line break and sub-documents included.
int ItemLinearLength(TCustomRPData* document, int itemNo);
// The sum of the document's items' linear lengths.
int DocumentLinearLength(TCustomRPData* document);

// Adds to `position` the linear position (leading break included) of (itemNo, offs) of `target`,
// searching the documents nested in `document`; true when the target was reached.
bool AddLinearPosition(TCustomRPData* document, TCustomRPData* target, int itemNo, Longint offs,
                       int& position);
// The caret position of public position `position` in `document` or a document nested in it: the
// document, the item and the offset (within the item's caret offsets); false past the end. `position`
// is counted down as items are passed.
bool FindLinearPosition(TCustomRPData* document, int& position, TCustomRPData*& found, int& itemNo,
                        Longint& offs);

// The text of `count` characters from public position `start` (count below 0: to the end; 0: none).
// Line breaks come as carriage returns; 8-bit items are widened through their text style's code page.
WideString LinearText(TCustomRPData* document, int start, int count);
// The public length of the whole linear text.
int LinearTextLength(TCustomRPData* document);

}  // namespace tk
