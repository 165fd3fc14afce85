// Reading the body that follows an HTTP response head from an IO handler: whether a body follows, and the
// chunked, counted and until-close framings.
#pragma once

#include "net/core/IOHandler.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

class TNetHeaderList;

extern const char* const SNetHTTPChunkStarted;          // "Chunk Started"
extern const char* const SNetHTTPInvalidChunkSize;      // "Invalid chunk size in HTTP response."
extern const char* const SNetHTTPInvalidContentLength;  // "Invalid Content-Length in HTTP response."
extern const char* const SNetHTTPTooManyHeaderLines;    // "Too many header lines in HTTP response."

enum TNetBodyFraming { bfNone, bfChunked, bfCounted, bfUntilClose };

// What the body reader needs to know of a response and its request.
struct TNetBodyFrame {
  AnsiString TransferEncoding;
  Int64 ContentLength = -1;
  bool ContentLengthKnown = false;  // a Content-Length header with a number of 0 or more came
  // Content-Length headers came that give no one length (negative, too large, not a number, or two that
  // differ): a body framed by them cannot be found, so reading it raises.
  bool ContentLengthInvalid = false;
  int StatusCode = 200;
  bool HeadRequest = false;  // the method (or its override) was HEAD
  bool WaitForUnexpectedData = false;

  // Chunked when Transfer-Encoding names it; else counted above 0; else until the close without a
  // Content-Length; else none.
  TNetBodyFraming Framing() const;
};

// The length the Content-Length values of a response agree on (each may be a comma-separated list of
// the same number); -1 without any. `invalid` becomes true when they give no one length of 0 or more.
Int64 AgreedContentLength(const TStrings& values, bool& invalid);
// The same of the Content-Length headers among `headers`.
Int64 AgreedContentLength(const TNetHeaderList& headers, bool& invalid);

// A header line, its bytes kept as they came: LF ends it and a CR before it goes; a line that timed out
// raises "Read timed out.".
AnsiString ReadHeaderLine(TNetIOHandler* io);
// ReadHeaderLine into `line`, whose memory it reuses.
void ReadHeaderLineInto(TNetIOHandler* io, AnsiString& line);
// The size line of a chunk: hexadecimal before any ";" extension. A size that is not hexadecimal, or of
// 2^31 or more, raises ENetException: the framing is lost, so nothing after it can be trusted.
int ReadChunkLength(TNetIOHandler* io);
// Whether input is buffered now or arrives within `milliseconds`.
bool WaitForPendingData(TNetIOHandler* io, int milliseconds);
// A HEAD response, 1xx, 204 and 304 have no body unless asked to wait for unexpected data (100 ms) and it
// comes; a 3xx has one only when data arrives within 5 s; a Content-Length of 0 means none.
bool ExpectsResponseBody(TNetIOHandler* io, const TNetBodyFrame& frame);

// Reads the body in its framing into `target` (null: read and drop). Trailer lines of a chunked body go
// to `trailers`, at most `trailerLimit` of them when that is above 0 (one more raises
// SNetHTTPTooManyHeaderLines). A chunk whose data is not followed by its line end, and a body framed by
// an invalid Content-Length, raise ENetException. A body cut short keeps what arrived and raises
// "Connection Closed Gracefully."; `reporter` (may be null) receives the status and work notifications.
void ReadFramedBody(TNetIOHandler* io, const TNetBodyFrame& frame, TStream* target, TStrings* trailers,
                    int trailerLimit, TNetComponent* reporter);

// A memory stream that keeps the first `limit` bytes written and counts the rest as written without
// storing them: a body held in memory for an error message cannot grow without bound.
class TNetCappedMemoryStream : public TMemoryStream {
  TK_CLASS(TNetCappedMemoryStream)
  explicit TNetCappedMemoryStream(Int64 limit) : FLimit(limit) {}
  Longint Write(const void* buffer, Longint count) override;
  Int64 Dropped() const { return FDropped; }

 private:
  Int64 FLimit;
  Int64 FDropped = 0;
};

}  // namespace tk
