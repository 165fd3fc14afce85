// Reading the rich-text blocks of other programs within their bytes.
#include "richtext/layout/DropData.h"

#include <algorithm>
#include <cctype>

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The URL's %XX escapes decoded; false for a broken escape.
bool PercentDecode(std::string_view url, std::string& out) {
  out.clear();
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      out += url[i];
      continue;
    }
    if (i + 2 >= url.size()) return false;
    const int high = HexDigitValue(url[i + 1]), low = HexDigitValue(url[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

}  // namespace

std::string_view RPFBlockContent(std::string_view block) {
  if (block.size() < 4) return {};
  const Cardinal length = LoadU32LE(reinterpret_cast<const Byte*>(block.data()));
  // A length past the block's end: not ours to read, and not to be guessed at.
  if (length > block.size() - 4) return {};
  return block.substr(4, length);
}

AnsiString LinkTitleFromFileName(const AnsiString& fileName) {
  return fileName.size() >= 5 ? fileName.substr(0, fileName.size() - 4) : fileName;
}

AnsiString HTMLSourceFolder(std::string_view block) {
  static constexpr std::string_view kSourceUrl = "SourceURL:";
  static constexpr std::string_view kFile = "file:";
  // The description's header ends where the HTML begins; a "SourceURL:" inside the page is text.
  block = block.substr(0, std::min(block.size(), block.find('<')));
  const size_t at = block.find(kSourceUrl);
  if (at == std::string_view::npos) return {};
  std::string_view url = block.substr(at + kSourceUrl.size());
  url = url.substr(0, std::min(url.size(), url.find_first_of(std::string_view("\0\n\r", 3))));
  if (!StartsWithNoCase(url, kFile)) return {};
  std::string path;
  if (!PercentDecode(url.substr(kFile.size()), path)) return {};
  // "file:///C:/x", "file://C:/x" and "file:/C:/x" all name the drive's path; anything else after the
  // slashes (a server, "?" or "." of a device path) is not a local drive.
  path.erase(0, path.find_first_not_of('/'));
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                     path[1] == ':' && (path[2] == '/' || path[2] == '\\');
  if (!drive) return {};
  if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return {};
  std::replace(path.begin(), path.end(), '/', '\\');
  path.resize(path.find_last_of('\\') + 1);
  return Utf8ToAnsi(path);
}

}  // namespace tk
