// TNetEntityRange and TNetEntityRanges: the byte ranges of a Range header ("bytes=0-499,1000-,-500").
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

// One range: start and end, start only, or a suffix length; -1 marks a part that is not set.
class TNetEntityRange : public TCollectionItem {
  TK_CLASS(TNetEntityRange)
  TK_PUBLISHED_PROPERTIES
  explicit TNetEntityRange(TCollection* collection = nullptr);

  void Assign(TPersistent* source) override;

  // "start-end", "start-", "-suffix", or empty.
  AnsiString Text() const;
  // Trimmed; numbers that are not plain decimal become -1.
  void SetText(const AnsiString& value);

  Int64 StartPos = -1;
  Int64 EndPos = -1;
  Int64 SuffixLength = -1;
};

class TNetEntityRanges : public TOwnedCollection {
  TK_CLASS(TNetEntityRanges)
  TK_PUBLISHED_PROPERTIES
  explicit TNetEntityRanges(TPersistent* owner = nullptr);

  void Assign(TPersistent* source) override;

  TNetEntityRange* AddRange();
  TNetEntityRange* RangeAt(int index) const;

  const AnsiString& Units() const { return FUnits; }
  // Trimmed; a blank value stores "bytes".
  void SetUnits(const AnsiString& value);
  // The units, "=" and the non-empty ranges joined by ","; empty without ranges.
  AnsiString Text() const;
  void SetText(const AnsiString& value);

 private:
  AnsiString FUnits = "bytes";
};

// A header number: plain ASCII decimal digits that fit 64 bits, blanks around them ignored; -1 for
// anything else. Signs, hexadecimal prefixes and overflow give -1, so a hostile length never passes.
Int64 HeaderNumber(std::string_view text);

}  // namespace tk
