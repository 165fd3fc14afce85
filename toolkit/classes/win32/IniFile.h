// TIniFile: an INI file read and written through the system's profile calls.
#pragma once

#include "toolkit/classes/CustomIniFile.h"

namespace tk {

// Every call goes to the file through the system (which caches it); section and key names compare as
// the system compares them, without regard to case. A write the system refuses raises
// EIniFileException "Unable to write to <file>". A name without a folder lives in the Windows folder.
class TIniFile : public TCustomIniFile {
  TK_CLASS(TIniFile)

  explicit TIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {}
  // Flushes what the system cached for the file.
  ~TIniFile() override;

  // At most 2,047 characters of the value.
  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) override;
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
  void ReadSections(TStrings* strings) override;
  void ReadSection(const AnsiString& section, TStrings* strings) override;
  // "key=value" for every key of the section, with the values ReadString gives.
  void ReadSectionValues(const AnsiString& section, TStrings* strings) override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  // Writes what the system cached for the file.
  void UpdateFile() override;
};

}  // namespace tk
