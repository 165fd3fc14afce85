// TMemIniFile: an INI file held in memory, loaded from a file or from a string list.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/classes/CustomIniFile.h"

namespace tk {

class TStringList;

// Sections and keys keep the order of the text they came from. Names compare without regard to case
// (AnsiCompareText) unless CaseSensitive (AnsiCompareStr). Nothing reaches the disk except through
// UpdateFile, so a file name may be only a name.
class TMemIniFile : public TCustomIniFile {
  TK_CLASS(TMemIniFile)

  // Loads `fileName` when there is such a file (an empty name loads nothing); a file that exists but
  // cannot be read raises EFOpenError.
  explicit TMemIniFile(const AnsiString& fileName, bool caseSensitive = false);
  // Takes its contents from `lines` and never reads `fileName`.
  TMemIniFile(const AnsiString& fileName, TStrings* lines, bool caseSensitive = false);
  ~TMemIniFile() override;

  bool CaseSensitive() const { return FCaseSensitive; }
  // Keeps the contents; keys and sections are matched by the new rule from now on.
  void SetCaseSensitive(bool value);

  void Clear();
  // Replaces the contents with what `lines` holds: "[name]" starts a section, "key=value" lines (blanks
  // around the key and the value removed) and other non-blank lines belong to the current section.
  // Lines before the first section and lines starting with ";" are dropped.
  void SetStrings(TStrings* lines);
  // Replaces `lines` with the contents as INI text: each section's header and lines, then a blank line.
  void GetStrings(TStrings* lines) const;
  // Takes a new file name and, with `reload`, the contents of that file (or none when it is missing).
  void Rename(const AnsiString& fileName, bool reload);

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& def) override;
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) override;
  void ReadSections(TStrings* strings) override;
  // The keys of the section; lines without "=" have none.
  void ReadSection(const AnsiString& section, TStrings* strings) override;
  void ReadSectionValues(const AnsiString& section, TStrings* strings) override;
  bool ValueExists(const AnsiString& section, const AnsiString& ident) override;
  void EraseSection(const AnsiString& section) override;
  void DeleteKey(const AnsiString& section, const AnsiString& ident) override;
  // Writes the contents to FileName (created or replaced).
  void UpdateFile() override;

 private:
  struct TSection {
    AnsiString Name;
    std::unique_ptr<TStringList> Lines;
  };

  void LoadValues();
  // The first section of that name: its index (or -1), its lines (or nil).
  int IndexOfSection(const AnsiString& name) const;
  TStringList* FindSection(const AnsiString& name) const;
  TStringList* AddSection(const AnsiString& name);

  std::vector<TSection> FSections;
  bool FCaseSensitive;
};

}  // namespace tk
