// The OpenSSL DLLs staged beside the program load under Windows and report the generation we build for.
#include <gtest/gtest.h>

#include <string>

#include "net/tls/OpenSSLLibrary.h"
#include "toolkit/platform/win32/Win32.h"

namespace {

// Loads both OpenSSL DLLs by the names in the toolkit's file table, then finds the version
// functions by name in the crypto library. The handles stay open until the last lookup.
const char* const kCrypto = tk::OpenSslLibraryFiles[tk::oslCrypto];
const char* const kSsl = tk::OpenSslLibraryFiles[tk::oslTls];

TEST(OpenSslRuntime, LibrariesLoadAndReportVersion3) {
  HMODULE crypto = LoadLibraryA(kCrypto);
  ASSERT_NE(crypto, nullptr) << kCrypto << " error " << GetLastError();
  HMODULE ssl = LoadLibraryA(kSsl);
  ASSERT_NE(ssl, nullptr) << kSsl << " error " << GetLastError();

  using VersionNum = unsigned long (*)();
  using VersionText = const char* (*)(int);
  // The step through void* avoids compiler warnings about casting between unlike function pointer
  // types.
  auto num =
      reinterpret_cast<VersionNum>(reinterpret_cast<void*>(GetProcAddress(crypto, "OpenSSL_version_num")));
  auto text =
      reinterpret_cast<VersionText>(reinterpret_cast<void*>(GetProcAddress(crypto, "OpenSSL_version")));
  ASSERT_NE(num, nullptr);
  ASSERT_NE(text, nullptr);
  // OpenSSL 3 keeps the major version in the top four bits: 0x30000020 >> 28 is 3.
  EXPECT_EQ(num() >> 28, 3u);
  EXPECT_EQ(std::string(text(0)).rfind("OpenSSL 3.", 0), 0u) << text(0);
  EXPECT_NE(GetProcAddress(ssl, "SSL_CTX_new"), nullptr);

  FreeLibrary(ssl);
  FreeLibrary(crypto);
}

}  // namespace
