// Host implementation of the file system services over POSIX, with Windows semantics where the toolkit
// relies on them: case-insensitive masks, read-only files that refuse writing and deletion, Win32 error
// codes.
#include "toolkit/platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform/System.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/native/CaseMapping.h"
#include "toolkit/platform/native/HostError.h"
#include "toolkit/platform/native/HostObject.h"
#include "toolkit/platform/native/HostPath.h"
#include "toolkit/platform/native/HostTime.h"

namespace tk::platform {

namespace {

using host::Fail;
using host::FailWithErrno;
using host::FailWithErrnoForPath;

// Names compare as upper case, one UTF-16 unit at a time, as NTFS compares them.
char16_t FoldCase(char16_t c) { return native::UpperChar(c); }

// Folding goes unit by unit and cannot change a length, so names of different lengths differ
// without a look at their characters.
bool SameFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The wildcard match of Windows: '*' any run of characters, '?' one character, case ignored; a mask
// ending in ".*" also matches names without an extension ("*.*" matches every name).
bool MatchesMask(std::u16string_view mask, std::u16string_view name) {
  // `starMask` is the place of the last '*' met (npos before the first), and `starName` the place
  // in the name where the text after that star is being tried.
  std::size_t m = 0, n = 0, starMask = std::u16string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == u'?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m, ++n;
    } else if (starMask != std::u16string_view::npos) {
      // A mismatch after a star: the star takes one character more and the rest of the mask starts
      // again. With "*ab" on "aab", 'b' fails at the second 'a', the star then holds the first
      // 'a', and "ab" matches to the end.
      m = starMask + 1;
      n = ++starName;
    } else {
      break;
    }
  }
  // With the name used up, stars left in the mask match nothing, so "a*" takes "a"; anything else
  // left over is a mismatch.
  if (n == name.size()) {
    while (m < mask.size() && mask[m] == u'*') ++m;
    if (m == mask.size()) return true;
  }
  // The second try drops the ending: "read.*" becomes "read", which matches the name without a
  // dot. Each call shortens the mask by two units, so the recursion ends.
  return mask.size() >= 2 && mask.substr(mask.size() - 2) == u".*" &&
         MatchesMask(mask.substr(0, mask.size() - 2), name);
}

// Either separator ends the folder part; a path that ends in one gives an empty name, which InfoOf
// never marks hidden.
std::u16string_view BaseName(std::u16string_view path) {
  const auto slash = path.find_last_of(u"\\/");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The owner's write bit alone decides, not whether this process could write, so the answer is the
// same for every user. A folder is never read-only here.
bool IsReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

TFileInfo InfoOf(const struct stat& st, std::u16string_view name) {
  TFileInfo info;
  if (S_ISDIR(st.st_mode)) {
    info.Attributes = FileAttributeDirectory;
  } else {
    info.Attributes = FileAttributeArchive;
    info.Size = static_cast<Int64>(st.st_size);
  }
  if (IsReadOnly(st)) info.Attributes |= FileAttributeReadOnly;
  // Dot files are the host's hidden files.
  if (name.size() > 1 && name[0] == u'.' && name != u"..") info.Attributes |= FileAttributeHidden;
  // The time counts in steps of 100 ns. The epoch shift is in seconds and must be added before the
  // scaling; 250 ns past the second add 2 steps.
  info.LastWriteTime = (static_cast<Int64>(st.st_mtim.tv_sec) + host::kFileTimeUnixDelta) * 10000000 +
                       static_cast<Int64>(st.st_mtim.tv_nsec / 100);
  return info;
}

// `hostPath` is what the system is asked about, while `name` serves only the hidden test. A link
// is followed, so the data are those of its target. On failure `info` stays as it was.
bool GetInfo(const std::string& hostPath, std::u16string_view name, TFileInfo& info) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return FailWithErrnoForPath(hostPath);
  info = InfoOf(st, BaseName(name));
  return true;
}

Cardinal GetAttributes(const std::string& hostPath, std::u16string_view name) {
  TFileInfo info;
  return GetInfo(hostPath, name, info) ? info.Attributes : InvalidFileAttributes;
}

bool SetAttributes(const std::string& hostPath, Cardinal attributes) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return FailWithErrnoForPath(hostPath);
  // Folders report success unchanged, in step with IsReadOnly, which never calls one read-only.
  if (S_ISDIR(st.st_mode)) return true;
  mode_t mode = st.st_mode & 07777;
  // Read-only takes the write bit from everyone, but clearing it gives the bit back to the owner
  // alone: 0664 becomes 0444, then 0644. Other attributes are ignored.
  mode = (attributes & FileAttributeReadOnly) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  if (chmod(hostPath.c_str(), mode) != 0) return FailWithErrno();
  return true;
}

bool Delete(const std::string& hostPath) {
  struct stat st;
  // lstat looks at a link itself, as unlink removes the link and not its target.
  if (lstat(hostPath.c_str(), &st) != 0) return FailWithErrnoForPath(hostPath);
  // unlink needs write permission on the folder, not on the file, so without this test a read-only
  // file would be deleted.
  if (S_ISDIR(st.st_mode) || IsReadOnly(st)) return Fail(ErrorAccessDenied);
  if (unlink(hostPath.c_str()) != 0) return FailWithErrno();
  return true;
}

bool CreateDir(const std::string& hostPath) {
  if (mkdir(hostPath.c_str(), 0777) == 0) return true;
  // mkdir gives EEXIST for a name of any kind, so a file in the way reports the same error as a
  // folder.
  if (errno == EEXIST) return Fail(ErrorAlreadyExists);
  return FailWithErrnoForPath(hostPath);
}

bool RemoveDir(const std::string& hostPath) {
  if (rmdir(hostPath.c_str()) != 0) return FailWithErrnoForPath(hostPath);
  return true;
}

std::u16string AnsiToWide(std::string_view ansi) { return MultiByteToWide(ansi); }

// An open search, which owns the directory stream and closes it when destroyed. The stream's own
// position is the state of the search, so entries come in readdir's order, unsorted.
class HostSearch : public host::HostObject {
 public:
  HostSearch(DIR* dir, std::string folder, std::u16string mask)
      : dir_(dir), folder_(std::move(folder)), mask_(std::move(mask)) {}
  ~HostSearch() override { closedir(dir_); }

  // The next matching entry; false at the end.
  bool Next(TWideFindData& data) {
    while (const dirent* entry = readdir(dir_)) {
      const std::u16string name = host::HostToWide(entry->d_name);
      if (!MatchesMask(mask_, name)) continue;
      const std::string path = folder_ + "/" + entry->d_name;
      struct stat st;
      // stat describes a link's target; lstat steps in for a link whose target is gone. An entry
      // that fails both, such as one deleted since it was read, is skipped.
      if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
      data.Info = InfoOf(st, name);
      data.Name = name;
      return true;
    }
    return Fail(ErrorNoMoreFiles);
  }

 private:
  DIR* dir_;
  std::string folder_;
  std::u16string mask_;
};

THandle FindFirst(std::u16string_view pattern, TWideFindData& data) {
  const auto slash = pattern.find_last_of(u"\\/");
  std::string folder = slash == std::u16string_view::npos ? "." : host::HostPath(pattern.substr(0, slash));
  // The part before the slash is empty for a pattern such as "\*.txt", which means the root.
  if (folder.empty()) folder = "/";
  const std::u16string mask(slash == std::u16string_view::npos ? pattern : pattern.substr(slash + 1));
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR)
      Fail(ErrorPathNotFound);
    else
      FailWithErrno();
    return InvalidHandle;
  }
  auto search = std::make_shared<HostSearch>(dir, folder, mask);
  // The first entry is read before a handle exists, so a handle goes out only with an entry in
  // `data`. When nothing matches, the error below replaces the one Next set for the end of a
  // search.
  if (!search->Next(data)) {
    search.reset();  // closes the folder first: closing may touch errno, which holds the last error
    Fail(ErrorFileNotFound);
    return InvalidHandle;
  }
  return host::AddObject(std::move(search));
}

bool FindNext(THandle handle, TWideFindData& data) {
  auto search = host::FindObjectOf<HostSearch>(handle);
  return search && search->Next(data);
}

TFindData ToAnsi(TWideFindData&& wide) { return {wide.Info, WideToMultiByte(wide.Name)}; }

// Owns an open descriptor and closes it when destroyed; the functions that take a file handle
// reach the descriptor through it.
class HostFile : public host::HostObject {
 public:
  explicit HostFile(int fd) : fd(fd) {}
  ~HostFile() override { close(fd); }
  const int fd;
};

THandle Open(const std::string& hostPath, Cardinal access, Cardinal disposition) {
  // Keeps the descriptor from passing to programs this process starts.
  int flags = O_CLOEXEC;
  const bool reading = access & GenericRead, writing = access & GenericWrite;
  // With neither right asked for, the file is opened for reading, since POSIX wants one of the
  // three modes.
  flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CreateNew:
      // O_EXCL makes the test for an existing file and the creation one step, so of two callers
      // creating the same name only one succeeds.
      flags |= O_CREAT | O_EXCL;
      break;
    case CreateAlways:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OpenExisting:
      break;
    case OpenAlways:
      flags |= O_CREAT;
      break;
    case TruncateExisting:
      flags |= O_TRUNC;
      break;
    default:
      Fail(ErrorInvalidParameter);
      return InvalidHandle;
  }
  struct stat st;
  // A failed stat is no error here: the file may be one that open is about to create, and open
  // itself reports a real failure.
  if (stat(hostPath.c_str(), &st) == 0) {
    // Windows opens no folder as a file and writes no read-only file, whoever asks.
    if (S_ISDIR(st.st_mode) || ((writing || (flags & O_TRUNC)) && IsReadOnly(st))) {
      Fail(ErrorAccessDenied);
      return InvalidHandle;
    }
  }
  const int fd = open(hostPath.c_str(), flags, 0666);
  if (fd < 0) {
    FailWithErrnoForPath(hostPath);
    return InvalidHandle;
  }
  return host::AddObject(std::make_shared<HostFile>(fd));
}

}  // namespace

Cardinal FileGetAttributes(const AnsiString& name) {
  return GetAttributes(host::HostPath(name), AnsiToWide(name));
}
Cardinal FileGetAttributes(const WideString& name) { return GetAttributes(host::HostPath(name), name); }
bool FileSetAttributes(const AnsiString& name, Cardinal attributes) {
  return SetAttributes(host::HostPath(name), attributes);
}
bool FileSetAttributes(const WideString& name, Cardinal attributes) {
  return SetAttributes(host::HostPath(name), attributes);
}
bool FileGetInfo(const AnsiString& name, TFileInfo& info) {
  return GetInfo(host::HostPath(name), AnsiToWide(name), info);
}
bool FileGetInfo(const WideString& name, TFileInfo& info) {
  return GetInfo(host::HostPath(name), name, info);
}

bool FileDelete(const AnsiString& name) { return Delete(host::HostPath(name)); }
bool FileDelete(const WideString& name) { return Delete(host::HostPath(name)); }
bool DirectoryCreate(const AnsiString& name) { return CreateDir(host::HostPath(name)); }
bool DirectoryCreate(const WideString& name) { return CreateDir(host::HostPath(name)); }
bool DirectoryRemove(const AnsiString& name) { return RemoveDir(host::HostPath(name)); }
bool DirectoryRemove(const WideString& name) { return RemoveDir(host::HostPath(name)); }

// Compares the text alone and resolves no path, so "a.txt" and ".\a.txt" differ.
bool SameFileName(const AnsiString& a, const AnsiString& b) {
  return SameFolded(AnsiToWide(a), AnsiToWide(b));
}
bool SameFileName(const WideString& a, const WideString& b) { return SameFolded(a, b); }

THandle FindFirstFile(const AnsiString& pattern, TFindData& data) {
  TWideFindData wide;
  const THandle search = FindFirst(AnsiToWide(pattern), wide);
  // On failure the caller's `data` stays untouched.
  if (search != InvalidHandle) data = ToAnsi(std::move(wide));
  return search;
}
THandle FindFirstFile(const WideString& pattern, TWideFindData& data) { return FindFirst(pattern, data); }

bool FindNextFile(THandle search, TFindData& data) {
  TWideFindData wide;
  if (!FindNext(search, wide)) return false;
  data = ToAnsi(std::move(wide));
  return true;
}
bool FindNextFile(THandle search, TWideFindData& data) { return FindNext(search, data); }

bool FindClose(THandle search) {
  // Files and events get their handles from the same AddObject, so the type is tested first: a
  // file's handle passed here is refused and stays open.
  if (!host::FindObjectOf<HostSearch>(search)) return false;
  return host::RemoveObject(search);
}

// Works on the text, with only the current folder asked of the system: the name need not exist,
// and links are not resolved.
WideString GetFullPathName(const WideString& name) {
  if (name.empty()) {
    SetLastError(ErrorInvalidParameter);
    return {};
  }
  WideString path = name;
  std::replace(path.begin(), path.end(), u'/', u'\\');
  const bool drive = path.size() >= 2 && path[1] == u':';
  if (path[0] != u'\\' && !drive) {
    std::string cwd(4096, '\0');
    if (!getcwd(cwd.data(), cwd.size())) {
      host::FailWithErrno();
      return {};
    }
    // Cuts the buffer at the terminating zero; otherwise the unused rest would become part of the
    // path.
    cwd.resize(cwd.find('\0'));
    path = host::WideToolkitPath(cwd) + u"\\" + path;
  }
  // The root ("\\" or "C:\\") stays; "." parts go and ".." takes the part before it away.
  const size_t rootLength = drive ? 2 : 0;
  WideString out = path.substr(0, rootLength);
  std::vector<WideString> parts;
  size_t i = rootLength;
  // For "C:\a\..\b" the parts are an empty one (skipped), "a", ".." (which removes "a") and "b",
  // giving "C:\b". The loop may run with `i` at the very end, where the part is empty and adds
  // nothing.
  while (i <= path.size()) {
    size_t end = path.find(u'\\', i);
    if (end == WideString::npos) end = path.size();
    const WideString part = path.substr(i, end - i);
    if (part == u"..") {
      // With no part left to remove, ".." is dropped, so a path cannot climb above its root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  for (const WideString& part : parts) out += u"\\" + part;
  // A closing separator is kept, and a bare root needs one: "C:\a\.." gives "C:\".
  if (parts.empty() || path.back() == u'\\') out += u"\\";
  return out;
}

AnsiString GetFullPathName(const AnsiString& name) {
  const WideString path = GetFullPathName(MultiByteToWide(name));
  return path.empty() ? AnsiString() : WideToMultiByte(path);
}

THandle CreateFile(const AnsiString& name, Cardinal access, Cardinal share, Cardinal disposition) {
  return Open(host::HostPath(name), access, disposition);
}
THandle CreateFile(const WideString& name, Cardinal access, Cardinal share, Cardinal disposition) {
  return Open(host::HostPath(name), access, disposition);
}

bool ReadFile(THandle file, void* buffer, Cardinal count, Cardinal& done) {
  done = 0;
  auto f = host::FindObjectOf<HostFile>(file);
  if (!f) return false;
  auto* bytes = static_cast<char*>(buffer);
  // read may return less than asked, so it is repeated until the count is reached or the file
  // ends. The end is no failure: the result is true with `done` below `count`, or 0 when nothing
  // was left.
  while (done < count) {
    const ssize_t n = read(f->fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailWithErrno();
    if (n == 0) break;
    done += static_cast<Cardinal>(n);
  }
  return true;
}

bool WriteFile(THandle file, const void* buffer, Cardinal count, Cardinal& done) {
  done = 0;
  auto f = host::FindObjectOf<HostFile>(file);
  if (!f) return false;
  const auto* bytes = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = write(f->fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as a full disk, as repeating it could loop forever.
    // `done` still tells how much was written before the failure.
    if (n <= 0) return FailWithErrno(n < 0 ? errno : ENOSPC);
    done += static_cast<Cardinal>(n);
  }
  return true;
}

bool SetFilePointerEx(THandle file, Int64 distance, Cardinal origin, Int64& position) {
  auto f = host::FindObjectOf<HostFile>(file);
  if (!f) return false;
  const int whence = origin == FileBegin     ? SEEK_SET
                     : origin == FileCurrent ? SEEK_CUR
                     : origin == FileEnd     ? SEEK_END
                                             : -1;
  if (whence < 0) return Fail(ErrorInvalidParameter);
  // A position past the end is allowed and does not change the file's size; `position` is set only
  // on success.
  const off_t result = lseek(f->fd, static_cast<off_t>(distance), whence);
  if (result < 0) return FailWithErrno();
  position = static_cast<Int64>(result);
  return true;
}

bool SetEndOfFile(THandle file) {
  auto f = host::FindObjectOf<HostFile>(file);
  if (!f) return false;
  // Moving by 0 from the current place reads the position without changing it. The file is then
  // cut there, or extended with zeros when the position lies past its end.
  const off_t position = lseek(f->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate(f->fd, position) != 0) return FailWithErrno();
  return true;
}

bool GetFileSizeEx(THandle file, Int64& size) {
  auto f = host::FindObjectOf<HostFile>(file);
  if (!f) return false;
  struct stat st;
  // Asks the descriptor for the size, which leaves the file position alone, unlike a seek to the
  // end.
  if (fstat(f->fd, &st) != 0) return FailWithErrno();
  size = static_cast<Int64>(st.st_size);
  return true;
}

}  // namespace tk::platform
