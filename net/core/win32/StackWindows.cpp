// The socket stack over Windows Sockets 2: start-up, name resolution, socket calls and waits.
#include "net/core/win32/StackWindows.h"

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <mswsock.h>
// clang-format on

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

const char* const SNetWinsockLoadError = "Error on loading Winsock2 library (%s)";

TK_IMPLEMENT_CLASS(TNetStackWindows, TNetStackBSDBase)

TNetStackClass PlatformStackClass() { return &TNetStackWindows::ClassInfo; }

namespace {

// The socket library, started by the first stack and stopped when the process ends.
struct TWinsockLibrary {
  // Guards Started and the whole set-up in the stack constructor, so two stacks created at once
  // cannot both start the library.
  std::mutex Lock;
  bool Started = false;
  ~TWinsockLibrary() {
    // Balances the one successful WSAStartup. After a failed start there is nothing to clean up.
    if (Started) WSACleanup();
  }
};

// The static is built on the first call and destroyed at process exit, which is when WSACleanup
// runs.
TWinsockLibrary& Winsock() {
  static TWinsockLibrary library;
  return library;
}

int Family(TNetIPVersion version) {
  switch (version) {
    case Net_IPv4:
      return AF_INET;
    case Net_IPv6:
      return AF_INET6;
  }
  // Reached only for a value outside the two cases. It must raise, because there is no family to
  // return.
  TNetStack::RaiseIPVersionUnsupported();
}

// A socket address record for an address text (empty: any address) and a port.
struct TSockAddr {
  // Zeroed at the start, so a record whose address is never filled in holds all zeros, which both
  // families read as "any address".
  sockaddr_storage Storage{};
  // The size of the record for its family, not of the whole storage; the socket calls get this
  // value.
  int Length = 0;
  sockaddr* Addr() { return reinterpret_cast<sockaddr*>(&Storage); }
};

// Port 80 is stored as the bytes 00 50, in network order. The length becomes 16 for IPv4 and 28
// for IPv6. An empty text skips the conversion and leaves the zero address.
TSockAddr MakeAddress(const AnsiString& address, Word port, TNetIPVersion version) {
  TSockAddr a;
  if (version == Net_IPv4) {
    auto* in = reinterpret_cast<sockaddr_in*>(&a.Storage);
    in->sin_family = AF_INET;
    in->sin_port = htons(port);
    if (!address.empty()) TNetStack::TextToAddress(address, reinterpret_cast<Byte*>(&in->sin_addr), Net_IPv4);
    a.Length = sizeof(sockaddr_in);
  } else if (version == Net_IPv6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&a.Storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    if (!address.empty())
      TNetStack::TextToAddress(address, reinterpret_cast<Byte*>(&in6->sin6_addr), Net_IPv6);
    a.Length = sizeof(sockaddr_in6);
  } else {
    TNetStack::RaiseIPVersionUnsupported();
  }
  return a;
}

// The text, port and version of a platform address record; another family raises.
void ReadAddress(const sockaddr_storage& storage, AnsiString& address, Word& port, TNetIPVersion& version) {
  // The family field selects the layout, so the casts below read only the record that the system
  // wrote.
  if (storage.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);
    address = TNetStack::AddressToText(reinterpret_cast<const Byte*>(&in->sin_addr), Net_IPv4);
    port = ntohs(in->sin_port);
    version = Net_IPv4;
  } else if (storage.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&storage);
    address = TNetStack::AddressToText(reinterpret_cast<const Byte*>(&in6->sin6_addr), Net_IPv6);
    port = ntohs(in6->sin6_port);
    version = Net_IPv6;
  } else {
    TNetStack::RaiseIPVersionUnsupported();
  }
}

// getaddrinfo's answers in socket error codes (Windows reports those directly; the EAI numbers of other
// implementations map onto them).
int MapAddressInfoError(int code) {
  switch (code) {
    case 1:
      return 0;
    case 2:
      return 11002;
    case 3:
      return 10022;
    case 4:
      return 11003;
    case 5:
      return 10047;
    case 6:
      return 8;
    case 7:
      return 11004;
    case 8:
      return 11001;
    case 9:
      return 10109;
    case 10:
      return 10044;
    case 11:
      // Raises from the thread's last system error instead of returning a mapped code, so control
      // does not run on into the default.
      RaiseLastOSError();
    default:
      // Codes not listed pass through unchanged: 11001 comes out as 11001.
      return code;
  }
}

SOCKET Sock(TNetSocket s) { return static_cast<SOCKET>(s); }

}  // namespace

// The lock is held to the end, so a second stack waits for the first to finish and then leaves
// early. The process-wide settings below are thus made once. If the start fails, Started stays
// false and the next stack tries again.
TNetStackWindows::TNetStackWindows() {
  TWinsockLibrary& lib = Winsock();
  std::lock_guard<std::mutex> guard(lib.Lock);
  if (lib.Started) return;
  try {
    // Keeps the system from showing a critical-error box while the library loads. The mode belongs
    // to the whole process, so the previous one is restored before the result is looked at.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    WSADATA data;
    // The failure code is the return value itself; WSAGetLastError cannot be relied on before a
    // successful start.
    const int code = WSAStartup(MAKEWORD(2, 2), &data);
    ::SetErrorMode(previous);
    if (code != 0) {
      AnsiString msg = Format(SNetWinsockLoadError, {"WS2_32.DLL"});
      msg += ": " + SocketErrorMessage(code);
      // Thrown inside the try on purpose: the handler below turns it, like other toolkit
      // exceptions from this block, into ENetStackInitializationFailed with the same message.
      throw ENetException(msg);
    }
  } catch (const Exception& e) {
    throw ENetStackInitializationFailed(e.Message);
  }
  // Systems before XP keep the address-information routines out of the socket library.
  if (HMODULE ws2 = ::GetModuleHandleA("ws2_32.dll"))
    SetIPv6FunctionsAvailable(::GetProcAddress(ws2, "getaddrinfo") && ::GetProcAddress(ws2, "getnameinfo") &&
                              ::GetProcAddress(ws2, "freeaddrinfo"));
  // The NT family has the file transmission call; the 95 family does not.
  if (Win32Platform() == VER_PLATFORM_WIN32_NT) SetNetSendFileRoutine(&SendFileTo);
  // Set last, since it both lets later stacks skip the set-up and makes the library object call
  // WSACleanup at exit.
  lib.Started = true;
}

AnsiString TNetStackWindows::HostToAddress(const AnsiString& host, TNetIPVersion version) {
  addrinfo hints{};
  hints.ai_family = Family(version);
  // Naming one socket type keeps the resolver from repeating each address for every type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  // Declared before the result is checked, so the list is also released when an exception leaves
  // the method. On failure found can still be null.
  ScopeGuard release([&] {
    if (found) freeaddrinfo(found);
  });
  if (rc != 0) RaiseForSocketError(MapAddressInfoError(rc));
  sockaddr_storage storage{};
  // Only the first answer is used. The minimum keeps the copy within the storage whatever length
  // the resolver reports.
  std::memcpy(&storage, found->ai_addr, std::min<size_t>(found->ai_addrlen, sizeof storage));
  AnsiString address;
  Word port;
  TNetIPVersion v;
  // The port comes back as zero and is dropped, because no service was asked for.
  ReadAddress(storage, address, port, v);
  return address;
}

AnsiString TNetStackWindows::AddressToHost(const AnsiString& address, TNetIPVersion version) {
  TSockAddr a = MakeAddress(address, 0, version);
  char host[1025] = {};
  // NI_NAMEREQD makes an address without a name fail; otherwise the numeric text would be returned
  // as if it were a host name.
  const int rc = getnameinfo(a.Addr(), a.Length, host, sizeof host, nullptr, 0, NI_NAMEREQD);
  if (rc != 0) RaiseForSocketError(MapAddressInfoError(rc));
  return host;
}

AnsiString TNetStackWindows::LocalHostName() {
  char name[251] = {};
  // One byte less than the zeroed buffer is offered, so the text is terminated even if the name
  // fills the whole room.
  CheckSocketResult(gethostname(name, 250));
  return name;
}

// An empty address binds to all local interfaces, and port 0 lets the system choose a free port,
// which LocalAddressOf then reports.
void TNetStackWindows::BindSocket(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version) {
  TSockAddr a = MakeAddress(address, port, version);
  CheckSocketResult(bind(Sock(s), a.Addr(), a.Length));
}

void TNetStackWindows::ConnectSocket(TNetSocket s, const AnsiString& address, Word port,
                                     TNetIPVersion version) {
  TSockAddr a = MakeAddress(address, port, version);
  CheckSocketResult(connect(Sock(s), a.Addr(), a.Length));
}

bool TNetStackWindows::BeginConnect(TNetSocket s, const AnsiString& address, Word port,
                                    TNetIPVersion version) {
  TSockAddr a = MakeAddress(address, port, version);
  // False means that the connection is still under way and the caller has to wait, usually for the
  // socket to become writable. True means that connect did not report would-block. The socket must
  // already be in non-blocking mode, or connect itself waits.
  return !IsWouldBlock(connect(Sock(s), a.Addr(), a.Length));
}

void TNetStackWindows::ListenOn(TNetSocket s, int backlog) { CheckSocketResult(listen(Sock(s), backlog)); }

TNetSocket TNetStackWindows::AcceptConnection(TNetSocket s, AnsiString& address, Word& port,
                                              TNetIPVersion& version) {
  sockaddr_storage storage{};
  int length = sizeof storage;
  const SOCKET accepted = accept(Sock(s), reinterpret_cast<sockaddr*>(&storage), &length);
  // A failed accept is not raised. The caller sees InvalidNetSocket and can ask SocketLastError
  // for the reason.
  if (accepted == INVALID_SOCKET) return InvalidNetSocket;
  // ReadAddress raises for a family it does not know, and the new socket would then have no owner.
  // Once the address is read the guard is dismissed and the caller owns the socket.
  ScopeGuard close([&] { closesocket(accepted); });
  ReadAddress(storage, address, port, version);
  close.Dismiss();
  return static_cast<TNetSocket>(accepted);
}

void TNetStackWindows::PeerAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version) {
  sockaddr_storage storage{};
  int length = sizeof storage;
  CheckSocketResult(getpeername(Sock(s), reinterpret_cast<sockaddr*>(&storage), &length));
  ReadAddress(storage, address, port, version);
}

void TNetStackWindows::LocalAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version) {
  sockaddr_storage storage{};
  int length = sizeof storage;
  CheckSocketResult(getsockname(Sock(s), reinterpret_cast<sockaddr*>(&storage), &length));
  ReadAddress(storage, address, port, version);
}

void TNetStackWindows::ShutdownAndClose(TNetSocket s) {
  // Tells the peer that no more data will come before the handle goes. Neither result is checked,
  // so a connection that is already broken can still be closed here; CloseSocketHandle does check.
  shutdown(Sock(s), SD_SEND);
  closesocket(Sock(s));
}

void TNetStackWindows::CloseSocketHandle(TNetSocket s) { CheckSocketResult(closesocket(Sock(s))); }

int TNetStackWindows::RawReceive(TNetSocket s, void* buffer, int length) {
  // The result goes back unchecked: 0 when the peer has closed in order, SOCKET_ERROR with the
  // code left in SocketLastError.
  return recv(Sock(s), static_cast<char*>(buffer), length, 0);
}

int TNetStackWindows::RawSend(TNetSocket s, const void* buffer, int length) {
  // A stream socket may accept fewer bytes than offered, so the caller must compare the result
  // with length and send the rest.
  return send(Sock(s), static_cast<const char*>(buffer), length, 0);
}

int TNetStackWindows::RawReceiveFrom(TNetSocket s, void* buffer, int length, AnsiString& address, Word& port,
                                     TNetIPVersion& version) {
  sockaddr_storage storage{};
  int size = sizeof storage;
  // A datagram of 100 bytes with a room of 64 fills the room and fails with WSAEMSGSIZE, which is
  // turned into a result of 64.
  int received =
      recvfrom(Sock(s), static_cast<char*>(buffer), length, 0, reinterpret_cast<sockaddr*>(&storage), &size);
  // A datagram longer than the room arrives cut, which the caller asked for by its room.
  if (received == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE) received = length;
  // Other errors are returned and not raised, and the address, port and version keep their old
  // values.
  if (received == SOCKET_ERROR) return received;
  ReadAddress(storage, address, port, version);
  return received;
}

int TNetStackWindows::RawSendTo(TNetSocket s, const void* buffer, int length, const AnsiString& address,
                                Word port, TNetIPVersion version) {
  TSockAddr a = MakeAddress(address, port, version);
  const int sent = sendto(Sock(s), static_cast<const char*>(buffer), length, 0, a.Addr(), a.Length);
  if (sent == SOCKET_ERROR) {
    // An oversized datagram gets its own exception class, so callers can tell it from a network
    // failure.
    if (WSAGetLastError() == WSAEMSGSIZE) throw ENetPackageSizeTooBig(SNetPackageSizeTooBig);
    RaiseCurrentSocketError();
  }
  // The rest of a datagram cannot be sent afterwards as part of the same one, so a short count is
  // an error and not a reason to loop.
  if (sent < length) throw ENetNotAllBytesSent(SNetNotAllBytesSent);
  return sent;
}

namespace {

// WSARecvMsg is reached through the socket's extension table; nil where the system has none.
LPFN_WSARECVMSG RecvMsgFunction(SOCKET s) {
  // Accepts versions above 5.0: 5.1 passes, 5.0 does not.
  if (!(Win32MajorVersion() > 5 || (Win32MajorVersion() == 5 && Win32MinorVersion() > 0))) return nullptr;
  GUID id = WSAID_WSARECVMSG;
  LPFN_WSARECVMSG function = nullptr;
  DWORD returned = 0;
  // The address depends on the provider behind the socket, so it is asked for with the socket in
  // hand and not kept for others. A refusal gives null, like an old system.
  if (WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function, sizeof function, &returned,
               nullptr, nullptr) != 0)
    return nullptr;
  return function;
}

}  // namespace

int TNetStackWindows::ReceiveMessage(TNetSocket s, TNetBytes& bytes, TNetPacketInfo& info) {
  // Clears what an earlier packet left, since the fields below are set only when the matching data
  // arrives.
  info = TNetPacketInfo();
  LPFN_WSARECVMSG recvMsg = RecvMsgFunction(Sock(s));
  // This way only the source is filled in; destination, interface and TTL keep their defaults.
  if (!recvMsg) return ReceiveDatagram(s, bytes, info.SourceIP, info.SourcePort, info.SourceIPVersion);

  sockaddr_storage from{};
  // The buffer is walked as a chain of WSACMSGHDR records, so it needs their alignment and not
  // that of char.
  alignas(WSACMSGHDR) char control[256] = {};
  // The current size of bytes is the room for the datagram. The array is not resized, so only the
  // returned count tells how much of it is valid.
  WSABUF data{static_cast<ULONG>(bytes.size()), reinterpret_cast<char*>(bytes.data())};
  WSAMSG message{};
  message.name = reinterpret_cast<sockaddr*>(&from);
  message.namelen = sizeof from;
  message.lpBuffers = &data;
  message.dwBufferCount = 1;
  message.Control = {sizeof control, control};
  DWORD received = 0;
  if (recvMsg(Sock(s), &message, &received, nullptr, nullptr) == SOCKET_ERROR) {
    // As in RawReceiveFrom, a datagram that does not fit is accepted cut, and the count becomes
    // the size of the room.
    if (WSAGetLastError() != WSAEMSGSIZE) RaiseCurrentSocketError();
    received = static_cast<DWORD>(bytes.size());
  }
  ReadAddress(from, info.SourceIP, info.SourcePort, info.SourceIPVersion);
  // The system adds these records only for options switched on for the socket, so the loop may
  // find none.
  for (WSACMSGHDR* c = WSA_CMSG_FIRSTHDR(&message); c; c = WSA_CMSG_NXTHDR(&message, c)) {
    // Level and type are tested together, because IPv4 and IPv6 number their options independently
    // and the same type can occur in both.
    if (c->cmsg_type == IP_PKTINFO && c->cmsg_level == IPPROTO_IP) {
      const auto* pi = reinterpret_cast<const IN_PKTINFO*>(WSA_CMSG_DATA(c));
      info.DestIP = AddressToText(reinterpret_cast<const Byte*>(&pi->ipi_addr), Net_IPv4);
      info.DestIF = pi->ipi_ifindex;
    } else if (c->cmsg_type == IPV6_PKTINFO && c->cmsg_level == IPPROTO_IPV6) {
      const auto* pi = reinterpret_cast<const IN6_PKTINFO*>(WSA_CMSG_DATA(c));
      info.DestIP = AddressToText(reinterpret_cast<const Byte*>(&pi->ipi6_addr), Net_IPv6);
      info.DestIF = pi->ipi6_ifindex;
    } else if (c->cmsg_type == NetOptHopLimit) {
      // The value arrives as an int, but a hop limit lies between 0 and 255 and fits a byte.
      info.TTL = static_cast<Byte>(*reinterpret_cast<const int*>(WSA_CMSG_DATA(c)));
    }
  }
  return static_cast<int>(received);
}

TNetSocket TNetStackWindows::RawSocket(int family, int type, int protocol, bool overlapped) {
  const SOCKET s = overlapped ? WSASocketA(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED)
                              : socket(family, type, protocol);
  // Failure is returned as InvalidNetSocket and not raised, leaving the error code for the caller
  // to read.
  return s == INVALID_SOCKET ? InvalidNetSocket : static_cast<TNetSocket>(s);
}

void TNetStackWindows::RawGetOption(TNetSocket s, int level, int option, void* buffer, int& length) {
  // The length goes in as the room in the buffer and comes out as the number of bytes written.
  CheckSocketResult(getsockopt(Sock(s), level, option, static_cast<char*>(buffer), &length));
}

void TNetStackWindows::RawSetOption(TNetSocket s, int level, int option, const void* buffer, int length) {
  CheckSocketResult(setsockopt(Sock(s), level, option, static_cast<const char*>(buffer), length));
}

int TNetStackWindows::SocketIoControl(TNetSocket s, long command, Cardinal& argument) {
  // The call needs a u_long to read and write, so the value is copied in and back out. The result
  // is returned unchecked.
  u_long arg = argument;
  const int rc = ioctlsocket(Sock(s), command, &arg);
  argument = arg;
  return rc;
}

bool TNetStackWindows::HasIPv6Protocol() {
  DWORD size = 0;
  // Asking with no room must fail with WSAENOBUFS, which also stores the needed size. Any other
  // outcome means there is no list to search, and the answer is no.
  if (WSAEnumProtocolsA(nullptr, nullptr, &size) != SOCKET_ERROR || WSAGetLastError() != WSAENOBUFS)
    return false;
  // The size is in bytes, while the second call returns the number of records.
  std::vector<char> buffer(size);
  auto* protocols = reinterpret_cast<WSAPROTOCOL_INFOA*>(buffer.data());
  const int count = WSAEnumProtocolsA(nullptr, protocols, &size);
  if (count == SOCKET_ERROR) return false;
  for (int i = 0; i < count; ++i)
    if (protocols[i].iAddressFamily == AF_INET6) return true;
  return false;
}

void TNetStackWindows::WriteChecksum(TNetSocket s, TNetBytes& packet, TNetIPVersion version, Word port,
                                     const AnsiString& destination, int offset) {
  // The checksum takes two bytes at offset: with offset 2 the packet needs at least 4 bytes.
  NetAssert(offset >= 0 && packet.size() >= static_cast<size_t>(offset) + 2, "WriteChecksum: offset");
  if (version == Net_IPv4) {
    // The packet is summed as it stands, checksum field included, so the caller must have zeroed
    // that field.
    StoreUInt16At(LittleEndian16(InternetChecksum(packet)), packet, offset);
    return;
  }
  if (version != Net_IPv6) RaiseIPVersionUnsupported();
  // ICMPv6 sums a pseudo-header: the source the system routes to the destination from, the destination,
  // the packet's length and the next-header value 58.
  TSockAddr to = MakeAddress(destination, port, Net_IPv6);
  sockaddr_storage from{};
  DWORD returned = 0;
  if (WSAIoctl(Sock(s), SIO_ROUTING_INTERFACE_QUERY, to.Addr(), static_cast<DWORD>(to.Length), &from,
               sizeof from, &returned, nullptr, nullptr) == SOCKET_ERROR)
    RaiseCurrentSocketError();
  // Bytes 0 to 15 hold the source, 16 to 31 the destination, 32 to 35 the length and 39 the next
  // header. Bytes 36 to 38 stay zero.
  TNetBytes sum(40);
  std::memcpy(sum.data(), &reinterpret_cast<const sockaddr_in6*>(&from)->sin6_addr, 16);
  std::memcpy(sum.data() + 16, &reinterpret_cast<const sockaddr_in6*>(to.Addr())->sin6_addr, 16);
  // The length goes in network order: a packet of 64 bytes gives 00 00 00 40.
  StoreUInt32At(HostToNet32(static_cast<Cardinal>(packet.size())), sum, 32);
  sum[39] = 58;
  // These are the checksum bytes of the ICMPv6 header. They must be zero during the sum, or an old
  // value would enter the new one.
  packet[2] = packet[3] = 0;
  // The pseudo-header exists only in this copy; the packet itself gets nothing but the two
  // checksum bytes.
  sum.insert(sum.end(), packet.begin(), packet.end());
  StoreUInt16At(LittleEndian16(InternetChecksum(sum)), packet, offset);
}

// Resolves the machine's own name and appends each IPv4 answer. The list is not cleared first, so
// entries already in it stay.
void TNetStackWindows::ListLocalAddresses(TStrings* list) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const AnsiString host = LocalHostName();
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  ScopeGuard release([&] {
    if (found) freeaddrinfo(found);
  });
  if (rc != 0) RaiseForSocketError(MapAddressInfoError(rc));
  for (const addrinfo* a = found; a; a = a->ai_next) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    list->Add(AddressToText(reinterpret_cast<const Byte*>(&in->sin_addr), Net_IPv4));
  }
}

void TNetStackWindows::AddServiceNamesForPort(Word port, TStrings* list) {
  // A null protocol accepts the first entry for the port, whichever protocol it has. The record
  // belongs to the socket library: it must not be freed, and a later lookup on this thread may
  // overwrite it.
  const servent* entry = getservbyport(htons(port), nullptr);
  if (!entry) RaiseCurrentSocketError();
  list->BeginUpdate();
  // Pairs with BeginUpdate even if adding a name raises.
  ScopeGuard end([&] { list->EndUpdate(); });
  list->Add(entry->s_name);
  for (char** alias = entry->s_aliases; alias && *alias; ++alias) list->Add(*alias);
}

void TNetStackWindows::RawShutdown(TNetSocket s, int how) { CheckSocketResult(shutdown(Sock(s), how)); }

int TNetStackWindows::GetSocketOptionInt(TNetSocket s, int level, int option) {
  // Starts at zero so that an option which fills fewer than four bytes still gives a clean number.
  int value = 0;
  int length = sizeof value;
  CheckSocketResult(getsockopt(Sock(s), level, option, reinterpret_cast<char*>(&value), &length));
  return value;
}

void TNetStackWindows::SetSocketOptionInt(TNetSocket s, int level, int option, int value) {
  CheckSocketResult(setsockopt(Sock(s), level, option, reinterpret_cast<const char*>(&value), sizeof value));
}

void TNetStackWindows::SetBlockingMode(TNetSocket s, bool blocking) {
  // FIONBIO switches non-blocking mode on with a nonzero argument, hence the reversed values.
  u_long arg = blocking ? 0 : 1;
  CheckSocketResult(ioctlsocket(Sock(s), static_cast<long>(FIONBIO), &arg));
}

void TNetStackWindows::ApplyKeepAlive(TNetSocket s, bool enabled, int time, int interval) {
  if (enabled && Win32MajorVersion() >= 5) {
    // Both times are in milliseconds: the idle time before the first probe, then the gap between
    // probes. The leading 1 switches keep-alive on, so the plain option is needed only for
    // switching it off or for systems before version 5.
    tcp_keepalive values{1, static_cast<ULONG>(time), static_cast<ULONG>(interval)};
    DWORD returned = 0;
    WSAIoctl(Sock(s), SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr);
    return;
  }
  SetSocketOptionInt(s, NetSocketLevel, NetOptKeepAlive, enabled ? 1 : 0);
}

bool TNetStackWindows::SupportsFamily(TNetIPVersion version) {
  // Opening a socket of the family is the test itself; it is closed at once and nothing is sent.
  const SOCKET s = socket(Family(version), SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) return false;
  closesocket(s);
  return true;
}

Word TNetStackWindows::PortForService(const AnsiString& service) {
  // Names are looked up first, and only a text that is no known service is read as a number, so
  // "8080" ends up in the conversion below. The entry holds its port in network order.
  if (const servent* entry = getservbyname(service.c_str(), nullptr)) return ntohs(entry->s_port);
  try {
    return static_cast<Word>(TrimStrToInt(service));
  } catch (const EConvertError&) {
    throw ENetInvalidServiceName(SNetInvalidServiceName, {service});
  }
}

// The code is kept per thread and a later socket call can replace it, so read it right after the
// call that failed.
int TNetStackWindows::SocketLastError() { return WSAGetLastError(); }
void TNetStackWindows::SetSocketLastError(int code) { WSASetLastError(code); }

namespace {

// TNetSocketSet is fd_set's layout with the platform's 64 slots; the sets are copied, not cast.
static_assert(FD_SETSIZE == TNetSocketSet::Capacity && sizeof(SOCKET) == sizeof(TNetSocket));
// Equal size alone would satisfy bit_cast. The offset check makes sure that the socket array also
// lands in the right place.
static_assert(sizeof(fd_set) == sizeof(TNetSocketSet) &&
              offsetof(fd_set, fd_array) == offsetof(TNetSocketSet, Sockets));

// A null set stays null, which tells select not to watch that condition. Otherwise the copy lives
// in the caller's variable, which must outlast the select call.
fd_set* ToFdSet(const TNetSocketSet* sockets, fd_set& set) {
  if (!sockets) return nullptr;
  set = std::bit_cast<fd_set>(*sockets);
  return &set;
}

void FromFdSet(const fd_set& set, TNetSocketSet* sockets) {
  // The test for null also avoids reading an fd_set that ToFdSet never filled.
  if (sockets) *sockets = std::bit_cast<TNetSocketSet>(set);
}

}  // namespace

int TNetStackWindows::WaitOnSockets(TNetSocketSet* read, TNetSocketSet* write, TNetSocketSet* error,
                                    int timeout) {
  // Checked before any copy is made, because select takes the count as the number of slots to
  // read.
  for (const TNetSocketSet* set : {read, write, error})
    if (set && set->Count > TNetSocketSet::Capacity) throw ENetStackSetSizeExceeded(SNetSetSizeExceeded);
  fd_set r, w, e;
  // A timeout of 2500 becomes 2 seconds and 500000 microseconds. Zero only polls, and -2 passes no
  // time at all, which waits without limit.
  timeval tv{timeout / 1000, (timeout % 1000) * 1000};
  // Winsock ignores the first argument. If this raises, the caller's sets are still as they were,
  // because they are written back only afterwards.
  const int n = CheckSocketResult(
      select(0, ToFdSet(read, r), ToFdSet(write, w), ToFdSet(error, e), timeout == -2 ? nullptr : &tv));
  // Select leaves only the ready sockets in each set, so after a timeout the sets come back empty.
  // The caller must fill them again before the next wait.
  FromFdSet(r, read);
  FromFdSet(w, write);
  FromFdSet(e, error);
  return n;
}

AnsiString TNetStackWindows::SocketErrorMessage(int code) {
  // Only this code gets its own text here; the rest is left to the base class.
  if (code == NetErrHostNotFound) return FormatEnglish(SNetSocketError, {code, SNetHostNotFound});
  return TNetStack::SocketErrorMessage(code);
}

}  // namespace tk

namespace tk {

// Errors are not raised: 0 stands for a file that cannot be opened, a failed transmission or an
// unreadable size, and an empty file gives 0 as well.
Int64 SendFileTo(TNetSocket s, const AnsiString& fileName) {
  // Sharing for reading only keeps others from writing to the file during the transfer, so the
  // size read at the end matches what was sent.
  const HANDLE file = ::CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  ScopeGuard close([&] { ::CloseHandle(file); });
  // A byte count of zero means the whole file. Without an overlapped record the call returns only
  // when the transmission has ended, so the handle can then be closed.
  if (!::TransmitFile(Sock(s), file, 0, 0, nullptr, nullptr, 0)) return 0;
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(file, &size) ? size.QuadPart : 0;
}

}  // namespace tk
