// Where a manager's skins are and which there are.
#include "skins/core/SkinDirectory.h"

#include <algorithm>

#include "skins/core/SkinPaths.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/WideStrings.h"

namespace tk {

namespace {

// Turns a configured skin directory into a full path, lists the skins found there and finds the
// packed file behind a name. FullSkinDirectory gives the path that ListSkinNames and
// FindPackedSkin take as `fullDirectory`; both append names to it directly, so it must end in a
// delimiter. No state is kept between calls, so each one looks at the disk afresh.
bool StartsWith(const WideString& s, std::u16string_view prefix) { return s.starts_with(prefix); }

// `folder` (ending in a delimiter) one level up, with its delimiter; itself when it has no parent.
WideString ParentFolder(const WideString& folder) {
  // The search starts before the closing delimiter, which would otherwise be found itself:
  // "C:\App\" gives "C:\".
  const size_t end = folder.size() > 1 ? folder.find_last_of(u"\\/", folder.size() - 2) : WideString::npos;
  return end == WideString::npos ? folder : folder.substr(0, end + 1);
}

}  // namespace

WideString FullSkinDirectory(const WideString& directory, const WideString& exeFolder) {
  if (directory.empty()) return directory;
  WideString full;
  // Three characters are ".." and its delimiter; the minimum keeps substr in range when the
  // directory is just "..".
  if (StartsWith(directory, u".."))
    full = ParentFolder(exeFolder) + directory.substr(std::min<size_t>(3, directory.size()));
  else if (StartsWith(directory, u".\\") || StartsWith(directory, u"./"))
    full = exeFolder + directory.substr(2);
  else if (directory.find(u':') == WideString::npos && directory.find(u"\\\\") == WideString::npos)
    full = exeFolder + directory;
  else
    full = directory;
  return NormalizeDirPath(full);
}

WideString WithoutPackedSkinExt(const WideString& name) {
  // A name that is only ".asz" stays whole instead of becoming empty.
  if (name.size() <= 4) return name;
  const bool packed = WideUpperCase(std::u16string_view(name).substr(name.size() - 4)) == u".ASZ";
  return packed ? name.substr(0, name.size() - 4) : name;
}

TSkinNameList ListSkinNames(std::span<const WideString> storedNames, const WideString& fullDirectory,
                            TSkinListKinds kinds) {
  TSkinNameList list;
  const auto found = [&](const WideString& name) {
    // Taken while collecting, because the sort below loses the order of finding.
    if (list.Names.empty()) list.FirstName = name;
    list.Names.push_back(name);
  };
  for (const WideString& name : storedNames) found(name);
  if (!fullDirectory.empty() && SkinDirectoryExists(fullDirectory)) {
    const bool folders = kinds != TSkinListKinds::PackedFiles, packed = kinds != TSkinListKinds::Folders;
    TWideSearchRec entry;
    for (int r = FindFirstEntry(fullDirectory + u"*", faAnyFile, entry); r == 0; r = FindNextEntry(entry)) {
      if (entry.Name.empty() || entry.Name[0] == u'.') continue;
      if (entry.Attr & faDirectory) {
        if (folders && FileExists(fullDirectory + entry.Name + u"\\" + kSkinOptionsFile)) found(entry.Name);
      } else if (packed && ExtractFileExt(entry.Name) == kPackedSkinExt) {
        found(entry.Name.substr(0, entry.Name.find(u'.')));
      }
    }
    FindCloseEntry(entry);
  }
  const auto caseless = [](const WideString& a, const WideString& b) { return WideCompareText(a, b) < 0; };
  // Being stable, the sort leaves names that differ only in case in the order found, stored skins
  // first.
  std::stable_sort(list.Names.begin(), list.Names.end(), caseless);
  list.Names.erase(std::unique(list.Names.begin(), list.Names.end()), list.Names.end());
  return list;
}

WideString FindPackedSkin(const WideString& directory, const WideString& fullDirectory,
                          const WideString& name) {
  for (const WideString& folder : {NormalizeDirPath(directory), fullDirectory}) {
    // With an empty folder the bare file name would be looked up in the current folder.
    if (folder.empty()) continue;
    const WideString file = folder + name + kPackedSkinExt;
    if (FileExists(file)) return file;
  }
  return {};
}

}  // namespace tk
