// Shared helpers of the graphics tests: the colours of the ImageMagick fixtures, fixture paths, bitmaps of
// one colour, a GDI object counter for leak checks and an event counter.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/TestData.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace graphicstest {

// Entry i of the colour list the fixture patterns use (see data/graphics/make-fixtures.sh).
inline tk::TColor PatternColor(int i) {
  static constexpr tk::TColor kFirst[8] = {tk::clBlack,  tk::clRed,  tk::clLime,    tk::clBlue,
                                           tk::clYellow, tk::clAqua, tk::clFuchsia, tk::clWhite};
  if (i < 8) return kFirst[i];
  return tk::RGBToColor(tk::Byte((i * 29) & 255), tk::Byte((i * 71) & 255), tk::Byte((i * 113) & 255));
}

// The colour of pixel (x, y) of a pattern of `colors` colours (2: black and white).
inline tk::TColor PatternPixel(int colors, int x, int y) {
  if (colors == 2) return PatternColor(7 * ((x + 2 * y) % 2));
  if (colors == 24) return PatternColor((x + 7 * y) % 24);
  return PatternColor((x + 2 * y) % colors);
}

constexpr int kPatternWidth = 7, kPatternHeight = 5;

inline std::string Fixture(const std::string& name) { return testsupport::DataPath("graphics/" + name); }

// Where a test leaves a file for a check on the host side (ZELMO_TEST_OUTPUT, set by CTest); empty when
// the test program runs without it.
inline std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("ZELMO_TEST_OUTPUT");
  if (!dir || !*dir) return {};
  std::string path = dir;
  if (path[0] == '/') path = "Z:" + path;
  CreateDirectoryA(path.c_str(), nullptr);
  return path + "/" + name;
}

// A 24-bit bitmap of one colour.
inline tk::TOwned<tk::TBitmap> Filled(int width, int height, tk::TColor color) {
  auto b = tk::Own(tk::Create<tk::TBitmap>());
  b->SetPixelFormat(tk::pf24bit);
  b->SetSize(width, height);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(tk::TRect{0, 0, width, height});
  return b;
}

// A colour as GDI's pixel calls give and take it.
inline COLORREF RGBOf(tk::TColor color) { return static_cast<COLORREF>(tk::ColorToRGB(color)); }

// GDI objects the process holds, for leak checks around a block of work.
inline DWORD GdiObjectCount() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// Counts the notifications it receives.
struct EventCounter {
  int Count = 0;
  tk::TObject* LastSender = nullptr;
  void Notify(tk::TObject* sender) {
    ++Count;
    LastSender = sender;
  }
};

}  // namespace graphicstest
