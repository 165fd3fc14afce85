// The shell formats: building a file list, and reading file lists, descriptors and links within their
// blocks.
#include "toolkit/controls/DragFormats.h"

#include <cstring>

#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/LockedBlock.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ShellDropBlocks.h"

// DROPFILES and the file descriptors need windows.h first.
// clang-format off
#include <shlobj.h>
// clang-format on

namespace tk {

namespace {

// Builds and reads global memory blocks in the shell's drag formats. Each reader holds the block
// locked only for its own call and returns the parsed or copied contents. The assertions tie the
// layout constants to the system's structures, so that a mismatch stops the build.
static_assert(sizeof(FILEDESCRIPTORA) == kFileDescriptorSize &&
                  offsetof(FILEDESCRIPTORA, cFileName) == kFileDescriptorNameOffset,
              "the descriptor layout other programs write");
static_assert(sizeof(DROPFILES) == kDropFilesHeaderSize &&
                  offsetof(DROPFILES, fWide) == kDropFilesWideFlagOffset,
              "the file list header other programs write");

}  // namespace

Word CF_FileGroupDescriptor() {
  // Registered on the first call only; later calls return the stored id.
  static const Word format = TClipboard::RegisterFormat("FileGroupDescriptor");
  return format;
}

Word CF_URL() {
  static const Word format = TClipboard::RegisterFormat("UniformResourceLocator");
  return format;
}

HGLOBAL MakeDropFiles(const std::vector<WideString>& files) {
  // Starts at 1 for the empty name that ends the list: "a" and "bc" need 1 + 2 + 3 = 6 characters,
  // 12 bytes after the header.
  size_t chars = 1;
  for (const WideString& f : files) chars += f.size() + 1;
  const size_t size = sizeof(DROPFILES) + chars * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) RaiseLastOSError();
  auto* bytes = static_cast<Byte*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    RaiseLastOSError();
  }
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(bytes, &header, sizeof(header));
  Byte* p = bytes + sizeof(DROPFILES);
  for (const WideString& f : files) {
    std::memcpy(p, f.data(), f.size() * sizeof(char16_t));
    // Steps over one character more than was copied; GMEM_ZEROINIT has already made it the NUL,
    // and likewise the final empty name.
    p += (f.size() + 1) * sizeof(char16_t);
  }
  GlobalUnlock(block);
  return block;
}

std::vector<WideString> ReadDropFiles(HGLOBAL block) {
  TLockedBlock bytes(block);
  return ParseDropFiles(bytes.Span());
}

std::vector<AnsiString> ReadFileGroupDescriptor(HGLOBAL block) {
  TLockedBlock bytes(block);
  return ParseFileGroupDescriptor(bytes.Span());
}

AnsiString ReadUrl(HGLOBAL block) {
  TLockedBlock bytes(block);
  return ParseNulTerminatedText(bytes.Span());
}

std::vector<Byte> ReadGlobalBlock(HGLOBAL block) {
  TLockedBlock bytes(block);
  // The copy is complete before `bytes` goes out of scope.
  return std::vector<Byte>(bytes.Span().begin(), bytes.Span().end());
}

}  // namespace tk
