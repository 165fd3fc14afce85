// The program's entry: starts the system's units, and stops them again at exit.
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/UnitRegistry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  tk::TUnitScope units;
  return 0;
}
