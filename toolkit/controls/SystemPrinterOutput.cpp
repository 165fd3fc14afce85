// TSystemPrinterOutput: the default printer found through the spooler, and the print calls on its
// device context.
#include "toolkit/controls/SystemPrinterOutput.h"

#include <vector>

#include "toolkit/rtl/Exceptions.h"

// The spooler API needs windows.h first.
// clang-format off
#include <winspool.h>
// clang-format on
// The spooler's A/W name macro would rename the printer's own GetPrinter.
#undef GetPrinter

namespace tk {

namespace {

// The global block's DEVMODEA, locked for a scope.
class TLockedDevMode {
 public:
  // A null block leaves mode_ null, and get() then returns null, which callers pass on as "no mode
  // record" or take as a reason to stop. The pointer holds only while this object lives.
  explicit TLockedDevMode(HGLOBAL block) : block_(block) {
    if (block_) mode_ = static_cast<DEVMODEA*>(GlobalLock(block_));
  }
  ~TLockedDevMode() {
    if (mode_) GlobalUnlock(block_);
  }
  // A copy would unlock the same block a second time.
  TLockedDevMode(const TLockedDevMode&) = delete;
  TLockedDevMode& operator=(const TLockedDevMode&) = delete;
  DEVMODEA* get() const { return mode_; }

 private:
  HGLOBAL block_;
  DEVMODEA* mode_ = nullptr;
};

// The GDI job calls report success as a value above zero; anything else becomes an exception made
// from the last system error, so no other system call may come between the job call and this
// check.
void CheckJobCall(int result) {
  if (result <= 0) RaiseLastOSError();
}

}  // namespace

TSystemPrinterOutput::~TSystemPrinterOutput() {
  if (FDC) DeleteDC(FDC);
  if (FDevMode) GlobalFree(FDevMode);
}

// FLoaded is set before any work, so the first answer, even an empty one, holds for the object's
// life.
void TSystemPrinterOutput::Load() {
  if (FLoaded) return;
  FLoaded = true;
  DWORD size = 0;
  // Without a buffer the call only stores the length it needs, terminating zero included: a
  // printer named "Laser" gives 6. Zero means there is no default printer, and FDevice stays
  // empty.
  GetDefaultPrinterA(nullptr, &size);
  if (size == 0) return;
  std::vector<char> name(size);
  if (!GetDefaultPrinterA(name.data(), &size)) return;
  FDevice = name.data();

  HANDLE printer = nullptr;
  if (!OpenPrinterA(FDevice.data(), &printer, nullptr)) return;
  DWORD needed = 0;
  // The size covers the record and the strings its pointers refer to. Those strings lie inside
  // info, so they are copied into the fields before it goes out of scope.
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed && GetPrinterA(printer, 2, info.data(), needed, &needed)) {
    const auto* details = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
    if (details->pDriverName) FDriver = details->pDriverName;
    if (details->pPortName) FPort = details->pPortName;
  }
  // With mode 0 the call returns the byte size of the whole mode record, which includes the
  // driver's private data and so can exceed sizeof(DEVMODEA).
  const LONG modeSize = DocumentPropertiesA(nullptr, printer, FDevice.data(), nullptr, nullptr, 0);
  if (modeSize > 0) {
    FDevMode = GlobalAlloc(GHND, static_cast<SIZE_T>(modeSize));
    TLockedDevMode mode(FDevMode);
    if (!mode.get() ||
        DocumentPropertiesA(nullptr, printer, FDevice.data(), mode.get(), nullptr, DM_OUT_BUFFER) < 0) {
      GlobalFree(FDevMode);
      FDevMode = nullptr;
    }
  }
  ClosePrinter(printer);
}

bool TSystemPrinterOutput::HasPrinter() {
  Load();
  return !FDevice.empty();
}

HDC TSystemPrinterOutput::Create() {
  if (!HasPrinter()) return nullptr;
  TLockedDevMode mode(FDevMode);
  return CreateDCA(FDriver.empty() ? nullptr : FDriver.c_str(), FDevice.c_str(),
                   FPort.empty() ? nullptr : FPort.c_str(), mode.get());
}

// FDC is made on first need and then reused, so StartDoc to EndDoc work on one context.
// CreateDeviceContext makes a separate one that this object neither keeps nor deletes.
HDC TSystemPrinterOutput::DC() {
  if (!FDC) FDC = Create();
  return FDC;
}

HDC TSystemPrinterOutput::CreateDeviceContext() { return Create(); }

int TSystemPrinterOutput::DeviceCaps(int index) {
  HDC dc = DC();
  return dc ? GetDeviceCaps(dc, index) : 0;
}

void TSystemPrinterOutput::GetPrinter(AnsiString& device, AnsiString& driver, AnsiString& port,
                                      HGLOBAL& devMode) {
  Load();
  device = FDevice;
  driver = FDriver;
  port = FPort;
  // The handle is lent, not copied: the destructor still frees it.
  devMode = FDevMode;
}

TPrinterCapabilities TSystemPrinterOutput::Capabilities() {
  TPrinterCapabilities result;
  if (!HasPrinter()) return result;
  TLockedDevMode mode(FDevMode);
  const char* port = FPort.empty() ? nullptr : FPort.c_str();
  // The answer is the largest copy count, so 1 (no multiple copies) and -1 (failure) both leave
  // pcCopies out.
  if (DeviceCapabilitiesA(FDevice.c_str(), port, DC_COPIES, nullptr, mode.get()) > 1)
    result.Include(pcCopies);
  if (DeviceCapabilitiesA(FDevice.c_str(), port, DC_COLLATE, nullptr, mode.get()) == 1)
    result.Include(pcCollation);
  if (DeviceCapabilitiesA(FDevice.c_str(), port, DC_ORIENTATION, nullptr, mode.get()) != 0)
    result.Include(pcOrientation);
  return result;
}

int TSystemPrinterOutput::Copies() {
  Load();
  TLockedDevMode mode(FDevMode);
  // dmCopies means something only when its bit in dmFields is set; otherwise the count is 1.
  return mode.get() && (mode.get()->dmFields & DM_COPIES) ? mode.get()->dmCopies : 1;
}

void TSystemPrinterOutput::SetCopies(int value) {
  Load();
  TLockedDevMode mode(FDevMode);
  if (!mode.get()) return;
  mode.get()->dmCopies = static_cast<short>(value);
  mode.get()->dmFields |= DM_COPIES;
  // A context that already exists keeps its old settings until it is reset with the changed
  // record; one made later gets the record through Create.
  if (FDC) ResetDCA(FDC, mode.get());
}

void TSystemPrinterOutput::StartDoc(const AnsiString& title) {
  DOCINFOA info{};
  info.cbSize = sizeof(info);
  info.lpszDocName = title.c_str();
  CheckJobCall(::StartDocA(DC(), &info));
}

void TSystemPrinterOutput::StartPage() { CheckJobCall(::StartPage(DC())); }

void TSystemPrinterOutput::EndPage() { CheckJobCall(::EndPage(DC())); }

void TSystemPrinterOutput::EndDoc() { CheckJobCall(::EndDoc(DC())); }

void TSystemPrinterOutput::AbortDoc() { ::AbortDoc(DC()); }

}  // namespace tk
