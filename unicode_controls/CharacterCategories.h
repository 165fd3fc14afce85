// Unicode character categories of the Basic Multilingual Plane, read on first use from the program's
// resource "UNICODEDATA"/"CATEGORIES", and the trim of white space and controls built on them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

enum class TCharacterCategory : Byte {
  // General categories.
  ccLetterUppercase,
  ccLetterLowercase,
  ccLetterTitlecase,
  ccMarkNonSpacing,
  ccMarkSpacingCombining,
  ccMarkEnclosing,
  ccNumberDecimalDigit,
  ccNumberLetter,
  ccNumberOther,
  ccSeparatorSpace,
  ccSeparatorLine,
  ccSeparatorParagraph,
  ccOtherControl,
  ccOtherFormat,
  ccOtherSurrogate,
  ccOtherPrivate,
  ccOtherUnassigned,
  ccLetterModifier,
  ccLetterOther,
  ccPunctuationConnector,
  ccPunctuationDash,
  ccPunctuationOpen,
  ccPunctuationClose,
  ccPunctuationInitialQuote,
  ccPunctuationFinalQuote,
  ccPunctuationOther,
  ccSymbolMath,
  ccSymbolCurrency,
  ccSymbolModifier,
  ccSymbolOther,
  // Bidirectional classes.
  ccLeftToRight,
  ccLeftToRightEmbedding,
  ccLeftToRightOverride,
  ccRightToLeft,
  ccRightToLeftArabic,
  ccRightToLeftEmbedding,
  ccRightToLeftoverride,
  ccPopDirectionalFormat,
  ccEuropeanNumber,
  ccEuropeanNumberSeparator,
  ccEuropeanNumberTerminator,
  ccArabicNumber,
  ccCommonNumberSeparator,
  ccBoundaryNeutral,
  ccSegmentSeparator,
  ccWhiteSpace,
  ccOtherNeutrals,
  // Derived properties.
  ccComposed,
  ccNonBreaking,
  ccSymmetric,
  ccHexDigit,
  ccQuotationMark,
  ccMirroring,
  ccSpaceOther,
  ccAssigned,
};
using enum TCharacterCategory;

// A set of categories: category n is bit n.
class TCharacterCategories {
 public:
  constexpr TCharacterCategories() = default;
  constexpr TCharacterCategories(std::initializer_list<TCharacterCategory> items) {
    for (TCharacterCategory c : items) Include(c);
  }
  constexpr void Include(TCharacterCategory c) { FBits |= std::uint64_t{1} << static_cast<int>(c); }
  constexpr bool Contains(TCharacterCategory c) const { return FBits >> static_cast<int>(c) & 1; }
  constexpr bool Intersects(TCharacterCategories other) const { return (FBits & other.FBits) != 0; }

 private:
  std::uint64_t FBits = 0;
};

// Reads the table once. The first call that meets a missing resource raises EResNotFound
// "Resource CATEGORIES not found", one that meets a cut-short record EReadError "Stream read error";
// either way the table keeps what was read and no later call reads it again.
void LoadCharacterCategories();
// Releases the table; the next test reads it again (the layer's shut-down).
void UnloadCharacterCategories();

// True when code unit `c` has at least one of `categories`.
bool CharHasCategory(WideChar c, TCharacterCategories categories);
// Space separators, segment separators, white space and other spaces.
bool IsWhiteSpaceCategory(WideChar c);
// Controls and format characters.
bool IsControlCategory(WideChar c);

// `s` without the white space and control characters at either end; characters inside stay.
WideString TrimWhiteSpaceAndControls(std::u16string_view s);

}  // namespace tk
