// The socket IO handler (through the stack handler, its concrete form) without a peer: the destination text,
// opening without a host, a missing file, and socket handles made in a collection with a default port.
#include <gtest/gtest.h>

#include "net/core/IOHandlerStack.h"
#include "net/core/SocketHandle.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

TEST(NetIOHandlerSocket, DestinationText) {
  struct Row {
    const char* name;
    const char* text;  // set as the destination
    const char* host;  // then
    int port;
    const char* back;  // the destination read back
  };
  const Row rows[] = {
      {"host and port", "h:8080", "h", 8080, "h:8080"},
      {"no port after the colon", "h:", "h", 25, "h"},
      {"a port that is no number", "h:web", "h", 25, "h"},
      {"the default port is left out", "h:25", "h", 25, "h"},
      {"the last colon counts", "a:b:99", "a:b", 99, "a:b:99"},
      {"blanks around the port", "h: 81 ", "h", 81, "h:81"},
      {"no colon changes nothing", "other", "old", 7, "old:7"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TOwned<TNetIOHandlerStack> io(new TNetIOHandlerStack(nullptr));
    io->DefaultPort = 25;
    io->SetHost("old");
    io->SetPort(7);
    io->SetDestination(r.text);
    EXPECT_EQ(io->Host(), r.host);
    EXPECT_EQ(io->Port(), r.port);
    EXPECT_EQ(io->Destination(), r.back);
  });
}

TEST(NetIOHandlerSocket, OpensWithoutAHostAndSendsNoMissingFile) {
  TOwned<TNetIOHandlerStack> io(new TNetIOHandlerStack(nullptr));
  io->SetPort(80);
  io->OpenTransport();
  EXPECT_TRUE(io->IsOpen());
  ASSERT_NE(io->SocketHandle(), nullptr);
  EXPECT_FALSE(io->SocketAllocated());
  EXPECT_EQ(io->WriteFileContents("no such file.bin"), 0);
  io->CloseTransport();
}

TEST(NetSocketHandle, ANewHandleTakesItsCollectionsDefaultPort) {
  TNetSocketHandles handles;
  EXPECT_EQ(handles.Add()->Port(), 0);
  handles.DefaultPort = 8080;
  TNetSocketHandle* handle = handles.Add();
  EXPECT_EQ(handle->Port(), 8080);
  EXPECT_EQ(handle->IP(), "");
  TNetSocketHandle alone(nullptr);
  EXPECT_EQ(alone.Port(), 0);
}

}  // namespace
}  // namespace tk
