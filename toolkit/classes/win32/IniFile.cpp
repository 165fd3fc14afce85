// TIniFile over GetPrivateProfileStringA and WritePrivateProfileStringA.
#include "toolkit/classes/win32/IniFile.h"

#include <cstring>
#include <vector>

#include "toolkit/classes/StringsFill.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

const char* const SIniFileWriteError = "Unable to write to %s";

// The value buffer holds 2,048 characters with the terminating NUL.
constexpr DWORD kValueBufferSize = 2048;

// A name list (sections, or the keys of a section): NUL-separated names, ended by a second NUL. The
// system cuts a list that does not fit and says so by returning the buffer size less 2, so the buffer
// grows until the list fits.
std::vector<AnsiString> ReadNameList(const char* section, const AnsiString& fileName) {
  std::vector<char> buffer(16384);
  DWORD length;
  for (;;) {
    length = GetPrivateProfileStringA(section, nullptr, nullptr, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), fileName.c_str());
    if (length + 2 < buffer.size() || buffer.size() >= 64 * 1024 * 1024) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<AnsiString> names;
  for (const char* p = buffer.data(); p < buffer.data() + length && *p; p += std::strlen(p) + 1)
    names.push_back(p);
  return names;
}

}  // namespace

TK_IMPLEMENT_CLASS(TIniFile, TCustomIniFile)

TIniFile::~TIniFile() {
  try {
    UpdateFile();
  } catch (...) {
    // A destructor raises nothing: the flush is what the system makes of it.
  }
}

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) {
  char buffer[kValueBufferSize];
  const DWORD length = GetPrivateProfileStringA(section.c_str(), ident.c_str(), def.c_str(), buffer,
                                                kValueBufferSize, FFileName.c_str());
  return AnsiString(buffer, length);
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
    throw EIniFileException(SIniFileWriteError, {FFileName});
}

void TIniFile::ReadSections(TStrings* strings) {
  const auto names = ReadNameList(nullptr, FFileName);
  RefillStrings(strings, [&] {
    for (const AnsiString& name : names) strings->Add(name);
  });
}

void TIniFile::ReadSection(const AnsiString& section, TStrings* strings) {
  const auto names = ReadNameList(section.c_str(), FFileName);
  RefillStrings(strings, [&] {
    for (const AnsiString& name : names) strings->Add(name);
  });
}

void TIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) {
  TStringList keys;
  ReadSection(section, &keys);
  RefillStrings(strings, [&] {
    for (int i = 0; i < keys.Count(); ++i) strings->Add(keys[i] + "=" + ReadString(section, keys[i], ""));
  });
}

void TIniFile::EraseSection(const AnsiString& section) {
  if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, FFileName.c_str()))
    throw EIniFileException(SIniFileWriteError, {FFileName});
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  WritePrivateProfileStringA(section.c_str(), ident.c_str(), nullptr, FFileName.c_str());
}

void TIniFile::UpdateFile() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, FFileName.c_str()); }

}  // namespace tk
