// TCustomIniFile: the section/key interface shared by the profile-file and the in-memory INI files.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TStrings;

// An INI file: named sections holding "key=value" lines. Descendants store the values; integers and
// Booleans are built here on the strings, so both INI files read them by the same rules.
class TCustomIniFile : public TObject {
  TK_CLASS(TCustomIniFile)

  explicit TCustomIniFile(const AnsiString& fileName) : FFileName(fileName) {}
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const AnsiString& FileName() const { return FFileName; }

  virtual AnsiString ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& def) = 0;
  virtual void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) = 0;
  // A value longer than two characters that starts with "0x" or "0X" is hexadecimal; otherwise the
  // StrToIntDef rules apply (leading blanks, sign, "$" for hexadecimal). Anything else gives `def`.
  virtual int ReadInteger(const AnsiString& section, const AnsiString& ident, int def);
  // Decimal.
  virtual void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);
  // The integer rules: true when the value is a non-zero number (absent: `def`).
  virtual bool ReadBool(const AnsiString& section, const AnsiString& ident, bool def);
  // "1" or "0".
  virtual void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);

  // Replace the contents of `strings`: the names of the sections, the keys of one section, or its
  // "key=value" lines.
  virtual void ReadSections(TStrings* strings) = 0;
  virtual void ReadSection(const AnsiString& section, TStrings* strings) = 0;
  virtual void ReadSectionValues(const AnsiString& section, TStrings* strings) = 0;

  // A section exists when it holds at least one key.
  virtual bool SectionExists(const AnsiString& section);
  virtual bool ValueExists(const AnsiString& section, const AnsiString& ident);
  virtual void EraseSection(const AnsiString& section) = 0;
  virtual void DeleteKey(const AnsiString& section, const AnsiString& ident) = 0;
  // Makes what was written reach the file.
  virtual void UpdateFile() = 0;

 protected:
  AnsiString FFileName;
};

// The INI integer rule on a value as text.
int IniStrToIntDef(const AnsiString& value, int def);

}  // namespace tk
