// TSystemPrinterOutput: TPrinter's pages on the system's default printer, through a printer device
// context made from the printer's driver, device, port and mode record.
#pragma once

#include "toolkit/controls/Printer.h"

namespace tk {

class TSystemPrinterOutput : public TPrinterOutput {
 public:
  TSystemPrinterOutput() = default;
  ~TSystemPrinterOutput() override;
  TSystemPrinterOutput(const TSystemPrinterOutput&) = delete;
  TSystemPrinterOutput& operator=(const TSystemPrinterOutput&) = delete;

  // True when the system names a default printer.
  bool HasPrinter();

  HDC DC() override;
  HDC CreateDeviceContext() override;
  int DeviceCaps(int index) override;
  void GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port, HGLOBAL& devMode) override;
  TPrinterCapabilities Capabilities() override;
  int Copies() override;
  void SetCopies(int value) override;
  void StartDoc(const AnsiString& title) override;
  void StartPage() override;
  void EndPage() override;
  void EndDoc() override;
  void AbortDoc() override;

 private:
  // Finds the default printer, its driver, port and mode record, once.
  void Load();
  HDC Create();

  bool FLoaded = false;
  AnsiString FDevice;
  AnsiString FDriver;
  AnsiString FPort;
  HGLOBAL FDevMode = nullptr;  // owned
  HDC FDC = nullptr;           // owned
};

}  // namespace tk
