// Resources of a file loaded as data: a copy of the test program's executable, which the process has not
// loaded otherwise.
#include "toolkit/rtl/ResourceModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/TestResources.h"

namespace tk {
namespace {

std::filesystem::path ExePath() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

TEST(ResourceModule, ResourcesOfAFileLoadedAsData) {
  testsupport::TempFolder temp;
  std::filesystem::copy_file(ExePath(), temp.Dir() / "QuillorySys.DLL");
  TResourceModule module(temp.WidePath(u"QuillorySys.DLL"));
  EXPECT_NE(module.Handle(), HInstance());
  TResourceStream s(module.Handle(), "ZELMOTEST", rtRCData);
  std::string text(static_cast<size_t>(s.Size()), '\0');
  s.ReadBuffer(text.data(), static_cast<Longint>(text.size()));
  EXPECT_EQ(text, testsupport::kNamedRCData);
  EXPECT_THROW(TResourceStream(module.Handle(), "NOSUCHRES", rtRCData), EResNotFound);
}

TEST(ResourceModule, MissingFileRaisesOSError) {
  EXPECT_THROW(TResourceModule(u"Z:\\no\\such\\QuillorySys.DLL"), EOSError);
}

}  // namespace
}  // namespace tk
