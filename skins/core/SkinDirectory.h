// Where a manager's skins are and which there are: the skin directory made absolute, the skins it lists
// (stored ones first, then folders holding "Options.dat" and packed ".asz" files), and the packed file a
// skin name stands for.
#pragma once

#include <span>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// The text file every skin folder holds.
inline constexpr char16_t kSkinOptionsFile[] = u"Options.dat";
// The extension of packed skin files, as they are listed (exactly) and loaded.
inline constexpr char16_t kPackedSkinExt[] = u".asz";

// The test of the skin directory and of skin folders.
inline bool SkinDirectoryExists(const WideString& path) { return DirectoryExists(path); }

// `directory` made absolute against `exeFolder` (the program's folder, ending in a backslash): a leading
// ".." is `exeFolder`'s parent, a leading ".\" or "./" `exeFolder` itself, and a path with neither a drive
// nor "\\" lies in `exeFolder`; the result ends in a backslash. Empty stays empty.
WideString FullSkinDirectory(const WideString& directory, const WideString& exeFolder);

// `name` without a last ".asz" in any case, when there is more than that to it.
WideString WithoutPackedSkinExt(const WideString& name);

// Which skins of the directory a list takes.
enum class TSkinListKinds {
  Folders,      // sub-folders holding "Options.dat"
  PackedFiles,  // files whose extension is exactly ".asz", listed up to their first "."
  Both,
};

struct TSkinNameList {
  std::vector<WideString> Names;  // sorted, without regard to case; each name once
  WideString FirstName;           // the first name found (the stored skins first); empty when none
};

// The stored skins' names, then what `fullDirectory` (as FullSkinDirectory gives it) holds of `kinds`,
// entries beginning with "." left out.
TSkinNameList ListSkinNames(std::span<const WideString> storedNames, const WideString& fullDirectory,
                            TSkinListKinds kinds);

// The packed file of skin `name`: in `directory` as written (relative to the current folder), else in the
// full skin directory (relative to the program, where ListSkinNames finds it); empty when neither holds it.
WideString FindPackedSkin(const WideString& directory, const WideString& fullDirectory,
                          const WideString& name);

}  // namespace tk
