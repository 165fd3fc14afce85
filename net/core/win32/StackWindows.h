// TNetStackWindows: the socket stack over Windows Sockets 2.
#pragma once

#include "net/core/StackBSDBase.h"

namespace tk {

extern const char* const SNetWinsockLoadError;  // "Error on loading Winsock2 library (%s)"

// Starts Windows Sockets 2.2 once per process (it stays started until the process ends); every failing
// call raises through RaiseForSocketError with the library's own texts, never the system's.
class TNetStackWindows : public TNetStackBSDBase {
  TK_CLASS(TNetStackWindows)
  TNetStackWindows();

  AnsiString HostToAddress(const AnsiString& host, TNetIPVersion version) override;
  AnsiString AddressToHost(const AnsiString& address, TNetIPVersion version) override;
  AnsiString LocalHostName() override;
  void BindSocket(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version) override;
  void ConnectSocket(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version) override;
  bool BeginConnect(TNetSocket s, const AnsiString& address, Word port, TNetIPVersion version) override;
  void ListenOn(TNetSocket s, int backlog) override;
  TNetSocket AcceptConnection(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version) override;
  void PeerAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version) override;
  void LocalAddressOf(TNetSocket s, AnsiString& address, Word& port, TNetIPVersion& version) override;
  void ShutdownAndClose(TNetSocket s) override;
  void CloseSocketHandle(TNetSocket s) override;
  int RawReceive(TNetSocket s, void* buffer, int length) override;
  int RawSend(TNetSocket s, const void* buffer, int length) override;
  void RawShutdown(TNetSocket s, int how) override;
  int RawReceiveFrom(TNetSocket s, void* buffer, int length, AnsiString& address, Word& port,
                     TNetIPVersion& version) override;
  int RawSendTo(TNetSocket s, const void* buffer, int length, const AnsiString& address, Word port,
                TNetIPVersion version) override;
  // WSARecvMsg where the system has it, else RawReceiveFrom with only the sender filled in.
  int ReceiveMessage(TNetSocket s, TNetBytes& bytes, TNetPacketInfo& info) override;
  TNetSocket RawSocket(int family, int type, int protocol, bool overlapped) override;
  void RawGetOption(TNetSocket s, int level, int option, void* buffer, int& length) override;
  void RawSetOption(TNetSocket s, int level, int option, const void* buffer, int length) override;
  int SocketIoControl(TNetSocket s, long command, Cardinal& argument) override;
  bool HasIPv6Protocol() override;
  void WriteChecksum(TNetSocket s, TNetBytes& packet, TNetIPVersion version, Word port,
                     const AnsiString& destination, int offset) override;
  void ListLocalAddresses(TStrings* list) override;
  void AddServiceNamesForPort(Word port, TStrings* list) override;
  int GetSocketOptionInt(TNetSocket s, int level, int option) override;
  void SetSocketOptionInt(TNetSocket s, int level, int option, int value) override;
  void SetBlockingMode(TNetSocket s, bool blocking) override;
  void ApplyKeepAlive(TNetSocket s, bool enabled, int time, int interval) override;
  bool SupportsFamily(TNetIPVersion version) override;
  Word PortForService(const AnsiString& service) override;
  int SocketLastError() override;
  void SetSocketLastError(int code) override;
  int WaitOnSockets(TNetSocketSet* read, TNetSocketSet* write, TNetSocketSet* error, int timeout) override;
  // Code 11001 reads "Host not found."; the others come from the library's table.
  AnsiString SocketErrorMessage(int code) override;
};

// Hands the whole file to the system's file transmission on a connected socket: the file's size, or 0
// when it cannot be opened or the transmission fails.
Int64 SendFileTo(TNetSocket s, const AnsiString& fileName);

}  // namespace tk
