// Benchmark: decoding and encoding of generated GIFs (one large frame of noise, which keeps the LZW table
// resetting, and many small animated frames of smooth content) beside Debian's giflib in the same run,
// reported as times and as our time over giflib's.
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

// Times GIF encoding and decoding by TGIFPictureCore against giflib on the same generated frames.
// main builds two frame sets, encodes each once with both libraries, then has each library decode
// both files and finally times the two encoders. A frame travels as one colour index per pixel,
// row by row, and both sides are given the same 256 greys. Input and output stay in byte vectors,
// so no disk access enters the times.
struct TFrameData {
  int width, height;
  std::vector<Byte> pixels;
};

std::vector<TFrameData> Noise() {
  // The fixed seed gives the same pixels on each run, so times and file sizes can be compared
  // between runs.
  std::mt19937 rng(7);
  TFrameData f{1000, 1000, std::vector<Byte>(1000000)};
  for (Byte& p : f.pixels) p = static_cast<Byte>(rng());
  return {f};
}

std::vector<TFrameData> SmallAnimation() {
  std::vector<TFrameData> frames;
  for (int i = 0; i < 300; ++i) {
    TFrameData f{64, 64, std::vector<Byte>(64 * 64)};
    // The indices form diagonal bands that move one pixel per frame: x = 10, y = 20 in frame 6
    // gives 36 / 4 = 9. The remainder keeps them below 64, as in the last frame's corner, where
    // 425 / 4 = 106 becomes 42.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        f.pixels[static_cast<size_t>(y * 64 + x)] = static_cast<Byte>((x + y + i) / 4 % 64);
    frames.push_back(std::move(f));
  }
  return frames;
}

// Builds the picture in our tree: a 256-entry global table and the frames.
void Fill(TGIFPictureCore& picture, const std::vector<TFrameData>& frames) {
  // The multiplication repeats one byte in all three channels, 128 giving 0x808080, so the order
  // of red and blue does not matter and the table equals the one TheirEncode builds.
  for (int i = 0; i < 256; ++i) picture.GlobalColorTable()->Add(static_cast<Cardinal>(i * 0x010101));
  for (const TFrameData& source : frames) {
    auto* frame = Create<TGIFSubImage>(&picture);
    picture.Frames->Add(frame);
    frame->SetFrameBounds(0, 0, source.width, source.height);
    frame->PixelData = source.pixels;
  }
}

std::vector<Byte> OurEncode(const std::vector<TFrameData>& frames) {
  TGIFPictureCore picture;
  Fill(picture, frames);
  TMemoryStream s;
  picture.WriteStream(&s);
  // The bytes are copied out because the stream is local and its memory does not outlast this
  // call.
  const auto* p = static_cast<const Byte*>(s.Memory());
  return std::vector<Byte>(p, p + s.Size());
}

void OurDecode(const std::vector<Byte>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  // Writing leaves the position at the end; without the rewind ReadStream would start where no
  // data is left.
  s.SetPosition(0);
  TGIFPictureCore picture;
  picture.ReadStream(&s);
}

// A read position over a vector it does not own; the vector must outlive the giflib handle that
// reads through it.
struct TMemoryReader {
  const std::vector<Byte>* bytes;
  size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<TMemoryReader*>(gif->UserData);
  // Near the end fewer bytes are returned than asked for, and 0 once all are read: with 10 bytes,
  // at = 8 and n = 5, count is 2. Since at never passes the size, the unsigned subtraction cannot
  // wrap.
  const size_t count = std::min(static_cast<size_t>(n), r->bytes->size() - r->at);
  std::memcpy(out, r->bytes->data() + r->at, count);
  r->at += count;
  return static_cast<int>(count);
}

int WriteMemory(GifFileType* gif, const GifByteType* in, int n) {
  static_cast<std::vector<Byte>*>(gif->UserData)
      ->insert(static_cast<std::vector<Byte>*>(gif->UserData)->end(), in, in + n);
  return n;
}

void TheirDecode(const std::vector<Byte>& bytes) {
  TMemoryReader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadMemory, &error);
  // The null test comes first so that DGifSlurp never gets a failed handle. A failure is only
  // printed; the run is still timed.
  if (!gif || DGifSlurp(gif) != GIF_OK) std::fprintf(stderr, "giflib failed to decode\n");
  DGifCloseFile(gif, &error);
}

std::vector<Byte> TheirEncode(const std::vector<TFrameData>& frames) {
  std::vector<Byte> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteMemory, &error);
  std::vector<GifColorType> colors(256);
  for (int i = 0; i < 256; ++i)
    colors[static_cast<size_t>(i)] = {GifByteType(i), GifByteType(i), GifByteType(i)};
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  EGifPutScreenDesc(gif, frames[0].width, frames[0].height, 8, 0, map);
  for (const TFrameData& f : frames) {
    // The null colour map makes each frame use the global map set with the screen descriptor.
    EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, nullptr);
    for (int y = 0; y < f.height; ++y)
      EGifPutLine(gif, const_cast<GifPixelType*>(f.pixels.data() + static_cast<size_t>(y) * f.width),
                  f.width);
  }
  // Closing writes the GIF trailer, so out is complete only after this call. The map is freed
  // separately because giflib keeps its own copy.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// The best of several runs, in milliseconds.
double Time(const std::function<void()>& work, int runs = 7) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    // Taking the minimum drops runs that were slowed down by other activity on the machine.
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// A ratio above 1 means our side is slower: 12 ms against 8 ms prints 1.50.
void Report(const char* what, double ours, double theirs) {
  std::printf("%-40s ours %8.2f ms   giflib %8.2f ms   ratio %.2f\n", what, ours, theirs, ours / theirs);
}

}  // namespace

int main() {
  struct Set {
    const char* name;
    std::vector<TFrameData> frames;
  };
  Set sets[] = {{"noise 1000x1000", Noise()}, {"300 frames of 64x64", SmallAnimation()}};
  for (Set& set : sets) {
    // Both files are made once, outside the timed lambdas, so the decode figures contain no
    // encoding.
    const std::vector<Byte> ours = OurEncode(set.frames), theirs = TheirEncode(set.frames);
    // The temporary string lives until Report returns, which keeps its c_str() valid. C++ leaves
    // the order of the two Time calls open, so either library may run first.
    Report((std::string("decode ") + set.name + " (our file)").c_str(), Time([&] { OurDecode(ours); }),
           Time([&] { TheirDecode(ours); }));
    Report((std::string("decode ") + set.name + " (giflib's file)").c_str(), Time([&] { OurDecode(theirs); }),
           Time([&] { TheirDecode(theirs); }));
    Report((std::string("encode ") + set.name).c_str(), Time([&] { OurEncode(set.frames); }),
           Time([&] { TheirEncode(set.frames); }));
    std::printf("%-40s ours %zu bytes, giflib %zu bytes\n", (std::string("size ") + set.name).c_str(),
                ours.size(), theirs.size());
  }
  return 0;
}
