// Text encodings over the platform's own code-page conversion: the flag words reach it.
#include "net/core/TextEncoding.h"

#include <gtest/gtest.h>

#include "toolkit/platform/TextServices.h"

namespace tk {
namespace {

TEST(NetTextEncodingPlatform, EncodeFlagsReachTheConversion) {
  // "e" and a combining acute accent: code page 1252 has the precomposed character, which the composite
  // check finds; without it the accent has no byte of its own.
  const std::u16string_view decomposed = u"e\u0301";
  TNetMBCSEncoding plain(1252);
  EXPECT_EQ(plain.EncodeToBytes(decomposed), (TNetBytes{'e', '?'}));
  TNetMBCSEncoding composing(1252, 0, platform::wcCompositeCheck);
  EXPECT_EQ(composing.EncodeFlags(), platform::wcCompositeCheck);
  EXPECT_EQ(composing.EncodeToBytes(decomposed), (TNetBytes{0xE9}));
  EXPECT_EQ(composing.ByteCountFor(decomposed), 1);
  // Never a look-alike, flags or not: U+0100 is not "A".
  EXPECT_EQ(composing.EncodeToBytes(u"\u0100"), (TNetBytes{'?'}));
}

}  // namespace
}  // namespace tk
