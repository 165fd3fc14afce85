// Helpers of the GIF tests: byte builders for hand-made GIF streams and loading from bytes.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/MemoryStream.h"

namespace gif_test {

using Bytes = std::vector<unsigned char>;

// A growing byte string with little-endian helpers.
struct TBytes {
  Bytes b;
  TBytes& operator<<(int v) {
    b.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  TBytes& operator<<(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  TBytes& Word(int v) { return *this << (v & 0xFF) << ((v >> 8) & 0xFF); }
  TBytes& Add(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

// "GIF89a", a screen of w x h and a global table of 2^(bits) entries (grey levels), or none for bits 0.
inline TBytes Header(int w, int h, int bits = 1) {
  TBytes t;
  t << "GIF89a";
  t.Word(w).Word(h);
  t << (bits ? 0x80 | (bits - 1) : 0) << 0 << 0;
  for (int i = 0; i < (bits ? 1 << bits : 0); ++i) t << i << i << i;
  return t;
}

// An image descriptor without a local table.
inline TBytes Descriptor(int left, int top, int w, int h, int packed = 0) {
  TBytes t;
  t << 0x2C;
  t.Word(left).Word(top).Word(w).Word(h);
  t << packed;
  return t;
}

// Packs codes of the given widths least significant bit first into sub-blocks (each of at most
// `blockSize` bytes), with the minimum code size before them and the terminator after.
inline Bytes CodeStream(int minCodeSize, std::initializer_list<std::pair<int, int>> codes,
                        int blockSize = 255, bool terminator = true) {
  Bytes data;
  unsigned acc = 0;
  int n = 0;
  for (auto [code, width] : codes) {
    acc |= static_cast<unsigned>(code) << n;
    n += width;
    while (n >= 8) {
      data.push_back(static_cast<unsigned char>(acc));
      acc >>= 8;
      n -= 8;
    }
  }
  if (n > 0) data.push_back(static_cast<unsigned char>(acc));
  Bytes out{static_cast<unsigned char>(minCodeSize)};
  for (size_t at = 0; at < data.size(); at += static_cast<size_t>(blockSize)) {
    const size_t len = std::min(data.size() - at, static_cast<size_t>(blockSize));
    out.push_back(static_cast<unsigned char>(len));
    out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + len));
  }
  if (terminator) out.push_back(0);
  return out;
}

// A fixture made by make-fixtures.sh (in ZELMO_GIF_FIXTURES), as the Windows build reaches it under Wine.
inline std::string FixturePath(const std::string& name) {
  const char* base = std::getenv("ZELMO_GIF_FIXTURES");
  std::string path = std::string(base ? base : ".") + "/" + name;
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  return path;
}

inline Bytes ReadFile(const std::string& path) {
  tk::TMemoryStream s;
  s.LoadFromFile(path);
  const auto* p = static_cast<const unsigned char*>(s.Memory());
  return Bytes(p, p + s.Size());
}

inline void LoadBytes(tk::TGIFPictureCore& picture, const Bytes& bytes) {
  tk::TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<tk::Longint>(bytes.size()));
  s.SetPosition(0);
  picture.ReadStream(&s);
}

inline Bytes SaveBytes(tk::TGIFPictureCore& picture) {
  tk::TMemoryStream s;
  picture.WriteStream(&s);
  const auto* p = static_cast<const unsigned char*>(s.Memory());
  return Bytes(p, p + s.Size());
}

// Collects warnings.
struct TWarnings {
  std::vector<std::string> texts;
  void OnWarning(tk::TObject*, int, const tk::AnsiString& message) { texts.push_back(message); }
  void Attach(tk::TGIFPictureCore& picture) {
    picture.OnWarning = tk::TGIFWarning(this, &TWarnings::OnWarning);
  }
};

}  // namespace gif_test
