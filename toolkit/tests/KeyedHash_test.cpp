// The keyed hash: SipHash-2-4 as its authors' test vectors give it, and the process's key, which no name
// can be made to collide under without knowing.
#include "toolkit/rtl/KeyedHash.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(KeyedHash, SipHashGivesItsAuthorsTestVectors) {
  const std::uint64_t key[2] = {0x0706050403020100u, 0x0F0E0D0C0B0A0908u};
  std::string message;
  for (int i = 0; i < 64; ++i) message += char(i);
  struct Row {
    const char* name;
    size_t length;
    std::uint64_t hash;
  };
  const Row rows[] = {
      {"empty", 0, 0x726FDB47DD0E0E31u},          {"one byte", 1, 0x74F839C593DC67FDu},
      {"seven bytes", 7, 0xAB0200F58B01D137u},    {"eight bytes", 8, 0x93F5F5799A932462u},
      {"fifteen bytes", 15, 0xA129CA6149BE45E5u}, {"63 bytes", 63, 0x958A324CEB064572u},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(SipHash24(key, std::string_view(message).substr(0, r.length)), r.hash);
  });
}

TEST(KeyedHash, TheProcessKeyAndTheTweakChangeTheHash) {
  EXPECT_EQ(KeyedHash("GLOBALINFO"), KeyedHash("GLOBALINFO"));
  EXPECT_NE(KeyedHash("GLOBALINFO"), KeyedHash("GLOBALINFO", 1));
  EXPECT_NE(KeyedHash("GLOBALINFO", 1), KeyedHash("GLOBALINFO", 2));
  const std::uint64_t published[2] = {0x0706050403020100u, 0x0F0E0D0C0B0A0908u};
  EXPECT_NE(KeyedHash(""), SipHash24(published, "")) << "a key of its own";
}

}  // namespace
}  // namespace tk
