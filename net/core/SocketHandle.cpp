// Socket handles: allocation, binding in port ranges, connecting, options and readability waits.
#include "net/core/SocketHandle.h"

#include <algorithm>

#include "net/core/Component.h"
#include "net/core/Exceptions.h"
#include "net/core/IPText.h"
#include "toolkit/base/Endian.h"

namespace tk {

// Wraps one stack socket with its local and peer addresses, from creation to release.
// AllocateHandle and AcceptFrom bring a socket in through AdoptHandle, which keeps FSocket,
// FHandleAllocated, the read set and the socket kind in step; binding, connecting and transfers
// then work on FSocket through GlobalStack. Addresses are inputs before a bind or connect and are
// read back from the stack afterwards. Another thread may release the handle during a wait, so
// FHandleAllocated is tested again after it. TNetIPAddress separately turns address text into
// network-order bytes.
const char* const SNetCouldNotBindSocket = "Could not bind socket. Address and port are already in use.";
const char* const SNetInvalidPortRange = "Invalid Port Range (%d - %d)";
const char* const SNetCanNotBindInPortRange = "Can not bind in port range (%d - %d)";
const char* const SNetCannotChangeIPVersion = "Cannot change IPVersion when connected";
const char* const SNetConnectionClosedGracefully = "Connection Closed Gracefully.";

TK_IMPLEMENT_CLASS(TNetSocketHandle, TCollectionItem)
TK_IMPLEMENT_CLASS(TNetSocketHandles, TCollection)
TK_IMPLEMENT_CLASS(TNetIPAddress, TObject)
TK_PROPERTIES(TNetSocketHandle, TK_PROPERTY(ClientPortMin, ClientPortMin, SetClientPortMin, TK_DEFAULT(0)),
              TK_PROPERTY(ClientPortMax, ClientPortMax, SetClientPortMax, TK_DEFAULT(0)),
              TK_PROPERTY(IP, IP, SetIP),
              TK_PROPERTY(IPVersion, IPVersion, SetIPVersion, TK_DEFAULT(Net_IPv4)),
              TK_PROPERTY(Port, Port, SetPort, TK_DEFAULT(0)),
              TK_PROPERTY(BroadcastEnabled, BroadcastEnabled, SetBroadcastEnabled, TK_DEFAULT(false)),
              TK_PROPERTY(UseNagle, UseNagle, SetUseNagle, TK_DEFAULT(true)))

TNetSocketHandle::TNetSocketHandle(TCollection* collection)
    : TCollectionItem(collection), FReadSet(TNetSocketList::NewSocketList()) {
  // ClearBinding sets FPort to 0, so the collection's default port has to be applied after it.
  ClearBinding(true);
  if (Is<TNetSocketHandles>(collection)) FPort = static_cast<TNetSocketHandles*>(collection)->DefaultPort;
}

TNetSocketHandles::TNetSocketHandles() : TCollection(&TNetSocketHandle::ClassInfo) {}

TNetSocketHandle::~TNetSocketHandle() { ReleaseHandle(); }

void TNetSocketHandle::AllocateHandle(int type, int protocol) {
  // AdoptHandle drops the previous socket without closing it, so the old one must be released here
  // first.
  ReleaseHandle();
  AdoptHandle(GlobalStack()->CreateSocket(type, protocol, FIPVersion, Overlapped));
}

void TNetSocketHandle::ShutdownAndCloseHandle() { GlobalStack()->ShutdownAndClose(FSocket); }

// The flag falls before the socket is closed, so a thread that the closing wakes in CheckReadable
// sees the release. The exchange under the lock lets just one of several callers close the socket.
void TNetSocketHandle::ReleaseHandle() {
  if (!FHandleAllocated) return;
  TLockGuard guard(FHandleLock);
  if (!FHandleAllocated.exchange(false)) return;  // another thread released it first
  ShutdownAndCloseHandle();
  AdoptHandle(InvalidNetSocket);
}

void TNetSocketHandle::ConnectToPeer() {
  GlobalStack()->ConnectSocket(FSocket, FPeerIP, FPeerPort, FIPVersion);
  // The lock is taken after the connect, not around it, so that another thread can still release
  // the handle while the connect blocks. If it did, there are no addresses left to read.
  TLockGuard guard(FHandleLock);
  if (FHandleAllocated) {
    RefreshLocal();
    RefreshPeer();
  }
}

// A timeout of -2 waits without limit; 0 accepts only a connection that BeginConnect completes at
// once. Time is counted in slices, not by a clock: 250 with an interval of 100 waits 100, 100 and
// 50.
bool TNetSocketHandle::ConnectToPeerWithin(int timeout, int interval) {
  TNetStack* stack = GlobalStack();
  stack->SetBlockingMode(FSocket, false);
  bool connected = stack->BeginConnect(FSocket, FPeerIP, FPeerPort, FIPVersion);
  int remaining = timeout;
  while (!connected && (timeout == -2 || remaining > 0)) {
    const int slice = timeout == -2 ? interval : std::min(remaining, interval);
    const auto writable = TNetSocketList::NewSocketList();
    const auto failed = TNetSocketList::NewSocketList();
    writable->AddSocket(FSocket);
    failed->AddSocket(FSocket);
    if (TNetSocketList::SelectOn(nullptr, writable.get(), failed.get(), slice)) {
      // Readiness in either set only says that the attempt has ended; the socket's pending error
      // tells success, which is 0, from failure.
      const int code = stack->GetSocketOptionInt(FSocket, NetSocketLevel, NetOptError);
      if (code != 0) stack->RaiseForSocketError(code);
      connected = true;
      break;
    }
    TNetAntiFreezeBase::PumpIfNeeded(true);
    if (timeout != -2) remaining -= slice;
  }
  if (!connected) return false;
  stack->SetBlockingMode(FSocket, true);
  TLockGuard guard(FHandleLock);
  if (FHandleAllocated) {
    RefreshLocal();
    RefreshPeer();
  }
  return true;
}

bool TNetSocketHandle::TryBindPort(Word port) {
  try {
    GlobalStack()->BindSocket(FSocket, FIP, port, FIPVersion);
    // Port 0 lets the system choose, so the real number must be read back into FPort. An exception
    // here counts as a failed bind too.
    RefreshLocal();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TNetSocketHandle::BindLocal() {
  // A fixed port, or a range with either end at 0, gets a single attempt; the range is used only
  // when no port is set.
  if (FPort != 0 || FClientPortMin == 0 || FClientPortMax == 0) {
    if (!TryBindPort(FPort)) throw ENetCouldNotBindSocket(SNetCouldNotBindSocket);
    return;
  }
  if (FClientPortMax < FClientPortMin)
    throw ENetInvalidPortRange(SNetInvalidPortRange, {FClientPortMin, FClientPortMax});
  // Tries from the top down: a range of 5000 to 5002 tries 5002, 5001 and then 5000, and stops at
  // the first that binds.
  for (int port = FClientPortMax; port >= FClientPortMin; --port)
    if (TryBindPort(static_cast<Word>(port))) return;
  throw ENetCanNotBindPortInRange(SNetCanNotBindInPortRange, {FClientPortMin, FClientPortMax});
}

bool TNetSocketHandle::AcceptFrom(TNetSocket listening) {
  // The earlier state goes first, so when nothing is accepted the handle is left unallocated and
  // without addresses.
  ClearBinding(true);
  AnsiString address;
  Word port = 0;
  TNetIPVersion version = Net_IPv4;
  const TNetSocket s = GlobalStack()->AcceptConnection(listening, address, port, version);
  if (s == InvalidNetSocket) return false;
  AdoptHandle(s);
  // The addresses come from the accepted socket itself; the values AcceptConnection returned in
  // the local variables are not used.
  RefreshLocal();
  RefreshPeer();
  return true;
}

int TNetSocketHandle::HandleReceive(TNetBytes& bytes) { return GlobalStack()->ReceiveBytes(FSocket, bytes); }

int TNetSocketHandle::SendRange(const TNetBytes& bytes, int offset, int count) {
  return GlobalStack()->SendBytes(FSocket, bytes, count, offset);
}

int TNetSocketHandle::ReceiveFromPeer(TNetBytes& bytes, AnsiString& address, Word& port,
                                      TNetIPVersion& version) {
  return GlobalStack()->ReceiveDatagram(FSocket, bytes, address, port, version);
}

void TNetSocketHandle::SetOption(int level, int option, int value) {
  GlobalStack()->SetSocketOptionInt(FSocket, level, option, value);
}

int TNetSocketHandle::GetOption(int level, int option) {
  return GlobalStack()->GetSocketOptionInt(FSocket, level, option);
}

bool TNetSocketHandle::CheckReadable(int milliseconds) {
  if (!FHandleAllocated) throw ENetConnClosedGracefully(SNetConnectionClosedGracefully);
  const bool readable = PollReadable(milliseconds);
  // A socket closed by another thread during the wait reads as readable on some stacks: that is the
  // release, not data.
  if (readable && !FHandleAllocated) throw ENetConnClosedGracefully(SNetConnectionClosedGracefully);
  return readable;
}

bool TNetSocketHandle::WaitReadableHandle(int milliseconds) {
  // Both -1 and -2 mean waiting without limit, which ends only with readable data or an exception.
  if (milliseconds == -1) milliseconds = -2;
  // The wait goes in slices, so that a socket another thread releases meanwhile is noticed at the next
  // check rather than never: the anti-freeze's idle time-out when one is in effect (it pumps between
  // them), else a short interval.
  const int slice = std::max(1, TNetAntiFreezeBase::AntiFreezeInEffect()
                                    ? TNetAntiFreezeBase::GlobalAntiFreeze()->IdleTimeOut
                                    : kReleaseCheckInterval);
  if (milliseconds == -2) {
    while (!CheckReadable(slice)) {
    }
    return true;
  }
  // With 250 and a slice of 100 the checks wait 100, 100 and 50; a time of one slice or less, 0
  // included, gets one check. The slice is at least 1, so `left` shrinks on every pass.
  int left = milliseconds;
  while (slice < left) {
    if (CheckReadable(slice)) return true;
    left -= slice;
  }
  return CheckReadable(left);
}

bool TNetSocketHandle::PollReadable(int milliseconds) {
  const bool readable = FReadSet->WaitForRead(milliseconds);
  TNetAntiFreezeBase::PumpIfNeeded(!readable);
  return readable;
}

// Forgets the socket without closing it, so an open one has to go through ReleaseHandle first.
// Even when the local address is kept, the IP version returns to IPv4.
void TNetSocketHandle::ClearBinding(bool includeLocal) {
  AdoptHandle(InvalidNetSocket);
  if (includeLocal) {
    FIP.clear();
    FPort = 0;
  }
  FPeerIP.clear();
  FPeerPort = 0;
  FIPVersion = Net_IPv4;
}

// Only stores the target for a later connect. FIPVersion is shared with the local address, so the
// later of AssignPeer and AssignLocal decides it for both.
void TNetSocketHandle::AssignPeer(const AnsiString& address, Word port, TNetIPVersion version) {
  FPeerIP = address;
  FPeerPort = port;
  FIPVersion = version;
}

void TNetSocketHandle::AssignLocal(const AnsiString& address, Word port, TNetIPVersion version) {
  FIP = address;
  FPort = port;
  FIPVersion = version;
}

void TNetSocketHandle::RefreshLocal() { GlobalStack()->LocalAddressOf(FSocket, FIP, FPort, FIPVersion); }
void TNetSocketHandle::RefreshPeer() {
  GlobalStack()->PeerAddressOf(FSocket, FPeerIP, FPeerPort, FIPVersion);
}

void TNetSocketHandle::AdoptHandle(TNetSocket s) {
  // Must run while FSocket still holds the old socket, or the read set would go on watching it.
  if (FSocket != InvalidNetSocket) FReadSet->RemoveSocket(FSocket);
  FSocket = s;
  FHandleAllocated = s != InvalidNetSocket;
  if (!FHandleAllocated) {
    FSocketKind = 0;
    return;
  }
  FReadSet->AddSocket(s);
  FSocketKind = GetOption(NetSocketLevel, NetOptType);
  // The no-delay option is the opposite of Nagle, so 0 means Nagle is on. It belongs to TCP, hence
  // the test for a stream socket.
  if (FSocketKind == NetSockStream) FUseNagle = GetOption(NetTcpLevel, NetOptNoDelay) == 0;
}

void TNetSocketHandle::SetIPVersion(TNetIPVersion value) {
  if (value == FIPVersion) return;
  // Checked after the equality test, so setting the current version again is accepted on an open
  // handle.
  if (FHandleAllocated) throw ENetCannotSetIPVersionWhenConnected(SNetCannotChangeIPVersion);
  FIPVersion = value;
}

void TNetSocketHandle::SetUseNagle(bool value) {
  if (value == FUseNagle) return;
  FUseNagle = value;
  ApplyNagle(value);
}

void TNetSocketHandle::ApplyNagle(bool enabled) {
  if (FHandleAllocated && FSocketKind == NetSockStream)
    SetOption(NetTcpLevel, NetOptNoDelay, enabled ? 0 : 1);
}

void TNetSocketHandle::SetBroadcastEnabled(bool value) {
  if (value == FBroadcastEnabled) return;
  FBroadcastEnabled = value;
  if (FHandleAllocated) SetOption(NetSocketLevel, NetOptBroadcast, value ? 1 : 0);
}

void TNetSocketHandle::AssignTo(TPersistent* dest) {
  if (!Is<TNetSocketHandle>(dest)) return TCollectionItem::AssignTo(dest);
  auto* other = static_cast<TNetSocketHandle*>(dest);
  // Only the addresses, ports and IP version are copied; the target keeps its own socket.
  other->FIP = FIP;
  other->FPort = FPort;
  other->FPeerIP = FPeerIP;
  other->FPeerPort = FPeerPort;
  other->FIPVersion = FIPVersion;
}

std::unique_ptr<TNetIPAddress> TNetIPAddress::ParseAddress(std::string_view text) {
  auto address = std::make_unique<TNetIPAddress>();
  bool failed = true;
  // IPv6 is tried first and whatever it rejects is read by the IPv4 rules, so "1.2.3" ends as the
  // IPv4 value 0x01020003. Text that fails both gives a null pointer.
  TryIPv6TextToWords(text, address->IPv6Words, failed);
  if (!failed) {
    address->AddressVersion = Net_IPv6;
    return address;
  }
  address->IPv4Value = IPv4TextToNumber(text, failed);
  if (failed) return nullptr;
  address->AddressVersion = Net_IPv4;
  return address;
}

// Gives 4 bytes for IPv4 and 16 for IPv6, high byte first whatever the machine's order: 0x01020003
// becomes 1, 2, 0, 3, and the word 0x2001 becomes 0x20, 0x01.
TNetBytes TNetIPAddress::NetworkOrderBytes() const {
  if (AddressVersion != Net_IPv6) {
    TNetBytes bytes(4);
    StoreU32BE(bytes.data(), IPv4Value);
    return bytes;
  }
  TNetBytes bytes(2 * IPv6Words.size());
  for (size_t i = 0; i < IPv6Words.size(); ++i) StoreU16BE(&bytes[2 * i], IPv6Words[i]);
  return bytes;
}

}  // namespace tk
