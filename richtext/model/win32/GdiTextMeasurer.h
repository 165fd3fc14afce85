// The measurer and character placer of a device context, in the font selected into it.
#pragma once

#include "richtext/model/CharPlacement.h"
#include "richtext/model/TextMeasurer.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TRPGdiTextMeasurer : public IRPTextMeasurer {
 public:
  explicit TRPGdiTextMeasurer(HDC dc) : FDc(dc) {}  // dc is borrowed

  TRPTextSize ExtentA(std::string_view text) override;
  TRPTextSize ExtentW(std::u16string_view text) override;
  int FitA(std::string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) override;
  int FitW(std::u16string_view text, Longint maxExtent, Longint* positions, TRPTextSize& size) override;

 private:
  HDC FDc;
};

class TRPGdiCharPlacer : public IRPCharPlacer {
 public:
  explicit TRPGdiCharPlacer(HDC dc) : FDc(dc) {}  // dc is borrowed

  bool Place(std::string_view text, bool unicode, bool ligate, TRPCharPlacement& result) override;
  bool FontLigates() override;

 private:
  HDC FDc;
};

// The default ANSI code page of the current keyboard layout's language, the system one when it has none.
Cardinal GetKeyboardCodePage();
// Text typed on a non-Unicode path, as raw Unicode.
AnsiString KeyboardAnsiToRawUnicode(std::string_view text);

}  // namespace tk
