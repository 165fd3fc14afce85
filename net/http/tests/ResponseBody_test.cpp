// Response body framing over a scripted transport: counted, chunked and until-close bodies, short and
// hostile ones, and whether a body follows at all.
#include "net/http/ResponseBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/ScriptedHandler.h"
#include "net/http/HeaderList.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using nettest::Contents;
using nettest::TScriptedHandler;

// A negative length leaves ContentLengthKnown false, so Counted(-1) would give an until-close
// frame, not a counted one. Counted(0) is a known length and frames as no body.
TNetBodyFrame Counted(Int64 length) {
  TNetBodyFrame f;
  f.ContentLength = length;
  f.ContentLengthKnown = length >= 0;
  return f;
}

TNetBodyFrame Chunked() {
  TNetBodyFrame f;
  // The capital letter makes each test that uses this frame depend on the coding name being
  // matched without regard to case.
  f.TransferEncoding = "Chunked";
  return f;
}

TEST(NetResponseBody, FramingFollowsTheHeaders) {
  struct Row {
    const char* name;
    const char* transferEncoding;
    Int64 length;
    bool known;
    TNetBodyFraming framing;
  };
  // The first row has both a chunked coding and a known length of 10 and must still come out
  // chunked, so the coding is decided before the length is looked at. The last row shows that a
  // non-empty TransferEncoding alone is not enough: "identity" without a length falls through to
  // until-close.
  const Row rows[] = {
      {"chunked wins over a length", "gzip, chunked", 10, true, bfChunked},
      {"a positive length counts", "", 10, true, bfCounted},
      {"no length reads until the close", "", -1, false, bfUntilClose},
      {"a length of 0 means no body", "", 0, true, bfNone},
      {"identity is not chunked", "identity", -1, false, bfUntilClose},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetBodyFrame f;
    f.TransferEncoding = r.transferEncoding;
    f.ContentLength = r.length;
    f.ContentLengthKnown = r.known;
    EXPECT_EQ(f.Framing(), r.framing);
  });
}

TEST(NetResponseBody, BodiesEndWhereTheirFramingSays) {
  struct Row {
    const char* name;
    TNetBodyFrame frame;
    std::vector<std::string> chunks;
    const char* body;
    const char* trailers;
    const char* leftOver;  // what the next response would read
  };
  // Sizes are hexadecimal: "1A" announces 1 * 16 + 10 = 26 bytes, matching the 26 letters sent. In
  // the split row both the size line and the line end after the data arrive in pieces, so the
  // reader has to carry its state across reads. Trailer text holds the trailer lines without the
  // blank line that ends them.
  const Row rows[] = {
      {"counted", Counted(5), {"hel", "lo", "HTTP/1.1"}, "hello", "", "HTTP/1.1"},
      {"chunked with extension and trailer",
       Chunked(),
       {"5\r\nhello\r\n6\r\n, wrld\r\n0\r\nX-T: 1\r\n\r\nnext"},
       "hello, wrld",
       "X-T: 1\r\n",
       "next"},
      {"chunk sizes with extensions and upper case",
       Chunked(),
       {"1A;ext=1\r\n", std::string(26, 'z') + "\r\n", "0;last\r\n\r\n"},
       "zzzzzzzzzzzzzzzzzzzzzzzzzz",
       "",
       ""},
      {"chunked split across reads", Chunked(), {"3", "\r\nab", "c\r", "\n0\r\n", "\r\n"}, "abc", "", ""},
      {"until close", TNetBodyFrame(), {"all ", "of ", "it"}, "all of it", "", ""},
      {"length 0 reads nothing", Counted(0), {"HTTP/1.1 200"}, "", "", "HTTP/1.1 200"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptedHandler io(r.chunks);
    TMemoryStream body;
    TStringList trailers;
    // The 0 is the limit on trailer lines, and it does not forbid them: the row with "X-T: 1" is
    // read under it and must deliver that line.
    ReadFramedBody(&io, r.frame, &body, &trailers, 0, nullptr);
    EXPECT_EQ(Contents(body), r.body);
    EXPECT_EQ(trailers.Text(), r.trailers);
    // Bytes after the body may sit in the handler's buffer or still wait in the script, depending
    // on how far the reader got. Joining both makes the check independent of that split, while
    // still catching a reader that consumed part of the next response.
    EXPECT_EQ(
        io.TakeBufferedText() +
            [&] {
              std::string rest;
              for (const auto& c : io.Chunks) rest += c;
              return rest;
            }(),
        r.leftOver);
  });
}

// With a null destination the body still has to be consumed up to its end, or the next response on
// the same connection would start in the middle of this one. The until-close frame has nothing
// after it, so its rest is empty.
TEST(NetResponseBody, DroppedBodiesAreReadAll) {
  const TNetBodyFrame frames[] = {Counted(5), Chunked(), TNetBodyFrame()};
  const char* inputs[] = {"helloNEXT", "5\r\nhello\r\n0\r\n\r\nNEXT", "hello"};
  const char* rest[] = {"NEXT", "NEXT", ""};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TScriptedHandler io({inputs[i]});
    ReadFramedBody(&io, frames[i], nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(io.TakeBufferedText(), rest[i]);
  }
}

TEST(NetResponseBody, AShortCountedBodyKeepsWhatCameAndReportsTheClose) {
  // 100 bytes announced, 60 sent, then the peer closes.
  TScriptedHandler io({std::string(60, 'a')});
  TMemoryStream body;
  try {
    ReadFramedBody(&io, Counted(100), &body, nullptr, 0, nullptr);
    FAIL() << "a short body passed for a whole one";
  } catch (const ENetConnClosedGracefully& e) {
    // The bytes received before the close are written as they come and are not taken back when the
    // exception is thrown: 60 of the 100 announced stay in the stream.
    EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
  }
  EXPECT_EQ(body.Size(), 60);
  // Dropped, it fails the same way.
  TScriptedHandler dropped({std::string(60, 'a')});
  EXPECT_THROW(ReadFramedBody(&dropped, Counted(100), nullptr, nullptr, 0, nullptr),
               ENetConnClosedGracefully);
}

TEST(NetResponseBody, HostileBodiesEndWithAClearErrorAndBoundedMemory) {
  // 10^12 bytes announced: the stream grows only with what arrives.
  TScriptedHandler huge({std::string(4096, 'x')});
  TMemoryStream body;
  // The script holds a single piece and then closes, so the read ends through the close and not
  // through the announced length.
  EXPECT_THROW(ReadFramedBody(&huge, Counted(1000000000000LL), &body, nullptr, 0, nullptr),
               ENetConnClosedGracefully);
  EXPECT_EQ(body.Size(), 4096);

  // Chunk sizes that are not numbers, or do not fit, end the body at once.
  for (const char* input : {"zz\r\n", "80000000\r\n", "-1\r\n", "\r\n", "5 5\r\n", "0x10\r\n",
                            "5\r\nhelloGARBAGE\r\n0\r\n\r\n"}) {
    SCOPED_TRACE(input);
    // The trailing letters contain no line end. A reader that went on after the bad size would
    // take them in as data or as part of a line.
    TScriptedHandler io({input, std::string(100000, 'q')});
    TMemoryStream sink;
    try {
      ReadFramedBody(&io, Chunked(), &sink, nullptr, 0, nullptr);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      // Catching by reference also accepts derived classes, so the class name is compared to pin
      // the exact type.
      EXPECT_EQ(e.ClassName(), "ENetException");
      EXPECT_EQ(e.Message, "Invalid chunk size in HTTP response.");
    }
    // Only the last input delivers data before it fails: its first chunk gives the 5 bytes of
    // "hello", then "GARBAGE" stands where the line end must be. The other inputs fail at their
    // first size line.
    EXPECT_LE(sink.Size(), 5);
  }

  // A peer that stops sending mid-body: the read times out.
  TScriptedHandler stalled({"5\r\nhel"}, /*hold=*/true);
  TMemoryStream part;
  EXPECT_THROW(ReadFramedBody(&stalled, Chunked(), &part, nullptr, 0, nullptr), ENetReadTimeout);

  // A chunked body cut off by the close reports the close.
  TScriptedHandler cut({"5\r\nhello\r\n"});
  // The one chunk is complete, but a chunked body ends only with its zero-size chunk, so this
  // close still counts as premature.
  EXPECT_THROW(ReadFramedBody(&cut, Chunked(), nullptr, nullptr, 0, nullptr), ENetConnClosedGracefully);
}

TEST(NetResponseBody, TrailersBeyondTheHeaderLineLimitRaise) {
  TScriptedHandler io({"0\r\nA: 1\r\nB: 2\r\n\r\nNEXT"});
  TStringList trailers;
  // Exactly as many trailer lines as the limit are accepted, and the closing blank line is not
  // counted: A and B fit a limit of 2, while C below is the third and raises.
  ReadFramedBody(&io, Chunked(), nullptr, &trailers, 2, nullptr);
  EXPECT_EQ(trailers.Text(), "A: 1\r\nB: 2\r\n");
  EXPECT_EQ(io.TakeBufferedText(), "NEXT");
  TScriptedHandler over({"0\r\nA: 1\r\nB: 2\r\nC: 3\r\n\r\nNEXT"});
  try {
    // The trailers are discarded here, yet the limit holds, so it applies to the lines read and
    // not to the lines stored.
    ReadFramedBody(&over, Chunked(), nullptr, nullptr, 2, nullptr);
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Too many header lines in HTTP response.");
  }
}

TEST(NetResponseBody, ContentLengthsMustGiveOneLength) {
  struct Row {
    const char* name;
    std::vector<std::string> values;
    Int64 length;  // -1 with `invalid` false: no header
    bool invalid;
  };
  // An absent header and an empty one both return -1, and only the flag tells them apart. The
  // largest accepted value is 2^63 - 1; one more must be flagged and not wrap to a negative
  // number. Repeated values are compared across headers and within a comma list alike.
  const Row rows[] = {
      {"none", {}, -1, false},
      {"one", {"42"}, 42, false},
      {"blanks around", {" 7 "}, 7, false},
      {"zero", {"0"}, 0, false},
      {"twice the same", {"5", "5"}, 5, false},
      {"a list of the same", {"5, 5"}, 5, false},
      {"largest", {"9223372036854775807"}, 9223372036854775807LL, false},
      {"negative", {"-5"}, -1, true},
      {"plus sign", {"+5"}, -1, true},
      {"overflow", {"9223372036854775808"}, -1, true},
      {"far too large", {"99999999999999999999999"}, -1, true},
      {"two that differ", {"5", "6"}, -1, true},
      {"a list that differs", {"5, 6"}, -1, true},
      {"not a number", {"five"}, -1, true},
      {"empty", {""}, -1, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringList values;
    for (const auto& v : r.values) values.Add(v);
    bool invalid = false;
    EXPECT_EQ(AgreedContentLength(values, invalid), r.length);
    EXPECT_EQ(invalid, r.invalid);
    // The same values as a head's Content-Length headers, among others and in any case.
    TNetHeaderList head;
    head.Add("Content-Type: text/plain");
    for (const auto& v : r.values) head.Add(AnsiString("content-LENGTH:") + v);
    // This name differs from the real one by a single letter at its end. A match by prefix would
    // take in 99 and turn the valid rows into conflicting ones.
    head.Add("Content-Lengths: 99");
    // The flag starts at the opposite of the expected result, so the call has to write it in both
    // directions; a function that only ever set it to true would fail the valid rows.
    invalid = !r.invalid;
    EXPECT_EQ(AgreedContentLength(head, invalid), r.length);
    EXPECT_EQ(invalid, r.invalid);
  });
  // A body framed by an invalid length is not read at all; a chunked one does not need the length.
  TNetBodyFrame frame;
  frame.ContentLengthInvalid = true;
  TScriptedHandler io({"hello"});
  EXPECT_THROW(ReadFramedBody(&io, frame, nullptr, nullptr, 0, nullptr), ENetException);
  // The text is still whole after the exception, so the frame was refused before any of the body
  // was consumed.
  EXPECT_EQ(io.TakeBufferedText() + io.Chunks.front(), "hello");
  // ContentLengthInvalid stays set on the same frame; only the coding changes, and that alone
  // makes the body readable.
  frame.TransferEncoding = "chunked";
  TScriptedHandler chunked({"5\r\nhello\r\n0\r\n\r\n"});
  TMemoryStream body;
  ReadFramedBody(&chunked, frame, &body, nullptr, 0, nullptr);
  EXPECT_EQ(Contents(body), "hello");
}

TEST(NetResponseBody, ChunkSizes) {
  struct Row {
    const char* name;
    const char* line;
    int size;  // -1: rejected
  };
  // The limit is on the value, not on the number of digits: thirteen digits with leading zeros
  // give 16. "100000000" is 2^32, which would wrap to 0 in 32 bits and pass for the last chunk.
  const Row rows[] = {
      {"hex with extension", "1a;ext=1", 26},
      {"blanks around", "  5  ", 5},
      {"last chunk", "0", 0},
      {"leading zeros", "0000000000010", 16},
      {"largest accepted", "7fffffff", 0x7fffffff},
      {"2^31", "80000000", -1},
      {"nine digits", "100000000", -1},
      {"not hex", "zz", -1},
      {"empty", "", -1},
      {"sign", "+5", -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptedHandler io({std::string(r.line) + "\r\n"});
    if (r.size >= 0)
      EXPECT_EQ(ReadChunkLength(&io), r.size);
    else
      EXPECT_THROW(ReadChunkLength(&io), ENetException);
  });
}

TEST(NetResponseBody, WhetherABodyFollows) {
  struct Row {
    const char* name;
    int status;
    bool head;
    bool waitForUnexpected;
    bool dataWaiting;
    TNetBodyFrame frame;
    bool expected;
  };
  // HEAD, 204, 304 and 100 expect no body even with data waiting, unless waitForUnexpected is set,
  // and then the answer depends on whether data comes. A 302 depends on waiting data without that
  // flag, despite its length of 3. A 200 needs no data yet, only a frame that is not empty.
  const Row rows[] = {
      {"200 with a length", 200, false, false, false, Counted(3), true},
      {"200 with a length of 0", 200, false, false, true, Counted(0), false},
      {"200 until close", 200, false, false, false, TNetBodyFrame(), true},
      {"HEAD", 200, true, false, true, Counted(3), false},
      {"204", 204, false, false, true, TNetBodyFrame(), false},
      {"304", 304, false, false, true, TNetBodyFrame(), false},
      {"100", 100, false, false, true, TNetBodyFrame(), false},
      {"HEAD taking unexpected data", 200, true, true, true, Counted(3), true},
      {"204 waiting in vain", 204, false, true, false, TNetBodyFrame(), false},
      {"302 with data", 302, false, false, true, Counted(3), true},
      {"302 without data", 302, false, false, false, Counted(3), false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Holding the connection open makes an empty script mean a silent peer and not a closed one.
    TScriptedHandler io(r.dataWaiting ? std::vector<std::string>{"abc"} : std::vector<std::string>{},
                        /*hold=*/true);
    TNetBodyFrame f = r.frame;
    f.StatusCode = r.status;
    f.HeadRequest = r.head;
    f.WaitForUnexpectedData = r.waitForUnexpected;
    EXPECT_EQ(ExpectsResponseBody(&io, f), r.expected);
  });
}

TEST(NetResponseBody, TheCappedStreamKeepsItsFirstBytes) {
  TNetCappedMemoryStream s(4);
  s.WriteBuffer("abc", 3);
  // Three of the four bytes are taken, so this write stores only "d" and counts "efgh" as dropped.
  s.WriteBuffer("defgh", 5);
  EXPECT_EQ(Contents(s), "abcd");
  EXPECT_EQ(s.Dropped(), 4);
  // Read through the IO handler, a large body stays within the cap.
  TScriptedHandler io({std::string(100000, 'b')});
  TNetCappedMemoryStream capped(1000);
  // The body is still read to its full counted length: 1000 bytes kept plus 99000 dropped make up
  // the 100000 announced.
  ReadFramedBody(&io, Counted(100000), &capped, nullptr, 0, nullptr);
  EXPECT_EQ(capped.Size(), 1000);
  EXPECT_EQ(capped.Dropped(), 99000);
}

}  // namespace
}  // namespace tk
