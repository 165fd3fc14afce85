// TPrinter: printing through a canvas page by page (BeginDoc, NewPage, EndDoc, Abort), with the job's
// title, copies, page size and device capabilities. Where the pages go is a TPrinterOutput: the system's
// default printer, or a stand-in such as the bitmap pages of TBitmapPrinterOutput.
#pragma once

#include <memory>

#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

extern const char* const SNotPrinting;       // "Printer is not currently printing"
extern const char* const SPrinting;          // "Printing in progress"
extern const char* const SNoDefaultPrinter;  // "There is no default printer currently selected"

TK_ENUM(TPrinterCapability, pcCopies, pcOrientation, pcCollation)
using TPrinterCapabilities = TSet<TPrinterCapability>;

// The device behind a TPrinter. Failures of the print calls raise EPrinter or EOSError.
class TPrinterOutput {
 public:
  virtual ~TPrinterOutput() = default;

  // The device context pages are drawn on (between StartPage and EndPage) and measured with (at any
  // time); owned by the output. Nil when there is no device.
  virtual HDC DC() = 0;
  // A new device context of the same device for measuring, the caller's to delete with DeleteDC; nil
  // when there is no device.
  virtual HDC CreateDeviceContext() = 0;
  // GetDeviceCaps of the device (LOGPIXELSX/Y, HORZRES, VERTRES, PHYSICALWIDTH/HEIGHT,
  // PHYSICALOFFSETX/Y, ...).
  virtual int DeviceCaps(int index) = 0;
  // The printer's names and its mode record (a global block holding a DEVMODEA, owned by the output; nil
  // when it has none), as CreateDC takes them.
  virtual void GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port, HGLOBAL& devMode) = 0;

  virtual TPrinterCapabilities Capabilities() = 0;
  virtual int Copies() = 0;
  virtual void SetCopies(int value) = 0;

  virtual void StartDoc(const AnsiString& title) = 0;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
  virtual void EndDoc() = 0;
  virtual void AbortDoc() = 0;
};

class TPrinter : public TObject {
  TK_CLASS(TPrinter)

  // Without an output the printer prints to the system's default printer.
  explicit TPrinter(std::unique_ptr<TPrinterOutput> output = nullptr);
  // An unfinished job is aborted.
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  TPrinterOutput* Output() const { return FOutput.get(); }
  // EPrinter "Printing in progress" during a job.
  void SetOutput(std::unique_ptr<TPrinterOutput> value);

  // Starts the job and its first page (EPrinter "Printing in progress" during a job, "There is no
  // default printer currently selected" without a device).
  void BeginDoc();
  // Ends the page and starts the next (EPrinter "Printer is not currently printing" outside a job).
  void NewPage();
  // Ends the last page and the job.
  void EndDoc();
  // Throws the job away: nothing more of it prints.
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  // 1 on the first page of a job, 0 outside one.
  int PageNumber() const { return FPageNumber; }

  // The canvas over the device context, its font measured at the device's LOGPIXELSY.
  TCanvas* Canvas();
  HDC Handle();
  // The printable area in device pixels (HORZRES, VERTRES).
  int PageWidth();
  int PageHeight();
  int DeviceCaps(int index);
  // A device context for measuring, the caller's to delete; nil when there is no printer.
  HDC CreateDeviceContext();
  void GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port, HGLOBAL& devMode);

  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& value) { FTitle = value; }
  int Copies();
  void SetCopies(int value);
  TPrinterCapabilities Capabilities();

 private:
  class TPrinterCanvas;
  void CheckPrinting(bool value) const;
  // Rebinds the canvas to the output's device context (it may change between pages).
  void UpdateCanvas();

  std::unique_ptr<TPrinterOutput> FOutput;
  std::unique_ptr<TPrinterCanvas> FCanvas;
  AnsiString FTitle;
  bool FPrinting = false;
  bool FAborted = false;
  int FPageNumber = 0;
};

// One print job for a scope: BeginDoc when made, EndDoc by Finish; a job left unfinished, by an exception
// or an early return, is aborted, so no half document reaches the printer.
class TPrintJob {
 public:
  explicit TPrintJob(TPrinter& printer);
  ~TPrintJob();
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  void Finish();

 private:
  TPrinter& FPrinter;
  bool FFinished = false;
};

// The process's printer, made on first use over the system's default printer.
TPrinter* Printer();
// Replaces the process's printer (a test's printer over a stand-in output); the old one goes back to the
// caller, who frees it.
TPrinter* SetPrinter(TPrinter* value);

}  // namespace tk
