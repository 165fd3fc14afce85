// Skin folder paths.
#include "skins/core/SkinPaths.h"

#include "toolkit/rtl/FileUtils.h"

namespace tk {

WideString NormalizeDirPath(const WideString& path) {
  if (path.empty() || path.back() == u'\\') return path;
  if (path.back() == u'/') return path.substr(0, path.size() - 1) + u'\\';
  if (path.size() == 1) return path + u":\\";
  return path + u'\\';
}

WideString GetAppPath() { return WideProgramFolder(); }

}  // namespace tk
