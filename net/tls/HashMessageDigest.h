// MD4 (RFC 1320) and MD5 (RFC 1321): our own code, or OpenSSL's digest layer when it has the algorithm.
#pragma once

#include <array>

#include "net/tls/Hash.h"

namespace tk {

class TNetHashMessageDigest4 : public TNetHashMessageDigest {
  TK_CLASS(TNetHashMessageDigest4)
  TNetHashMessageDigest4();

  AnsiString DigestToHex(const TNetBytes& digest) override;
  static bool HashAvailable() { return IsDigestLayerAvailable(); }
  static bool IsDigestLayerAvailable();

 protected:
  TNetDigestContext NewDigest() override;
  bool ClassDigestLayerAvailable() const override { return IsDigestLayerAvailable(); }
  // MD5 shares MD4's padding, length field, state layout and hex form.
  TNetBytes NativeDigestBytes(TStream* stream, Int64 size) override;
  void CompressBlock() override;

  std::array<Cardinal, 4> StateWords{};
};

class TNetHashMessageDigest5 : public TNetHashMessageDigest4 {
  TK_CLASS(TNetHashMessageDigest5)
  static bool HashAvailable() { return IsDigestLayerAvailable(); }
  static bool IsDigestLayerAvailable();

 protected:
  TNetDigestContext NewDigest() override;
  bool ClassDigestLayerAvailable() const override { return IsDigestLayerAvailable(); }
  void CompressBlock() override;
};

}  // namespace tk
