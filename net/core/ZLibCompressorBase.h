// TNetZLibCompressorBase: the content-coding decoder an HTTP client may hold; it turns gzip and deflate
// bodies into zlib streams and leaves the inflation to a descendant.
#pragma once

#include "net/core/Component.h"

namespace tk {

class TStream;

extern const char* const SNetGzipTruncated;  // "The gzip body ends inside its header or trailer."

class TNetZLibCompressorBase : public TNetBaseComponent {
  TK_CLASS(TNetZLibCompressorBase)
  using TNetBaseComponent::TNetBaseComponent;

  // Clients decode and advertise gzip and deflate only while this is true.
  virtual bool IsReady() { return true; }
  // Inflates `input` from its position into `output`. The input starts with a two-byte zlib header; the
  // inflation ends with the deflate data's last block, so whatever follows (the zlib checksum of a
  // deflate body, nothing at all on the gzip path) is not read.
  virtual void InflateStream(TStream* input, TStream* output) = 0;
  // A body with content coding deflate is a zlib stream (header, deflate data, checksum): it goes to
  // InflateStream from its current position as it arrived.
  virtual void DecompressDeflate(TStream* input, TStream* output);
  // A gzip member from the current position: its header is passed within the stream's end, its last two
  // bytes become a zlib header, the 8-byte trailer is cut off the stream, and the rest is inflated. The
  // input is changed in place. A body that ends inside its header or before its trailer raises
  // ENetException (SNetGzipTruncated) before anything is changed.
  virtual void DecompressGzip(TStream* input, TStream* output);
};

}  // namespace tk
