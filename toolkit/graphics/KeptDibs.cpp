// The kept DIB sections: a few megabytes of them, the oldest deleted first.
#include "toolkit/graphics/KeptDibs.h"

#include <cstddef>
#include <deque>
#include <mutex>

#include "toolkit/imaging/DibFormat.h"

namespace tk {

namespace {

// Room for a large form's image and its controls' caches; a program's images outlive few forms.
constexpr std::size_t kKeptBytes = std::size_t{8} << 20;
constexpr std::size_t kKeptCount = 64;

// Size, depth and byte count are recorded when a section is kept, so lookups and the running total
// need no GDI calls.
struct TKeptDib {
  HBITMAP Handle;
  void* Bits;
  LONG Width, Height;
  WORD BitCount;
  std::size_t Bytes;
};

class TKeptDibs {
 public:
  ~TKeptDibs() {
    for (const TKeptDib& kept : FDibs) DeleteObject(kept.Handle);
  }

  HBITMAP Take(LONG width, LONG height, WORD bitCount, void** bits) {
    const std::lock_guard<std::mutex> lock(FLock);
    for (auto it = FDibs.begin(); it != FDibs.end(); ++it)
      if (it->Width == width && it->Height == height && it->BitCount == bitCount) {
        // Copied before the erase, which invalidates the iterator. From here the handle is the
        // caller's, and the total stops counting its bytes.
        const TKeptDib kept = *it;
        FDibs.erase(it);
        FBytes -= kept.Bytes;
        *bits = kept.Bits;
        return kept.Handle;
      }
    return nullptr;
  }

  void Keep(const TKeptDib& dib) {
    const std::lock_guard<std::mutex> lock(FLock);
    FDibs.push_back(dib);
    FBytes += dib.Bytes;
    // The newest section is at the back and takes at most half of kKeptBytes, so the loop ends
    // before reaching it. Three 1024x768 sections of 32 bits, 3,145,728 bytes each, make
    // 9,437,184, over the 8,388,608 allowed, so the oldest goes.
    while (FBytes > kKeptBytes || FDibs.size() > kKeptCount) {
      FBytes -= FDibs.front().Bytes;
      DeleteObject(FDibs.front().Handle);
      FDibs.pop_front();
    }
  }

 private:
  std::mutex FLock;
  std::deque<TKeptDib> FDibs;
  std::size_t FBytes = 0;
};

TKeptDibs& Kept() {
  static TKeptDibs kept;
  return kept;
}

bool KeptKind(WORD bitCount, DWORD compression) {
  return (bitCount == 24 || bitCount == 32) && compression == BI_RGB;
}

}  // namespace

HBITMAP TakeKeptDib(const TDibInfo& info, void** bits) {
  *bits = nullptr;
  if (!KeptKind(info.Header.biBitCount, info.Header.biCompression)) return nullptr;
  return Kept().Take(info.Header.biWidth, info.Header.biHeight, info.Header.biBitCount, bits);
}

void KeepOrDeleteDib(HBITMAP bitmap) {
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; a device-dependent bitmap yields
  // just the smaller BITMAP and is deleted below. A section made over a file mapping has
  // dshSection set and is not kept either.
  if (GetObjectW(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBits && !dib.dshSection &&
      KeptKind(dib.dsBmih.biBitCount, dib.dsBmih.biCompression) &&
      std::size_t(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight <= kKeptBytes / 2) {
    Kept().Keep({bitmap, dib.dsBm.bmBits, dib.dsBmih.biWidth, dib.dsBmih.biHeight, dib.dsBmih.biBitCount,
                 std::size_t(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight});
    return;
  }
  DeleteObject(bitmap);
}

}  // namespace tk
