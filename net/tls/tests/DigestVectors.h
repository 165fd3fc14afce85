// The MD4 and MD5 test vectors that the hash tests and the OpenSSL digest-layer tests share.
#pragma once

#include <string>

namespace tk::testvectors {

// Keeps known MD4 and MD5 results in constant tables, one row per input, so that one walk over a
// table can check either algorithm against its own column. The rows are built when the program
// starts, by copying `kAlnum` and calling `Repeat`; both therefore stand above the tables that use
// them.
struct DigestRow {
  const char* name;
  // Owned text, not a pointer, because rows are built from temporaries such as
  // Repeat("1234567890", 8), which are gone once the table stands.
  std::string input;
  // Both digests are 32 upper-case hex digits, first byte first; the tests compare them as text,
  // so the case counts.
  const char* md4;
  const char* md5;
};

// 62 characters: with the 0x80 byte and the 8-byte length that makes 71, so the padding needs a
// second 64-byte block.
inline const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A count of zero or less gives an empty string.
inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The suites of RFC 1320 and RFC 1321 (the same seven inputs).
inline const DigestRow kRfcSuite[] = {
    {"empty", "", "31D6CFE0D16AE931B73C59D7E0C089C0", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "a", "BDE52CB31DE33E46245E05FBDBD6FB24", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "abc", "A448017AAF21D8525FC10AE87AA6729D", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "message digest", "D9130A8164549FE818874806E1C7014B",
     "F96B697D7CB7938D525A2F31AAF161D0"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", "D79E1C308AA5BBCDEEA8ED63DF412DA9",
     "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"letters and digits", kAlnum, "043F8582F241DB351CE627E153E7F0E4", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"eighty digits", Repeat("1234567890", 8), "E33B4DDC9C38F2199C3E7B164FCC0536",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

// Runs of "a" around the 56-byte limit of the last block and across two blocks.
inline const DigestRow kBlockBoundaries[] = {
    {"55: padding fits", std::string(55, 'a'), "C889C81DD86C4D2E025778944EA02881",
     "EF1772B6DFF9A122358552954AD0DF65"},
    {"56: extra block", std::string(56, 'a'), "D5F9A9E9257077A5F08B0B92F348B0AD",
     "3B0C8AC703F828B04C6C197006D17218"},
    {"63: extra block", std::string(63, 'a'), "7EA3DA77432D44C323671097D1348FC8",
     "B06521F39153D618550606BE297466D5"},
    {"64: whole block", std::string(64, 'a'), "52F5076FABD22680234A3FA9F9DC5732",
     "014842D480B571495A4A0363793F7367"},
    {"65", std::string(65, 'a'), "330E377BF231F3CACFECC2C182FE7E5B", "C743A45E0D2E6A95CB859ADAE0248435"},
    {"119: fits second", std::string(119, 'a'), "E65DD227CCEF97FA1D34D70189120F76",
     "8A7BD0732ED6A28CE75F6DABC90E1613"},
    {"120: third block", std::string(120, 'a'), "B03DDBD470B47C013E0C7AB2DDD763DB",
     "5F61C0CCAD4CAC44C75FF505E1F1E537"},
    {"128: two blocks", std::string(128, 'a'), "CB4A20A561558E29460190C91DCED59F",
     "E510683B3F5FFE4093D021808BC6FF70"},
};

}  // namespace tk::testvectors
