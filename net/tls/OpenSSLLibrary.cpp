// Loading the OpenSSL 3 files and resolving their functions by name.
#include "net/tls/OpenSSLLibrary.h"

#include "net/tls/OpenSSLCryptoHooks.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/platform/System.h"
#include "toolkit/rtl/FileUtils.h"

namespace tk {

// Loads libcrypto and libssl, fills the OpenSsl function table by name and switches the crypto
// hooks over to it. Loading is all or nothing: a missing mandatory function or a refused
// initialisation releases everything again. Modules, Folder and the failure list are process-wide
// and have no lock of their own.
TOpenSslApi OpenSsl;

namespace {

struct TBinding {
  const char* Name;
  // Points at a field inside OpenSsl. Clearing that object by assignment leaves its address
  // unchanged, so the bindings serve later loads too.
  void** Slot;
  TOpenSslLibrary Library;
  bool Mandatory;
};

// Each slot is a function pointer; it is written through a void* once resolved, which the platform's
// loader and both ABIs we build for allow.
const std::array Bindings = {
#define TK_OPENSSL_BINDING(lib, mandatory, result, name, params) \
  TBinding{#name, reinterpret_cast<void**>(&OpenSsl.name), lib, mandatory},
    TK_OPENSSL_FUNCTIONS(TK_OPENSSL_BINDING)
#undef TK_OPENSSL_BINDING
};

std::array<platform::THandle, 2> Modules{};
AnsiString Folder;

TStringList& Failures() {
  static TStringList list;
  return list;
}

platform::THandle LoadFile(const char* name) {
  const AnsiString path = Folder.empty() ? AnsiString(name) : IncludeTrailingPathDelimiter(Folder) + name;
  const Cardinal previous =
      platform::SetErrorMode(platform::SemFailCriticalErrors | platform::SemNoOpenFileErrorBox);
  const platform::THandle module = platform::LoadLibrary(path);
  // The error mode goes back to its earlier value whether or not the file was found.
  platform::SetErrorMode(previous);
  return module;
}

}  // namespace

void ReleaseOpenSsl() {
  // libssl goes first: it imports libcrypto.
  for (int i = int(Modules.size()) - 1; i >= 0; --i) {
    if (Modules[size_t(i)]) platform::FreeLibrary(Modules[size_t(i)]);
    Modules[size_t(i)] = 0;
  }
  OpenSsl = TOpenSslApi{};
}

// Checking libssl is enough after a load, because a missing libcrypto fails its mandatory
// functions and releases both.
bool OpenSslLoaded() { return Modules[oslTls] != 0; }

TStringList& LoadFailures() { return Failures(); }

void SetOpenSslFolder(const AnsiString& folder) { Folder = folder; }
AnsiString OpenSslFolder() { return Folder; }

bool LoadOpenSslLibrary() {
  Failures().Clear();
  if (OpenSslLoaded()) return true;
  for (size_t i = 0; i < Modules.size(); ++i)
    if (!Modules[i]) Modules[i] = LoadFile(OpenSslLibraryFiles[i]);
  for (const TBinding& b : Bindings) {
    const platform::THandle module = Modules[b.Library];
    *b.Slot = module ? platform::GetProcAddress(module, b.Name) : nullptr;
    if (!*b.Slot && b.Mandatory) Failures().Add(b.Name);
  }
  // The order matters: OPENSSL_init_ssl is mandatory, so its pointer is known to be set once the
  // failure list is empty.
  if (Failures().Count() > 0 ||
      OpenSsl.OPENSSL_init_ssl(
          openssl::OPENSSL_INIT_LOAD_SSL_STRINGS | openssl::OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) <= 0) {
    ReleaseOpenSsl();
    return false;
  }
  InstallOpenSslCryptoHooks();
  return true;
}

void UnloadOpenSslLibrary() {
  if (!OpenSslLoaded()) return;
  // The hooks must go while the functions are still resolved, since their removal calls
  // EVP_MD_free.
  RemoveOpenSslCryptoHooks();
  ReleaseOpenSsl();
}

}  // namespace tk
