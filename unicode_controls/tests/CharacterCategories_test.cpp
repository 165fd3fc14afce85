// The category data and the trim of white space and controls.
#include "unicode_controls/CharacterCategories.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ResourceStream.h"

namespace tk {
namespace {

// The characters the trim removes at either end: exactly these, whatever the host's Unicode edition.
bool TrimmedByDefinition(char16_t c) {
  struct Range {
    char16_t first, last;
  };
  // Both ends of a range belong to it. U+2029 lies in none of them, so a paragraph separator at
  // the end of a text must stay, unlike U+2028.
  static const Range kRanges[] = {{0x0000, 0x0020}, {0x007F, 0x00A0}, {0x070F, 0x070F}, {0x1680, 0x1680},
                                  {0x180B, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x2028}, {0x202A, 0x202F},
                                  {0x206A, 0x206F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
  for (const Range& r : kRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

TEST(TrimWhiteSpaceAndControls, RemovesExactlyTheDefinedSetAtTheEnds) {
  // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
  // loop would not end.
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const auto c = static_cast<char16_t>(u);
    const WideString outer = WideString(1, c) + u"x" + WideString(1, c);
    const WideString expected = TrimmedByDefinition(c) ? WideString(u"x") : outer;
    // ASSERT stops at the first wrong character instead of reporting up to 65,536 failures.
    ASSERT_EQ(TrimWhiteSpaceAndControls(outer), expected) << "U+" << std::hex << u;
    // Between two letters even a character of the set has to survive, as only the ends are
    // trimmed.
    const WideString inner = u"x" + WideString(1, c) + u"y";
    ASSERT_EQ(TrimWhiteSpaceAndControls(inner), inner) << "U+" << std::hex << u;
  }
}

TEST(TrimWhiteSpaceAndControls, Texts) {
  EXPECT_EQ(TrimWhiteSpaceAndControls(u""), u"");
  EXPECT_EQ(TrimWhiteSpaceAndControls(u" \t\r\n\u00A0\u3000 "), u"");
  EXPECT_EQ(TrimWhiteSpaceAndControls(u"  two words  "), u"two words");
  EXPECT_EQ(TrimWhiteSpaceAndControls(u"\uFEFFtext\u200B"), u"text");
  EXPECT_EQ(TrimWhiteSpaceAndControls(u"text\u2029"), u"text\u2029");
  // Surrogates are outside the set, so both a pair and a lone half stay whole while the blanks
  // around them go.
  EXPECT_EQ(TrimWhiteSpaceAndControls(u" \xD83D\xDE00 "), u"\xD83D\xDE00");
  EXPECT_EQ(TrimWhiteSpaceAndControls(u" \xD83D "), u"\xD83D");
}

TEST(CharacterCategories, GeneralAndDerivedCategories) {
  EXPECT_TRUE(CharHasCategory(u'A', {ccLetterUppercase}));
  // One matching category is enough: the letter is no digit, yet the set as a whole matches.
  EXPECT_TRUE(CharHasCategory(u'a', {ccLetterLowercase, ccNumberDecimalDigit}));
  EXPECT_FALSE(CharHasCategory(u'a', {ccLetterUppercase}));
  // A character can belong to several categories at once, here a general one and a derived one.
  EXPECT_TRUE(CharHasCategory(u'7', {ccNumberDecimalDigit}));
  EXPECT_TRUE(CharHasCategory(u'7', {ccEuropeanNumber}));
  EXPECT_TRUE(CharHasCategory(0x05D0, {ccRightToLeft}));
  EXPECT_TRUE(CharHasCategory(0x00E9, {ccComposed}));
  EXPECT_TRUE(CharHasCategory(0xD800, {ccOtherSurrogate}));
  EXPECT_FALSE(CharHasCategory(0x0378, {ccAssigned}));  // unassigned
  EXPECT_TRUE(CharHasCategory(0x2028, {ccSeparatorLine}));
}

#ifndef _WIN32
// The host's resource table lets the test take the data away or cut it short, as a damaged program
// would have it.
class DamagedCategories : public testing::Test {
 protected:
  // Saves the intact resource for the damaged copies and for the restoration afterwards. Unloading
  // at the end makes the next query load again, from whatever the test has registered by then.
  void SetUp() override {
    TResourceStream stream(HInstance(), TResName("CATEGORIES"), TResName("UNICODEDATA"));
    data_.resize(static_cast<size_t>(stream.Size()));
    stream.ReadBuffer(data_.data(), static_cast<Longint>(data_.size()));
    UnloadCharacterCategories();
  }
  // Runs even when an expectation in the test failed. It puts the whole resource back and unloads
  // the damaged state, so later tests in the same process load good data.
  void TearDown() override {
    platform::RegisterResource(HInstance(), u"UNICODEDATA", u"CATEGORIES", data_);
    UnloadCharacterCategories();
  }
  std::vector<Byte> data_;
};

TEST_F(DamagedCategories, MissingResourceRaisesOnce) {
  platform::UnregisterResource(HInstance(), u"UNICODEDATA", u"CATEGORIES");
  // An explicit try block is used because the message is checked as well as the type; reaching the
  // line after the call is itself a failure.
  try {
    TrimWhiteSpaceAndControls(u" a ");
    ADD_FAILURE() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource CATEGORIES not found");
  }
  // The failed load is not tried again, and with no categories known even a blank counts as an
  // ordinary character.
  EXPECT_EQ(TrimWhiteSpaceAndControls(u" a "), u" a ");  // no second load, nothing known
}

TEST_F(DamagedCategories, CutShortRecordRaisesOnceAndKeepsWhatWasRead) {
  // The first record (ccLetterUppercase) whole, then the header of the next and half a range.
  const Cardinal firstCount = LoadU32LE(&data_[1]);
  const size_t cut = 5 + 8 * static_cast<size_t>(firstCount) + 5 + 4;
  platform::RegisterResource(HInstance(), u"UNICODEDATA", u"CATEGORIES",
                             std::vector<Byte>(data_.begin(), data_.begin() + cut));
  try {
    CharHasCategory(u'A', {ccLetterUppercase});
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }
  // The record read before the error remains usable and no second exception comes. The category
  // whose record was cut off matches nothing.
  EXPECT_TRUE(CharHasCategory(u'A', {ccLetterUppercase}));
  EXPECT_FALSE(CharHasCategory(u'a', {ccLetterLowercase}));
}
#endif

}  // namespace
}  // namespace tk
