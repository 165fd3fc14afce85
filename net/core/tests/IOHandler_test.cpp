// The IO handler's own logic over a scripted transport, in both builds: what the transport hands over
// arrives chunk by chunk, and a transport that stops taking bytes ends the write.
#include "net/core/IOHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "net/core/Exceptions.h"
#include "net/core/tests/ScriptedHandler.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using nettest::TScriptedHandler;

TEST(NetIOHandlerLogic, LinesAcrossChunks) {
  TScriptedHandler h({"ab", "c\r", "\nde", "f\n"});
  EXPECT_EQ(h.ReadLine(), "abc");
  EXPECT_EQ(h.ReadLine(), "def");
  EXPECT_THROW(h.ReadLine(), ENetConnClosedGracefully);
}

TEST(NetIOHandlerLogic, TheMaximumAppliesBeforeTheTerminatorArrives) {
  // 40 KB without a line feed: the read fails once the maximum is passed, not after buffering all of it.
  std::string big(40000, 'x');
  TScriptedHandler h({big, "\n"});
  h.RecvBufferSize = 1000;
  EXPECT_THROW(h.ReadLine("\n", -1, 2500), ENetReadLnMaxLineLengthExceeded);
  EXPECT_LE(h.ReceiveBuffer()->UnreadCount(), 3000);
  h.MaxLineAction = maSplit;
  EXPECT_EQ(h.ReadLine("\n", -1, 2500).size(), 2500u);
  EXPECT_TRUE(h.LastLineSplit());
}

TEST(NetIOHandlerLogic, ReadToStreamNeverGrowsAheadOfTheData) {
  TScriptedHandler h({"hello"});
  TMemoryStream stream;
  EXPECT_THROW(h.ReadToStream(&stream, 1000000000000LL), ENetConnClosedGracefully);
  EXPECT_EQ(stream.Size(), 5);
  // A count announced on the wire (32 bits, network order) comes first.
  TScriptedHandler announced({std::string("\0\0\0\3", 4), "abcdef"});
  TMemoryStream three;
  announced.ReadToStream(&three);
  EXPECT_EQ(three.Size(), 3);
  EXPECT_EQ(announced.TakeBufferedText(), "def");
}

TEST(NetIOHandlerLogic, GrowStreamToKeepsThePosition) {
  TMemoryStream stream;
  stream.Write("abcdef", 6);
  stream.SetPosition(2);
  GrowStreamTo(&stream, 100);
  EXPECT_EQ(stream.Size(), 100);
  EXPECT_EQ(stream.Position(), 2);
  GrowStreamTo(&stream, 4);  // shrinking keeps a position inside the stream
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_EQ(stream.Position(), 2);
}

TEST(NetIOHandlerLogic, AStalledTransportEndsTheWrite) {
  TScriptedHandler h;
  h.WriteStep = 3;  // a transport that takes a few bytes at a time
  h.WriteText("hello");
  EXPECT_EQ(h.Sent, "hello");
  h.Stalled = true;
  EXPECT_THROW(h.WriteText("more"), ENetConnClosedGracefully);
  EXPECT_TRUE(h.ClosedGracefully());
}

TEST(NetIOHandlerLogic, WriteBufferingSendsOnce) {
  TScriptedHandler h;
  h.WriteStep = 3;
  h.BeginWriteBuffering();
  h.WriteLine("a");
  h.WriteInt32(2);
  EXPECT_EQ(h.Sent, "");
  h.EndWriteBuffering();
  EXPECT_EQ(h.Sent, std::string("a\r\n\0\0\0\2", 7));
  EXPECT_FALSE(h.IsWriteBuffering());
}

TEST(NetIOHandlerLogic, LinesGoOutAndComeBackInTheirEncodings) {
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  const TNetBytes utf8 = GetUTF8Encoding()->EncodeToBytes(word.wide);
  AnsiString marked;  // the word in ASCII: a "?" for each character past it
  for (const WideChar c : word.wide) marked += c < 0x80 ? static_cast<char>(c) : '?';
  struct Row {
    const char* name;
    const TNetTextEncoding* wireEncoding;
    AnsiString text;  // in the ANSI code page
    std::string wire;
    std::string_view terminator;
    AnsiString readBack;
  };
  const Row rows[] = {
      {"ASCII as it stands", GetASCIIEncoding(), "Host: a:1", "Host: a:1\r\n", "\n", "Host: a:1"},
      {"an empty line", GetASCIIEncoding(), "", "\r\n", "\n", ""},
      {"ASCII marks what it lacks", GetASCIIEncoding(), word.ansi, marked + "\r\n", "\n", marked},
      {"UTF-8 converted both ways", GetUTF8Encoding(), word.ansi,
       std::string(utf8.begin(), utf8.end()) + "\r\n", "\n", word.ansi},
      {"UTF-16 with its own line end", GetUTF16LEEncoding(), "ab", std::string("a\0b\0\r\0\n\0", 8), "\r\n",
       "ab"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TScriptedHandler out;
    out.WriteLine(r.text, r.wireEncoding);
    EXPECT_EQ(out.Sent, r.wire);
    TScriptedHandler in({r.wire, "next\n"});
    EXPECT_EQ(in.ReadLine(r.terminator, -1, -1, r.wireEncoding), r.readBack);
    EXPECT_EQ(in.ReadLine(), "next");
  });
}

TEST(NetIOHandlerLogic, EachBufferedWriteSendsOnlyItsOwnBytes) {
  TScriptedHandler h;
  h.BeginWriteBuffering();
  h.WriteText("0123456789");
  h.EndWriteBuffering();
  h.BeginWriteBuffering();
  h.WriteLine("dropped");
  h.CancelWriteBuffering();
  // A threshold sends slices smaller than what went out before.
  h.BeginWriteBuffering(4);
  h.WriteText("abcdef");
  EXPECT_EQ(h.Sent, "0123456789abcd");
  h.EndWriteBuffering();
  EXPECT_EQ(h.Sent, "0123456789abcdef");
  EXPECT_FALSE(h.IsWriteBuffering());
}

}  // namespace
}  // namespace tk
