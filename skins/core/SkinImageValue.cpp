// The image values of a skin's text.
#include "skins/core/SkinImageValue.h"

#include <algorithm>
#include <vector>

#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinWords.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

using enum TSkinImageForm;

// Turns the text of an image value into an item description without reading any image.
// ParseSkinImageValue picks a parser by the first character and then tries the legacy forms;
// ParseLegacyImageValue tries the legacy forms alone. Forms that name a rectangle of the master
// bitmap leave their parser with it filled in, while the file forms get theirs from SetImageSize
// once the image's size is known. Marked forms with fixed columns fail on a bad number, whereas
// the word-based forms mostly read one as 0.
const char* const SZeroStateDivisor = "The image item %s of section %s divides its margins by zero";

// The first `most` words of `s` between any of `delimiters` (a value of millions of them is read no
// further than its fields); consecutive delimiters make no empty words.
std::vector<std::string_view> Words(std::string_view s, std::string_view delimiters, std::size_t most) {
  return SplitWords(s, MakeCharSet(delimiters), most);
}

// Word `n` (from 1), or empty.
std::string_view WordAt(const std::vector<std::string_view>& words, size_t n) {
  return n >= 1 && n <= words.size() ? words[n - 1] : std::string_view();
}

// Missing words arrive here as empty text and so count as 0 too, which lets callers read optional
// fields without checking how many there are.
Longint NumberOrZero(std::string_view s) {
  int v;
  return TryStrToInt(s, v) ? v : 0;
}

// A fixed field at 1-based `pos` of `len` characters; it must be a number.
Longint Field(std::string_view value, int pos, int len) { return StrToInt(Copy(value, pos, len)); }

// Widened before subtracting, since the difference of two extreme Longint edges would overflow.
Int64 Width(const TRect& r) { return Int64{r.Right} - r.Left; }
Int64 Height(const TRect& r) { return Int64{r.Bottom} - r.Top; }

// Each margin a third of one state image: the width shared by the states, the height by the image and
// its mask rows.
void SetThirds(TSkinImageValue& item) {
  // With 3 states and a MaskKind of 1 the divisors are 9 and 6, so a 90 by 60 rectangle gets
  // margins of 10 on all sides. A StateCount of 0 or a MaskKind of -1 makes a divisor 0 and is
  // refused. Division drops fractions.
  const Int64 across = Int64{item.StateCount} * 3, down = (Int64{item.MaskKind} + 1) * 3;
  if (across == 0 || down == 0) throw ESkinLoadError(SZeroStateDivisor, {item.ItemName, item.SectionName});
  item.BorderLeft = item.BorderRight = static_cast<std::int16_t>(Width(item.SrcRect) / across);
  item.BorderTop = item.BorderBottom = static_cast<std::int16_t>(Height(item.SrcRect) / down);
}

// "^" and "#": four zero margins become the common BorderWidth, or thirds without one.
void SetMissingMargins(TSkinImageValue& item) {
  // One non-zero margin is enough to count as given margins; the others then stay 0. StateCount,
  // MaskKind and BorderWidth must be set before this call.
  if (item.BorderLeft != 0 || item.BorderTop != 0 || item.BorderRight != 0 || item.BorderBottom != 0) return;
  if (item.BorderWidth != 0)
    item.BorderLeft = item.BorderTop = item.BorderRight = item.BorderBottom = item.BorderWidth;
  else
    SetThirds(item);
}

// A count of 0 returns early to avoid dividing by it.
Int64 StateWidth(const TSkinImageValue& item) {
  if (item.StateCount == 0) return 0;
  return item.StateCount == 1 ? Width(item.SrcRect) : Width(item.SrcRect) / item.StateCount;
}
Int64 StateHeight(const TSkinImageValue& item) {
  if (item.MaskKind == -1) return 0;
  return item.MaskKind == 0 ? Height(item.SrcRect) : Height(item.SrcRect) / (item.MaskKind + 1);
}

TRect MasterRect(std::string_view v) {
  // Four-character numbers, each followed by one separator that is not checked:
  // "@0010,0020,0110,0060" gives 10, 20, 110 and 60.
  return {Field(v, 2, 4), Field(v, 7, 4), Field(v, 12, 4), Field(v, 17, 4)};
}

TSkinImageValue Item(TSkinImageForm form, std::string_view section, std::string_view key) {
  TSkinImageValue item;
  item.Form = form;
  const bool legacy = form == LegacyRect || form == LegacyFile;
  item.SectionName = legacy ? UpperCase(section) : AnsiString(section);
  item.ItemName = legacy ? UpperCase(key) : AnsiString(key);
  return item;
}

std::optional<TSkinImageValue> ParseExternal(std::string_view section, std::string_view key,
                                             std::string_view v) {
  // Nine fields at most: the file, three counts, four margins and the draw mode.
  const auto fields = Words(v, "!", 9);
  // Empty words are dropped, so the leading mark does not shift the file name from first place.
  // For the same reason a field left empty in the middle moves the later ones forward; write 0
  // there instead.
  const std::string_view file = WordAt(fields, 1);
  if (file.find(".BMP") == std::string_view::npos && file.find(".PNG") == std::string_view::npos)
    return std::nullopt;
  TSkinImageValue item = Item(External, section, key);
  item.FileName = AnsiString(file);
  item.StateCount = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 2)));
  item.MaskKind = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 3)));
  // A negative kind is no kind at all, as a word that is not a number is.
  item.ImageKind = static_cast<Byte>(std::clamp<Longint>(NumberOrZero(WordAt(fields, 4)), 0, 4));
  // "!A.BMP!3!1!0" has four words and takes thirds of its image. A fifth word makes the margins
  // explicit, and those left out after it read as 0.
  item.MarginsFromImage = fields.size() <= 4;
  if (!item.MarginsFromImage) {
    item.BorderLeft = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 5)));
    item.BorderTop = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 6)));
    item.BorderRight = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 7)));
    item.BorderBottom = static_cast<std::int16_t>(NumberOrZero(WordAt(fields, 8)));
  }
  // Without a ninth word the mode is 1.
  item.DrawMode = fields.size() > 8 ? static_cast<Word>(NumberOrZero(WordAt(fields, 9))) : 1;
  return item;
}

TSkinImageValue ParseGlyph(std::string_view section, std::string_view key, std::string_view v) {
  TSkinImageValue item = Item(Glyph, section, key);
  item.SrcRect = MasterRect(v);
  // Single characters in columns 22 and 24, so neither count can exceed 9.
  item.StateCount = static_cast<std::int16_t>(Field(v, 22, 1));
  item.MaskKind = static_cast<std::int16_t>(Field(v, 24, 1));
  item.ImageKind = 2;
  return item;
}

TSkinImageValue ParseBorderMask(std::string_view section, std::string_view key, std::string_view v,
                                double version) {
  TSkinImageValue item = Item(BorderMask, section, key);
  item.SrcRect = MasterRect(v);
  item.BorderLeft = static_cast<std::int16_t>(Field(v, 22, 4));
  item.BorderTop = static_cast<std::int16_t>(Field(v, 27, 4));
  item.BorderRight = static_cast<std::int16_t>(Field(v, 32, 4));
  item.BorderBottom = static_cast<std::int16_t>(Field(v, 37, 4));
  item.StateCount = static_cast<std::int16_t>(Field(v, 42, 1));
  item.MaskKind = static_cast<std::int16_t>(Field(v, 44, 1));
  item.DrawMode = static_cast<Word>(Field(v, 46, 1));
  item.BorderWidth = static_cast<std::int16_t>(Field(v, 48, 1));
  item.ImageKind = 0;
  // Must follow the fields above, which it reads, and precede the centre test below, which needs
  // the final margins.
  SetMissingMargins(item);
  // Old skins meant "stretch" by a centre of exactly one pixel.
  if (item.MaskKind > 0 && version < 7.4) {
    // A 27 by 18 rectangle with 3 states and a MaskKind of 1 has states of 9 by 9; margins of 4
    // leave a centre of 1 by 1.
    const bool onePixel = StateWidth(item) - item.BorderLeft - item.BorderRight == 1 &&
                          StateHeight(item) - item.BorderTop - item.BorderBottom == 1;
    // Only the lowest bit changes: a DrawMode of 2 becomes 3 with a one-pixel centre, and 3
    // becomes 2 without it.
    item.DrawMode = static_cast<Word>(onePixel ? item.DrawMode | 1 : item.DrawMode & ~1);
  }
  return item;
}

TSkinImageValue ParseTexture(std::string_view section, std::string_view key, std::string_view v) {
  TSkinImageValue item = Item(Texture, section, key);
  item.SrcRect = MasterRect(v);
  item.DrawMode = static_cast<Word>(Field(v, 22, 2));
  // The digit in column 25 is optional; a shorter value has no mask rows.
  item.MaskKind = static_cast<std::int16_t>(v.size() >= 25 ? Field(v, 25, 1) : 0);
  item.ImageKind = 1;
  item.StateCount = 1;
  return item;
}

TSkinImageValue ParseLegacyRect(std::string_view section, std::string_view key, std::string_view v) {
  TSkinImageValue item = Item(LegacyRect, section, key);
  // The mark, the rectangle and the counts.
  const auto words = Words(v, " ()", 3);
  // "#(0,0,90,60)(3,1,4,1)" splits into the mark, "0,0,90,60" and "3,1,4,1": 3 states, MaskKind 1,
  // BorderWidth 4, DrawMode 1. A space inside the first brackets would cut the rectangle short, as
  // spaces separate the outer words too.
  const auto rect = Words(WordAt(words, 2), " ,", 4);
  const auto counts = Words(WordAt(words, 3), " ,", 4);
  item.SrcRect = {NumberOrZero(WordAt(rect, 1)), NumberOrZero(WordAt(rect, 2)), NumberOrZero(WordAt(rect, 3)),
                  NumberOrZero(WordAt(rect, 4))};
  // A missing or unreadable count reads as 0 and is raised to 1, because SetThirds would throw on
  // 0.
  item.StateCount = static_cast<std::int16_t>(std::max<Longint>(1, NumberOrZero(WordAt(counts, 1))));
  item.MaskKind = static_cast<std::int16_t>(std::max<Longint>(0, NumberOrZero(WordAt(counts, 2))));
  item.BorderWidth =
      static_cast<std::int16_t>(counts.size() >= 3 ? std::max(0, StrToInt(WordAt(counts, 3))) : 0);
  item.DrawMode = static_cast<Word>(counts.size() >= 4 ? StrToInt(WordAt(counts, 4)) : 1);
  item.ImageKind = 0;
  // This form has no margin fields, so all four are 0 here and become BorderWidth or thirds.
  SetMissingMargins(item);
  return item;
}

TSkinImageValue ParseLegacyFile(std::string_view section, std::string_view key, std::string_view v) {
  TSkinImageValue item = Item(LegacyFile, section, key);
  item.FileName = UpperCase(v);
  // The value is nothing but a file name, so the layout is fixed: three states side by side above
  // mask rows of the same size.
  item.StateCount = 3;
  item.MaskKind = 1;
  item.ImageKind = 0;
  item.MarginsFromImage = true;
  return item;
}

// Whether `v` holds `upper` (upper-case ASCII) with letter case aside: a value may be megabytes long, which
// an upper-cased copy of it would copy.
bool ContainsText(std::string_view v, std::string_view upper) {
  return std::search(v.begin(), v.end(), upper.begin(), upper.end(),
                     [](char a, char b) { return UpCase(a) == b; }) != v.end();
}

bool HasBitmapName(std::string_view v) { return ContainsText(v, ".BMP"); }
// The "#" may stand anywhere in the value, which is why the marked forms are ruled out first. A
// lone "#" holds no rectangle.
bool IsLegacyRect(std::string_view v) { return v.find('#') != std::string_view::npos && v != "#"; }

}  // namespace

std::optional<TSkinImageValue> ParseSkinImageValue(std::string_view section, std::string_view key,
                                                   std::string_view value, double version) {
  if (value.empty()) return std::nullopt;
  switch (value[0]) {
    case '!':
      return ParseExternal(section, key, value);
    case '@':
      return ParseGlyph(section, key, value);
    case '^':
      return ParseBorderMask(section, key, value, version);
    case '~':
      return ParseTexture(section, key, value);
  }
  // Comes before the file test, so a value with both "#" and ".BMP" is read as a rectangle.
  if (IsLegacyRect(value)) return ParseLegacyRect(section, key, value);
  if (HasBitmapName(value)) return ParseLegacyFile(section, key, value);
  return std::nullopt;
}

std::optional<TSkinImageValue> ParseLegacyImageValue(std::string_view section, std::string_view key,
                                                     std::string_view value, bool hasMasterBitmap) {
  // Without a master bitmap a "#" has no special meaning, and the value may still be a file name.
  if (hasMasterBitmap && IsLegacyRect(value)) return ParseLegacyRect(section, key, value);
  if (HasBitmapName(value)) return ParseLegacyFile(section, key, value);
  return std::nullopt;
}

bool IsPictureValue(std::string_view value) {
  return ContainsText(value, ".JPG") || ContainsText(value, ".JPEG");
}

void SetImageSize(TSkinImageValue& item, Longint width, Longint height) {
  item.SrcRect = {0, 0, width, height};
  // SetThirds measures SrcRect, so the rectangle is set first. A "!" value without a StateCount
  // arrives with 0 and fails here, not while parsing.
  if (item.MarginsFromImage) SetThirds(item);
}

}  // namespace tk
