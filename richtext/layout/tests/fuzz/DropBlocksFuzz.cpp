// Fuzz target: the blocks other programs hand the rich-text controls by drag and drop and the clipboard.
// The first byte picks the reader (file list, file group descriptor, 8-bit and UTF-16 text, the component's
// own format behind its length, the source folder of "HTML Format", a packed DIB); the rest is the block.
// Readers may refuse a block; they must not read outside it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "richtext/layout/DropData.h"
#include "toolkit/imaging/BmpFile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ShellDropBlocks.h"

using namespace tk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const Byte> block(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(block.data()), block.size());
  switch (data[0] % 7) {
    case 0:
      for (const WideString& name : ParseDropFiles(block))
        if (name.empty()) __builtin_trap();
      break;
    case 1:
      for (const AnsiString& name : ParseFileGroupDescriptor(block))
        if (name.size() > kFileDescriptorNameChars) __builtin_trap();
      break;
    case 2:
      if (ParseNulTerminatedText(block).size() > block.size()) __builtin_trap();
      break;
    case 3:
      if (ParseNulTerminatedWideText(block).size() * 2 > block.size()) __builtin_trap();
      break;
    case 4: {
      const std::string_view rpf = RPFBlockContent(text);
      if (!rpf.empty() && (rpf.data() < text.data() || rpf.data() + rpf.size() > text.data() + text.size()))
        __builtin_trap();
      break;
    }
    case 5: {
      const AnsiString folder = HTMLSourceFolder(text);
      // Only a drive's folder: "X:\...\".
      if (!folder.empty() && (folder.size() < 3 || folder[1] != ':' || folder.back() != '\\'))
        __builtin_trap();
      break;
    }
    default:
      try {
        (void)ReadPackedDib(block);
      } catch (const EInvalidGraphic&) {
        // Refused: a damaged or lying DIB.
      }
      break;
  }
  return 0;
}
