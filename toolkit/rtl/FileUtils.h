// Files and paths: names taken apart and put together (Windows rules: '\' separates, ':' ends a drive),
// existence and attribute tests, deletion, folders, and folder searches (FindFirst/FindNext/FindClose).
// Every routine takes 8-bit (ANSI) and wide names; wide names reach the system unchanged, so paths outside
// the ANSI code page work end to end.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk {

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';
constexpr char PathSep = ';';

// Attribute bits of FileGetAttr and TSearchRec.
constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

// --- Names ---

// Everything up to and including the last '\' or ':' ("C:\a\b.txt" -> "C:\a\").
AnsiString ExtractFilePath(const AnsiString& name);
WideString ExtractFilePath(const WideString& name);
// The folder without its trailing '\', unless that is the root ("C:\a\b.txt" -> "C:\a", "C:\b" -> "C:\").
AnsiString ExtractFileDir(const AnsiString& name);
WideString ExtractFileDir(const WideString& name);
// "C:" or "\\server\share"; empty for other names.
AnsiString ExtractFileDrive(const AnsiString& name);
WideString ExtractFileDrive(const WideString& name);
// What follows the last '\' or ':'.
AnsiString ExtractFileName(const AnsiString& name);
WideString ExtractFileName(const WideString& name);
// The extension with its dot ("a.tar.gz" -> ".gz"); empty when the name part has no dot.
AnsiString ExtractFileExt(const AnsiString& name);
WideString ExtractFileExt(const WideString& name);
// Replaces the extension (`extension` includes its dot) or appends it when there is none.
AnsiString ChangeFileExt(const AnsiString& name, const AnsiString& extension);
WideString ChangeFileExt(const WideString& name, const WideString& extension);
// `destName` relative to the folder of `baseName` (a file name, or a folder ending in '\'):
// "C:\a\b\x.htm", "C:\a\c\y.png" -> "..\c\y.png". Folder names compare without regard to case. A name on
// another drive is returned unchanged.
AnsiString ExtractRelativePath(const AnsiString& baseName, const AnsiString& destName);
WideString ExtractRelativePath(const WideString& baseName, const WideString& destName);
// Appends '\' unless the name ends with one (an empty name gives "\").
AnsiString IncludeTrailingPathDelimiter(const AnsiString& name);
WideString IncludeTrailingPathDelimiter(const WideString& name);
// Removes one trailing '\'.
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& name);
WideString ExcludeTrailingPathDelimiter(const WideString& name);
// Names compare as the file system compares them: without regard to case.
bool SameFileName(const AnsiString& a, const AnsiString& b);
bool SameFileName(const WideString& a, const WideString& b);
// The folder of the running program, with its trailing '\'.
AnsiString ProgramFolder();
WideString WideProgramFolder();

// --- Files and folders ---

// True for an existing file (not a folder).
bool FileExists(const AnsiString& name);
bool FileExists(const WideString& name);
bool DirectoryExists(const AnsiString& name);
bool DirectoryExists(const WideString& name);
// The fa* attributes, -1 when the name does not exist.
int FileGetAttr(const AnsiString& name);
int FileGetAttr(const WideString& name);
// 0 or the platform's error code.
int FileSetAttr(const AnsiString& name, int attributes);
int FileSetAttr(const WideString& name, int attributes);
// False for a missing file.
bool FileIsReadOnly(const AnsiString& name);
bool FileIsReadOnly(const WideString& name);
bool FileSetReadOnly(const AnsiString& name, bool readOnly);
bool FileSetReadOnly(const WideString& name, bool readOnly);
// A read-only file is not deleted.
bool DeleteFile(const AnsiString& name);
bool DeleteFile(const WideString& name);
bool CreateDir(const AnsiString& name);
bool CreateDir(const WideString& name);
// Removes an empty folder.
bool RemoveDir(const AnsiString& name);
bool RemoveDir(const WideString& name);
// The local time of the file's last change; false when the file does not exist.
bool FileAge(const AnsiString& name, TDateTime& age);
bool FileAge(const WideString& name, TDateTime& age);
// The size of a file as an opened file reports it; -1 when it cannot be opened.
Int64 FileSizeByName(const AnsiString& name);
Int64 FileSizeByName(const WideString& name);

// The packed date and time of DOS (TSearchRec.Time) as TDateTime; 0 for an invalid value.
TDateTime FileDateToDateTime(Longint fileDate);

// --- Searches ---

template <class String>
struct TSearchRecOf {
  Longint Time = 0;  // local time of the last change, packed as DOS does
  Int64 Size = 0;
  int Attr = 0;
  String Name;
  int ExcludeAttr = 0;
  platform::THandle FindHandle = platform::InvalidHandle;
  TDateTime TimeStamp = 0;  // the same time as TDateTime
};
using TSearchRec = TSearchRecOf<AnsiString>;
using TWideSearchRec = TSearchRecOf<WideString>;

// Finds the first name matching `path` (folder and mask with * and ?). Entries with faHidden, faSysFile,
// faVolumeID or faDirectory are skipped unless `attr` includes that bit. Returns 0 with `f` filled, or the
// platform's error code (2: no match, 3: no such folder); no search stays open on failure.
int FindFirst(const AnsiString& path, int attr, TSearchRec& f);
int FindFirst(const WideString& path, int attr, TWideSearchRec& f);
// 0 with the next match, or the platform's error code (18 at the end).
int FindNext(TSearchRec& f);
int FindNext(TWideSearchRec& f);
// Ends the search; calling it again, or after a failed FindFirst, does nothing.
void FindClose(TSearchRec& f);
void FindClose(TWideSearchRec& f);

}  // namespace tk
