// Fuzz target: response bodies in every framing over a transport that delivers the input in pieces, kept
// and dropped, the input's lines as Content-Length values, and the XML charset detection over the same
// bytes. The first byte chooses the framing and the piece size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/ScriptedHandler.h"
#include "net/http/BodyCharset.h"
#include "net/http/ResponseBody.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tk;
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t piece = 1 + (choice >> 2);
  std::vector<std::string> pieces;
  for (size_t i = 0; i < input.size(); i += piece) pieces.push_back(input.substr(i, piece));

  TNetBodyFrame frame;
  switch (choice & 3) {
    case 0:
      frame.TransferEncoding = "chunked";
      break;
    case 1:
      frame.ContentLength = static_cast<Int64>(input.size() / 2);
      frame.ContentLengthKnown = true;
      break;
    case 2:
      break;  // until the close
    default:
      frame.ContentLength = 1000000000000LL;
      frame.ContentLengthKnown = true;
  }
  nettest::TScriptedHandler io(pieces);
  io.MaxLineLength = 256;
  TNetCappedMemoryStream body(1 << 16);
  TStringList trailers;
  try {
    ReadFramedBody(&io, frame, &body, &trailers, 8, nullptr);
  } catch (const ENetException&) {
    // Bad sizes, over-long lines and early closes end a body with an exception; anything else escapes.
  }
  // Nothing invents bytes, and trailers stay within their limit.
  if (body.Size() + body.Dropped() > static_cast<Int64>(input.size()) || trailers.Count() > 8) std::abort();

  // The same body dropped (as for HEAD, 204, redirects and declined headers), trailers too.
  nettest::TScriptedHandler dropped(pieces);
  dropped.MaxLineLength = 256;
  try {
    ReadFramedBody(&dropped, frame, nullptr, nullptr, 8, nullptr);
  } catch (const ENetException&) {
  }

  // The input's lines as Content-Length values.
  TStringList lengths;
  lengths.SetText(input);
  bool invalid = false;
  const Int64 agreed = AgreedContentLength(lengths, invalid);
  if (invalid ? agreed != -1 : agreed < -1) std::abort();

  TMemoryStream raw;
  if (!input.empty()) raw.WriteBuffer(input.data(), static_cast<Longint>(input.size()));
  raw.SetPosition(0);
  const AnsiString charset = SniffXmlCharset(&raw);
  if (raw.Position() > 4 || charset.size() > std::max<size_t>(input.size(), 8)) std::abort();
  return 0;
}
