// Benchmark: unpacking the generated packed skin, scaled to about 8 MiB of entries, by the convertor
// (ReadSkinPack over the file's bytes lent in memory) beside a plain zlib loop over the same entries in the
// same run: the header walked by hand and each entry inflated at once into a buffer of its stored size.
// Times are medians of several runs in the thread's CPU time; the ratio is ours to the plain loop's.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "skins/core/SkinPack.h"
#include "tests/support/Bench.h"
#include "toolkit/base/Endian.h"

using namespace tk;

namespace {

constexpr int kRuns = 15;

struct TPlainEntry {
  std::string Name;
  std::vector<Byte> Data;
};

// The plain loop: no bounds beyond what zlib needs, no streams; what the convertor's checks and streams
// cost shows against it.
std::vector<TPlainEntry> InflatePlainly(const std::vector<Byte>& packed) {
  std::vector<TPlainEntry> entries;
  std::size_t pos = 8;
  const auto count = Longint(LoadU32LE(packed.data() + 4));
  for (Longint i = 0; i < count; ++i) {
    TPlainEntry e;
    const auto nameLength = LoadU32LE(packed.data() + pos);
    e.Name.assign(reinterpret_cast<const char*>(packed.data()) + pos + 4, nameLength);
    pos += 4 + nameLength;
    e.Data.resize(LoadU32LE(packed.data() + pos));
    pos += 4;
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Byte*>(packed.data() + pos);
    z.avail_in = uInt(packed.size() - pos);
    z.next_out = e.Data.data();
    z.avail_out = uInt(e.Data.size());
    const int result = inflate(&z, Z_FINISH);
    pos += z.total_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END) {
      std::fprintf(stderr, "entry %d does not inflate plainly (%d)\n", int(i), result);
      std::exit(1);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::unique_ptr<TskSkinConvertor> Unpack(TMemoryStream& packed) {
  auto convertor = std::make_unique<TskSkinConvertor>();
  convertor->LendPackStream(&packed);
  ReadSkinPack(convertor);
  return convertor;
}

bool SameBytes(TMemoryStream* stream, const std::vector<Byte>& bytes) {
  return stream->Size() == Int64(bytes.size()) &&
         (bytes.empty() || std::memcmp(std::as_const(*stream).Memory(), bytes.data(), bytes.size()) == 0);
}

}  // namespace

int main() {
  testsupport::KeepFreedMemoryWarm();
  std::ifstream in(ZELMO_SCALED_SKIN, std::ios::binary);
  const std::vector<Byte> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (file.size() < 8) {
    std::fprintf(stderr, "no packed skin at %s\n", ZELMO_SCALED_SKIN);
    return 1;
  }
  TMemoryStream packed;
  packed.Write(file.data(), Longint(file.size()));

  // Both read the same entries to the same bytes.
  const auto plain = InflatePlainly(file);
  const auto ours = Unpack(packed);
  std::size_t entryBytes = 0;
  bool same = ours->ImageData.size() + 1 == plain.size() && SameBytes(ours->Options.get(), plain[0].Data);
  for (std::size_t i = 1; same && i < plain.size(); ++i)
    same = ours->ImageData[i - 1].FileName == plain[i].Name.c_str() &&
           SameBytes(ours->ImageData[i - 1].Stream.get(), plain[i].Data);
  for (const auto& e : plain) entryBytes += e.Data.size();
  if (!same) {
    std::fprintf(stderr, "the convertor and the plain loop read different entries\n");
    return 1;
  }

  const double oursSeconds = testsupport::MedianCpuSeconds(kRuns, [&] { return Unpack(packed); });
  const double plainSeconds = testsupport::MedianCpuSeconds(kRuns, [&] { return InflatePlainly(file); });
  const double mib = double(entryBytes) / (1 << 20);
  std::printf("packed skin: %zu entries, %.1f MiB unpacked from %.2f MiB\n", plain.size(), mib,
              double(file.size()) / (1 << 20));
  std::printf("  convertor    %7.2f ms  %7.1f MiB/s\n", oursSeconds * 1e3, mib / oursSeconds);
  std::printf("  plain zlib   %7.2f ms  %7.1f MiB/s\n", plainSeconds * 1e3, mib / plainSeconds);
  std::printf("  ours %.2fx (goal: within 1.30x)\n", oursSeconds / plainSeconds);
  return 0;
}
