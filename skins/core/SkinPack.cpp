// The packed skin reader.
#include "skins/core/SkinPack.h"

#include <algorithm>
#include <array>

#include "skins/core/SkinLoadError.h"
#include "skins/core/ZlibStream.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

const char* const SNotPackedSkin = "Loaded data is not a packed skin file";
const char* const STextTooLarge = "The skin's text is larger than 8 MiB";

namespace {

const char* const STruncated = "The packed skin file is truncated";
const char* const SBadCount = "The packed skin file has an invalid entry count";
const char* const SBadName = "The packed skin file has an invalid entry name";
const char* const SBadSize = "The packed skin file has an invalid entry size";

constexpr std::array<Byte, 4> Magic = {'A', 'S', 'z', 'f'};
// The least an entry takes: its name length, a one-byte name, its size and the shortest zlib stream.
constexpr Int64 MinEntryBytes = 4 + 1 + 4 + 8;

// Reads the packed header fields, each bounded by the bytes that remain.
class TPackHeaderReader {
 public:
  explicit TPackHeaderReader(TStream* s) : FStream(s), FEnd(s->Size()) {}

  Int64 Remaining() { return std::max<Int64>(0, FEnd - FStream->Position()); }

  void ReadExactly(void* buffer, Longint count) {
    if (count > Remaining() || FStream->Read(buffer, count) != count) throw ESkinLoadError(STruncated);
  }
  Longint ReadInt32() {
    Byte b[4];
    ReadExactly(b, 4);
    return static_cast<Longint>(LoadU32LE(b));
  }

 private:
  TStream* FStream;  // borrowed: the pack stream
  Int64 FEnd;
};

bool IsOptionsName(const AnsiString& name) { return SameText(name, "Options.dat"); }

bool HasBitmapExtension(const AnsiString& name) {
  const auto dot = name.rfind('.');
  return dot != AnsiString::npos && SameText(std::string_view(name).substr(dot), ".BMP");
}

// Exactly `size` inflated bytes of the stream that starts at the pack's position, after which the stream
// must end; the pack stream is left just behind it. `z` is the load's one inflate state, started afresh.
std::unique_ptr<TMemoryStream> InflateEntry(TZDecompressionStream& z, Longint size) {
  auto out = std::make_unique<TMemoryStream>();
  z.StartNext(size);
  // Inflated straight into the entry's memory, which grows with what arrives (doubling its steps): the
  // declared size is only a claim, and a few bytes may declare 16 MiB.
  Longint done = 0;
  for (Longint step = 64 << 10; done < size; step = std::min<Longint>(2 * step, 16 << 20)) {
    const Longint n = std::min(step, size - done);
    out->SetSize(done + n);
    z.ReadBuffer(static_cast<Byte*>(out->Memory()) + done, n);
    done += n;
  }
  z.ExpectEnd();
  out->SetPosition(0);
  return out;
}

void ReadEntries(TskSkinConvertor& c) {
  TStream* pack = c.PackStream();
  pack->SetPosition(0);
  TPackHeaderReader header(pack);
  std::array<Byte, 4> magic{};
  if (header.Remaining() < 4 || pack->Read(magic.data(), 4) != 4 || magic != Magic)
    throw Exception(SNotPackedSkin);
  const Longint count = header.ReadInt32();
  if (count < 0 || count > header.Remaining() / MinEntryBytes) throw ESkinLoadError(SBadCount);
  c.ImageCount = count - 1;
  // One inflate state for every entry: thousands of tiny entries cost what they hold, not a zlib set-up
  // each.
  TZDecompressionStream z(pack, 0);
  Int64 total = 0;
  for (Longint i = 0; i < count; ++i) {
    const Longint nameLength = header.ReadInt32();
    if (nameLength < 1 || nameLength > MaxPackedNameLength) throw ESkinLoadError(SBadName);
    AnsiString name(static_cast<size_t>(nameLength), '\0');
    header.ReadExactly(name.data(), nameLength);
    const Longint size = header.ReadInt32();
    const bool options = IsOptionsName(name);
    total += size;
    if (options && size > MaxPackedOptionsSize) throw ESkinLoadError(STextTooLarge);
    if (size < 0 || size > MaxPackedEntrySize || total > MaxPackedTotalSize) throw ESkinLoadError(SBadSize);
    auto data = InflateEntry(z, size);
    if (options) {
      c.Options = std::move(data);
    } else {
      const bool isBitmap = HasBitmapExtension(name);
      c.ImageData.push_back({std::move(name), isBitmap, std::move(data)});
    }
  }
}

}  // namespace

TskPackedEntries::TskPackedEntries(TskSkinConvertor& packed) {
  FByName.reserve(packed.ImageData.size());
  for (TskImageItem& item : packed.ImageData)
    FByName.try_emplace(UpperCase(item.FileName), item.Stream.get());
}

TMemoryStream* TskPackedEntries::Find(std::string_view name) const {
  const auto it = FByName.find(UpperCase(name));
  return it == FByName.end() ? nullptr : it->second;
}

TK_IMPLEMENT_CLASS(TskSkinConvertor, TPersistent)

TskSkinConvertor::~TskSkinConvertor() = default;

void TskSkinConvertor::SetPackStream(std::unique_ptr<TStream> stream) {
  FOwnedPackStream = std::move(stream);
  FPackStream = FOwnedPackStream.get();
}

void TskSkinConvertor::LendPackStream(TStream* stream) {
  FOwnedPackStream.reset();
  FPackStream = stream;
}

void TskSkinConvertor::Clear() {
  while (!ImageData.empty()) ImageData.pop_back();
  Options.reset();
  FOwnedPackStream.reset();
  FPackStream = nullptr;
}

void ReadSkinPack(std::unique_ptr<TskSkinConvertor>& convertor) {
  ScopeGuard noPartialSkin([&] { convertor.reset(); });
  ReadEntries(*convertor);
  noPartialSkin.Dismiss();
}

void LoadSkinPackFile(const WideString& fileName, std::unique_ptr<TskSkinConvertor>& convertor,
                      bool freeSource) {
  if (!FileExists(fileName)) return;
  if (convertor)
    convertor->Clear();
  else
    convertor = std::make_unique<TskSkinConvertor>();
  auto file = std::make_unique<TMemoryStream>();
  file->LoadFromFile(fileName);
  convertor->SetPackStream(std::move(file));
  ReadSkinPack(convertor);
  if (freeSource) convertor->SetPackStream(nullptr);
}

}  // namespace tk
