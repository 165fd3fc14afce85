// Small packed skins that ask the loader for far more work than their size, one of each shape found: names
// that share one standard hash value, border items scanning the corners of a large image, images whose
// headers declare tens of megapixels, repeated lines, many sections, a long gradient, and texts that hold
// no skin. The loader's tests load each; the skin-load benchmark times each.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "skins/core/tests/CollidingNames.h"
#include "skins/core/tests/PackedSkinBytes.h"

namespace tk::hostile_skins {

using packed_skin_bytes::Bytes;

inline const std::string kGlobal = "[GLOBALINFO]\r\nVERSION=8\r\n";

// Lines of `line` after `head` until the text holds `bytes`.
inline std::string Repeated(std::string head, const std::string& line, size_t bytes) {
  while (head.size() + line.size() <= bytes) head += line;
  return head;
}

// `count` sections whose names share one standard hash value, each naming the first as its parent.
inline std::string CollidingSections(size_t count) {
  const std::vector<std::string> names = colliding_names::Names("S", count);
  std::string text = kGlobal;
  for (const std::string& name : names) text += "[" + name + "]\r\nPARENTCLASS=" + names[0] + "\r\n";
  return text;
}

// One section of `count` image items whose keys share one standard hash value.
inline std::string CollidingKeys(size_t count) {
  std::string text = kGlobal + "[KEYS]\r\n";
  for (const std::string& key : colliding_names::Names("K", count))
    text += key + "=@0000,0000,0001,0001,1,0\r\n";
  return text;
}

// A bottom-up 24-bit bitmap file of one colour.
inline Bytes SolidBmp(int width, int height, Byte blue, Byte green, Byte red) {
  const int stride = (width * 3 + 3) & ~3;
  Bytes bmp = "BM" + packed_skin_bytes::Int32(54 + stride * height) + packed_skin_bytes::Int32(0) +
              packed_skin_bytes::Int32(54) + packed_skin_bytes::Int32(40) + packed_skin_bytes::Int32(width) +
              packed_skin_bytes::Int32(height) + Bytes("\x01\x00\x18\x00", 4) + packed_skin_bytes::Int32(0) +
              packed_skin_bytes::Int32(stride * height) + Bytes(16, '\0');
  Bytes row;
  for (int x = 0; x < width; ++x) row += {char(blue), char(green), char(red)};
  row.resize(size_t(stride), '\0');
  for (int y = 0; y < height; ++y) bmp += row;
  return bmp;
}

// A 2048 x 2048 master bitmap and `items` border items over all of it, whose corners are thirds of it:
// of one geometry each, or each of its own (margins a pixel apart).
inline Bytes CornerScans(int items, bool oneGeometry) {
  std::string text = kGlobal + "MASTERBITMAP=MASTER.BMP\r\n[BORDERS]\r\n";
  for (int i = 0; i < items; ++i) {
    const int margin = oneGeometry ? 682 : 682 - i;
    char value[80];
    std::snprintf(value, sizeof value, "B%d=^0000,0000,2048,2048,%04d,%04d,%04d,%04d,1,0,1,0\r\n", i, margin,
                  margin, margin, margin);
    text += value;
  }
  return packed_skin_bytes::Pack(
      {{"Options.dat", text}, {"MASTER.BMP", SolidBmp(2048, 2048, 0x40, 0x80, 0xC0)}});
}

// A 24-bit master bitmap of side x side pixels, one item over it, and an entry of `zeros` bytes no value
// names (none when 0): every entry stays inflated while the images decode.
inline Bytes MasterOnly(int side, size_t zeros) {
  std::vector<packed_skin_bytes::Entry> entries = {
      {"Options.dat", kGlobal + "MASTERBITMAP=MASTER.BMP\r\n[A]\r\nK=@0000,0000,0001,0001,1,0\r\n"},
      {"MASTER.BMP", SolidBmp(side, side, 0x40, 0x80, 0xC0)}};
  if (zeros) entries.push_back({"ZEROS.BIN", Bytes(zeros, '\0')});
  return packed_skin_bytes::Pack(entries);
}

// A PNG of width x height pixels of 1-bit grey, all black: tiny when compressed.
inline Bytes BlackPng(int width, int height) {
  Bytes png("\x89PNG\r\n\x1A\n", 8);
  const auto chunk = [&](const char* type, const Bytes& body) {
    Bytes typed = Bytes(type, 4) + body;
    Byte be[4];
    StoreU32BE(be, Cardinal(body.size()));
    png += Bytes(reinterpret_cast<char*>(be), 4) + typed;
    StoreU32BE(be, Cardinal(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    png += Bytes(reinterpret_cast<char*>(be), 4);
  };
  Bytes header(13, '\0');
  StoreU32BE(reinterpret_cast<Byte*>(header.data()), Cardinal(width));
  StoreU32BE(reinterpret_cast<Byte*>(header.data()) + 4, Cardinal(height));
  header[8] = 1;  // bit depth; colour type 0, grey
  chunk("IHDR", header);
  chunk("IDAT", packed_skin_bytes::Deflate(Bytes(size_t(height) * size_t(1 + (width + 7) / 8), '\0'), 9));
  chunk("IEND", "");
  return png;
}

// A run-length coded bitmap whose header declares width x height and whose pixels end at once.
inline Bytes EmptyRleBmp(int width, int height) {
  using packed_skin_bytes::Int32;
  return "BM" + Int32(54 + 8 + 2) + Int32(0) + Int32(54 + 8) + Int32(40) + Int32(width) + Int32(height) +
         Bytes("\x01\x00\x08\x00", 4) + Int32(1) + Int32(2) + Int32(0) + Int32(0) + Int32(2) + Int32(0) +
         Bytes("\0\0\0\0\xFF\xFF\xFF\0", 8) + Bytes("\0\1", 2);
}

// A skin naming the file `name` (`bytes`) by `items` "!" items.
inline Bytes NamedImage(const std::string& name, const Bytes& bytes, int items) {
  std::string text = kGlobal + "[IMAGES]\r\n";
  for (int i = 0; i < items; ++i) text += "I" + std::to_string(i) + "=!" + name + "!1!0!2\r\n";
  return packed_skin_bytes::Pack({{"Options.dat", text}, {name, bytes}});
}

inline Bytes Text(const std::string& options) { return packed_skin_bytes::Pack({{"Options.dat", options}}); }

// What a hostile skin must come to.
enum class TOutcome {
  Loads,  // loads whole, quickly
  Fails,  // fails with the loader's error, the skin in use staying
};

struct THostileSkin {
  const char* Name;
  Bytes Packed;
  TOutcome Outcome;
};

// A skin's text of the most bytes it may have (8 MiB).
constexpr size_t kMostTextBytes = 8 << 20;

// Every shape, cheapest first.
inline std::vector<THostileSkin> All() {
  const std::string gradientHead = kGlobal + "[A]\r\nGRADIENTPERCENT=50\r\nGRADIENTDATA=";
  const std::string stop = "255;16711680;50;0;0;";
  std::string sections;
  for (int i = 0; i < 131072; ++i) sections += "[a]\n";
  using enum TOutcome;
  return {
      {"4,000 section names of one standard hash", Text(CollidingSections(4000)), Loads},
      {"8,193 section names of one standard hash", Text(CollidingSections(8193)), Fails},
      {"16,384 keys of one standard hash", Text(CollidingKeys(16384)), Loads},
      {"64 corner scans of one 2048x2048 area", CornerScans(64, true), Loads},
      {"64 corner scans of as many 2048x2048 areas", CornerScans(64, false), Fails},
      {"an 8192x8192 PNG named by three items", NamedImage("BIG.PNG", BlackPng(8192, 8192), 3), Fails},
      {"a 16384x4096 RLE bitmap that stops at once", NamedImage("RLE.BMP", EmptyRleBmp(16384, 4096), 3),
       Fails},
      {"16 MiB of K=1 in one section", Text(Repeated(kGlobal + "[A]\r\n", "K=1\r\n", 16 << 20)), Fails},
      {"8 MiB of K=1 in one section", Text(Repeated(kGlobal + "[A]\r\n", "K=1\r\n", kMostTextBytes)), Fails},
      {"60,000 lines of one image item",
       Text(Repeated(kGlobal + "[A]\r\n", "K=@0000,0000,0001,0001,1,0\r\n", 60000 * 29)), Loads},
      {"16 MiB of one image item", Text(Repeated(kGlobal + "[A]\r\n", "K=!A.BMP!1!0!2\r\n", 16 << 20)),
       Fails},
      {"131,072 sections", Text(sections), Fails},
      {"a gradient of 16 MiB", Text(Repeated(gradientHead, stop, 16 << 20)), Fails},
      {"a gradient of 8 MiB", Text(Repeated(gradientHead, stop, kMostTextBytes)), Fails},
      {"8 MiB of comment lines",
       Text(Repeated(kGlobal, "; " + std::string(60, 'c') + "\r\n", kMostTextBytes)), Loads},
      {"a 30-megapixel PNG named by one item", NamedImage("HUGE.PNG", BlackPng(6000, 5000), 1), Fails},
      {"a PNG of 12 megapixels named by one item", NamedImage("HUGE.PNG", BlackPng(4000, 3000), 1), Loads},
      {"a 4600x4600 master bitmap", MasterOnly(4600, 0), Fails},
      {"a 2048x2048 master bitmap beside 3 MiB of another entry", MasterOnly(2048, 3 << 20), Loads},
  };
}

}  // namespace tk::hostile_skins
