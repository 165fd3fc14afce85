// TBitmapPrinterOutput: pages drawn into DIB sections selected into one memory device context.
#include "toolkit/controls/BitmapPrinterOutput.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {
// The names a measuring caller hands to CreateDC: the screen, whose resolution the pages share.
const char* const kDisplayDevice = "DISPLAY";
}  // namespace

TBitmapPrinterOutput::TBitmapPrinterOutput(int pageWidth, int pageHeight, int offsetX, int offsetY)
    : FPageWidth(pageWidth), FPageHeight(pageHeight), FOffsetX(offsetX), FOffsetY(offsetY) {
  // Checked before the DC exists: a constructor that throws never reaches the destructor, which is
  // what deletes the DC.
  CheckImageSize(pageWidth, pageHeight);
  FDC = CreateCompatibleDC(nullptr);
  if (!FDC) RaiseLastOSError();
}

TBitmapPrinterOutput::~TBitmapPrinterOutput() {
  // The page must leave the DC before either is deleted, as GDI does not delete a bitmap that is
  // still selected.
  ReleasePage();
  DeleteDC(FDC);
}

// An index out of range throws, a negative one too, since it turns into a huge size_t. The bitmap
// stays owned by FPages until the next StartDoc or AbortDoc.
TBitmap* TBitmapPrinterOutput::Pages(int index) const { return FPages.at(static_cast<size_t>(index)).get(); }

// Each call makes a new DC, separate from the one the pages are drawn in; nothing here keeps or
// deletes it.
HDC TBitmapPrinterOutput::CreateDeviceContext() { return CreateCompatibleDC(nullptr); }

// The margins count on both sides: a page 800 wide with an offset of 20 has a PHYSICALWIDTH of
// 840.
int TBitmapPrinterOutput::DeviceCaps(int index) {
  switch (index) {
    case HORZRES:
      return FPageWidth;
    case VERTRES:
      return FPageHeight;
    case PHYSICALWIDTH:
      return FPageWidth + 2 * FOffsetX;
    case PHYSICALHEIGHT:
      return FPageHeight + 2 * FOffsetY;
    case PHYSICALOFFSETX:
      return FOffsetX;
    case PHYSICALOFFSETY:
      return FOffsetY;
    case LOGPIXELSX:
      return FDpiX > 0 ? FDpiX : GetDeviceCaps(FDC, index);
    case LOGPIXELSY:
      return FDpiY > 0 ? FDpiY : GetDeviceCaps(FDC, index);
    default:
      return GetDeviceCaps(FDC, index);
  }
}

void TBitmapPrinterOutput::GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port,
                                      HGLOBAL& devMode) {
  device = kDisplayDevice;
  driver = kDisplayDevice;
  port.clear();
  devMode = nullptr;
}

void TBitmapPrinterOutput::StartDoc(const AnsiString& title) {
  FPages.clear();
  FCalls.assign(1, "StartDoc " + title);
}

void TBitmapPrinterOutput::StartPage() {
  FCalls.push_back("StartPage");
  // A page that was started but never ended is dropped, not added to the finished ones.
  ReleasePage();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = FPageWidth;
  info.bmiHeader.biHeight = FPageHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  FPage = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!FPage) RaiseLastOSError();
  FOldBitmap = SelectObject(FDC, FPage);
  // Paper is white.
  PatBlt(FDC, 0, 0, FPageWidth, FPageHeight, WHITENESS);
}

void TBitmapPrinterOutput::EndPage() {
  FCalls.push_back("EndPage");
  if (!FPage) return;
  // A bitmap can be selected into only one DC at a time, so it is taken out before a TBitmap gets
  // it.
  SelectObject(FDC, FOldBitmap);
  TOwned<TBitmap> page(Create<TBitmap>());
  page->SetHandle(FPage);
  // The page object owns the handle now; clearing it keeps ReleasePage from deleting it.
  FPage = nullptr;
  FPages.push_back(std::move(page));
}

void TBitmapPrinterOutput::EndDoc() { FCalls.push_back("EndDoc"); }

// The pages go, but the record of calls stays until the next StartDoc.
void TBitmapPrinterOutput::AbortDoc() {
  FCalls.push_back("AbortDoc");
  ReleasePage();
  FPages.clear();
}

void TBitmapPrinterOutput::ReleasePage() {
  if (!FPage) return;
  SelectObject(FDC, FOldBitmap);
  DeleteObject(FPage);
  FPage = nullptr;
}

}  // namespace tk
