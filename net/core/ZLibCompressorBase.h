// TNetZLibCompressorBase: the content-coding decoder an HTTP client may hold; it turns gzip and deflate
// bodies into zlib streams and leaves the inflation to a descendant.
#pragma once

#include "net/core/Component.h"

namespace tk {

class TStream;

extern const char* const SNetGzipTruncated;   // "The gzip body ends inside its header or trailer."
extern const char* const SNetGzipBadTrailer;  // "The gzip body's checksum or length does not match its data."
extern const char* const SNetGzipTrailingData;  // "The gzip body holds data after its last member."
extern const char* const SNetInflatedTooLarge;  // "The decoded body exceeds the limit of %s bytes."

class TNetZLibCompressorBase : public TNetBaseComponent {
  TK_CLASS(TNetZLibCompressorBase)
  TK_PUBLISHED_PROPERTIES
  using TNetBaseComponent::TNetBaseComponent;

  // The most bytes one body may inflate to; a body past it raises ENetException (SNetInflatedTooLarge)
  // once that much has gone to the output. A few hundred bytes of a hostile server's may otherwise become
  // gigabytes.
  static constexpr Int64 DefaultMaxInflatedSize = Int64{256} << 20;
  Int64 MaxInflatedSize = DefaultMaxInflatedSize;

  // Clients decode and advertise gzip and deflate only while this is true.
  virtual bool IsReady() { return true; }
  // Inflates `input` from its position into `output`. The input starts with a two-byte zlib header; the
  // inflation ends with the deflate data's last block and leaves the input's position just after it, so
  // whatever follows (the zlib checksum of a deflate body, the trailer of a gzip member) is not read.
  virtual void InflateStream(TStream* input, TStream* output) = 0;
  // A body with content coding deflate is a zlib stream (header, deflate data, checksum): it goes to
  // InflateStream from its current position as it arrived, its output held to MaxInflatedSize.
  virtual void DecompressDeflate(TStream* input, TStream* output);
  // The gzip members from the current position to the end, their data written to `output` (may be null)
  // in order as it inflates, all of them together held to MaxInflatedSize. Of each member the header is
  // passed within the stream's end, its last two bytes become a zlib header (the input is changed in place),
  // the data is inflated and checked against the 8-byte trailer. A body that ends inside a header or before a
  // trailer raises ENetException (SNetGzipTruncated) before that member is changed; a trailer whose CRC-32 or
  // length differs from the data raises SNetGzipBadTrailer; bytes after a member that do not start another
  // raise SNetGzipTrailingData.
  virtual void DecompressGzip(TStream* input, TStream* output);
};

}  // namespace tk
