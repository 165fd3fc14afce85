// The program's entry: starts the system's units, runs the start-up checks, creates the main window and
// runs the application's message loop until it closes, and stops the units again at exit.
#include "app/win32/MainForm.h"
#include "app/win32/StartUp.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ProgramEntry.h"
#include "toolkit/platform/win32/Win32.h"

namespace {

int RunTranslator() {
  if (!tk::PassStartUpChecks()) return 0;
  tk::Application->CreateForm(tk::frmMain);
  tk::Application->Run();
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return tk::RunWithUnits(&RunTranslator); }
