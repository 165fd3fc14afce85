// The shell formats: building a file list, and reading file lists, descriptors and links within their
// blocks.
#include "toolkit/controls/DragFormats.h"

#include <cstring>

#include "toolkit/controls/Clipboard.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/WideConvert.h"

// DROPFILES and the file descriptors need windows.h first.
// clang-format off
#include <shlobj.h>
// clang-format on

namespace tk {

namespace {

constexpr size_t kDescriptorSize = sizeof(FILEDESCRIPTORA);
constexpr size_t kNameOffset = offsetof(FILEDESCRIPTORA, cFileName);
static_assert(kDescriptorSize == 332 && kNameOffset == 72, "the descriptor layout other programs write");

// A global block's bytes, locked for a scope; empty when the block cannot be locked.
class TBlockBytes {
 public:
  explicit TBlockBytes(HGLOBAL block) : block_(block) {
    if (block_) data_ = static_cast<const Byte*>(GlobalLock(block_));
    if (data_) size_ = GlobalSize(block_);
  }
  ~TBlockBytes() {
    if (data_) GlobalUnlock(block_);
  }
  TBlockBytes(const TBlockBytes&) = delete;
  TBlockBytes& operator=(const TBlockBytes&) = delete;
  const Byte* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  HGLOBAL block_;
  const Byte* data_ = nullptr;
  size_t size_ = 0;
};

// The NUL-terminated names from `offset` on, in characters of `Char`; stops at the empty name or at the
// end of the bytes, where an unterminated name is dropped.
template <class Char, class Out>
void ReadNames(const Byte* bytes, size_t size, size_t offset, Out add) {
  size_t count = offset < size ? (size - offset) / sizeof(Char) : 0;
  const Byte* p = bytes + offset;
  std::basic_string<Char> name;
  for (size_t i = 0; i < count; ++i) {
    Char c;
    std::memcpy(&c, p + i * sizeof(Char), sizeof(Char));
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

Word CF_FileGroupDescriptor() {
  static const Word format = TClipboard::RegisterFormat("FileGroupDescriptor");
  return format;
}

Word CF_URL() {
  static const Word format = TClipboard::RegisterFormat("UniformResourceLocator");
  return format;
}

HGLOBAL MakeDropFiles(const std::vector<WideString>& files) {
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
    p += (f.size() + 1) * sizeof(char16_t);
  }
  GlobalUnlock(block);
  return block;
}

std::vector<WideString> ReadDropFiles(HGLOBAL block) {
  std::vector<WideString> files;
  TBlockBytes bytes(block);
  if (!bytes.Data() || bytes.Size() < sizeof(DROPFILES)) return files;
  DROPFILES header;
  std::memcpy(&header, bytes.Data(), sizeof(header));
  if (header.fWide)
    ReadNames<char16_t>(bytes.Data(), bytes.Size(), header.pFiles,
                        [&](const std::u16string& name) { files.push_back(name); });
  else
    ReadNames<char>(bytes.Data(), bytes.Size(), header.pFiles,
                    [&](const std::string& name) { files.push_back(AnsiToWide(name)); });
  return files;
}

std::vector<AnsiString> ReadFileGroupDescriptor(HGLOBAL block) {
  std::vector<AnsiString> names;
  TBlockBytes bytes(block);
  if (!bytes.Data() || bytes.Size() < sizeof(UINT)) return names;
  UINT count;
  std::memcpy(&count, bytes.Data(), sizeof(count));
  const size_t fit = (bytes.Size() - sizeof(UINT)) / kDescriptorSize;
  for (size_t i = 0; i < count && i < fit; ++i) {
    const char* name =
        reinterpret_cast<const char*>(bytes.Data() + sizeof(UINT) + i * kDescriptorSize + kNameOffset);
    names.emplace_back(name, strnlen(name, MAX_PATH));
  }
  return names;
}

AnsiString ReadUrl(HGLOBAL block) {
  TBlockBytes bytes(block);
  if (!bytes.Data()) return {};
  const char* text = reinterpret_cast<const char*>(bytes.Data());
  return AnsiString(text, strnlen(text, bytes.Size()));
}

}  // namespace tk
