// The IO handler's own logic over a scripted transport, in both builds: what the transport hands over
// arrives chunk by chunk, and a transport that stops taking bytes ends the write.
#include "net/core/IOHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "net/core/Exceptions.h"
#include "net/core/tests/ScriptedHandler.h"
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

}  // namespace
}  // namespace tk
