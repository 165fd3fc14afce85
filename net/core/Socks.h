// TNetSocksInfo: the transparent proxy that speaks SOCKS 4, 4A and 5 (with the user name and password
// method): tunnels to a target, accepts one incoming connection through the server (bind and listen),
// and relays UDP datagrams over a SOCKS 5 association. The wire formats are free routines, so that they
// can be checked without sockets.
#pragma once

#include "net/core/Bytes.h"
#include "net/core/TransparentProxy.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TNetIOHandlerStack;

TK_ENUM(TSocksVersion, svNoSocks, svSocks4, svSocks4A, svSocks5)
TK_ENUM(TSocksAuthentication, saNoAuthentication, saUsernamePassword)

extern const char* const SNetSocksRequestFailed;        // "Request rejected or failed."
extern const char* const SNetSocksRequestServerFailed;  // "Request rejected because SOCKS server ..."
extern const char* const SNetSocksRequestIdentFailed;   // "Request rejected because the client ..."
extern const char* const SNetSocksUnknownError;         // "Unknown socks error."
extern const char* const SNetSocksServerRespondError;   // "Socks server did not respond."
extern const char* const SNetSocksAuthMethodError;      // "Invalid socks authentication method."
extern const char* const SNetSocksAuthError;            // "Authentication error to socks server."
extern const char* const SNetSocksUDPNotSupported;      // "UDP is not support in this SOCKS version."
extern const char* const SNetSocksHostNameTooLong;      // "Host name too long for SOCKS (%d bytes)."

constexpr Byte SocksConnect = 1;
constexpr Byte SocksBind = 2;
constexpr Byte SocksUdpAssociate = 3;

// The SOCKS 4 request: `address` is the target's IPv4 text (SOCKS 4) or empty, in which case the SOCKS 4A
// form goes out with `host` after the user name.
TNetBytes BuildSocks4Request(Byte command, const AnsiString& address, const AnsiString& host, Word port,
                             const AnsiString& username);
// Raises the exception of a SOCKS 4 reply status other than 90 (granted).
void CheckSocks4Status(Byte status);
// The SOCKS 5 request: version, command, reserved, then the address and port (see AppendSocks5Address).
TNetBytes BuildSocks5Request(Byte command, const AnsiString& host, Word port);
// Address type and address (IPv6 literal: type 4; IPv4 text: type 1; otherwise a name of at most 255
// bytes, type 3; a longer one raises ENetSocksError) and the port, in network order.
void AppendSocks5Address(TNetBytes& bytes, const AnsiString& host, Word port);
// Raises the exception of a SOCKS 5 reply status other than 0.
void CheckSocks5Status(Byte status);
// The bytes of the address and port that follow a SOCKS 5 reply's first four bytes, for its address type
// and, for a name, its length byte; -1 for an address type the protocol does not know.
int Socks5AddressRest(Byte addressType, Byte nameLength);
// A UDP datagram for the relay: reserved, fragment 0, the address and port, then the data.
TNetBytes BuildUdpDatagram(const AnsiString& host, Word port, const TNetBytes& data);
// Splits a datagram from the relay into sender and data (the data starts at `dataOffset`); false, and
// nothing changed, for a datagram too short for its header.
bool ParseUdpDatagram(const TNetBytes& datagram, AnsiString& address, Word& port, TNetIPVersion& version,
                      int& dataOffset);

class TNetSocksInfo : public TNetCustomTransparentProxy {
  TK_CLASS(TNetSocksInfo)
  TK_PUBLISHED_PROPERTIES
  explicit TNetSocksInfo(TComponent* owner);
  ~TNetSocksInfo() override;

  bool IsEnabled() const override;
  void OpenTunnel(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion version) override;
  // Associates the UDP socket handle with the server's relay (SOCKS 5 only): the handle is connected to
  // the relay, and the association lives as long as UdpRelayHandler's connection.
  void UdpAssociate(TNetSocketHandle* handle, const AnsiString& host, Word port,
                    TNetIPVersion version) override;
  void UdpRelease() override;
  // A datagram larger than `bytes` leaves the part that fits; the result is the count copied.
  int UdpReceiveFrom(TNetSocketHandle* handle, TNetBytes& bytes, AnsiString& address, Word& port,
                     TNetIPVersion& version, int timeout) override;
  void UdpSendTo(TNetSocketHandle* handle, const AnsiString& address, Word port, TNetIPVersion version,
                 const TNetBytes& bytes) override;
  // Connects the handler straight to the server and asks it to listen for host:port; the address the
  // server listens on becomes the handle's local side (SOCKS 4) or its peer (SOCKS 5).
  void BindThrough(TNetIOHandler* handler, const AnsiString& host, Word port, TNetIPVersion version) override;
  // Waits at most `timeout` ms for the server's second reply; true when a peer connected (it becomes the
  // handle's peer).
  bool ListenThrough(TNetIOHandler* handler, int timeout) override;
  void Assign(TPersistent* source) override;

  TSocksAuthentication Authentication = saNoAuthentication;
  TSocksVersion Version = svNoSocks;
  TNetIOHandlerStack* UdpRelayHandler() const { return FUdpRelayHandler.get(); }

 private:
  void Socks4Connect(TNetIOHandler* handler, const AnsiString& host, Word port);
  void Socks4Bind(TNetIOHandler* handler, const AnsiString& host, Word port);
  bool Socks4Listen(TNetIOHandler* handler, int timeout);
  void SendSocks4Request(TNetIOHandler* handler, Byte command, const AnsiString& host, Word port);
  void Socks5Authenticate(TNetIOHandler* handler);
  void Socks5Connect(TNetIOHandler* handler, const AnsiString& host, Word port);
  void Socks5Bind(TNetIOHandler* handler, const AnsiString& host, Word port);
  bool Socks5Listen(TNetIOHandler* handler, int timeout);
  void Socks5UdpAssociate(TNetSocketHandle* handle);
  void ConnectStraight(TNetIOHandler* handler, TNetIPVersion version);
  bool WaitForReply(TNetIOHandler* handler, int timeout);
  void RequireUdp() const;

  TOwned<TNetIOHandlerStack> FUdpRelayHandler;
  bool FConnectingStraight = false;  // IsEnabled answers false while the bind connects to the server
};

}  // namespace tk
