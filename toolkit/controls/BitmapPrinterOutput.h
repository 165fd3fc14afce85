// TBitmapPrinterOutput: a printer without paper. Each page becomes a white 24-bit bitmap of the page
// size, and the calls of the job are kept in order, so that tests (and previews) can check what was
// printed and how it was paginated.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/Printer.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;

class TBitmapPrinterOutput : public TPrinterOutput {
 public:
  // A page of `pageWidth` x `pageHeight` printable pixels; the sheet is larger by the unprintable margins
  // `offsetX` and `offsetY` on every side. The resolution is the screen's (the pages are memory bitmaps)
  // unless SetResolution gives another.
  TBitmapPrinterOutput(int pageWidth, int pageHeight, int offsetX = 0, int offsetY = 0);
  ~TBitmapPrinterOutput() override;
  TBitmapPrinterOutput(const TBitmapPrinterOutput&) = delete;
  TBitmapPrinterOutput& operator=(const TBitmapPrinterOutput&) = delete;

  // The finished pages of the last job (an aborted job leaves none).
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TBitmap* Pages(int index) const;
  // "StartDoc <title>", "StartPage", "EndPage", "EndDoc", "AbortDoc", in the order they came.
  const std::vector<AnsiString>& Calls() const { return FCalls; }
  // What the device can do (nothing by default) and the copies set.
  void SetCapabilities(TPrinterCapabilities value) { FCapabilities = value; }
  // The resolution the device reports (LOGPIXELSX/Y), for laying pages out as a printer of that resolution
  // would; 0 (the default) reports the screen's. The bitmaps are drawn at their own size either way.
  void SetResolution(int dpiX, int dpiY) {
    FDpiX = dpiX;
    FDpiY = dpiY;
  }

  HDC DC() override { return FDC; }
  HDC CreateDeviceContext() override;
  int DeviceCaps(int index) override;
  void GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port, HGLOBAL& devMode) override;
  TPrinterCapabilities Capabilities() override { return FCapabilities; }
  int Copies() override { return FCopies; }
  void SetCopies(int value) override { FCopies = value; }
  void StartDoc(const AnsiString& title) override;
  void StartPage() override;
  void EndPage() override;
  void EndDoc() override;
  void AbortDoc() override;

 private:
  void ReleasePage();

  int FPageWidth;
  int FPageHeight;
  int FOffsetX;
  int FOffsetY;
  HDC FDC = nullptr;        // owned; the page bitmap is selected into it
  HBITMAP FPage = nullptr;  // the page being drawn, owned until it is finished
  HGDIOBJ FOldBitmap = nullptr;
  std::vector<TOwned<TBitmap>> FPages;
  std::vector<AnsiString> FCalls;
  TPrinterCapabilities FCapabilities;
  int FCopies = 1;
  int FDpiX = 0;
  int FDpiY = 0;
};

}  // namespace tk
