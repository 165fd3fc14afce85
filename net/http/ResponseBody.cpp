// The framings of a response body over an IO handler, and the capped stream that holds error bodies.
#include "net/http/ResponseBody.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "net/core/Exceptions.h"
#include "net/core/TextEncoding.h"
#include "net/core/TextRoutines.h"
#include "net/http/HeaderList.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

const char* const SNetHTTPChunkStarted = "Chunk Started";
const char* const SNetHTTPInvalidChunkSize = "Invalid chunk size in HTTP response.";
const char* const SNetHTTPInvalidContentLength = "Invalid Content-Length in HTTP response.";
const char* const SNetHTTPTooManyHeaderLines = "Too many header lines in HTTP response.";

TK_IMPLEMENT_CLASS(TNetCappedMemoryStream, TMemoryStream)

TNetBodyFraming TNetBodyFrame::Framing() const {
  if (LowerCase(TransferEncoding).find("chunked") != AnsiString::npos) return bfChunked;
  if (ContentLength > 0) return bfCounted;
  if (!ContentLengthKnown) return bfUntilClose;
  return bfNone;
}

namespace {

// Takes one Content-Length value (a comma-separated list of the same number) into `agreed`, -1 before the
// first; false when an item is no length of 0 or more, or another than `agreed`.
bool AgreeOnContentLength(std::string_view value, Int64& agreed) {
  for (;;) {
    const size_t comma = value.find(',');
    const std::string_view item = TrimmedView(value.substr(0, comma));
    Int64 length = -1;
    const char* end = item.data() + item.size();
    // from_chars takes a sign, which no length has; an overflow leaves its error.
    const auto [last, error] = std::from_chars(item.data(), end, length);
    if (item.empty() || item[0] == '-' || error != std::errc() || last != end ||
        (agreed >= 0 && length != agreed))
      return false;
    agreed = length;
    // A comma that ends the value ends the list.
    if (comma == std::string_view::npos || comma + 1 == value.size()) return true;
    value.remove_prefix(comma + 1);
  }
}

}  // namespace

Int64 AgreedContentLength(const TStrings& values, bool& invalid) {
  Int64 agreed = -1;
  for (int i = 0; i < values.Count(); ++i)
    if (!AgreeOnContentLength(values.Strings(i), agreed)) {
      invalid = true;
      return -1;
    }
  invalid = false;
  return agreed;
}

Int64 AgreedContentLength(const TNetHeaderList& headers, bool& invalid) {
  Int64 agreed = -1;
  AnsiString value;
  for (int i = headers.IndexOfHeader("Content-Length"); i >= 0;
       i = headers.IndexOfHeader("Content-Length", i)) {
    headers.ValueFromLineInto(i, value);
    if (!AgreeOnContentLength(value, agreed)) {
      invalid = true;
      return -1;
    }
  }
  invalid = false;
  return agreed;
}

AnsiString ReadHeaderLine(TNetIOHandler* io) {
  AnsiString line;
  ReadHeaderLineInto(io, line);
  return line;
}

void ReadHeaderLineInto(TNetIOHandler* io, AnsiString& line) {
  // Byte for byte: a server's non-ASCII bytes (in a Location, say) are its own, not question marks.
  const TNetTextEncoding* bytes = SharedEncoding(enc8Bit);
  io->ReadLineInto(line, "\n", -1, -1, bytes, bytes);
  if (io->LastLineTimedOut()) throw ENetReadTimeout(SNetReadTimedOut);
}

int ReadChunkLength(TNetIOHandler* io) {
  AnsiString line = ReadHeaderLine(io);
  const size_t extension = line.find(';');
  if (extension != AnsiString::npos) line.erase(extension);
  line = Trim(line);
  // Leading zeros aside, more than eight digits exceed 2^31 anyway and would overflow the conversion.
  const size_t first = line.find_first_not_of('0');
  const std::string_view digits =
      first == AnsiString::npos ? std::string_view("0") : std::string_view(line).substr(first);
  if (line.empty() || !AllHexChars(line) || digits.size() > 8) throw ENetException(SNetHTTPInvalidChunkSize);
  std::uint32_t size = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
  if (size > static_cast<std::uint32_t>(std::numeric_limits<Longint>::max()))
    throw ENetException(SNetHTTPInvalidChunkSize);
  return static_cast<int>(size);
}

bool WaitForPendingData(TNetIOHandler* io, int milliseconds) {
  if (io->InputIsEmpty()) io->PollForData(milliseconds);
  return !io->InputIsEmpty();
}

bool ExpectsResponseBody(TNetIOHandler* io, const TNetBodyFrame& frame) {
  if (frame.Framing() == bfNone) return false;
  const int code = frame.StatusCode;
  if (frame.HeadRequest || (code >= 100 && code < 200) || code == 204 || code == 304)
    return frame.WaitForUnexpectedData && WaitForPendingData(io, 100);
  if (code >= 300 && code < 400) return WaitForPendingData(io, 5000);
  return true;
}

namespace {

void ReadChunked(TNetIOHandler* io, TStream* target, TStrings* trailers, int trailerLimit,
                 TNetComponent* reporter) {
  if (reporter) {
    reporter->ReportStatus(hsStatusText, {SNetHTTPChunkStarted});
    reporter->WorkBegin(wmRead);
  }
  ScopeGuard endWork([&] {
    if (reporter) reporter->WorkEnd(wmRead);
  });
  for (int size = ReadChunkLength(io); size != 0; size = ReadChunkLength(io)) {
    if (target)
      io->ReadToStream(target, size);
    else
      io->DiscardInput(size);
    // Anything between the data and its line end means the size lied: the framing is lost.
    if (!ReadHeaderLine(io).empty()) throw ENetException(SNetHTTPInvalidChunkSize);
  }
  int added = 0;
  for (AnsiString line = ReadHeaderLine(io); !line.empty(); line = ReadHeaderLine(io)) {
    if (trailerLimit > 0 && added >= trailerLimit) throw ENetException(SNetHTTPTooManyHeaderLines);
    if (trailers) trailers->Add(line);
    ++added;
  }
}

}  // namespace

void ReadFramedBody(TNetIOHandler* io, const TNetBodyFrame& frame, TStream* target, TStrings* trailers,
                    int trailerLimit, TNetComponent* reporter) {
  const TNetBodyFraming framing = frame.Framing();
  if (frame.ContentLengthInvalid && framing != bfChunked) throw ENetException(SNetHTTPInvalidContentLength);
  switch (framing) {
    case bfChunked:
      ReadChunked(io, target, trailers, trailerLimit, reporter);
      break;
    case bfCounted:
      // A peer that closes early leaves a short body: what came is kept and the close is reported, so a
      // truncated reply is never taken for a whole one.
      if (target)
        io->ReadToStream(target, frame.ContentLength);
      else
        io->DiscardInput(frame.ContentLength);
      break;
    case bfUntilClose:
      if (target)
        io->ReadToStream(target, -1, true);
      else
        io->DrainInput();
      break;
    case bfNone:
      break;
  }
}

Longint TNetCappedMemoryStream::Write(const void* buffer, Longint count) {
  if (count <= 0) return 0;
  const Int64 room = std::max<Int64>(FLimit - Position(), 0);
  const Longint kept = static_cast<Longint>(std::min<Int64>(count, room));
  if (kept > 0) TMemoryStream::Write(buffer, kept);
  FDropped += count - kept;
  return count;
}

}  // namespace tk
