// Files and paths over the platform's file system services.
#include "toolkit/rtl/FileUtils.h"

#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/platform/FileSystem.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/Time.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Handles.h"

namespace tk {

namespace {

// The name routines are one template over the character type. ANSI names are scanned byte by byte: the
// delimiters are ASCII, and names in double-byte code pages belong in wide strings.
template <class S>
using Char = typename S::value_type;

template <class S>
std::size_t LastDelimiter(const S& name, bool withDot) {
  // With the dot in the set, the character found last decides whether there is an extension: a '\'
  // or ':' means that an earlier dot belongs to a folder. The closing 0 ends the set, because
  // find_last_of takes it as a C string.
  static constexpr Char<S> kWithDot[] = {'.', '\\', ':', 0};
  static constexpr Char<S> kPath[] = {'\\', ':', 0};
  return name.find_last_of(withDot ? kWithDot : kPath);
}

template <class S>
S FilePath(const S& name) {
  const std::size_t i = LastDelimiter(name, false);
  // FilePath and FileName cut at the same place, so joining their results gives the name back. A
  // bare drive counts as a path: "C:a.txt" gives "C:".
  return i == S::npos ? S() : name.substr(0, i + 1);
}

template <class S>
S FileDir(const S& name) {
  // For "C:\a\b.txt" the last delimiter is at 4 and i steps back to 3, which leaves "C:\a". In
  // "C:b" the delimiter is the ':' itself, so i stays and the result is "C:".
  std::size_t i = LastDelimiter(name, false);
  if (i == S::npos) return S();
  // Keep the delimiter of a root ("C:\", "\") and of a doubled delimiter.
  if (i > 0 && name[i] == '\\' && name[i - 1] != '\\' && name[i - 1] != ':') --i;
  return name.substr(0, i + 1);
}

template <class S>
S FileDrive(const S& name) {
  if (name.size() >= 2 && name[1] == ':') return name.substr(0, 2);
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
    // "\\server\share": up to the delimiter after the share.
    std::size_t delimiters = 0, i = 2;
    // The scan starts after the two leading delimiters. In "\\server\share\x" it counts the '\' at
    // 8 and stops at the one at 14, giving "\\server\share". With fewer delimiters it runs to the
    // end and the whole name is the drive.
    for (; i < name.size(); ++i) {
      if (name[i] == '\\' && ++delimiters == 2) break;
    }
    return name.substr(0, i);
  }
  return S();
}

template <class S>
S FileName(const S& name) {
  const std::size_t i = LastDelimiter(name, false);
  return i == S::npos ? name : name.substr(i + 1);
}

template <class S>
S FileExt(const S& name) {
  const std::size_t i = LastDelimiter(name, true);
  // "C:\a.b\c" has no extension, since its last delimiter is a '\'. A name that starts with its
  // only dot, such as ".cfg", is all extension.
  return i != S::npos && name[i] == '.' ? name.substr(i) : S();
}

template <class S>
S ChangeExt(const S& name, const S& extension) {
  std::size_t i = LastDelimiter(name, true);
  // Moving the cut to the end turns the replacement into an append: "C:\a.b\c" with ".txt" gives
  // "C:\a.b\c.txt". An empty `extension` strips the old one.
  if (i == S::npos || name[i] != '.') i = name.size();
  return name.substr(0, i) + extension;
}

template <class S>
S IncludeTrailing(const S& name) {
  return !name.empty() && name.back() == '\\' ? name : name + Char<S>('\\');
}

template <class S>
S ExcludeTrailing(const S& name) {
  // Unlike FileDir, this makes no exception for a root: "C:\" becomes "C:".
  return !name.empty() && name.back() == '\\' ? name.substr(0, name.size() - 1) : name;
}

template <class S>
S RelativePath(const S& baseName, const S& destName) {
  if (!platform::SameFileName(FileDrive(baseName), FileDrive(destName))) return destName;
  // The folders without the drive, cut at every '\'. A folder path ends with '\', so its last piece is
  // empty.
  const auto pieces = [](const S& name) {
    const S path = FilePath(name).substr(FileDrive(name).size());
    std::vector<std::pair<std::size_t, S>> result;  // start of each piece in `path`, and the piece
    // An empty path must yield no pieces at all. One empty piece would look like a folder to the
    // comparison below.
    for (std::size_t start = 0; !path.empty();) {
      const std::size_t end = path.find(Char<S>('\\'), start);
      result.emplace_back(start, path.substr(start, end == S::npos ? S::npos : end - start));
      if (end == S::npos) break;
      start = end + 1;
    }
    return std::make_pair(path, result);
  };
  const auto [basePath, base] = pieces(baseName);
  const auto [destPath, dest] = pieces(destName);
  // i becomes the number of leading pieces in common. "C:\a\b\x.htm" and "C:\a\c\y.png" give "",
  // "a", "b", "" and "", "a", "c", "", so i is 2: one step up, then "c\", then the file name,
  // which makes "..\c\y.png".
  std::size_t i = 0;
  while (i < base.size() && i < dest.size() && platform::SameFileName(base[i].second, dest[i].second)) ++i;

  // The base's last piece is the empty one after its closing '\' and is no folder to leave.
  // Starting k at i + 1 instead of i allows for it.
  S result;
  // One step up for every folder of the base below the common part.
  for (std::size_t k = i + 1; k < base.size(); ++k) result += S{'.', '.', '\\'};
  if (i < dest.size()) {
    // The piece is empty when the target's folder contains the base folder: "C:\a\b\x" and
    // "C:\a\y" give "..\y". Adding a '\' for it would double the separator. Deeper folders are
    // copied in one go from the recorded offset, separators included.
    if (!dest[i].second.empty()) result += dest[i].second + Char<S>('\\');
    if (i + 1 < dest.size()) result += destPath.substr(dest[i + 1].first);
  }
  return result + FileName(destName);
}

template <class S>
int GetAttr(const S& name) {
  const Cardinal attributes = platform::FileGetAttributes(name);
  // Any failure to read the attributes becomes -1, whatever its cause. The attributes are not
  // masked to the fa* constants, so callers should test single bits rather than compare the whole
  // value.
  return attributes == platform::InvalidFileAttributes ? -1 : static_cast<int>(attributes);
}

// True when `name` exists and its attribute `bit` is set (or clear, for `set` false).
template <class S>
bool ExistsWith(const S& name, int bit, bool set) {
  const int attributes = GetAttr(name);
  // The sign test has to come first: -1 has all bits set, so a missing name would otherwise pass
  // as a read-only folder.
  return attributes >= 0 && ((attributes & bit) != 0) == set;
}

template <class S>
int SetAttr(const S& name, int attributes) {
  return platform::FileSetAttributes(name, static_cast<Cardinal>(attributes))
             ? 0
             : static_cast<int>(platform::GetLastError());
}

template <class S>
bool SetReadOnly(const S& name, bool readOnly) {
  // The current attributes are read first because setting them replaces the whole set. Hidden,
  // system and archive bits thus survive the change: clearing read-only in 0x21 leaves 0x20.
  const int attributes = GetAttr(name);
  if (attributes < 0) return false;
  const int changed = readOnly ? attributes | faReadOnly : attributes & ~faReadOnly;
  // A file without attributes reads back as "normal", which Win32 accepts only alone.
  return SetAttr(name, changed == 0 ? static_cast<int>(platform::FileAttributeNormal) : changed) == 0;
}

bool ToLocalTime(Int64 fileTime, platform::TSystemTime& local) {
  return platform::FileTimeToLocalTime(fileTime, local);
}

template <class S>
bool Age(const S& name, TDateTime& age) {
  platform::TFileInfo info;
  platform::TSystemTime local;
  // Folders are refused although they have a time too. `age` is written only on success, so a
  // caller's earlier value survives a false result.
  if (!platform::FileGetInfo(name, info) || (info.Attributes & platform::FileAttributeDirectory) ||
      !ToLocalTime(info.LastWriteTime, local)) {
    return false;
  }
  age = SystemTimeToDateTime(local);
  return true;
}

template <class S>
Int64 SizeByName(const S& name) {
  // Sharing both reading and writing lets the size be read while another program has the file open
  // for writing.
  TKernelHandle file(platform::CreateFile(name, platform::GenericRead,
                                          platform::FileShareRead | platform::FileShareWrite,
                                          platform::OpenExisting));
  Int64 size;
  // `size` has no value until GetFileSizeEx succeeds, so it is read only after both tests pass.
  return file && platform::GetFileSizeEx(file.Get(), size) ? size : -1;
}

Longint DosDateTime(const platform::TSystemTime& t) {
  // The year has seven bits counted from 1980, so 2107 is the last one that fits. Other years give
  // 0, which is no valid packed date because its month and day are 0.
  if (t.Year < 1980 || t.Year > 2107) return 0;
  // Year, month and day take 7, 4 and 5 bits; hour, minute and half seconds take 5, 6 and 5.
  // 2024-05-17 13:45:30 packs to 0x58B1 and 0x6DAF, together 0x58B16DAF. Odd seconds round down to
  // the even one before.
  const Cardinal date = ((t.Year - 1980u) << 9) | (Cardinal(t.Month) << 5) | t.Day;
  const Cardinal time = (Cardinal(t.Hour) << 11) | (Cardinal(t.Minute) << 5) | (t.Second / 2u);
  return static_cast<Longint>((date << 16) | time);
}

// Fills the record from a search entry; false for an entry the record's ExcludeAttr rules out.
template <class S, class FindData>
bool Accept(TSearchRecOf<S>& f, const FindData& data) {
  // Tested before anything is written, so a rejected entry leaves the record's previous contents
  // in place.
  if (data.Info.Attributes & static_cast<Cardinal>(f.ExcludeAttr)) return false;
  platform::TSystemTime local;
  const bool known = ToLocalTime(data.Info.LastWriteTime, local);
  // An entry whose time cannot be converted is still accepted, with both times 0. For a year
  // outside the DOS range only Time is 0, while TimeStamp keeps the real date.
  f.Time = known ? DosDateTime(local) : 0;
  f.TimeStamp = known ? SystemTimeToDateTime(local) : 0;
  f.Size = data.Info.Size;
  f.Attr = static_cast<int>(data.Info.Attributes);
  f.Name = data.Name;
  return true;
}

template <class S>
using FindDataOf =
    std::conditional_t<std::is_same_v<S, AnsiString>, platform::TFindData, platform::TWideFindData>;

// Moves to the next entry that the record accepts; 0 or the platform's error code.
template <class S>
int NextMatch(TSearchRecOf<S>& f) {
  FindDataOf<S> data;
  do {
    // The error ends the loop at the last entry as well as on a real failure. The handle stays
    // open in both cases, so the caller still has to close the search.
    if (!platform::FindNextFile(f.FindHandle, data)) return static_cast<int>(platform::GetLastError());
  } while (!Accept(f, data));
  return 0;
}

template <class S>
void Close(TSearchRecOf<S>& f) {
  if (f.FindHandle != platform::InvalidHandle) platform::FindClose(f.FindHandle);
  // Resetting the handle makes a repeated close harmless; the system may already have given the
  // old value to something else.
  f.FindHandle = platform::InvalidHandle;
}

template <class S>
int First(const S& path, int attr, TSearchRecOf<S>& f) {
  constexpr int kSpecial = faHidden | faSysFile | faVolumeID | faDirectory;
  // Only these four bits can exclude an entry; read-only and archive files are found whatever
  // `attr` says. faDirectory alone gives 0x0E, which adds folders to the plain files rather than
  // selecting folders only.
  f.ExcludeAttr = ~attr & kSpecial;
  FindDataOf<S> data;
  // Overwrites the handle without closing it, so a record that is reused must have had its
  // previous search closed.
  f.FindHandle = platform::FindFirstFile(path, data);
  if (f.FindHandle == platform::InvalidHandle) return static_cast<int>(platform::GetLastError());
  // The first entry may be an excluded one, such as "." when folders are not wanted, so the search
  // moves on until one is accepted. If none is, the code returned is that of the end of the
  // search.
  const int result = Accept(f, data) ? 0 : NextMatch(f);
  if (result != 0) Close(f);
  return result;
}

}  // namespace

AnsiString ExtractFilePath(const AnsiString& name) { return FilePath(name); }
WideString ExtractFilePath(const WideString& name) { return FilePath(name); }
AnsiString ExtractFileDir(const AnsiString& name) { return FileDir(name); }
WideString ExtractFileDir(const WideString& name) { return FileDir(name); }
AnsiString ExtractFileDrive(const AnsiString& name) { return FileDrive(name); }
WideString ExtractFileDrive(const WideString& name) { return FileDrive(name); }
AnsiString ExtractFileName(const AnsiString& name) { return FileName(name); }
WideString ExtractFileName(const WideString& name) { return FileName(name); }
AnsiString ExtractFileExt(const AnsiString& name) { return FileExt(name); }
WideString ExtractFileExt(const WideString& name) { return FileExt(name); }
AnsiString ChangeFileExt(const AnsiString& name, const AnsiString& extension) {
  return ChangeExt(name, extension);
}
WideString ChangeFileExt(const WideString& name, const WideString& extension) {
  return ChangeExt(name, extension);
}
AnsiString ExtractRelativePath(const AnsiString& baseName, const AnsiString& destName) {
  return RelativePath(baseName, destName);
}
WideString ExtractRelativePath(const WideString& baseName, const WideString& destName) {
  return RelativePath(baseName, destName);
}
AnsiString IncludeTrailingPathDelimiter(const AnsiString& name) { return IncludeTrailing(name); }
WideString IncludeTrailingPathDelimiter(const WideString& name) { return IncludeTrailing(name); }
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& name) { return ExcludeTrailing(name); }
WideString ExcludeTrailingPathDelimiter(const WideString& name) { return ExcludeTrailing(name); }
bool SameFileName(const AnsiString& a, const AnsiString& b) { return platform::SameFileName(a, b); }
bool SameFileName(const WideString& a, const WideString& b) { return platform::SameFileName(a, b); }

// Module 0 stands for the running program, as in Win32, not for a library that contains this code.
AnsiString ProgramFolder() { return ExtractFilePath(platform::ModuleFileName(0)); }
WideString WideProgramFolder() { return ExtractFilePath(platform::WideModuleFileName(0)); }

// Not the opposite of DirectoryExists: both are false for a missing name.
bool FileExists(const AnsiString& name) { return ExistsWith(name, faDirectory, false); }
bool FileExists(const WideString& name) { return ExistsWith(name, faDirectory, false); }
bool DirectoryExists(const AnsiString& name) { return ExistsWith(name, faDirectory, true); }
bool DirectoryExists(const WideString& name) { return ExistsWith(name, faDirectory, true); }
int FileGetAttr(const AnsiString& name) { return GetAttr(name); }
int FileGetAttr(const WideString& name) { return GetAttr(name); }
int FileSetAttr(const AnsiString& name, int attributes) { return SetAttr(name, attributes); }
int FileSetAttr(const WideString& name, int attributes) { return SetAttr(name, attributes); }
bool FileIsReadOnly(const AnsiString& name) { return ExistsWith(name, faReadOnly, true); }
bool FileIsReadOnly(const WideString& name) { return ExistsWith(name, faReadOnly, true); }
bool FileSetReadOnly(const AnsiString& name, bool readOnly) { return SetReadOnly(name, readOnly); }
bool FileSetReadOnly(const WideString& name, bool readOnly) { return SetReadOnly(name, readOnly); }
bool DeleteFile(const AnsiString& name) { return platform::FileDelete(name); }
bool DeleteFile(const WideString& name) { return platform::FileDelete(name); }
bool CreateDir(const AnsiString& name) { return platform::DirectoryCreate(name); }
bool CreateDir(const WideString& name) { return platform::DirectoryCreate(name); }
bool RemoveDir(const AnsiString& name) { return platform::DirectoryRemove(name); }
bool RemoveDir(const WideString& name) { return platform::DirectoryRemove(name); }
bool FileAge(const AnsiString& name, TDateTime& age) { return Age(name, age); }
bool FileAge(const WideString& name, TDateTime& age) { return Age(name, age); }
Int64 FileSizeByName(const AnsiString& name) { return SizeByName(name); }
Int64 FileSizeByName(const WideString& name) { return SizeByName(name); }

TDateTime FileDateToDateTime(Longint fileDate) {
  // From 2044 on the packed year sets bit 31. Going through an unsigned type keeps the shift below
  // from copying a sign bit into the date.
  const auto packed = static_cast<Cardinal>(fileDate);
  const Cardinal date = packed >> 16, time = packed & 0xFFFF;
  TDateTime d, t;
  // Undoes DosDateTime: 0x58B16DAF gives 2024, 5, 17 and 13:45:30. The bit fields can hold
  // impossible values such as month 15 or minute 63, hence the checked encoders.
  if (!TryEncodeDate(static_cast<Word>((date >> 9) + 1980), static_cast<Word>((date >> 5) & 15),
                     static_cast<Word>(date & 31), d) ||
      !TryEncodeTime(static_cast<Word>(time >> 11), static_cast<Word>((time >> 5) & 63),
                     static_cast<Word>((time & 31) * 2), 0, t)) {
    return 0;
  }
  // A TDateTime counts days, with the time of day as the fraction, so the two parts simply add.
  return d + t;
}

// After a successful call the search stays open until FindClose, even once FindNext has reported
// the end.
int FindFirst(const AnsiString& path, int attr, TSearchRec& f) { return First(path, attr, f); }
int FindFirst(const WideString& path, int attr, TWideSearchRec& f) { return First(path, attr, f); }
int FindNext(TSearchRec& f) { return NextMatch(f); }
int FindNext(TWideSearchRec& f) { return NextMatch(f); }
void FindClose(TSearchRec& f) { Close(f); }
void FindClose(TWideSearchRec& f) { Close(f); }

}  // namespace tk
