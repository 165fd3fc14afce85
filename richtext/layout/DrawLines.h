// Draw items, the rectangles that formatting makes of a document's items (one per item, per line of a
// wrapped text item, or per word of a justified one), and their list with the freed-slot window that
// partial reformatting refills.
#pragma once

#include <vector>

#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomRPData;

class TRPDrawLineInfo : public TObject {
  TK_CLASS(TRPDrawLineInfo)

  TRPDrawLineInfo() = default;
  TRPDrawLineInfo(Longint left, Longint top, Longint width, Longint height, Longint itemNo, bool startsLine);

  Longint JustifyExtra = 0;  // justification space before the text, included in Width
  Longint Left = 0;
  Longint Top = 0;
  Longint Width = 0;
  Longint Height = 0;
  Longint ItemNo = 0;
  Longint CharOffset = 0;  // 1-based first character of a text run; 0 for other items
  Longint Length = 0;      // characters of the run
  Longint LineGap = 0;     // line spacing below the line, the same on every draw item of the line
  Byte StartsLine = 0;     // 255 for true, tested as non-zero

  virtual void SetData(Longint left, Longint top, Longint itemNo, bool startsLine);
  virtual void SetSize(Longint width, Longint height);
  // Page splitting of print-time draw items that span pages; the base cannot be split. InitSplit starts
  // the parts (false: the item cannot be cut), CanStartOnPage tells whether a first part fits into the
  // height left on the current page, SplitAtHeight cuts the last part to a page's height and adds the rest.
  virtual bool InitSplit() { return false; }
  virtual bool CanStartOnPage(Longint remainingHeight) { return false; }
  virtual bool SplitAtHeight(Longint pageHeight) { return false; }

  Longint Right() const { return Left + Width; }
  Longint Bottom() const { return Top + Height; }
};

class TRPDrawLines {
 public:
  TRPDrawLines() = default;
  TRPDrawLines(const TRPDrawLines&) = delete;
  TRPDrawLines& operator=(const TRPDrawLines&) = delete;

  Longint FirstFreedIndex = -1;
  Longint FreedCount = 0;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The list's own range check applies: an index outside it raises EListError.
  TRPDrawLineInfo* GetItem(int n) const;
  TRPDrawLineInfo* operator[](int n) const { return GetItem(n); }
  // Replaces slot n without freeing the previous occupant, which the caller then owns.
  void SetItem(int n, TRPDrawLineInfo* drawItem);
  void Add(TRPDrawLineInfo* drawItem) { InsertDrawItem(Count(), drawItem); }
  void Clear();

  void MarkFreed(int first, int last);
  void InsertDrawItem(int index, TRPDrawLineInfo* drawItem);
  void DeleteDrawItem(int index);
  void RemoveFreed();

  // The characters of draw item n in the stored form of its item's text.
  AnsiString GetDrawItemText(int n, const TCustomRPData* items) const;
  // count characters from the from-th (1-based) character of draw item n, stopping at the run's end.
  AnsiString GetDrawItemTextRange(int n, const TCustomRPData* items, int from, int count) const;

 private:
  void CheckIndex(int n, size_t limit) const;
  std::vector<TOwned<TRPDrawLineInfo>> FItems;
};

}  // namespace tk
