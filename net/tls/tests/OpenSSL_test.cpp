// The OpenSSL binding: loading the library (and failing to), the crypto hooks over its digest and HMAC
// layers, and the exceptions composed from its error queue.
#include <gtest/gtest.h>

#include "net/tls/CryptoHooks.h"
#include "net/tls/HashMessageDigest.h"
#include "net/tls/OpenSSLCryptoHooks.h"
#include "net/tls/OpenSSLErrors.h"
#include "net/tls/tests/DigestVectors.h"
#include "net/tls/tests/TlsLibraryFixture.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using namespace testvectors;
using tlstest::TlsLibraryTest;

class NetOpenSSL : public TlsLibraryTest {};

TEST_F(NetOpenSSL, LoadsOnceAndFillsTheHooks) {
  EXPECT_FALSE(CryptoHooks.DigestLayerAvailableHook());
  ASSERT_TRUE(LoadTlsLibrary()) << LoadFailures().Text();
  EXPECT_TRUE(LoadTlsLibrary());
  EXPECT_EQ(LoadFailures().Count(), 0);
  EXPECT_GE(OpenSsl.OpenSSL_version_num(), 0x30000000u);

  EXPECT_TRUE(CryptoHooks.DigestLayerAvailableHook());
  EXPECT_FALSE(CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD2));
  EXPECT_TRUE(CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD5));
  EXPECT_FALSE(CryptoHooks.GetFipsModeHook());
  struct Row {
    const char* name;
    TNetDigestAlgorithm algorithm;
    size_t size;
  } rows[] = {{"MD5", TNetDigestAlgorithm::MD5, 16},
              {"SHA-1", TNetDigestAlgorithm::SHA1, 20},
              {"SHA-256", TNetDigestAlgorithm::SHA256, 32},
              {"SHA-512", TNetDigestAlgorithm::SHA512, 64}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetDigestContext c = CryptoHooks.NewDigest(r.algorithm);
    ASSERT_NE(c, nullptr);
    CryptoHooks.UpdateDigestHook(c, {'a', 'b', 'c'});
    EXPECT_EQ(CryptoHooks.FinishDigestHook(c).size(), r.size);
  });

  UnloadTlsLibrary();
  EXPECT_FALSE(CryptoHooks.DigestLayerAvailableHook());
  EXPECT_FALSE(CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD5));
}

// The library of today locks itself: the generation test, the lock list and the lock callback stay idle
// with it, and the HMAC forms reach HMAC_*.
TEST_F(NetOpenSSL, OpenSsl3NeedsNoLocksAndIsNotOf1x) {
  EXPECT_FALSE(IsOpenSsl1x());  // nothing loaded
  ASSERT_TRUE(LoadTlsLibrary()) << LoadFailures().Text();
  EXPECT_FALSE(IsOpenSsl1x());
  EXPECT_EQ(OpenSsl.CRYPTO_num_locks, nullptr);
  EXPECT_EQ(OpenSsl.CRYPTO_set_locking_callback, nullptr);
  SeedRandomFromScreen();  // RAND_screen where the library still exports it (OpenSSL 3 on Windows does)
  CreateOpenSslLocks();
  EXPECT_TRUE(OpenSslLockList().Locks.empty());
  OpenSslLockCallback(openssl::CRYPTO_LOCK, 0, __FILE__, __LINE__);  // no lock at that index: nothing
  OpenSslLockCallback(0, 5, __FILE__, __LINE__);

  // RFC 4231 case 2 through the compatibility forms.
  openssl::EVP_MD* md = OpenSsl.EVP_MD_fetch(nullptr, "SHA256", nullptr);
  ASSERT_NE(md, nullptr);
  openssl::HMAC_CTX* ctx = OpenSsl.HMAC_CTX_new();
  const std::string key = "Jefe", data = "what do ya want for nothing?";
  ASSERT_EQ(HmacInitCompat(ctx, key.data(), int(key.size()), md, nullptr), 1);
  ASSERT_EQ(HmacUpdateCompat(ctx, reinterpret_cast<const unsigned char*>(data.data()), data.size()), 1);
  TNetBytes digest(32);
  unsigned size = 0;
  ASSERT_EQ(HmacFinalCompat(ctx, digest.data(), &size), 1);
  OpenSsl.HMAC_CTX_free(ctx);
  OpenSsl.EVP_MD_free(md);
  EXPECT_EQ(ByteRangeToHex(digest, int(size)),
            "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");

  UnloadTlsLibrary();
  EXPECT_EQ(HmacInitCompat(nullptr, nullptr, 0, nullptr, nullptr), 0);  // unloaded: the forms fail
  EXPECT_EQ(OpenSsl.OpenSSL_version_num, nullptr);
}

// MD5 goes through OpenSSL once it is loaded; MD4 does too where a provider still has it, and otherwise
// falls back to our own code. Either way the RFC digests come out.
TEST_F(NetOpenSSL, HashesGiveTheRfcDigestsThroughTheDigestLayer) {
  ASSERT_TRUE(LoadTlsLibrary());
  EXPECT_TRUE(TNetHashMessageDigest5::IsDigestLayerAvailable());
  EXPECT_EQ(TNetHashMessageDigest4::IsDigestLayerAvailable(),
            CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD4));
  for (const auto& suite :
       {std::span<const DigestRow>(kRfcSuite), std::span<const DigestRow>(kBlockBoundaries)}) {
    testsupport::ForEachRow(suite, [](const DigestRow& r) {
      TNetHashMessageDigest4 md4;
      TNetHashMessageDigest5 md5;
      EXPECT_EQ(md4.HashTextAsHex(r.input), r.md4);
      EXPECT_EQ(md5.HashTextAsHex(r.input), r.md5);
    });
  }
}

TEST_F(NetOpenSSL, HmacThroughTheHooks) {
  ASSERT_TRUE(LoadTlsLibrary());
  ASSERT_TRUE(CryptoHooks.HmacLayerAvailableHook());
  ASSERT_TRUE(CryptoHooks.HmacAvailable(TNetDigestAlgorithm::MD5));
  // RFC 2104's first HMAC-MD5 vector.
  TNetHmacContext c = CryptoHooks.NewHmac(TNetDigestAlgorithm::MD5, TNetBytes(16, 0x0b));
  CryptoHooks.UpdateHmacHook(c, RawTextToByteArray("Hi There"));
  EXPECT_EQ(ByteRangeToHex(CryptoHooks.FinishHmacHook(c)), "9294727A3638BB1C13F48EF8158BFC9D");
}

TEST_F(NetOpenSSL, MissingFilesFailTheLoadNamingTheFunctions) {
  SetOpenSslFolder("zelmo-no-such-folder");
  EXPECT_FALSE(LoadTlsLibrary());
  EXPECT_FALSE(OpenSslLoaded());
  EXPECT_GE(LoadFailures().IndexOf("OpenSSL_version_num"), 0);
  EXPECT_GE(LoadFailures().IndexOf("SSL_CTX_new"), 0);
  EXPECT_LT(LoadFailures().IndexOf("EVP_DigestInit_ex"), 0);  // optional: never a failure
  EXPECT_FALSE(CryptoHooks.DigestLayerAvailableHook());
  try {
    TNetSSLContext context(nullptr);
    FAIL() << "no exception";
  } catch (const ENetOSSLCouldNotLoadSSLLibrary& e) {
    EXPECT_EQ(e.Message, "Could not load SSL library.");
  }
  SetOpenSslFolder("");
  EXPECT_TRUE(LoadTlsLibrary());
  EXPECT_EQ(LoadFailures().Count(), 0);
}

TEST_F(NetOpenSSL, ExceptionsCarryOpenSslsTexts) {
  ASSERT_TRUE(LoadTlsLibrary());
  const AnsiString codeZero = OpenSslErrorText(0);
  EXPECT_EQ(codeZero.rfind("error:00000000", 0), 0u) << codeZero;
  try {
    RaiseCryptoErrorCode(&ENetDigestInitEx::ClassInfo, 0, "");
  } catch (const ENetDigestInitEx& e) {
    EXPECT_EQ(e.Message, codeZero);
    EXPECT_EQ(e.OpenSslErrorCode, 0u);
  }
  struct Row {
    const char* name;
    int kind;
    int result;
    const char* message;
    const char* expected;
  } rows[] = {
      {"end of file without a message", 5, 0, "", "EOF was observed that violates the protocol"},
      {"end of file after the message", 5, 0, "Error connecting with SSL.",
       "Error connecting with SSL.\r\nEOF was observed that violates the protocol"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    ClearOpenSslErrors();
    try {
      RaiseSessionErrorCode(&ENetOSSLConnectError::ClassInfo, r.kind, r.result, r.message);
      FAIL() << "no exception";
    } catch (const ENetOSSLConnectError& e) {
      EXPECT_EQ(e.Message, r.expected);
      EXPECT_EQ(e.TlsErrorCode, r.kind);
      EXPECT_EQ(e.TlsResult, r.result);
    }
  });
  // A protocol failure reports the queued error: a cipher list OpenSSL rejects puts one there.
  TNetSSLContext context(nullptr);
  context.CipherList = "NO-SUCH-CIPHER";
  try {
    context.BuildContext(TNetTlsRole::Client);
    FAIL() << "no exception";
  } catch (const ENetOSSLLoadingKeyError& e) {
    EXPECT_EQ(e.Message.rfind("SetCipher failed.\r\nerror:", 0), 0u) << e.Message;
    EXPECT_NE(e.OpenSslErrorCode, 0u);
  }
  context.CipherList = "";
  context.BuildContext(TNetTlsRole::Client);
  OpenSsl.SSL_CTX_set_cipher_list(context.Handle(), "NO-SUCH-CIPHER");
  const AnsiString queued = OpenSslErrorText(Cardinal(OpenSsl.ERR_get_error()));
  OpenSsl.SSL_CTX_set_cipher_list(context.Handle(), "NO-SUCH-CIPHER");
  try {
    RaiseSessionErrorCode(&ENetOSSLConnectError::ClassInfo, 1, -1, "Error connecting with SSL.");
    FAIL() << "no exception";
  } catch (const ENetOSSLUnderlyingCryptoError& e) {
    EXPECT_EQ(e.Message, "Error connecting with SSL.\r\n" + queued);
  }
}

}  // namespace
}  // namespace tk
