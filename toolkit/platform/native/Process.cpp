// Host implementation of the process services: thread ids, the command line from /proc, the temporary
// folder from TMPDIR.
#include "toolkit/platform/Process.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/platform/native/HostPath.h"

namespace tk::platform {

namespace {

std::vector<std::string> HostArgs() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::string HostTempPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

Cardinal GetCurrentThreadId() { return static_cast<Cardinal>(gettid()); }

// On Linux the id of a process's first thread is the process id.
Cardinal MainThreadId() { return static_cast<Cardinal>(getpid()); }

TCommandLine<AnsiString> CommandLine() {
  std::vector<AnsiString> args;
  for (const std::string& arg : HostArgs()) args.push_back(host::HostToAnsi(arg));
  return args;
}

TCommandLine<WideString> WideCommandLine() {
  std::vector<WideString> args;
  for (const std::string& arg : HostArgs()) args.push_back(host::HostToWide(arg));
  return args;
}

AnsiString TempPath() { return host::ToolkitPath(HostTempPath()); }
WideString WideTempPath() { return host::WideToolkitPath(HostTempPath()); }

}  // namespace tk::platform
