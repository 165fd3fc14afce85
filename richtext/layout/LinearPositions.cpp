// Linear character positions of documents and their nested documents.
#include "richtext/layout/LinearPositions.h"

#include <algorithm>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/SubDocuments.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// Converts between carets (document, item, offset) and one running character count over a document
// and its nested ones, and extracts text by that count. The length functions call each other to
// descend into sub-documents; AddLinearPosition counts up to a caret, FindLinearPosition counts
// down to one, and TLinearTextWalk collects characters in the same order. All of them have to
// agree on where line breaks count, or positions and text drift apart. A callback that returns
// false ends the visit of the sub-documents, which is how a finished search or a full buffer stops
// the recursion.
constexpr WideChar kLineBreak = u'\r';

int LineBreakOf(TCustomRPData* document, int itemNo) { return document->IsFromNewLine(itemNo) ? 1 : 0; }

// The text a document contributes, collected between two counters: `skip` characters are passed first,
// then up to `take` characters (all when take is negative) are appended.
class TLinearTextWalk {
 public:
  TLinearTextWalk(int skip, int take) : skip_(skip), take_(take) {}

  // False once every wanted character was collected.
  bool Document(TCustomRPData* document) {
    for (int i = 0; i < document->GetItemCount(); ++i) {
      if (!Item(document, i)) return false;
    }
    return true;
  }

  WideString Text() && { return std::move(text_); }

 private:
  bool Item(TCustomRPData* document, int itemNo) {
    // The break goes through the same counters as the text, so it can be skipped or can be the
    // last character taken.
    if (LineBreakOf(document, itemNo) && !Characters(1, [](int, int) { return WideString(1, kLineBreak); }))
      return false;
    TCustomRPItemInfo* item = document->GetItem(itemNo);
    if (HasSubDocuments(item)) {
      // Each sub-document begins with its first item's break; one more follows the last.
      const bool all =
          ForEachSubDocument(item, true, [&](TCustomRPData* sub) { return Document(sub->GetContentData()); });
      return all && Characters(1, [](int, int) { return WideString(1, kLineBreak); });
    }
    if (!document->IsTextItem(itemNo)) {
      const WideChar c = item->StyleNo == rpsnTab ? u'\t' : u' ';
      return Characters(1, [c](int, int) { return WideString(1, c); });
    }
    const AnsiString& text = document->GetItemText(itemNo);
    if (item->IsUnicode()) {
      // Offsets here count UTF-16 units, two bytes each: from 3 and count 2 select bytes 6 to 9.
      return Characters(document->GetItemLength(itemNo), [&](int from, int count) {
        return RawUnicodeToWide(std::string_view(text).substr(2 * std::size_t(from), 2 * std::size_t(count)));
      });
    }
    const Cardinal codePage = document->GetStyleCodePage(document->GetItemStyle(itemNo));
    return Characters(document->GetItemLength(itemNo), [&](int from, int count) {
      return RawUnicodeToWide(
          AnsiToRawUnicode(std::string_view(text).substr(std::size_t(from), std::size_t(count)), codePage));
    });
  }

  // Passes `length` characters whose text piece(from, count) gives; false when collecting is done.
  template <class Piece>
  bool Characters(int length, Piece piece) {
    // With skip_ 3 and take_ 4, a piece of 5 characters loses 3, yields its last 2 and leaves
    // take_ at 2, so the walk goes on. A piece that is skipped whole never has its text converted.
    int from = 0;
    if (skip_ > 0) {
      const int skipped = std::min(skip_, length);
      skip_ -= skipped;
      from = skipped;
    }
    const int left = length - from;
    if (left <= 0) return true;
    const int count = take_ < 0 ? left : std::min(take_, left);
    text_ += piece(from, count);
    if (take_ < 0) return true;
    take_ -= count;
    return take_ > 0;
  }

  int skip_, take_;
  WideString text_;
};

}  // namespace

// A table that starts a line and has cells "ab" and "c", whose first items also start lines,
// counts 1 + 3 + 2 + 1 = 7.
int ItemLinearLength(TCustomRPData* document, int itemNo) {
  TCustomRPItemInfo* item = document->GetItem(itemNo);
  int length = LineBreakOf(document, itemNo);
  if (!HasSubDocuments(item)) return length + document->GetItemLength(itemNo);
  ForEachSubDocument(item, true, [&](TCustomRPData* sub) {
    length += DocumentLinearLength(sub->GetContentData());
    return true;
  });
  return length + 1;
}

int DocumentLinearLength(TCustomRPData* document) {
  int length = 0;
  for (int i = 0; i < document->GetItemCount(); ++i) length += ItemLinearLength(document, i);
  return length;
}

bool AddLinearPosition(TCustomRPData* document, TCustomRPData* target, int itemNo, Longint offs,
                       int& position) {
  // Offsets in a text item start at 1 before the first character, hence the minus 1: offset 3 in
  // an item with a break adds 1 + 3 - 1 = 3. In another item, a positive offset means behind it
  // and adds its whole length.
  if (document == target) {
    for (int i = 0; i < itemNo; ++i) position += ItemLinearLength(document, i);
    if (document->IsTextItem(itemNo))
      position += LineBreakOf(document, itemNo) + static_cast<int>(offs) - 1;
    else
      position += offs > 0 ? ItemLinearLength(document, itemNo) : LineBreakOf(document, itemNo);
    return true;
  }
  // When the target is not in this document, position still grows by the document's full linear
  // length, which the caller needs to go on with the next sub-document.
  for (int i = 0; i < document->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = document->GetItem(i);
    if (!HasSubDocuments(item)) {
      position += ItemLinearLength(document, i);
      continue;
    }
    position += LineBreakOf(document, i);
    const bool reached = !ForEachSubDocument(item, true, [&](TCustomRPData* sub) {
      return !AddLinearPosition(sub->GetContentData(), target, itemNo, offs, position);
    });
    if (reached) return true;
    position += 1;
  }
  return false;
}

bool FindLinearPosition(TCustomRPData* document, int& position, TCustomRPData*& found, int& itemNo,
                        Longint& offs) {
  // What is left in position is relative to the current item. An item that does not hold it takes
  // off its own length, so the value is used up even when the search fails.
  for (int i = 0; i < document->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = document->GetItem(i);
    // The first item's break is the one public positions leave out.
    const int lineBreak = i > 0 ? LineBreakOf(document, i) : 0;
    if (HasSubDocuments(item)) {
      position -= lineBreak;
      if (position == 0) {
        found = document, itemNo = i, offs = 0;
        return true;
      }
      // The recursive call leaves out the break of the sub-document's first item, so it is taken
      // off here, before each descent.
      const bool inside = !ForEachSubDocument(item, true, [&](TCustomRPData* sub) {
        position -= 1;
        return !FindLinearPosition(sub->GetContentData(), position, found, itemNo, offs);
      });
      if (inside) return true;
      // One remaining character is the break that closes the last sub-document, so the caret goes
      // behind the whole item.
      if (position == 1) {
        found = document, itemNo = i, offs = 1;
        return true;
      }
      position -= 1;
      continue;
    }
    const int length = ItemLinearLength(document, i) - (i == 0 ? LineBreakOf(document, i) : 0);
    // The comparison includes equality, so a position between two items stays at the end of the
    // earlier one. For "abc" and, on a new line, "de", position 3 gives offset 4 in the first
    // item; position 5 leaves 2, loses 1 for the break and gives offset 2 in the second.
    if (length >= position) {
      position -= lineBreak;
      const Longint at = document->IsTextItem(i) ? position + 1 : position;
      found = document, itemNo = i;
      offs = std::clamp<Longint>(at, document->GetOffsBeforeItem(i), document->GetOffsAfterItem(i));
      return true;
    }
    position -= length;
  }
  return false;
}

WideString LinearText(TCustomRPData* document, int start, int count) {
  // The test for an empty document has to come before LineBreakOf, which asks about item 0.
  if (count == 0 || document->GetItemCount() == 0) return {};
  // The document's own leading break is not part of the public text.
  TLinearTextWalk walk(std::max(start, 0) + LineBreakOf(document, 0), count < 0 ? -1 : count);
  // The result is not needed: false only says that the requested count was reached before the end.
  walk.Document(document);
  return std::move(walk).Text();
}

int LinearTextLength(TCustomRPData* document) {
  const int count = document->GetItemCount();
  if (count == 0) return 0;
  int position = 0;
  // Measures up to the caret behind the last item, then drops the leading break: a lone "ab" that
  // starts a line, with its end at offset 3, gives 1 + 3 - 1 = 3 and a length of 2.
  AddLinearPosition(document, document, count - 1, document->GetOffsAfterItem(count - 1), position);
  return position > 0 ? position - 1 : position;
}

}  // namespace tk
