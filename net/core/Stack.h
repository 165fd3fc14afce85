// The socket stack: TNetStack, the library's only door to the platform's sockets, with its one
// process-wide instance and usage count, the socket error texts, and TNetSocketList for readability waits.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "net/core/Bytes.h"
#include "net/core/IPText.h"
#include "toolkit/base/Types.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

// A platform socket; InvalidNetSocket when there is none.
using TNetSocket = std::uintptr_t;
constexpr TNetSocket InvalidNetSocket = ~TNetSocket(0);

TK_ENUM(TNetIPVersion, Net_IPv4, Net_IPv6)

// Socket levels, options and error codes in the Windows numbering, which every caller of the stack uses;
// a stack on another platform translates them.
constexpr int NetSocketLevel = 65535;  // SOL_SOCKET
constexpr int NetTcpLevel = 6;         // IPPROTO_TCP
constexpr int NetOptReuseAddr = 4;
constexpr int NetOptKeepAlive = 8;
constexpr int NetOptBroadcast = 32;
constexpr int NetOptError = 4103;  // SO_ERROR
constexpr int NetOptType = 4104;   // SO_TYPE
constexpr int NetOptNoDelay = 1;   // TCP_NODELAY
constexpr int NetSockStream = 1;
constexpr int NetSockDatagram = 2;
constexpr int NetProtoUdp = 17;
constexpr int NetFamilyIPv4 = 2;
constexpr int NetFamilyIPv6 = 23;
constexpr int NetIPLevel = 0;                // IPPROTO_IP
constexpr int NetIPv6Level = 41;             // IPPROTO_IPV6
constexpr int NetOptMulticastTTL = 10;       // IP_MULTICAST_TTL, IPV6_MULTICAST_HOPS
constexpr int NetOptMulticastLoopback = 11;  // IP_MULTICAST_LOOP, IPV6_MULTICAST_LOOP
constexpr int NetOptAddMembership = 12;      // IP_ADD_MEMBERSHIP, IPV6_ADD_MEMBERSHIP
constexpr int NetOptDropMembership = 13;     // IP_DROP_MEMBERSHIP, IPV6_DROP_MEMBERSHIP
constexpr int NetOptPacketInfo = 19;         // IP_PKTINFO, IPV6_PKTINFO: ReceiveMessage's destination
constexpr int NetOptHopLimit = 21;           // IPV6_HOPLIMIT: ReceiveMessage's hop limit

constexpr int NetErrInterrupted = 10004;
constexpr int NetErrBadFile = 10009;
constexpr int NetErrWouldBlock = 10035;
constexpr int NetErrNotSocket = 10038;
constexpr int NetErrMessageSize = 10040;
constexpr int NetErrConnAborted = 10053;
constexpr int NetErrConnReset = 10054;
constexpr int NetErrShutdown = 10058;
constexpr int NetErrTimedOut = 10060;
constexpr int NetErrConnRefused = 10061;
constexpr int NetErrHostNotFound = 11001;

extern const char* const SNetSocketError;          // "Socket Error # %d\r\n%s"
extern const char* const SNetStackAlreadyCreated;  // "Stack already created."
extern const char* const SNetStackClassUndefined;  // "Stack Class is undefined."
extern const char* const
    SNetIPVersionUnsupported;                  // "The requested IPVersion / Address family is not supported."
extern const char* const SNetIPv6Unavailable;  // "IPv6 unavailable"
extern const char* const SNetInvalidServiceName;   // "%s is not a valid service."
extern const char* const SNetSetSizeExceeded;      // "Set Size Exceeded."
extern const char* const SNetHostNotFound;         // "Host not found."
extern const char* const SNetStackNotImplemented;  // "This build has no socket stack."
extern const char* const SNetPackageSizeTooBig;    // "Package Size Too Big."
extern const char* const SNetNotAllBytesSent;      // "Not all bytes sent."

// The platform's socket set: a count and room for 64 sockets, in the layout of Windows Sockets' fd_set.
struct TNetSocketSet {
  static constexpr int Capacity = 64;
  unsigned Count = 0;
  TNetSocket Sockets[Capacity] = {};
};

class TNetSocketList;
class TStrings;
class TStringList;

// What ReceiveMessage learns of one datagram: its sender and, from the control data, the address it was
// sent to, the interface it arrived on and its hop limit (zero where the system gave none).
struct TNetPacketInfo {
  AnsiString SourceIP;
  Word SourcePort = 0;
  TNetIPVersion SourceIPVersion = Net_IPv4;
  AnsiString DestIP;
  Cardinal DestIF = 0;
  Byte TTL = 0;
};

// The stack's whole-file send (the Windows stack's SendFileTo, installed at start-up on the NT family):
// the file's size, or 0 when it could not be sent. Nil where the platform has none.
using TNetSendFileRoutine = Int64 (*)(TNetSocket s, const AnsiString& fileName);
TNetSendFileRoutine NetSendFileRoutine();
void SetNetSendFileRoutine(TNetSendFileRoutine routine);

// The platform's address-information routines were found at start-up (so IPv6 names resolve).
bool IPv6FunctionsAvailable();
void SetIPv6FunctionsAvailable(bool value);

// The one process-wide socket stack. AcquireStack and ReleaseStack count its holders (every component and
// every byte buffer holds one for its lifetime); the object exists exactly while a usage is held and is
// used without a lock, since the platform's socket calls are thread-safe and it keeps no per-call state.
//
// The operations the platform implements are virtual; in this class they raise ENetStackError with
// SNetStackNotImplemented, which is all the host build has (it runs the portable tests, which need only
// the usage count). The Windows build's stack implements them over Windows Sockets 2.
class TNetStack : public TObject {
 public:
  using MetaClass = TMetaClass<TNetStack>;
  TK_CLASS(TNetStack)
  TNetStack() = default;
  TNetStack(const TNetStack&) = delete;
  TNetStack& operator=(const TNetStack&) = delete;

  // Take and give back one usage of the global stack (under StackLock). The first usage creates the
  // stack of StackClass; the release of the last frees it. A release without a usage changes nothing.
  static void AcquireStack();
  static void ReleaseStack();
  static int StackUsageCount();
  // The class the first usage instantiates: the platform's stack unless a caller set another.
  static void SetStackClass(const MetaClass* cls);
  static const MetaClass* StackClass();

  // Name resolution and socket operations (Windows numbering throughout; see the constants above).
  virtual AnsiString HostToAddress(const AnsiString& host, TNetIPVersion version);
  virtual AnsiString AddressToHost(const AnsiString& address, TNetIPVersion version);
  virtual AnsiString LocalHostName();
  virtual TNetSocket CreateSocket(int type, int protocol, TNetIPVersion version, bool overlapped = false);
  virtual void BindSocket(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version);
  // A blocking connect; failure raises ENetSocketError.
  virtual void ConnectSocket(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version);
  // Starts a connect on a non-blocking socket: true when it completed at once, false while it is in
  // progress (wait for the socket to become writable, then read NetOptError).
  virtual bool BeginConnect(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version);
  virtual void ListenOn(TNetSocket s, int backlog);
  // The accepted socket, or InvalidNetSocket (no exception) when none could be accepted.
  virtual TNetSocket AcceptConnection(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version);
  virtual void PeerAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version);
  virtual void LocalAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version);
  // Shuts down the sending direction, then closes.
  virtual void ShutdownAndClose(TNetSocket s);
  virtual void CloseSocketHandle(TNetSocket s);
  // The platform's receive and send: the count, or -1 with SocketLastError set (unchecked; ReceiveBytes
  // and SendBytes check).
  virtual int RawReceive(TNetSocket s, void* buffer, int length);
  virtual int RawSend(TNetSocket s, const void* buffer, int length);
  virtual void RawShutdown(TNetSocket s, int how);
  // One datagram into `bytes` (its length is the room; a longer datagram is cut to it) with its sender:
  // the count received; failure raises ENetSocketError.
  virtual int ReceiveDatagram(TNetSocket s, TNetBytes& bytes, AnsiString& address, Word& port,
                              TNetIPVersion& version);
  // The datagram calls of the platform: the count, or -1 with SocketLastError set (RawSendTo raises, see
  // SendDatagram). A datagram longer than the room arrives cut to it.
  virtual int RawReceiveFrom(TNetSocket s, void* buffer, int length, AnsiString& address, Word& port,
                             TNetIPVersion& version);
  virtual int RawSendTo(TNetSocket s, const void* buffer, int length, const AnsiString& address, Word port,
                        TNetIPVersion version);
  // Sends the available range of `bytes` as one datagram: 10040 raises ENetPackageSizeTooBig, a short send
  // ENetNotAllBytesSent, other failures ENetSocketError. Returns the count sent.
  virtual int SendDatagram(TNetSocket s, const TNetBytes& bytes, int count, int offset,
                           const AnsiString& address, Word port, TNetIPVersion version);
  // One datagram into `bytes` with the packet information of its control data (the socket must ask for
  // NetOptPacketInfo, and NetOptHopLimit for the hop limit): the count; failure raises.
  virtual int ReceiveMessage(TNetSocket s, TNetBytes& bytes, TNetPacketInfo& info);
  // A socket of any family (2, 23, or another the platform knows), or InvalidNetSocket (no exception).
  virtual TNetSocket RawSocket(int family, int type, int protocol, bool overlapped);
  // Option calls on raw buffers: `length` in and out for RawGetOption; -1 raises.
  virtual void RawGetOption(TNetSocket s, int level, int option, void* buffer, int& length);
  virtual void RawSetOption(TNetSocket s, int level, int option, const void* buffer, int length);
  // The platform's socket control call (ioctlsocket); its result unchecked.
  virtual int SocketIoControl(TNetSocket s, long command, Cardinal& argument);
  virtual int GetSocketOptionInt(TNetSocket s, int level, int option);
  virtual void SetSocketOptionInt(TNetSocket s, int level, int option, int value);
  virtual void SetBlockingMode(TNetSocket s, bool blocking);
  virtual void ApplyKeepAlive(TNetSocket s, bool enabled, int time, int interval);
  virtual bool SupportsFamily(TNetIPVersion version);
  // Whether an installed protocol of the system has the IPv6 address family; any failure gives false.
  virtual bool HasIPv6Protocol();
  // Multicast: the outgoing TTL (hop limit) and whether the sender hears its own datagrams.
  virtual void SetMulticastTTL(TNetSocket s, int value, TNetIPVersion version);
  virtual void SetMulticastLoopback(TNetSocket s, bool value, TNetIPVersion version);
  // Joins or leaves a group on the interface of `local` (IPv4; empty: any). False without a call when
  // `group` is no multicast group of the version.
  virtual bool JoinMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                                  TNetIPVersion version);
  virtual bool LeaveMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                                   TNetIPVersion version);
  // Stores the checksum of an ICMP `packet` at `offset`: IPv4 over the packet, IPv6 (ICMPv6) over the
  // pseudo-header of the source the system routes to `destination` and the packet.
  virtual void WriteChecksum(TNetSocket s, TNetBytes& packet, TNetIPVersion version, Word port,
                             const AnsiString& destination, int offset);
  // Adds this machine's IPv4 addresses to `list`.
  virtual void ListLocalAddresses(TStrings* list);
  // Adds the service's name and aliases for `port` (between update brackets); an unknown port raises.
  virtual void AddServiceNamesForPort(Word port, TStrings* list);
  // A new list filled by AddServiceNamesForPort; the caller owns it.
  virtual std::unique_ptr<TStringList> ServiceNamesForPort(Word port);
  virtual Word PortForService(const AnsiString& service);
  virtual int SocketLastError();
  virtual void SetSocketLastError(int code);
  // Waits until a socket of a list is ready (read, write or error; a missing list is not waited on) and
  // leaves only the ready sockets in each list. -2 waits without limit, 0 polls. Returns the number of
  // ready sockets; a platform failure raises.
  virtual int WaitOnSockets(TNetSocketSet* read, TNetSocketSet* write, TNetSocketSet* error, int timeout);
  // "Socket Error # %d\r\n%s" with the library's fixed English text for the code (empty for a code
  // outside its table), formatted with English settings.
  virtual AnsiString SocketErrorMessage(int code);

  // Raises ENetSocketError for `code` (ENetNotASocket for 10038), carrying code and message.
  [[noreturn]] void RaiseForSocketError(int code);
  [[noreturn]] void RaiseCurrentSocketError() { RaiseForSocketError(SocketLastError()); }
  [[noreturn]] static void RaiseIPVersionUnsupported();
  // -1 raises for SocketLastError; any other result is returned.
  int CheckSocketResult(int result);
  // -1 returns the last error when it is one of `codes`, and raises otherwise.
  int CheckSocketResultExcept(int result, std::initializer_list<int> codes);
  // True for a 10035 failure and for any result other than 0 and -1.
  bool IsWouldBlock(int result);

  // "LOCALHOST" and IPv4 texts never reach the resolver; IPv6 texts come back canonical.
  AnsiString ResolveHostName(const AnsiString& host, TNetIPVersion version);
  static bool IsIPv4Text(std::string_view text);
  static bool IsIPv4MulticastGroup(std::string_view text);
  static bool IsIPv6MulticastGroup(std::string_view text);
  int ReceiveBytes(TNetSocket s, TNetBytes& bytes);
  int SendBytes(TNetSocket s, const TNetBytes& bytes, int count = -1, int offset = 0);

  static Word HostToNet16(Word v) { return __builtin_bswap16(v); }
  static Cardinal HostToNet32(Cardinal v) { return __builtin_bswap32(v); }
  static Int64 HostToNet64(Int64 v) {
    return static_cast<Int64>(__builtin_bswap64(static_cast<std::uint64_t>(v)));
  }
  static Word NetToHost16(Word v) { return __builtin_bswap16(v); }
  static Cardinal NetToHost32(Cardinal v) { return __builtin_bswap32(v); }
  static Int64 NetToHost64(Int64 v) { return HostToNet64(v); }
  static TNetIPv6Words HostToNetIPv6(const TNetIPv6Words& words);
  static TNetIPv6Words NetToHostIPv6(const TNetIPv6Words& words) { return HostToNetIPv6(words); }
  // The Internet checksum (RFC 1071) of `bytes` read as host-order 16-bit words.
  static Word InternetChecksum(const TNetBytes& bytes);

  // Address records' address bytes (4 for IPv4, 16 for IPv6, network order) and their texts: IPv4 as
  // four decimal numbers, IPv6 as eight hexadecimal words without leading zeros or "::" shortening.
  static AnsiString AddressToText(const Byte* address, TNetIPVersion version);
  static void TextToAddress(std::string_view text, Byte* address, TNetIPVersion version);

 private:
  [[noreturn]] void NotImplemented() const;
};
using TNetStackClass = const TNetStack::MetaClass*;

// The global stack while a usage is held; nil otherwise.
TNetStack* GlobalStack();
// The platform's stack class (the Windows stack, or the socketless TNetStack on the host).
TNetStackClass PlatformStackClass();

// A set of sockets for waits, with its own lock; every operation holds it, and a wait works on a copy so
// that other threads may change the list meanwhile. NewSocketList makes an instance of the registered
// class (TNetSocketListWindows unless a caller registered another).
class TNetSocketList : public TObject {
 public:
  using MetaClass = TMetaClass<TNetSocketList>;
  TK_CLASS(TNetSocketList)
  static constexpr int MaxSockets = TNetSocketSet::Capacity;
  TNetSocketList() = default;
  TNetSocketList(const TNetSocketList&) = delete;
  TNetSocketList& operator=(const TNetSocketList&) = delete;

  // An index out of range, and a socket added to a full set, raise ENetStackSetSizeExceeded
  // "Set Size Exceeded.".
  virtual TNetSocket SocketAt(int index) const = 0;
  virtual void AddSocket(TNetSocket s) = 0;
  // A new list of the registered class holding a copy of this set.
  virtual std::unique_ptr<TNetSocketList> CopyList() const = 0;
  virtual int SocketCount() const = 0;
  // Moves the last socket into the removed one's place; a socket not in the set changes nothing.
  virtual void RemoveSocket(TNetSocket s) = 0;
  virtual void ClearSockets() = 0;
  virtual bool HasSocket(TNetSocket s) const = 0;
  // Time-outs in milliseconds; -2 waits without limit.
  virtual bool WaitForRead(int timeout) = 0;
  // As WaitForRead, and when a socket is readable `readable` (made when the caller passed none) holds the
  // readable ones; otherwise it is left as it was.
  virtual bool WaitForReadList(std::unique_ptr<TNetSocketList>& readable, int timeout) = 0;

  static std::unique_ptr<TNetSocketList> NewSocketList();
  // The class NewSocketList instantiates; nil restores the default.
  static void SetSocketListClass(const MetaClass* cls);
  static const MetaClass* SocketListClass();
  // Waits on the given lists (nil: not waited on) and leaves each holding its ready sockets. The first
  // given list's class does the wait; with no list, or in a class that cannot wait, the answer is false.
  static bool SelectOn(TNetSocketList* read, TNetSocketList* write, TNetSocketList* error, int timeout);

 protected:
  virtual bool Select(TNetSocketList* read, TNetSocketList* write, TNetSocketList* error, int timeout);
  mutable TCriticalSection FLock;
};

}  // namespace tk
