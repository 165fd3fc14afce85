// Reading the shell's drag-and-drop blocks within their bytes.
#include "toolkit/rtl/ShellDropBlocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The NUL-terminated names in characters of `Char` from the start of `bytes`; stops at the empty name or
// at the end of the bytes, where an unterminated name is dropped.
template <class Char, class Add>
void ReadNames(std::span<const Byte> bytes, Add add) {
  const size_t count = bytes.size() / sizeof(Char);
  std::basic_string<Char> name;
  for (size_t i = 0; i < count; ++i) {
    Char c;
    std::memcpy(&c, bytes.data() + i * sizeof(Char), sizeof(Char));
    if (c != 0) {
      name += c;
      continue;
    }
    if (name.empty()) return;
    add(name);
    name.clear();
  }
}

}  // namespace

std::vector<WideString> ParseDropFiles(std::span<const Byte> block) {
  std::vector<WideString> files;
  if (block.size() < kDropFilesHeaderSize) return files;
  const Cardinal offset = LoadU32LE(block.data());
  // Names that would overlap the header are no list another program meant.
  if (offset < kDropFilesHeaderSize || offset >= block.size()) return files;
  const std::span<const Byte> names = block.subspan(offset);
  if (LoadU32LE(block.data() + kDropFilesWideFlagOffset) != 0)
    ReadNames<char16_t>(names, [&](const std::u16string& name) { files.push_back(name); });
  else
    ReadNames<char>(names, [&](const std::string& name) { files.push_back(AnsiToWide(name)); });
  return files;
}

std::vector<AnsiString> ParseFileGroupDescriptor(std::span<const Byte> block) {
  std::vector<AnsiString> names;
  if (block.size() < 4) return names;
  const Cardinal count = LoadU32LE(block.data());
  const size_t fit = (block.size() - 4) / kFileDescriptorSize;
  for (size_t i = 0; i < count && i < fit; ++i) {
    const auto* name =
        reinterpret_cast<const char*>(block.data() + 4 + i * kFileDescriptorSize + kFileDescriptorNameOffset);
    names.emplace_back(name, strnlen(name, kFileDescriptorNameChars));
  }
  return names;
}

AnsiString ParseNulTerminatedText(std::span<const Byte> block) {
  if (block.empty()) return {};
  const auto* text = reinterpret_cast<const char*>(block.data());
  return AnsiString(text, strnlen(text, block.size()));
}

WideString ParseNulTerminatedWideText(std::span<const Byte> block) {
  WideString text(block.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), block.data(), text.size() * 2);
  text.resize(std::min(text.size(), text.find(u'\0')));
  return text;
}

}  // namespace tk
