// Helper of the Python differential test: reads lines "E <UTF-16LE hex>" or "D <bytes hex>" and answers
// each with the hex of Utf8EncodeText or of Utf8DecodeText's UTF-16LE result ("-" for an empty one).
#include <iostream>
#include <string>

#include "unicode_controls/WideCodecs.h"

namespace {
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out.empty() ? "-" : out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}
}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 2) continue;
    const std::string bytes = Unhex(line.substr(2));
    if (line[0] == 'E') {
      tk::WideString wide;
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
      std::cout << Hex(tk::Utf8EncodeText(wide)) << '\n';
    } else {
      std::string out;
      for (char16_t c : tk::Utf8DecodeText(bytes)) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
      }
      std::cout << Hex(out) << '\n';
    }
  }
  return 0;
}
