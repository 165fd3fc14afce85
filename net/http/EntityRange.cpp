// TNetEntityRange and TNetEntityRanges: the byte ranges of a Range header.
#include "net/http/EntityRange.h"

#include <charconv>

#include "net/core/TextRoutines.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Converts a byte-range header value to a collection of range items and back. Parsing takes the
// units off at "=", cuts the rest at commas and lets one new item parse each piece; writing asks
// the items for their text in order and joins it. The value -1 stands for a part that is not set,
// and the number parser also returns it for malformed input, so both cases look the same in an
// item afterwards.
TK_IMPLEMENT_CLASS(TNetEntityRange, TCollectionItem)
TK_IMPLEMENT_CLASS(TNetEntityRanges, TOwnedCollection)

TK_PROPERTIES(TNetEntityRange, TK_PROPERTY(StartPos, StartPos, StartPos), TK_PROPERTY(EndPos, EndPos, EndPos),
              TK_PROPERTY(SuffixLength, SuffixLength, SuffixLength), TK_PROPERTY(Text, Text, SetText))
TK_PROPERTIES(TNetEntityRanges, TK_PROPERTY(Units, Units, SetUnits), TK_PROPERTY(Text, Text, SetText))

Int64 HeaderNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return -1;
  // The digit test comes before from_chars because that function accepts a leading minus: "-5"
  // would otherwise give -5, a second negative result besides the -1 marker.
  for (const char c : text)
    if (c < '0' || c > '9') return -1;
  Int64 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With digits alone left, only overflow can fail here: 9223372036854775808 is one too large and
  // gives -1.
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

TNetEntityRange::TNetEntityRange(TCollection* collection) : TCollectionItem(collection) {}

void TNetEntityRange::Assign(TPersistent* source) {
  if (!Is<TNetEntityRange>(source)) {
    TCollectionItem::Assign(source);
    return;
  }
  const auto* other = static_cast<const TNetEntityRange*>(source);
  StartPos = other->StartPos;
  EndPos = other->EndPos;
  SuffixLength = other->SuffixLength;
}

AnsiString TNetEntityRange::Text() const {
  // A start or an end takes precedence over the suffix: StartPos 1000 with EndPos -1 gives
  // "1000-", even when SuffixLength is 500.
  if (StartPos >= 0 || EndPos >= 0) {
    const AnsiString start = std::to_string(StartPos) + "-";
    return EndPos < 0 ? start : start + std::to_string(EndPos);
  }
  if (SuffixLength >= 0) return "-" + std::to_string(SuffixLength);
  return {};
}

void TNetEntityRange::SetText(const AnsiString& value) {
  AnsiString text = Trim(value);
  // Each branch below sets only some of the three fields, so all are reset first; otherwise
  // parsing "-500" after "0-499" would keep the old start and end.
  StartPos = EndPos = SuffixLength = -1;
  if (text.empty()) return;
  const AnsiString before = ExtractToken(text, "-");
  const AnsiString after = ExtractToken(text, " ");
  // Nothing before the "-" means a suffix: "-500" sets SuffixLength to 500. For "1000-" the part
  // after it is empty, HeaderNumber returns -1, and the range stays open-ended.
  if (!before.empty()) {
    StartPos = HeaderNumber(before);
    EndPos = HeaderNumber(after);
  } else {
    SuffixLength = HeaderNumber(after);
  }
}

TNetEntityRanges::TNetEntityRanges(TPersistent* owner)
    : TOwnedCollection(owner, &TNetEntityRange::ClassInfo) {}

void TNetEntityRanges::Assign(TPersistent* source) {
  if (Is<TNetEntityRanges>(source)) SetUnits(static_cast<TNetEntityRanges*>(source)->Units());
  TOwnedCollection::Assign(source);
}

TNetEntityRange* TNetEntityRanges::AddRange() { return static_cast<TNetEntityRange*>(Add()); }

TNetEntityRange* TNetEntityRanges::RangeAt(int index) const {
  return static_cast<TNetEntityRange*>(Items(index));
}

void TNetEntityRanges::SetUnits(const AnsiString& value) {
  const AnsiString units = Trim(value);
  FUnits = units.empty() ? AnsiString("bytes") : units;
}

AnsiString TNetEntityRanges::Text() const {
  AnsiString ranges;
  for (int i = 0; i < Count(); ++i) {
    const AnsiString piece = RangeAt(i)->Text();
    // An item with nothing set has no text; skipping it avoids a stray comma.
    if (piece.empty()) continue;
    if (!ranges.empty()) ranges += ",";
    ranges += piece;
  }
  return ranges.empty() ? ranges : FUnits + "=" + ranges;
}

void TNetEntityRanges::SetText(const AnsiString& value) {
  AnsiString text = Trim(value);
  BeginUpdate();
  // The guard calls EndUpdate on every way out, an exception while parsing included, so
  // BeginUpdate always has its partner.
  ScopeGuard end([&] { EndUpdate(); });
  Clear();
  // Without "=" the units stay as they were: "0-99" changes the ranges alone.
  if (text.find('=') != AnsiString::npos) SetUnits(ExtractToken(text, "="));
  while (!text.empty()) {
    const AnsiString piece = Trim(ExtractToken(text, ","));
    if (!piece.empty()) AddRange()->SetText(piece);
  }
}

}  // namespace tk
