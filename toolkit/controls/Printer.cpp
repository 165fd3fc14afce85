// TPrinter: the job's states, the printer canvas and the process's printer.
#include "toolkit/controls/Printer.h"

#include "toolkit/controls/SystemPrinterOutput.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Runs a print job as a small state machine over a replaceable output device. BeginDoc opens the
// job and its first page, NewPage moves on, and EndDoc or Abort closes it; CheckPrinting rejects
// calls made in the wrong state. The canvas only borrows the output's device context, so it is
// rebound after a page starts and detached when the job ends or the output changes. TPrintJob ties
// a job to a scope, and Printer() supplies the shared instance.
const char* const SNotPrinting = "Printer is not currently printing";
const char* const SPrinting = "Printing in progress";
const char* const SNoDefaultPrinter = "There is no default printer currently selected";

TK_IMPLEMENT_CLASS(TPrinter, TObject)

// A canvas over the printer's device context, fetched when first drawn on; fonts are sized for the
// device's resolution.
class TPrinter::TPrinterCanvas : public TCanvas {
 public:
  explicit TPrinterCanvas(TPrinter& printer) : FPrinter(printer) {}

  // A null context just detaches the canvas and leaves the font's resolution as it was.
  void Bind(HDC dc) {
    SetHandle(dc);
    // The output's answer, not the context's: a stand-in may report a printer's resolution.
    if (dc) Font()->SetPixelsPerInch(FPrinter.FOutput->DeviceCaps(LOGPIXELSY));
  }

 protected:
  // Lets the canvas be used for measuring outside a job; without a device it raises instead of
  // drawing on nothing.
  void CreateHandle() override {
    HDC dc = FPrinter.FOutput->DC();
    if (!dc) throw EPrinter(SNoDefaultPrinter);
    Bind(dc);
  }

 private:
  TPrinter& FPrinter;
};

TPrinter::TPrinter(std::unique_ptr<TPrinterOutput> output)
    : FOutput(output ? std::move(output) : std::make_unique<TSystemPrinterOutput>()),
      FCanvas(std::make_unique<TPrinterCanvas>(*this)) {}

TPrinter::~TPrinter() {
  if (FPrinting) {
    try {
      Abort();
    } catch (...) {
      // A destructor cannot report it; the job is gone either way.
    }
  }
  // The context belongs to the output, so the canvas lets go of it before either member is
  // destroyed.
  FCanvas->SetHandle(nullptr);
}

void TPrinter::SetOutput(std::unique_ptr<TPrinterOutput> value) {
  CheckPrinting(false);
  // Detached first, because replacing FOutput destroys the device context's owner.
  FCanvas->SetHandle(nullptr);
  FOutput = value ? std::move(value) : std::make_unique<TSystemPrinterOutput>();
}

// `value` is the state the caller requires: true raises SNotPrinting outside a job, false raises
// SPrinting during one.
void TPrinter::CheckPrinting(bool value) const {
  if (FPrinting != value) throw EPrinter(value ? SNotPrinting : SPrinting);
}

void TPrinter::UpdateCanvas() {
  FCanvas->Bind(FOutput->DC());
  FCanvas->Refresh();
}

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  if (!FOutput->DC()) throw EPrinter(SNoDefaultPrinter);
  FOutput->StartDoc(FTitle);
  FPrinting = true;
  FAborted = false;
  FPageNumber = 1;
  // Armed only once StartDoc has succeeded: if StartPage then raises, the opened document is
  // aborted and the object is back outside a job. FTitle is untouched, so BeginDoc can be tried
  // again.
  ScopeGuard abandon([&] {
    FOutput->AbortDoc();
    FPrinting = false;
    FPageNumber = 0;
  });
  FOutput->StartPage();
  abandon.Dismiss();
  UpdateCanvas();
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  FOutput->EndPage();
  FOutput->StartPage();
  // Counted only after both page calls succeed, so a failure leaves the old number.
  ++FPageNumber;
  UpdateCanvas();
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  // Whatever the calls raise, the job is over for this object.
  ScopeGuard reset([&] {
    FPrinting = false;
    FAborted = false;
    FPageNumber = 0;
    FCanvas->SetHandle(nullptr);
  });
  // Abort comes through here for the cleanup alone; the guard still runs, but the output gets no
  // EndPage or EndDoc for a discarded document.
  if (FAborted) return;
  FOutput->EndPage();
  FOutput->EndDoc();
}

void TPrinter::Abort() {
  CheckPrinting(true);
  FCanvas->SetHandle(nullptr);
  FOutput->AbortDoc();
  // Must be set before EndDoc, which would otherwise try to end the page and document just
  // aborted.
  FAborted = true;
  EndDoc();
}

TCanvas* TPrinter::Canvas() { return FCanvas.get(); }

HDC TPrinter::Handle() { return FCanvas->Handle(); }

int TPrinter::DeviceCaps(int index) { return FOutput->DeviceCaps(index); }

int TPrinter::PageWidth() { return DeviceCaps(HORZRES); }

int TPrinter::PageHeight() { return DeviceCaps(VERTRES); }

HDC TPrinter::CreateDeviceContext() { return FOutput->CreateDeviceContext(); }

void TPrinter::GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port, HGLOBAL& devMode) {
  FOutput->GetPrinter(device, driver, port, devMode);
}

int TPrinter::Copies() { return FOutput->Copies(); }

// Refused during a job, so the number of copies is settled before BeginDoc.
void TPrinter::SetCopies(int value) {
  CheckPrinting(false);
  FOutput->SetCopies(value);
}

TPrinterCapabilities TPrinter::Capabilities() { return FOutput->Capabilities(); }

// ---- TPrintJob

TPrintJob::TPrintJob(TPrinter& printer) : FPrinter(printer) { FPrinter.BeginDoc(); }

TPrintJob::~TPrintJob() {
  // Also does nothing when the job was already ended or aborted directly on the printer, where
  // Abort would raise.
  if (FFinished || !FPrinter.Printing()) return;
  try {
    FPrinter.Abort();
  } catch (...) {
    // Unwinding already: the abort's own failure has nowhere to go.
  }
}

void TPrintJob::Finish() {
  // Set before EndDoc, so that if EndDoc raises the destructor does not follow with an abort.
  FFinished = true;
  FPrinter.EndDoc();
}

// ---- the process's printer

namespace {
TOwned<TPrinter>& ThePrinter() {
  static TOwned<TPrinter> printer;
  return printer;
}

// Frees the shared printer when the unit stops, instead of leaving it to static destruction.
const TUnitRegistration kPrinterUnit({TUnitId::Controls, nullptr, [] { ThePrinter().reset(); }});
}  // namespace

TPrinter* Printer() {
  auto& printer = ThePrinter();
  if (!printer) printer.reset(Create<TPrinter>());
  return printer.get();
}

// Releasing before the reset hands the old printer to the caller instead of deleting it. The
// result is null if none was made yet, and passing null makes the next Printer() call create a
// default one.
TPrinter* SetPrinter(TPrinter* value) {
  auto& printer = ThePrinter();
  TPrinter* old = printer.release();
  printer.reset(value);
  return old;
}

}  // namespace tk
