// A test fixture for tests that load OpenSSL: the library goes again after each test, so that the tests
// that expect the inert crypto hooks see them whatever ran before.
#pragma once

#include <gtest/gtest.h>

#include "net/tls/OpenSSLLibrary.h"
#include "net/tls/SSLContext.h"

namespace tk::tlstest {

class TlsLibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UnloadTlsLibrary();
    SetOpenSslFolder("");
  }
};

}  // namespace tk::tlstest
