// Small packed skins that ask the loader for far more work than their size, one of each shape found: names
// that share one standard hash value, border items scanning the corners of a large image, images whose
// headers declare tens of megapixels, run-length bitmaps of 12 megapixels in a few bytes, repeated lines,
// many sections, a long gradient, texts that hold no skin, progressive pictures of many scans, repeated PNG
// chunks, out-of-range numbers and long names, and two that are cheap to load and were costly to paint: tiles
// of one pixel, a long chain of parents. The loader's tests load each; the skin-load benchmark times each.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "skins/core/tests/CollidingNames.h"
#include "skins/core/tests/PackedSkinBytes.h"
#include "toolkit/tests/RepeatedJpegScans.h"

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

// A run-length coded bitmap of width x height in two colours, RLE4 when `four`, else RLE8: a run on its
// bottom row, a jump up the picture, a run there and the end, some 90 bytes for any size.
inline Bytes RunLengthBmp(int width, int height, bool four) {
  using packed_skin_bytes::Int32;
  const char one = four ? '\x11' : '\x01';  // colour 1, in both pixels of a byte of RLE4
  const Bytes runs = Bytes{'\xFF', one, 0, 0, 0, 2, 16, 64, '\xFF', one, 0, 1};
  const Bytes colors("\0\0\0\0\x40\x80\xC0\0", 8);
  const int offset = 54 + int(colors.size());
  return "BM" + Int32(offset + int(runs.size())) + Int32(0) + Int32(offset) + Int32(40) + Int32(width) +
         Int32(height) + Bytes("\x01\x00", 2) + Bytes(four ? "\x04\x00" : "\x08\x00", 2) +
         Int32(four ? 2 : 1) + Int32(int(runs.size())) + Int32(0) + Int32(0) + Int32(2) + Int32(0) + colors +
         runs;
}

// A skin whose master bitmap is the file `bytes`, one item over its top-left pixel.
inline Bytes AsMasterBitmap(const Bytes& bytes) {
  return packed_skin_bytes::Pack(
      {{"Options.dat", kGlobal + "MASTERBITMAP=MASTER.BMP\r\n[A]\r\nK=@0000,0000,0001,0001,1,0\r\n"},
       {"MASTER.BMP", bytes}});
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
  // Where not 0, the megabytes the load may add to the process's memory at its peak: the picture the shape
  // asks for and a little more.
  int MostMegabytes = 0;
};

// A skin's text of the most bytes it may have (8 MiB).
constexpr size_t kMostTextBytes = 8 << 20;

// A section whose gradient is one stop of numbers padded with zeros to most of the text's bytes, and `takers`
// sections taking it as their parent's: within the stops' bound, every taker reads the whole text.
inline std::string TakenGradient(int takers) {
  std::string text = kGlobal + "[A]\r\nGRADIENTPERCENT=50\r\nGRADIENTDATA=";
  const std::string stop = "255;16711680;50;0;0;\r\n";
  std::string parents;
  for (int i = 0; i < takers; ++i) parents += "[B" + std::to_string(i) + "]\r\nPARENTCLASS=A\r\n";
  text += std::string(kMostTextBytes - text.size() - stop.size() - parents.size(), '0');
  return text + stop + parents;
}

// A picture file named by one value of a section.
inline Bytes NamedPicture(const std::string& name, const Bytes& bytes) {
  return packed_skin_bytes::Pack(
      {{"Options.dat", kGlobal + "[A]\r\nPATTERN=" + name + "\r\n"}, {name, bytes}});
}

// A progressive JPEG of one grey or colour level, of width x height, whose last scan comes `repeats` more
// times: a few hundred bytes.
inline Bytes RepeatedScans(int width, int height, bool grey, int repeats) {
  const std::vector<Byte> file =
      jpeg_scans::WithLastScanRepeated(jpeg_scans::Encoded(width, height, grey, /*progressive=*/true,
                                                           [](int, int, int c) { return Byte(60 * c); }),
                                       repeats);
  return Bytes(file.begin(), file.end());
}

// A PNG of 16 x 16 black pixels with `count` gAMA chunks before its image data.
inline Bytes RepeatedGamma(int count) {
  Bytes png = BlackPng(16, 16);
  const Bytes gamma("\0\0\0\4gAMA\0\0\xB1\x8F\x0B\xFC\x61\x05", 16);
  constexpr std::size_t kAfterHeader = 8 + 25;  // the signature and IHDR
  Bytes repeated;
  for (int i = 0; i < count; ++i) repeated += gamma;
  png.insert(kAfterHeader, repeated);
  return png;
}

// `count` sections of one name, the first naming a parent of `parentBytes` characters.
inline std::string RepeatedLongParent(int count, std::size_t parentBytes) {
  std::string text = kGlobal + "[A]\r\nPARENTCLASS=" + std::string(parentBytes, 'P') + "\r\nCOLOR=1\r\n";
  for (int i = 1; i < count; ++i) text += "[A]\r\n";
  return text;
}

// A form whose border item has a centre and edges of one pixel, tiled, and a pattern of one pixel over its
// face, over a 64 x 64 master bitmap of one colour (0xC08040 as a pixel reads it).
inline Bytes OnePixelTiles() {
  const std::string text = kGlobal +
                           "MASTERBITMAP=MASTER.BMP\r\n[FORM]\r\nIMAGEPERCENT=100\r\n"
                           "BORDERSMASK=^0000,0000,0005,0005,0002,0002,0002,0002,1,0,4,0\r\n"
                           "PATTERN=~0010,0010,0011,0011,00,0\r\n";
  return packed_skin_bytes::Pack({{"Options.dat", text}, {"MASTER.BMP", SolidBmp(64, 64, 0x40, 0x80, 0xC0)}});
}

// The 250-character name of the i-th section of a chain, marked by `prefix`.
inline std::string ChainName(const std::string& prefix, int i) {
  return prefix + std::to_string(100 + i) + std::string(250 - prefix.size() - 3, 'N');
}

// Sections C0 to C64 of 250-character names, each naming the one before as its parent, and S1 naming C0:
// a foot 64 parents and one parent away from C0. A section apart holds the skin's one PATTERN, so that each
// lookup of one climbs the chains.
inline Bytes LongParentChain() {
  std::string text = kGlobal +
                     "MASTERBITMAP=MASTER.BMP\r\n[OTHER]\r\nPATTERN=~0010,0010,0020,0020,00,0\r\n[" +
                     ChainName("C", 0) + "]\r\nCOLOR=255\r\n";
  for (int i = 1; i <= 64; ++i)
    text += "[" + ChainName("C", i) + "]\r\nPARENTCLASS=" + ChainName("C", i - 1) + "\r\nIMAGEPERCENT=50\r\n";
  text += "[" + ChainName("S", 1) + "]\r\nPARENTCLASS=" + ChainName("C", 0) + "\r\nIMAGEPERCENT=50\r\n";
  return packed_skin_bytes::Pack({{"Options.dat", text}, {"MASTER.BMP", SolidBmp(64, 64, 0x40, 0x80, 0xC0)}});
}

// The extremes of a number a skin file may hold, each read as the key's value.
inline std::vector<std::string> ExtremeValues() {
  return {"-2147483648",          "-4000",      "-1",         "0",    "1",
          "2147483647",           "4294967296", "0x7FFFFFFF", "word", "",
          std::string(60000, '9')};
}

// The sections a form and its controls paint with, one for each extreme, so that a form shown with the
// skin paints every value.
inline const char* const kPaintedSections[] = {"FORM",        "FORMTITLE",  "CAPTION", "TITLEBUTTON",
                                               "BUTTON",      "CHECKBOX",   "PANEL",   "EDIT",
                                               "SPEEDBUTTON", "TOOLBUTTON", "MAINMENU"};

// The sections of a text giving `key` each extreme: a painted section of its own per value (two states,
// so that hot keys are read), the key 500 times in one section, and a chain of 64 parents the last of which
// holds the largest number.
inline std::string SectionsWithExtremes(const std::string& key) {
  std::string text;
  const std::vector<std::string> values = ExtremeValues();
  static_assert(std::size(kPaintedSections) == 11);
  for (size_t i = 0; i < values.size(); ++i)
    text += "[" + std::string(kPaintedSections[i]) + "]\r\n" + key + "=" + values[i] + "\r\nSTATES=2\r\n";
  text += "[REPEATED]\r\n";
  for (int i = 0; i < 500; ++i) text += key + "=" + std::to_string(-4000 * i) + "\r\n";
  text += "[P0]\r\n" + key + "=2147483647\r\nSTATES=2\r\n";
  for (int i = 1; i < 64; ++i)
    text += "[P" + std::to_string(i) + "]\r\nPARENTCLASS=P" + std::to_string(i - 1) + "\r\n";
  return text;
}

// A skin text giving the skin-wide key `key` the value `value`.
inline std::string GlobalWithExtreme(const std::string& key, const std::string& value) {
  return kGlobal + key + "=" + value + "\r\n[A]\r\nCOLOR=1\r\n";
}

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
      {"a gradient of 8 MiB of digits taken by 7 sections", Text(TakenGradient(7)), Loads},
      {"8 MiB of comment lines",
       Text(Repeated(kGlobal, "; " + std::string(60, 'c') + "\r\n", kMostTextBytes)), Loads},
      {"a 30-megapixel PNG named by one item", NamedImage("HUGE.PNG", BlackPng(6000, 5000), 1), Fails},
      {"a PNG of 12 megapixels named by one item", NamedImage("HUGE.PNG", BlackPng(4000, 3000), 1), Loads},
      // 48 MB of 32-bit pixels: the file's own form decoded first, then converted, peaked at 124 MB.
      {"a 4000x3000 RLE8 bitmap named by one item", NamedImage("RLE.BMP", RunLengthBmp(4000, 3000, false), 1),
       Loads, 60},
      {"a 4000x3000 RLE4 master bitmap", AsMasterBitmap(RunLengthBmp(4000, 3000, true)), Loads, 60},
      {"a 4600x4600 master bitmap", MasterOnly(4600, 0), Fails},
      {"a 2048x2048 master bitmap beside 3 MiB of another entry", MasterOnly(2048, 3 << 20), Loads},
      {"a progressive 2000x2000 grey JPEG of 1,000 scans",
       NamedPicture("P.JPG", RepeatedScans(2000, 2000, true, 994)), Fails},
      {"a progressive 4000x3000 colour JPEG of 1,000 scans",
       NamedPicture("P.JPG", RepeatedScans(4000, 3000, false, 990)), Fails},
      {"a progressive 2000x2000 colour JPEG as encoders write it",
       NamedPicture("P.JPG", RepeatedScans(2000, 2000, false, 0)), Loads},
      {"a PNG of 2,000 gAMA chunks named by one item", NamedImage("G.PNG", RepeatedGamma(2000), 1), Loads},
      {"GLOWMARGIN=-4000 on a button", Text(kGlobal + "[BUTTON]\r\nGLOW=1\r\nGLOWMARGIN=-4000\r\n"), Loads},
      {"a 60 KiB PARENTCLASS in 4,000 sections of one name", Text(RepeatedLongParent(4000, 60 << 10)), Loads},
      {"a section name of 64 KiB", Text(kGlobal + "[" + std::string(64 << 10, 'N') + "]\r\nCOLOR=1\r\n"),
       Fails},
      {"a key of 64 KiB",
       Text(kGlobal + "[A]\r\n" + std::string(64 << 10, 'K') + "=@0000,0000,0001,0001,1,0\r\n"), Fails},
      {"16,385 image items of 256-character names",
       Text(kGlobal + "[" + std::string(256, 'S') + "]\r\n" +
            [] {
              std::string items;
              for (int i = 0; i < 16385; ++i)
                items += std::string(250, 'K') + std::to_string(100000 + i) + "=@0000,0000,0001,0001,1,0\r\n";
              return items;
            }()),
       Fails},
      {"one value of 4 million words", Text(Repeated(kGlobal + "[A]\r\nK=!A.BMP", "!1", kMostTextBytes)),
       Loads},
      {"a form of 1-pixel tiles", OnePixelTiles(), Loads},
      {"a chain of 64 parents of 250-character names", LongParentChain(), Loads},
  };
}

}  // namespace tk::hostile_skins
