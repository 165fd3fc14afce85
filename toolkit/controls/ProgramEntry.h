// A program's entry around the system's units: starts them, runs the program, and stops them again. A
// unit that cannot start ends the program the way a user can read: the units started before it are
// stopped, its message shows in a message box, and the exit code says it failed.
//   int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return tk::RunWithUnits(&RunProgram); }
#pragma once

namespace tk {

inline constexpr int kUnitStartFailedExitCode = 1;

// `program`'s exit code, or kUnitStartFailedExitCode when a unit raised while starting.
int RunWithUnits(int (*program)());

}  // namespace tk
