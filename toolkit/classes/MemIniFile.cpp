// TMemIniFile: parsing INI text into sections of "key=value" lines, lookups and edits, saving.
#include "toolkit/classes/MemIniFile.h"

#include "toolkit/classes/StringsFill.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// The whole file as text; false when the file does not exist. One that exists but cannot be read raises
// EFOpenError.
bool ReadFileText(const AnsiString& fileName, AnsiString& text) {
  if (!FileExists(fileName)) return false;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  text.clear();
  // Reading stops at the first Read that returns 0; an empty file gives empty text and still
  // returns true.
  char chunk[65536];
  while (const Longint n = stream.Read(chunk, sizeof chunk)) text.append(chunk, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

TK_IMPLEMENT_CLASS(TMemIniFile, TCustomIniFile)

TMemIniFile::TMemIniFile(const AnsiString& fileName, bool caseSensitive)
    : TCustomIniFile(fileName), FCaseSensitive(caseSensitive) {
  // AddSection copies FCaseSensitive into each key list, so the flag must be set before anything
  // is loaded.
  LoadValues();
}

TMemIniFile::TMemIniFile(const AnsiString& fileName, TStrings* lines, bool caseSensitive)
    : TCustomIniFile(fileName), FCaseSensitive(caseSensitive) {
  SetStrings(lines);
}

// Defined here because the header only forward-declares TStringList, and destroying the unique_ptr
// members needs the complete type.
TMemIniFile::~TMemIniFile() = default;

// A read error leaves here before SetStrings clears anything, so the old sections survive it; an
// empty name or a missing file empties the object instead.
void TMemIniFile::LoadValues() {
  AnsiString text;
  if (FFileName.empty() || !ReadFileText(FFileName, text)) {
    Clear();
    return;
  }
  TStringList lines;
  lines.SetText(text);
  SetStrings(&lines);
}

void TMemIniFile::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  // Each key list takes its comparison rule when it is created, so changing the flag alone would
  // affect section lookups but not key lookups. Writing the contents out and parsing them again
  // rebuilds the lists under the new rule.
  TStringList lines;
  GetStrings(&lines);
  FCaseSensitive = value;
  SetStrings(&lines);
}

void TMemIniFile::Clear() { FSections.clear(); }

// Sections of the same name are not merged on loading: the first one answers lookups, and a later
// one comes into reach once the first is erased.
int TMemIniFile::IndexOfSection(const AnsiString& name) const {
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    const AnsiString& s = FSections[i].Name;
    if ((FCaseSensitive ? AnsiCompareStr(s, name) : AnsiCompareText(s, name)) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

TStringList* TMemIniFile::FindSection(const AnsiString& name) const {
  const int i = IndexOfSection(name);
  return i >= 0 ? FSections[static_cast<std::size_t>(i)].Lines.get() : nullptr;
}

// Appends without looking for an existing name, so WriteString calls FindSection first. The
// returned pointer stays valid when FSections grows, because the vector moves the unique_ptr and
// not the list.
TStringList* TMemIniFile::AddSection(const AnsiString& name) {
  auto lines = std::make_unique<TStringList>();
  lines->SetCaseSensitive(FCaseSensitive);
  FSections.push_back({name, std::move(lines)});
  return FSections.back().Lines.get();
}

void TMemIniFile::SetStrings(TStrings* lines) {
  Clear();
  TStringList* current = nullptr;
  for (int i = 0; i < lines->Count(); ++i) {
    // Trimming comes first, so an indented comment or header is recognised too.
    const AnsiString line = Trim(lines->Strings(i));
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
      // For "[ Main ]", 8 characters, this takes the 6 between the brackets and trims them to
      // "Main".
      current = AddSection(Trim(std::string_view(line).substr(1, line.size() - 2)));
    } else if (current) {
      // The first "=" splits the line, so "path = a=b" is stored as "path=a=b" and later signs
      // stay in the value.
      const std::size_t eq = line.find('=');
      if (eq == AnsiString::npos)
        current->Add(line);
      else
        current->Add(Trim(std::string_view(line).substr(0, eq)) + "=" +
                     Trim(std::string_view(line).substr(eq + 1)));
    }
  }
}

void TMemIniFile::GetStrings(TStrings* lines) const {
  RefillStrings(lines, [&] {
    for (const TSection& s : FSections) {
      lines->Add("[" + s.Name + "]");
      for (int i = 0; i < s.Lines->Count(); ++i) lines->Add(s.Lines->Strings(i));
      lines->Add("");
    }
  });
}

void TMemIniFile::Rename(const AnsiString& fileName, bool reload) {
  FFileName = fileName;
  if (reload) LoadValues();
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                   const AnsiString& def) {
  const TStringList* lines = FindSection(section);
  if (!lines) return def;
  const int i = lines->IndexOfName(ident);
  // The default covers a missing section or key; a key that is present gives its own value, even
  // an empty one.
  return i >= 0 ? lines->ValueFromIndex(i) : def;
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  TStringList* lines = FindSection(section);
  if (!lines) lines = AddSection(section);
  const AnsiString line = ident + "=" + value;
  const int i = lines->IndexOfName(ident);
  // Replacing the line in place keeps the key's position; new keys and new sections go to the end.
  if (i >= 0)
    lines->SetStrings(i, line);
  else
    lines->Add(line);
}

void TMemIniFile::ReadSections(TStrings* strings) {
  RefillStrings(strings, [&] {
    for (const TSection& s : FSections) strings->Add(s.Name);
  });
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings* strings) {
  RefillStrings(strings, [&] {
    const TStringList* lines = FindSection(section);
    for (int i = 0; lines && i < lines->Count(); ++i) {
      if (lines->Strings(i).find(lines->NameValueSeparator()) != AnsiString::npos)
        strings->Add(lines->Names(i));
    }
  });
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) {
  RefillStrings(strings, [&] {
    if (TStringList* lines = FindSection(section)) strings->AddStrings(lines);
  });
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) {
  const TStringList* lines = FindSection(section);
  return lines && lines->IndexOfName(ident) >= 0;
}

void TMemIniFile::EraseSection(const AnsiString& section) {
  const int i = IndexOfSection(section);
  if (i >= 0) FSections.erase(FSections.begin() + i);
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  TStringList* lines = FindSection(section);
  if (!lines) return;
  const int i = lines->IndexOfName(ident);
  // The section stays, header included, even when its last key goes.
  if (i >= 0) lines->Delete(i);
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(&lines);
  // The text is complete before fmCreate empties the file, so a failure while building it leaves
  // the old file as it was.
  const AnsiString text = lines.Text();
  TFileStream stream(FFileName, fmCreate);
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

}  // namespace tk
