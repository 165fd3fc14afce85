// TNetHash and its framework classes.
#include "net/tls/Hash.h"

#include <algorithm>

#include "net/core/TextEncoding.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns text, byte arrays and stream ranges into digests by bringing each of them to a stream and
// a byte count. HashStreamRange settles the range and hands it to the virtual DigestBytes. That
// goes through the CryptoHooks table when the class's digest layer is available, and otherwise to
// the class's own NativeDigestBytes.
TK_IMPLEMENT_CLASS(TNetHash, TObject)
TK_IMPLEMENT_CLASS(TNetHashIntF, TNetHash)
TK_IMPLEMENT_CLASS(TNetHashNativeAndIntF, TNetHashIntF)
TK_IMPLEMENT_CLASS(TNetHashMessageDigest, TNetHashNativeAndIntF)

namespace {
// The most the hook path reads at a time.
constexpr Int64 DigestChunkSize = 2048;
}  // namespace

TNetBytes TNetHash::HashText(std::string_view text, const TNetTextEncoding* byteEncoding,
                             const TNetTextEncoding* sourceEncoding) {
  TMemoryStream stream;
  EncodeTextToStream(&stream, text, -1, 1, byteEncoding, sourceEncoding);
  // Writing leaves the position at the end, and hashing starts from the current position, so
  // without the rewind the text would be missed.
  stream.SetPosition(0);
  return HashStreamRange(&stream);
}

AnsiString TNetHash::HashTextAsHex(std::string_view text, const TNetTextEncoding* byteEncoding,
                                   const TNetTextEncoding* sourceEncoding) {
  return DigestToHex(HashText(text, byteEncoding, sourceEncoding));
}

TNetBytes TNetHash::HashByteArray(const TNetBytes& bytes) {
  TMemoryStream stream;
  WriteByteArrayToStream(&stream, bytes);
  stream.SetPosition(0);
  return HashStreamRange(&stream);
}

TNetBytes TNetHash::HashStreamRange(TStream* stream, Int64 start, Int64 size) {
  // A negative start hashes from the current position, and a negative size means up to the end. A
  // size that is too large is cut: start 90 and size 50 in a 100-byte stream hash 10 bytes.
  if (start >= 0) stream->SetPosition(start);
  const Int64 rest = AvailableStreamCount(stream, -1);
  size = size < 0 ? rest : std::min(size, rest);
  return DigestBytes(stream, size);
}

AnsiString TNetHash::WordsToHex(const TNetBytes& bytes, int wordCount) {
  // A word is four bytes, so a wordCount of 4 covers 16 bytes.
  return ByteRangeToHex(bytes, wordCount * 4);
}

bool TNetHashIntF::IsDigestLayerAvailable() { return CryptoHooks.DigestLayerAvailableHook(); }

TNetBytes TNetHashIntF::DigestBytes(TStream* stream, Int64 size) {
  TNetDigestContext context = NewDigest();
  // The context is released by finishing it, so it is finished whatever the read raises.
  ScopeGuard finish([&] { CryptoHooks.FinishDigestHook(context); });
  TNetBytes block;
  // Only an empty read ends the stream early: a pipe or socket stream may deliver less than asked.
  while (size > 0) {
    // With full reads, 5000 bytes go through as 2048, 2048 and 904.
    const Int64 wanted = std::min(size, DigestChunkSize);
    block.clear();
    const Int64 got = TNetStreamHelperTk::StreamReadInto(stream, block, wanted);
    if (got <= 0) break;
    block.resize(size_t(got));
    CryptoHooks.UpdateDigestHook(context, block);
    size -= got;
  }
  // Dismissed before the normal finish, since the guard would otherwise finish the same context a
  // second time.
  finish.Dismiss();
  return CryptoHooks.FinishDigestHook(context);
}

AnsiString TNetHashIntF::DigestToHex(const TNetBytes& digest) { return ByteRangeToHex(digest); }

TNetBytes TNetHashNativeAndIntF::DigestBytes(TStream* stream, Int64 size) {
  // Checked on each call, so hooks installed later are picked up by existing objects.
  if (ClassDigestLayerAvailable()) return TNetHashIntF::DigestBytes(stream, size);
  return NativeDigestBytes(stream, size);
}

// Zeroes the contents and keeps the block's size.
void TNetHashMessageDigest::ClearBlock() { std::fill(BlockBytes.begin(), BlockBytes.end(), Byte{0}); }

}  // namespace tk
