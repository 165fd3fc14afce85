// Host implementation of loaded modules over the dynamic loader.
#include "toolkit/platform/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <string>

#include "toolkit/platform/Resources.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/native/HostError.h"
#include "toolkit/platform/native/HostPath.h"

namespace tk::platform {

namespace {

// The program's own module stands for the dynamic loader's handle of the program.
void* HostModule(THandle module) {
  // MainModule() is a fixed number the loader does not know, so its own handle for the program is
  // opened once and kept.
  static void* const self = dlopen(nullptr, RTLD_NOW);
  return module == MainModule() ? self : reinterpret_cast<void*>(module);
}

THandle Load(const std::string& hostName) {
  // RTLD_NOW makes an unresolved function fail the load rather than a later call; RTLD_LOCAL keeps
  // the library's symbols out of later lookups by others.
  void* module = dlopen(hostName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) host::Fail(ErrorModNotFound);
  return reinterpret_cast<THandle>(module);
}

// UTF-8 path of a module, the executable for module 0.
std::string HostModuleFileName(THandle module) {
  if (module == 0 || module == MainModule()) {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    // readlink writes no terminator, so its count sets the length.
    path.resize(static_cast<std::size_t>(n));
    return path;
  }
  link_map* map = nullptr;
  if (dlinfo(reinterpret_cast<void*>(module), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

}  // namespace

// dlopen takes a name containing '/' as a path and searches its library folders for any other, so
// the separators must be converted first.
THandle LoadLibrary(const AnsiString& name) { return Load(host::HostPath(name)); }
THandle LoadLibrary(const WideString& name) { return Load(host::HostPath(name)); }

void* GetProcAddress(THandle module, const char* name) {
  // Module 0 must not reach dlsym, where a null handle means a search of the default scope.
  void* proc = module ? dlsym(HostModule(module), name) : nullptr;
  if (!proc) host::Fail(ErrorProcNotFound);
  return proc;
}

bool FreeLibrary(THandle module) {
  // The program is never unloaded, and its number is no handle dlclose could take.
  if (module == MainModule()) return true;
  // dlclose drops one reference, so a library loaded twice stays until its second FreeLibrary.
  if (module == 0 || dlclose(reinterpret_cast<void*>(module)) != 0) return host::Fail(ErrorInvalidHandle);
  return true;
}

AnsiString ModuleFileName(THandle module) { return host::ToolkitPath(HostModuleFileName(module)); }
WideString WideModuleFileName(THandle module) { return host::WideToolkitPath(HostModuleFileName(module)); }

}  // namespace tk::platform
