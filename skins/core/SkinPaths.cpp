// Skin folder paths.
#include "skins/core/SkinPaths.h"

#include "skins/core/SkinLoadError.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// Builds skin paths from text alone, by a folder's last character or a name's first ones, without
// asking whether anything exists there.
WideString NormalizeDirPath(const WideString& path) {
  if (path.empty() || path.back() == u'\\') return path;
  if (path.back() == u'/') return path.substr(0, path.size() - 1) + u'\\';
  // Tested after both slashes, so "/" becomes "\" while a lone "D" becomes "D:\".
  if (path.size() == 1) return path + u":\\";
  return path + u'\\';
}

namespace {

const char* const SNetworkPath = "The skin names a file on a network path";

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

WideString SkinFilePath(const WideString& skinFolder, const WideString& name) {
  if (name.size() >= 2 && IsSlash(name[0]) && IsSlash(name[1])) throw ESkinLoadError(SNetworkPath);
  // The slash after the colon is required: "D:a.bmp" fails the test and is joined to the folder
  // like any plain name.
  const bool drivePath = name.size() >= 3 && name[1] == u':' && IsSlash(name[2]) &&
                         ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'));
  if (drivePath) return name;
  return skinFolder.empty() ? WideString() : skinFolder + name;
}

WideString GetAppPath() { return WideProgramFolder(); }

}  // namespace tk
