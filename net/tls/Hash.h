// TNetHash and its framework classes: digests of texts, byte arrays and stream ranges, by our own code or
// through the digest layer of CryptoHooks.
#pragma once

#include <string_view>

#include "net/core/Bytes.h"
#include "net/tls/CryptoHooks.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TNetTextEncoding;

// The root: digests a range of a stream and renders a digest as text. Class operations are static
// members, each class hiding its parent's; an instance reaches its own class's answer virtually.
class TNetHash : public TObject {
 public:
  using MetaClass = TMetaClass<TNetHash>;
  TK_CLASS(TNetHash)
  TNetHash() = default;

  virtual TNetBytes DigestBytes(TStream* stream, Int64 size) = 0;
  virtual AnsiString DigestToHex(const TNetBytes& digest) = 0;
  static bool HashAvailable() { return true; }

  // The text's bytes in `byteEncoding` (the library default when none), read in `sourceEncoding` (the
  // platform's ANSI code page when none).
  TNetBytes HashText(std::string_view text, const TNetTextEncoding* byteEncoding = nullptr,
                     const TNetTextEncoding* sourceEncoding = nullptr);
  AnsiString HashTextAsHex(std::string_view text, const TNetTextEncoding* byteEncoding = nullptr,
                           const TNetTextEncoding* sourceEncoding = nullptr);
  TNetBytes HashByteArray(const TNetBytes& bytes);
  // A start of 0 or more seeks there first; a negative size means the rest of the stream, any other
  // size is cut to that rest.
  TNetBytes HashStreamRange(TStream* stream, Int64 start = -1, Int64 size = -1);
  // The first count × 4 bytes, two upper-case hexadecimal digits each.
  static AnsiString WordsToHex(const TNetBytes& bytes, int wordCount);
};
using TNetHashClass = const TNetHash::MetaClass*;

// Digests through the hooks, and renders every byte of a digest as hex.
class TNetHashIntF : public TNetHash {
  TK_CLASS(TNetHashIntF)
  TNetBytes DigestBytes(TStream* stream, Int64 size) override;
  AnsiString DigestToHex(const TNetBytes& digest) override;
  static bool HashAvailable() { return IsDigestLayerAvailable(); }
  static bool IsDigestLayerAvailable();

 protected:
  virtual TNetDigestContext NewDigest() = 0;
  // IsDigestLayerAvailable of the object's own class.
  virtual bool ClassDigestLayerAvailable() const { return IsDigestLayerAvailable(); }
};

// Our own code when the digest layer cannot serve this class.
class TNetHashNativeAndIntF : public TNetHashIntF {
  TK_CLASS(TNetHashNativeAndIntF)
  TNetBytes DigestBytes(TStream* stream, Int64 size) override;

 protected:
  virtual TNetBytes NativeDigestBytes(TStream* stream, Int64 size) { return {}; }
};

// Block-by-block digests over a block buffer.
class TNetHashMessageDigest : public TNetHashNativeAndIntF {
  TK_CLASS(TNetHashMessageDigest)

 protected:
  virtual void CompressBlock() = 0;
  void ClearBlock();

  TNetBytes BlockBytes;
};

}  // namespace tk
