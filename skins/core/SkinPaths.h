// Skin folder paths as the skin settings give them: with or without their last backslash.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// The path ending in one backslash: a trailing '/' becomes '\', a lone drive letter gets ":\", an empty
// path stays empty.
WideString NormalizeDirPath(const WideString& path);
// The file a skin's value names: a drive path ("X:\...") as it stands, any other name inside
// `skinFolder` (which ends in a backslash); empty when there is no folder to take it from. A network path
// ("\\host\share\...", "\\?\...", or with slashes) raises ESkinLoadError: opening one would contact the
// host with the user's credentials.
WideString SkinFilePath(const WideString& skinFolder, const WideString& name);
// The executable's folder, ending in its path delimiter: where the program looks for skins beside itself.
WideString GetAppPath();

// A folder search, the toolkit's FindFirst, FindNext and FindClose under the skin engine's names.
inline int FindFirstEntry(const WideString& path, int attr, TWideSearchRec& f) {
  return FindFirst(path, attr, f);
}
inline int FindNextEntry(TWideSearchRec& f) { return FindNext(f); }
inline void FindCloseEntry(TWideSearchRec& f) { FindClose(f); }

}  // namespace tk
