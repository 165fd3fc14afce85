// A program's entry around the system's units.
#include "toolkit/controls/ProgramEntry.h"

#include <optional>

#include "toolkit/platform/Modules.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// A system message box: the forms unit, which the toolkit's dialogs need, may be among the stopped. Its
// caption is the program's name, the title the application would have had.
void ShowStartFailure(const WideString& message) {
  const WideString caption = ChangeFileExt(ExtractFileName(platform::WideModuleFileName(0)), WideString());
  MessageBoxW(nullptr, platform::win32::WideArg(message), platform::win32::WideArg(caption),
              MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int RunWithUnits(int (*program)()) {
  std::optional<TUnitScope> units;
  try {
    units.emplace();
  } catch (const Exception& e) {
    ShowStartFailure(AnsiToWide(e.Message));
    return kUnitStartFailedExitCode;
  } catch (const std::exception& e) {
    ShowStartFailure(AnsiToWide(e.what()));
    return kUnitStartFailedExitCode;
  }
  return program();
}

}  // namespace tk
