// The hook table's inert start and the FIPS checks that callers of MD4 and MD5 make.
#include "net/tls/CryptoHooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/tls/OpenSSLExceptions.h"

namespace tk {
namespace {

// Checks that the default hook table can be called throughout and answers false, null or empty,
// that the MD4 and MD5 checks consult the global CryptoHooks when called, and that a digest
// exception keeps its ancestry and error code when cloned.
TEST(NetCryptoHooks, DefaultsAreInert) {
  const TNetCryptoHooks hooks = DefaultCryptoHooks();
  EXPECT_FALSE(hooks.GetFipsModeHook());
  EXPECT_FALSE(hooks.SetFipsModeHook(true));
  EXPECT_FALSE(hooks.DigestLayerAvailableHook());
  // Each algorithm has its own four entries, so one entry that differs fails at its own index.
  for (int i = 0; i < NetDigestAlgorithmCount; ++i) {
    EXPECT_FALSE(hooks.DigestAvailableHook[i]());
    EXPECT_EQ(hooks.NewDigestHook[i](), nullptr);
    EXPECT_FALSE(hooks.HmacAvailableHook[i]());
    EXPECT_EQ(hooks.NewHmacHook[i]({1, 2}), nullptr);
  }
  EXPECT_TRUE(hooks.FinishDigestHook(nullptr).empty());
  EXPECT_FALSE(hooks.HmacLayerAvailableHook());
  EXPECT_TRUE(hooks.FinishHmacHook(nullptr).empty());
}

class NetCryptoHooksFips : public ::testing::Test {
 protected:
  // CryptoHooks is global and the test replaces a hook in it; restoring the defaults here, even
  // after a failed check, keeps FIPS mode from leaking into later tests.
  void TearDown() override { CryptoHooks = DefaultCryptoHooks(); }
};

TEST_F(NetCryptoHooksFips, MD4AndMD5AreRefusedOnlyInFipsMode) {
  EXPECT_NO_THROW(CheckMD4Allowed());
  EXPECT_NO_THROW(CheckMD5Allowed());
  CryptoHooks.GetFipsModeHook = [] { return true; };
  try {
    CheckMD4Allowed();
    FAIL() << "no exception";
  } catch (const ENetFIPSAlgorithmNotAllowed& e) {
    EXPECT_EQ(e.Message, "Algorithm MD4 not permitted in FIPS mode");
  }
  try {
    CheckMD5Allowed();
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    // Caught as the general ENetException, so the exact class is checked separately by Is.
    EXPECT_EQ(e.Message, "Algorithm MD5 not permitted in FIPS mode");
    EXPECT_TRUE(Is<ENetFIPSAlgorithmNotAllowed>(&e));
  }
}

// The digest failures are crypto failures carrying OpenSSL's code, so a caller can catch them as one.
TEST(NetOpenSSLExceptions, DigestFailuresAreCryptoErrors) {
  ENetDigestFinalEx e("EVP_DigestFinal_ex error");
  e.OpenSslErrorCode = 0x1234;
  EXPECT_TRUE(Is<ENetOpenSSLAPICryptoError>(&e));
  EXPECT_TRUE(Is<ENetOpenSSLError>(&e));
  // Cloned into a plain Exception pointer: the class name and code show that the copy keeps the
  // derived type and its field.
  std::unique_ptr<Exception> copy = e.Clone();
  EXPECT_EQ(copy->ClassName(), "ENetDigestFinalEx");
  EXPECT_EQ(static_cast<ENetOpenSSLAPICryptoError*>(copy.get())->OpenSslErrorCode, 0x1234u);
}

}  // namespace
}  // namespace tk
