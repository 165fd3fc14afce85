// The resources the toolkit's tests read: compiled into the Windows test program from
// win32/TestResources.rc, registered in the host's resource table for the native one.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/platform/Resources.h"

namespace testsupport {

inline constexpr std::string_view kNamedRCData = "Zelmo resource data";   // ZELMOTEST, RCDATA
inline constexpr std::string_view kNumberedRCData = "numbered resource";  // 101, RCDATA
inline constexpr std::string_view kGifData = "GIF89a";                    // FOUNTAIN, type "GIF"

// String-table entries; 58911 and 58913 lie in different blocks of 16, 58912 is absent.
struct TestString {
  tk::Word Id;
  std::u16string_view Text;
};
inline constexpr TestString kTestStrings[] = {
    {58910, u"Create"}, {58911, u"Caf\u00e9 \u20ac"}, {58913, u"Invalid date"}};

#ifdef _WIN32
inline void EnsureTestResources() {}
#else
inline std::vector<tk::Byte> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A string-table block as the resource compiler writes it: 16 entries of a 16-bit count and UTF-16
// characters, little-endian.
inline std::vector<tk::Byte> StringBlock(tk::Word block) {
  std::vector<tk::Byte> bytes;
  auto put = [&](char16_t c) {
    bytes.push_back(static_cast<tk::Byte>(c & 0xFF));
    bytes.push_back(static_cast<tk::Byte>(c >> 8));
  };
  for (unsigned id = (block - 1u) * 16u; id < block * 16u; ++id) {
    std::u16string_view text;
    for (const TestString& s : kTestStrings) {
      if (s.Id == id) text = s.Text;
    }
    put(static_cast<char16_t>(text.size()));
    for (char16_t c : text) put(c);
  }
  return bytes;
}

inline void EnsureTestResources() {
  using namespace tk::platform;
  const HModule exe = MainModule();
  RegisterResource(exe, rtRCData, u"ZELMOTEST", Bytes(kNamedRCData));
  RegisterResource(exe, rtRCData, tk::Word{101}, Bytes(kNumberedRCData));
  RegisterResource(exe, u"GIF", u"FOUNTAIN", Bytes(kGifData));
  for (const TestString& s : kTestStrings) {
    const tk::Word block = static_cast<tk::Word>(s.Id / 16 + 1);
    RegisterResource(exe, rtString, block, StringBlock(block));
  }
}
#endif

}  // namespace testsupport
