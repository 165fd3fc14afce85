// TNetSocketHandle: one socket with its local binding, its peer, its IP version and options, and the
// readability wait where read time-outs end.
#pragma once

#include <atomic>
#include <memory>

#include "net/core/Stack.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

extern const char* const
    SNetCouldNotBindSocket;  // "Could not bind socket. Address and port are already in use."
extern const char* const SNetInvalidPortRange;            // "Invalid Port Range (%d - %d)"
extern const char* const SNetCanNotBindInPortRange;       // "Can not bind in port range (%d - %d)"
extern const char* const SNetCannotChangeIPVersion;       // "Cannot change IPVersion when connected"
extern const char* const SNetConnectionClosedGracefully;  // "Connection Closed Gracefully."

// Owned by the socket IO handler, one per connection. ReleaseHandle and the binding refresh after a
// connect take HandleLock, so another thread may close the socket while this one waits: the waiting
// thread's next readability check finds no socket and raises ENetConnClosedGracefully.
class TNetSocketHandle : public TCollectionItem {
  TK_CLASS(TNetSocketHandle)
  TK_PUBLISHED_PROPERTIES
  explicit TNetSocketHandle(TCollection* collection);
  ~TNetSocketHandle() override;

  void AllocateHandle(int type = NetSockStream, int protocol = 0);
  virtual void ShutdownAndCloseHandle();
  virtual void ReleaseHandle();
  virtual void ConnectToPeer();
  // Connects without blocking the calling thread: a non-blocking connect, then waits of at most `interval`
  // ms (the anti-freeze pumps between them) until `timeout` ms have passed (-2: no limit). False when
  // the time ran out; a refused or failed connect raises the socket error. The socket blocks again after.
  bool ConnectToPeerWithin(int timeout, int interval);
  // Binds to Port, or with Port 0 and a range to the first free port from ClientPortMax down.
  void BindLocal();
  bool AcceptFrom(TNetSocket listening);
  int HandleReceive(TNetBytes& bytes);
  int SendRange(const TNetBytes& bytes, int offset, int count);
  // One datagram (at most the array's length) and its sender.
  int ReceiveFromPeer(TNetBytes& bytes, AnsiString& address, Word& port, TNetIPVersion& version);
  void SetOption(int level, int option, int value);
  int GetOption(int level, int option);
  // -1 waits without limit. The wait goes in slices (of the anti-freeze's IdleTimeOut when one is in
  // effect), each checking first that the socket is still held.
  bool WaitReadableHandle(int milliseconds);
  static constexpr int kReleaseCheckInterval = 250;  // ms
  bool PollReadable(int milliseconds);
  void ClearBinding(bool includeLocal);
  void AssignPeer(const AnsiString& address, Word port, TNetIPVersion version);
  void AssignLocal(const AnsiString& address, Word port, TNetIPVersion version);
  void RefreshLocal();
  void RefreshPeer();
  void AdoptHandle(TNetSocket s);

  TNetSocket SocketHandleValue() const { return FSocket; }
  bool HandleAllocated() const { return FHandleAllocated; }
  int SocketKind() const { return FSocketKind; }
  const AnsiString& IP() const { return FIP; }
  void SetIP(const AnsiString& value) { FIP = value; }
  Word Port() const { return FPort; }
  void SetPort(Word value) { FPort = value; }
  const AnsiString& PeerIP() const { return FPeerIP; }
  Word PeerPort() const { return FPeerPort; }
  Word ClientPortMin() const { return FClientPortMin; }
  void SetClientPortMin(Word value) { FClientPortMin = value; }
  Word ClientPortMax() const { return FClientPortMax; }
  void SetClientPortMax(Word value) { FClientPortMax = value; }
  TNetIPVersion IPVersion() const { return FIPVersion; }
  // Equal values change nothing; with a socket held a change raises ENetCannotSetIPVersionWhenConnected.
  void SetIPVersion(TNetIPVersion value);
  bool UseNagle() const { return FUseNagle; }
  void SetUseNagle(bool value);
  bool BroadcastEnabled() const { return FBroadcastEnabled; }
  void SetBroadcastEnabled(bool value);
  bool Overlapped = false;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  bool TryBindPort(Word port);
  void ApplyNagle(bool enabled);
  bool CheckReadable(int milliseconds);

  Word FClientPortMin = 0;
  Word FClientPortMax = 0;
  TNetSocket FSocket = InvalidNetSocket;
  std::atomic<bool> FHandleAllocated{false};  // read by a waiting thread while another may release
  AnsiString FIP;
  AnsiString FPeerIP;
  Word FPort = 0;
  Word FPeerPort = 0;
  std::unique_ptr<TNetSocketList> FReadSet;
  int FSocketKind = 0;
  TNetIPVersion FIPVersion = Net_IPv4;
  TCriticalSection FHandleLock;
  bool FBroadcastEnabled = false;
  bool FUseNagle = true;
};

// A parsed address: an IPv4 number or eight IPv6 words, in host order.
// A collection of socket handles (a server's bindings, say): a handle made in it starts on DefaultPort.
class TNetSocketHandles : public TCollection {
  TK_CLASS(TNetSocketHandles)
  TNetSocketHandles();
  TNetSocketHandle* Add() { return static_cast<TNetSocketHandle*>(TCollection::Add()); }
  Word DefaultPort = 0;
};

class TNetIPAddress : public TObject {
  TK_CLASS(TNetIPAddress)
  // Nil when the text is neither an IPv6 nor an IPv4 address.
  static std::unique_ptr<TNetIPAddress> ParseAddress(std::string_view text);
  // IPv6: sixteen bytes, each word in network order; IPv4: the four bytes of the value in network order.
  TNetBytes NetworkOrderBytes() const;

  Cardinal IPv4Value = 0;
  std::array<Word, 8> IPv6Words{};
  TNetIPVersion AddressVersion = Net_IPv4;
};

}  // namespace tk
