// The SOCKS client: request and reply formats of SOCKS 4, 4A and 5, the tunnel, bind and listen, and the
// SOCKS 5 UDP relay. Every reply is read with exact lengths taken from what was read before it, so a
// short or malformed reply ends in an exception and never in a read past what arrived.
#include "net/core/Socks.h"

#include <algorithm>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/IOHandlerStack.h"
#include "net/core/IPText.h"
#include "net/core/TCPClient.h"
#include "net/core/TextEncoding.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

const char* const SNetSocksRequestFailed = "Request rejected or failed.";
const char* const SNetSocksRequestServerFailed = "Request rejected because SOCKS server cannot connect.";
const char* const SNetSocksRequestIdentFailed =
    "Request rejected because the client program and identd report different user-ids.";
const char* const SNetSocksUnknownError = "Unknown socks error.";
const char* const SNetSocksServerRespondError = "Socks server did not respond.";
const char* const SNetSocksAuthMethodError = "Invalid socks authentication method.";
const char* const SNetSocksAuthError = "Authentication error to socks server.";
const char* const SNetSocksUDPNotSupported = "UDP is not support in this SOCKS version.";
const char* const SNetSocksHostNameTooLong = "Host name too long for SOCKS (%d bytes).";

namespace {

constexpr Byte kSocks4Granted = 90;
constexpr Byte kAddressIPv4 = 1;
constexpr Byte kAddressName = 3;
constexpr Byte kAddressIPv6 = 4;
constexpr Byte kMethodNone = 0;
constexpr Byte kMethodUserPassword = 2;
constexpr int kUdpRoomBeyondData = 200;  // a relay header is at most 4 + 1 + 255 + 2 bytes

// Grows the array by two bytes and writes the port high byte first: 1080 becomes 4, 56.
void AppendPort(TNetBytes& bytes, Word port) {
  bytes.resize(bytes.size() + 2);
  StoreU16BE(&bytes[bytes.size() - 2], port);
}

// Reads two bytes without a range check, so the caller must have made sure that index + 1 is
// inside the array.
Word PortAt(const TNetBytes& bytes, size_t index) { return LoadU16BE(&bytes[index]); }

// A text as it goes on the wire: through the library's default encoding.
TNetBytes WireText(const AnsiString& text) { return TextToByteArray(text); }

// The address of a reply or datagram at `index`, of a type whose length the caller has checked.
AnsiString AddressAt(const TNetBytes& bytes, size_t index, Byte type) {
  return TNetStack::AddressToText(bytes.data() + index, type == kAddressIPv4 ? Net_IPv4 : Net_IPv6);
}

// Exactly `count` bytes; any failure to read them means the server did not answer as it should.
TNetBytes ReadOrNoResponse(TNetIOHandler* handler, int count) {
  TNetBytes bytes;
  try {
    handler->ReadByteArray(bytes, count);
  } catch (const ENetException&) {
    throw ENetSocksServerRespondError(SNetSocksServerRespondError);
  }
  return bytes;
}

// Decides how a failed read surfaces: as ENetSocksServerRespondError, or as the handler's own
// exception. Socks5Listen asks for the latter, the other SOCKS 5 replies for the former.
TNetBytes ReadExactly(TNetIOHandler* handler, int count, bool noResponseOnFailure) {
  if (noResponseOnFailure) return ReadOrNoResponse(handler, count);
  TNetBytes bytes;
  handler->ReadByteArray(bytes, count);
  return bytes;
}

struct TSocks5Reply {
  Byte AddressType = 0;
  AnsiString Address;  // an address text, or the name for type 3
  Word Port = 0;
};

// The whole reply, consumed to its last byte so that what follows belongs to the caller.
TSocks5Reply ReadSocks5Reply(TNetIOHandler* handler, bool noResponseOnFailure) {
  // Version, status, a reserved byte and the address type. The status is checked before more is
  // read, so a refusal is reported as such even if the server sends nothing after these four
  // bytes.
  const TNetBytes head = ReadExactly(handler, 4, noResponseOnFailure);
  if (head[0] != 5) throw ENetSocksUnknownError(SNetSocksUnknownError);
  CheckSocks5Status(head[1]);
  TSocks5Reply reply;
  reply.AddressType = head[3];
  Byte nameLength = 0;
  // Only a name carries a length byte. For the other types nameLength stays 0 and is not used.
  if (reply.AddressType == kAddressName) nameLength = ReadExactly(handler, 1, noResponseOnFailure)[0];
  const int rest = Socks5AddressRest(reply.AddressType, nameLength);
  // An unknown type has no known length, so the end of the reply cannot be found and reading on
  // would lose step with the stream.
  if (rest < 0) throw ENetSocksUnknownError(SNetSocksUnknownError);
  const TNetBytes body = ReadExactly(handler, rest, noResponseOnFailure);
  if (reply.AddressType == kAddressName)
    reply.Address = ByteArrayToText(body, 0, nameLength);
  else
    reply.Address = AddressAt(body, 0, reply.AddressType);
  // The port is the last two bytes whatever the type: a 9-byte name gives an 11-byte body with the
  // port at index 9.
  reply.Port = PortAt(body, body.size() - 2);
  return reply;
}

// The bound address of a bind reply as the peer of the handler's socket.
void AssignPeerFromReply(TNetIOHandlerSocket* handler, const TSocks5Reply& reply) {
  TNetSocketHandle* handle = handler->SocketHandle();
  switch (reply.AddressType) {
    case kAddressIPv4:
      handle->AssignPeer(reply.Address, reply.Port, Net_IPv4);
      break;
    case kAddressName:
      handle->AssignPeer(GlobalStack()->ResolveHostName(reply.Address, Net_IPv4), reply.Port,
                         handler->IPVersion());
      break;
    // IPv6 is the only type left here, since ReadSocks5Reply has already raised for unknown ones.
    default:
      handle->AssignPeer(reply.Address, reply.Port, Net_IPv6);
  }
}

// A handler that is not socket based raises EInvalidCast here, because binding and peer exist only
// on a socket handle.
TNetIOHandlerSocket* SocketHandlerOf(TNetIOHandler* handler) { return As<TNetIOHandlerSocket>(handler); }

}  // namespace

// --- wire formats ----------------------------------------------------------------------------------------

TNetBytes BuildSocks4Request(Byte command, const AnsiString& address, const AnsiString& host, Word port,
                             const AnsiString& username) {
  // Layout: version, command, port, four address bytes, user name, zero byte. An empty address
  // selects the 4A form, which adds the host name and another zero byte. With a 3-byte user name
  // and an address given, the request is 8 + 3 + 1 = 12 bytes.
  TNetBytes bytes{4, command};
  AppendPort(bytes, port);
  if (address.empty()) {
    // 0.0.0.1: the server resolves the name that follows the user name.
    for (Byte b : {0, 0, 0, 1}) bytes.push_back(b);
  } else {
    bool failed = false;
    const Cardinal value = IPv4TextToNumber(address, failed);
    // A non-empty address must already be IPv4 text. Host names belong in host, with address left
    // empty.
    NetAssert(!failed, "BuildSocks4Request: not an IPv4 address");
    // Highest byte first, whatever the machine's byte order: 0x01020304 goes out as 1, 2, 3, 4.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<Byte>(value >> shift));
  }
  AppendByteRange(bytes, WireText(username));
  // The zero marks the end of the user name and is sent for an empty one too, since the format has
  // no length field.
  bytes.push_back(0);
  if (address.empty()) {
    AppendByteRange(bytes, WireText(host));
    bytes.push_back(0);
  }
  return bytes;
}

// Returning normally is the only sign of success. Known refusals get their own exception class, so
// callers can tell them apart.
void CheckSocks4Status(Byte status) {
  switch (status) {
    case kSocks4Granted:
      return;
    case 91:
      throw ENetSocksRequestFailed(SNetSocksRequestFailed);
    case 92:
      throw ENetSocksRequestServerFailed(SNetSocksRequestServerFailed);
    case 93:
      throw ENetSocksRequestIdentFailed(SNetSocksRequestIdentFailed);
    default:
      throw ENetSocksUnknownError(SNetSocksUnknownError);
  }
}

// Appends type, address and port as both requests and UDP headers need them. Text that is neither
// IPv6 nor IPv4 counts as a name and is left for the server to resolve. "localhost" with port 80
// gives 3, 9, the nine letters, 0, 80: 13 bytes.
void AppendSocks5Address(TNetBytes& bytes, const AnsiString& host, Word port) {
  if (!CanonicalIPv6Text(host).empty()) {
    bytes.push_back(kAddressIPv6);
    // The parse result is used without a null test because the text has just been recognised as
    // IPv6. The IPv4 branch relies on its own test in the same way.
    AppendByteRange(bytes, TNetIPAddress::ParseAddress(host)->NetworkOrderBytes());
  } else if (TNetStack::IsIPv4Text(host)) {
    bytes.push_back(kAddressIPv4);
    AppendByteRange(bytes, TNetIPAddress::ParseAddress(host)->NetworkOrderBytes());
  } else {
    // The limit applies to encoded bytes, not characters, so the name is encoded before it is
    // measured.
    const TNetBytes name = WireText(host);
    // One length byte: a longer name would go out with a wrapped length and a different target.
    if (name.size() > 255) throw ENetSocksError(SNetSocksHostNameTooLong, {static_cast<int>(name.size())});
    bytes.push_back(kAddressName);
    bytes.push_back(static_cast<Byte>(name.size()));
    AppendByteRange(bytes, name);
  }
  AppendPort(bytes, port);
}

// The third byte is reserved and stays 0. Raises ENetSocksError for an overlong name, so callers
// that build the request first fail before anything is sent.
TNetBytes BuildSocks5Request(Byte command, const AnsiString& host, Word port) {
  TNetBytes bytes{5, command, 0};
  AppendSocks5Address(bytes, host, port);
  return bytes;
}

void CheckSocks5Status(Byte status) {
  switch (status) {
    case 0:
      return;
    case 1:
      throw ENetSocksServerGeneralError("General SOCKS server failure.");
    case 2:
      throw ENetSocksServerPermissionError("Connection not allowed by ruleset.");
    case 3:
      throw ENetSocksServerNetUnreachableError("Network unreachable.");
    case 4:
      throw ENetSocksServerHostUnreachableError("Host unreachable.");
    case 5:
      throw ENetSocksServerConnectionRefusedError("Connection refused.");
    case 6:
      throw ENetSocksServerTTLExpiredError("TTL expired.");
    case 7:
      throw ENetSocksServerCommandError("Command not supported.");
    case 8:
      throw ENetSocksServerAddressError("Address type not supported.");
    default:
      throw ENetSocksUnknownError(SNetSocksUnknownError);
  }
}

// Counts the bytes still to read after the type, and for a name after its length byte, with the
// port's two included: 6 for IPv4, 18 for IPv6, 11 for a 9-byte name. An unknown type gives -1.
int Socks5AddressRest(Byte addressType, Byte nameLength) {
  switch (addressType) {
    case kAddressIPv4:
      return 4 + 2;
    case kAddressName:
      return nameLength + 2;
    case kAddressIPv6:
      return 16 + 2;
    default:
      return -1;
  }
}

TNetBytes BuildUdpDatagram(const AnsiString& host, Word port, const TNetBytes& data) {
  // Two reserved bytes and fragment number 0, which marks a complete datagram. An IPv4 target then
  // makes the header 3 + 1 + 4 + 2 = 10 bytes, followed by the data unchanged.
  TNetBytes bytes{0, 0, 0};
  AppendSocks5Address(bytes, host, port);
  AppendByteRange(bytes, data);
  return bytes;
}

// Takes apart what BuildUdpDatagram puts together. The size checks come before any output is
// written, so a false result leaves the caller's variables as they were. For a name, version is
// not set.
bool ParseUdpDatagram(const TNetBytes& datagram, AnsiString& address, Word& port, TNetIPVersion& version,
                      int& dataOffset) {
  const size_t size = datagram.size();
  // Guarantees that the type at index 3 and a possible length byte at index 4 can be read.
  if (size <= 4) return false;
  const Byte type = datagram[3];
  if (type == kAddressName) {
    const size_t length = datagram[4];
    // Header, length byte, name and port; the data may be empty.
    if (size < 4 + 1 + length + 2) return false;
    address = ByteArrayToText(datagram, 5, static_cast<int>(length));
    port = PortAt(datagram, 5 + length);
    // The data follows the port: with a 9-byte name it starts at 5 + 9 + 2 = 16. The offset may
    // equal the size when there is no data.
    dataOffset = static_cast<int>(5 + length + 2);
    return true;
  }
  const size_t addressSize = type == kAddressIPv4 ? 4 : 16;
  if (size < 4 + addressSize + 2) return false;
  address = AddressAt(datagram, 4, type == kAddressIPv4 ? kAddressIPv4 : kAddressIPv6);
  version = type == kAddressIPv4 ? Net_IPv4 : Net_IPv6;
  port = PortAt(datagram, 4 + addressSize);
  // This gives 10 for an IPv4 header and 22 for an IPv6 one.
  dataOffset = static_cast<int>(4 + addressSize + 2);
  return true;
}

// --- the proxy -------------------------------------------------------------------------------------------

TK_IMPLEMENT_CLASS(TNetSocksInfo, TNetCustomTransparentProxy)
TK_PROPERTIES(TNetSocksInfo,
              TK_PROPERTY(Authentication, Authentication, Authentication, TK_DEFAULT(saNoAuthentication)),
              TK_PROPERTY(ChainedProxy, ChainedProxy, SetChainedProxy), TK_PROPERTY(Host, Host, Host),
              TK_PROPERTY(IPVersion, IPVersion, IPVersion, TK_DEFAULT(Net_IPv4)),
              TK_PROPERTY(Password, Password, Password), TK_PROPERTY(Port, Port, Port, TK_DEFAULT(1080)),
              TK_PROPERTY(Username, Username, Username),
              TK_PROPERTY(Version, Version, Version, TK_DEFAULT(svNoSocks)))

TNetSocksInfo::TNetSocksInfo(TComponent* owner)
    : TNetCustomTransparentProxy(owner), FUdpRelayHandler(Own(Create<TNetIOHandlerStack>(nullptr))) {
  // Port and IPVersion start at the defaults declared in the property table above; change both
  // places together.
  Port = 1080;
  IPVersion = Net_IPv4;
}

TNetSocksInfo::~TNetSocksInfo() = default;

// Reports false while ConnectStraight opens the connection to the SOCKS server, so that this
// connection is not itself sent through the proxy.
bool TNetSocksInfo::IsEnabled() const {
  return !FConnectingStraight && (Version == svSocks4 || Version == svSocks4A || Version == svSocks5);
}

// Copies the two settings that only this class has, then leaves the rest to the base class. A
// source of another class goes straight to the base.
void TNetSocksInfo::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TNetSocksInfo*>(source)) {
    Authentication = other->Authentication;
    Version = other->Version;
  }
  TNetCustomTransparentProxy::Assign(source);
}

// Expects the handler to be connected to the SOCKS server already, since neither connect path
// opens it. With no SOCKS version set it does nothing.
void TNetSocksInfo::OpenTunnel(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion) {
  if (Version == svSocks4 || Version == svSocks4A)
    Socks4Connect(handler, host, port);
  else if (Version == svSocks5)
    Socks5Connect(handler, host, port);
}

// Unlike OpenTunnel, this opens the connection to the server itself, so the handler must not hold
// a socket yet. ListenThrough then continues on the same connection.
void TNetSocksInfo::BindThrough(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion) {
  if (Version == svSocks4 || Version == svSocks4A)
    Socks4Bind(handler, host, port);
  else if (Version == svSocks5)
    Socks5Bind(handler, host, port);
}

// Call after BindThrough: it waits for the server's second reply, sent once the remote side has
// connected. False means the time ran out or no SOCKS version is set.
bool TNetSocksInfo::ListenThrough(TNetIOHandler* handler, int timeout) {
  if (Version == svSocks4 || Version == svSocks4A) return Socks4Listen(handler, timeout);
  if (Version == svSocks5) return Socks5Listen(handler, timeout);
  return false;
}

// Rejects versions 4 and 4A only. With no SOCKS version the check passes, and UdpAssociate and
// UdpRelease then do nothing.
void TNetSocksInfo::RequireUdp() const {
  if (Version == svSocks4 || Version == svSocks4A)
    throw ENetSocksUDPNotSupportedBySOCKSVersion(SNetSocksUDPNotSupported);
}

void TNetSocksInfo::UdpAssociate(TNetSocketHandle* handle, const AnsiString&, Word, TNetIPVersion) {
  RequireUdp();
  if (Version == svSocks5) Socks5UdpAssociate(handle);
}

void TNetSocksInfo::UdpRelease() {
  RequireUdp();
  // The association lasts only as long as its TCP connection, so closing that connection is what
  // ends it at the server.
  if (Version == svSocks5) FUdpRelayHandler->CloseTransport();
}

// The real target travels in the header; the datagram itself goes to the handle's connected peer.
// UdpAssociate must therefore have connected the handle to the relay first.
void TNetSocksInfo::UdpSendTo(TNetSocketHandle* handle, const AnsiString& address, Word port, TNetIPVersion,
                              const TNetBytes& bytes) {
  RequireUdp();
  const TNetBytes datagram = BuildUdpDatagram(address, port, bytes);
  handle->SendRange(datagram, 0, static_cast<int>(datagram.size()));
}

// The size of bytes on entry is the room for data. The array is not resized, so only the returned
// count tells how much of it was filled.
int TNetSocksInfo::UdpReceiveFrom(TNetSocketHandle* handle, TNetBytes& bytes, AnsiString& address, Word& port,
                                  TNetIPVersion& version, int timeout) {
  RequireUdp();
  if (!handle->WaitReadableHandle(timeout)) {
    address.clear();
    port = 0;
    version = Net_IPv4;
    return 0;
  }
  TNetBytes datagram(bytes.size() + kUdpRoomBeyondData);
  AnsiString relayAddress;
  Word relayPort = 0;
  TNetIPVersion relayVersion = Net_IPv4;
  // Cut to what arrived, so that the parser's length checks do not count unused buffer space as
  // received bytes.
  datagram.resize(
      static_cast<size_t>(handle->ReceiveFromPeer(datagram, relayAddress, relayPort, relayVersion)));
  int offset = 0;
  // Returns 0 as a time-out does, but here address, port and version keep their earlier values.
  if (!ParseUdpDatagram(datagram, address, port, version, offset)) return 0;
  // The parser guarantees that offset does not exceed the size, so the subtraction cannot wrap.
  // Data beyond the caller's room is dropped: 1000 bytes for an array of 512 copies 512.
  const size_t count = std::min(datagram.size() - static_cast<size_t>(offset), bytes.size());
  std::copy_n(datagram.begin() + offset, count, bytes.begin());
  return static_cast<int>(count);
}

// --- SOCKS 4 and 4A --------------------------------------------------------------------------------------

void TNetSocksInfo::SendSocks4Request(TNetIOHandler* handler, Byte command, const AnsiString& host,
                                      Word port) {
  // Plain SOCKS 4 can carry only an IPv4 address, so the name is resolved here. For 4A the empty
  // address makes BuildSocks4Request send the name instead.
  const AnsiString address = Version == svSocks4 ? GlobalStack()->ResolveHostName(host, Net_IPv4) : "";
  const TNetBytes request = BuildSocks4Request(command, address, host, port, Username);
  handler->BeginWriteBuffering();
  try {
    handler->WriteBytes(request);
    handler->EndWriteBuffering();
  } catch (...) {
    // The failure may come from EndWriteBuffering after buffering has ended, hence the test.
    // Cancelling keeps a half-finished request from going out with later writes.
    if (handler->IsWriteBuffering()) handler->CancelWriteBuffering();
    throw;
  }
}

void TNetSocksInfo::Socks4Connect(TNetIOHandler* handler, const AnsiString& host, Word port) {
  SendSocks4Request(handler, SocksConnect, host, port);
  TNetBytes reply;
  // All eight bytes are read although only the status is used; the rest would otherwise turn up as
  // the first data of the tunnel.
  handler->ReadByteArray(reply, 8);
  CheckSocks4Status(reply[1]);
}

void TNetSocksInfo::Socks4Bind(TNetIOHandler* handler, const AnsiString& host, Word port) {
  ConnectStraight(handler, Net_IPv4);
  SendSocks4Request(handler, SocksBind, host, port);
  TNetBytes status;
  // Status first and the address afterwards, so a refusal raises its own exception without waiting
  // for six more bytes.
  handler->ReadByteArray(status, 2);
  CheckSocks4Status(status[1]);
  const TNetBytes bound = ReadOrNoResponse(handler, 6);
  // SOCKS 4 puts the port before the address: indexes 0 and 2 of these six bytes. The handle's
  // local binding becomes the address where the server accepts the remote side.
  SocketHandlerOf(handler)->SocketHandle()->AssignLocal(AddressAt(bound, 2, kAddressIPv4), PortAt(bound, 0),
                                                        Net_IPv4);
}

// Reads the second reply to the bind request. A time-out reads nothing and leaves the connection
// open, so the call can be repeated.
bool TNetSocksInfo::Socks4Listen(TNetIOHandler* handler, int timeout) {
  if (!WaitForReply(handler, timeout)) return false;
  TNetBytes status;
  handler->ReadByteArray(status, 2);
  CheckSocks4Status(status[1]);
  TNetBytes peer;
  handler->ReadByteArray(peer, 6);
  // This address is the remote host that connected to the server, so it becomes the peer, while
  // Socks4Bind set the local side.
  SocketHandlerOf(handler)->SocketHandle()->AssignPeer(AddressAt(peer, 2, kAddressIPv4), PortAt(peer, 0),
                                                       Net_IPv4);
  return true;
}

// --- SOCKS 5 ---------------------------------------------------------------------------------------------

void TNetSocksInfo::Socks5Authenticate(TNetIOHandler* handler) {
  // Exactly one method is offered, so the server has nothing to choose between, and any answer but
  // this method counts as a failure.
  const Byte method = Authentication == saUsernamePassword ? kMethodUserPassword : kMethodNone;
  TNetBytes user, password;
  if (method == kMethodUserPassword) {
    // Encoded and measured before the first write, so credentials that are too long raise while
    // the server has still been sent nothing.
    user = WireText(Username);
    password = WireText(Password);
    // Their lengths travel in one byte each; longer ones cannot be sent as they are.
    if (user.size() > 255 || password.size() > 255) throw ENetSocksAuthError(SNetSocksAuthError);
  }
  handler->WriteBytes({5, 1, method});
  const TNetBytes chosen = ReadOrNoResponse(handler, 2);
  if (chosen[0] != 5) throw ENetSocksUnknownError(SNetSocksUnknownError);
  if (chosen[1] != method) throw ENetSocksAuthMethodError(SNetSocksAuthMethodError);
  // Without a user name and password the exchange ends here, and the next bytes on the connection
  // are the caller's request.
  if (method != kMethodUserPassword) return;

  // The leading 1 is the version of this sub-exchange, not of SOCKS. A 3-byte name and a 4-byte
  // password give 1 + 1 + 3 + 1 + 4 = 10 bytes.
  TNetBytes request{1, static_cast<Byte>(user.size())};
  AppendByteRange(request, user);
  request.push_back(static_cast<Byte>(password.size()));
  AppendByteRange(request, password);
  handler->WriteBytes(request);
  // The second byte is the status, and a value other than 0 is a refusal.
  if (ReadOrNoResponse(handler, 2)[1] != 0) throw ENetSocksAuthError(SNetSocksAuthError);
}

void TNetSocksInfo::Socks5Connect(TNetIOHandler* handler, const AnsiString& host, Word port) {
  // Built before authentication, so a host name that is too long raises before anything is
  // written.
  const TNetBytes request = BuildSocks5Request(SocksConnect, host, port);
  Socks5Authenticate(handler);
  handler->SendDirect(request);
  // The address is not needed, but the call must stay: it raises on a refusal and removes the
  // reply from the stream ahead of the tunnel's data.
  ReadSocks5Reply(handler, true);
}

void TNetSocksInfo::Socks5Bind(TNetIOHandler* handler, const AnsiString& host, Word port) {
  // Built before the connection is opened, so an overlong name leaves no open socket behind.
  const TNetBytes request = BuildSocks5Request(SocksBind, host, port);
  ConnectStraight(handler, IPVersion);
  Socks5Authenticate(handler);
  handler->WriteBytes(request);
  // The first reply holds the address the server listens on, and it is stored as the peer.
  // Socks5Listen replaces it with the address from the second reply.
  AssignPeerFromReply(SocketHandlerOf(handler), ReadSocks5Reply(handler, true));
}

bool TNetSocksInfo::Socks5Listen(TNetIOHandler* handler, int timeout) {
  if (!WaitForReply(handler, timeout)) return false;
  AssignPeerFromReply(SocketHandlerOf(handler), ReadSocks5Reply(handler, false));
  return true;
}

// Needs two connections: a TCP one held by FUdpRelayHandler to ask for the association, and the
// caller's UDP handle, which is pointed at the relay port the server names.
void TNetSocksInfo::Socks5UdpAssociate(TNetSocketHandle* handle) {
  TNetIOHandlerStack* relay = FUdpRelayHandler.get();
  relay->SetHost(Host);
  relay->SetPort(Port);
  relay->SetIPVersion(IPVersion);
  try {
    relay->OpenTransport();
    Socks5Authenticate(relay);
    // Address and port of all zeros tell the server that the client does not say in advance where
    // its datagrams will come from.
    relay->WriteBytes(BuildSocks5Request(SocksUdpAssociate, IPVersion == Net_IPv6 ? "::0" : "0.0.0.0", 0));
    const TSocks5Reply reply = ReadSocks5Reply(relay, true);
    // A name in the reply has no IP version of its own, so the configured one is used.
    const TNetIPVersion version = reply.AddressType == kAddressIPv4   ? Net_IPv4
                                  : reply.AddressType == kAddressIPv6 ? Net_IPv6
                                                                      : IPVersion;
    // The relay listens where the server is; the address in the reply may be one we cannot reach.
    handle->AssignPeer(relay->SocketHandle()->PeerIP(), reply.Port, version);
    // Must follow AssignPeer, which supplies the target. Fixing the peer is what lets UdpSendTo
    // send without naming a destination.
    handle->ConnectToPeer();
  } catch (...) {
    // Only failure closes the TCP connection. After success it stays open until UdpRelease,
    // because the relay depends on it.
    relay->CloseTransport();
    throw;
  }
}

// --- shared steps ----------------------------------------------------------------------------------------

void TNetSocksInfo::ConnectStraight(TNetIOHandler* handler, TNetIPVersion version) {
  // Shared first step of both binds: points the handler at the SOCKS server instead of the target
  // and opens it without going through this proxy.
  TNetIOHandlerSocket* socketHandler = SocketHandlerOf(handler);
  // Opening again would drop the socket it holds without closing it.
  if (socketHandler->SocketAllocated()) throw ENetAlreadyConnected(SNetAlreadyConnected);
  handler->SetHost(Host);
  handler->SetPort(Port);
  socketHandler->SetIPVersion(version);
  FConnectingStraight = true;
  // Clears the flag on return and on an exception alike; left set, it would keep IsEnabled false
  // from then on.
  ScopeGuard resume([&] { FConnectingStraight = false; });
  try {
    handler->OpenTransport();
  } catch (...) {
    // Closes whatever a failed open has left behind, so that a later attempt is not refused by the
    // check for a held socket.
    handler->CloseTransport();
    throw;
  }
}

// True means only that something can be read, not that the whole reply is there; the reads that
// follow wait for the rest. After a time-out it returns false and consumes nothing.
bool TNetSocksInfo::WaitForReply(TNetIOHandler* handler, int timeout) {
  // Bytes already buffered are a reply the socket will not signal again.
  if (!handler->InputIsEmpty()) return true;
  return SocketHandlerOf(handler)->SocketHandle()->WaitReadableHandle(timeout);
}

}  // namespace tk
