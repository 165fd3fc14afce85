// The settings file beside the program, which the main window always uses, for the tests that make the
// window: emptied for each test and put back as it was afterwards.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "app/Settings.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/FileUtils.h"
#include "unicode_controls/win32/IniHelpers.h"

namespace tk {

class TProgramIni {
 public:
  TProgramIni() : FPath(ProgramFolder() + kIniFileName) {
    {
      std::ifstream in(FPath, std::ios::binary);
      FHad = static_cast<bool>(in);
      if (FHad) {
        std::ostringstream text;
        text << in.rdbuf();
        FSaved = text.str();
      }
    }  // closed: an open file cannot be deleted
    Remove();
  }
  ~TProgramIni() {
    Remove();
    if (FHad) std::ofstream(FPath, std::ios::binary) << FSaved;
  }
  TProgramIni(const TProgramIni&) = delete;
  TProgramIni& operator=(const TProgramIni&) = delete;

  const AnsiString& Path() const { return FPath; }
  void Remove() { DeleteFileA(FPath.c_str()); }
  AnsiString Read(const char* section, const char* key) const { return ReadIniString(FPath, section, key); }
  void Write(const char* section, const char* key, const AnsiString& value) const {
    WriteIniString(FPath, section, key, value);
  }

 private:
  AnsiString FPath;
  bool FHad = false;
  std::string FSaved;
};

}  // namespace tk
