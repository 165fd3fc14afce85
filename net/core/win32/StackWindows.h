// TNetStackWindows: the socket stack over Windows Sockets 2.
#pragma once

#include "net/core/Stack.h"

namespace tk {

extern const char* const SNetWinsockLoadError;  // "Error on loading Winsock2 library (%s)"

// Starts Windows Sockets 2.2 once per process (it stays started until the process ends); every failing
// call raises through RaiseForSocketError with the library's own texts, never the system's.
class TNetStackWindows : public TNetStack {
  TK_CLASS(TNetStackWindows)
  TNetStackWindows();

  AnsiString HostToAddress(const AnsiString& host, TNetIPVersion version) override;
  AnsiString AddressToHost(const AnsiString& address, TNetIPVersion version) override;
  AnsiString LocalHostName() override;
  TNetSocket CreateSocket(int type, int protocol, TNetIPVersion version, bool overlapped = false) override;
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
  int ReceiveDatagram(TNetSocket s, TNetBytes& bytes, AnsiString& address, Word& port,
                      TNetIPVersion& version) override;
  int GetSocketOptionInt(TNetSocket s, int level, int option) override;
  void SetSocketOptionInt(TNetSocket s, int level, int option, int value) override;
  void SetBlockingMode(TNetSocket s, bool blocking) override;
  void ApplyKeepAlive(TNetSocket s, bool enabled, int time, int interval) override;
  bool SupportsFamily(TNetIPVersion version) override;
  Word PortForService(const AnsiString& service) override;
  int SocketLastError() override;
  void SetSocketLastError(int code) override;
  int WaitOnSockets(std::vector<TNetSocket>* read, std::vector<TNetSocket>* write,
                    std::vector<TNetSocket>* error, int timeout) override;
  // Code 11001 reads "Host not found."; the others come from the library's table.
  AnsiString SocketErrorMessage(int code) override;
};

}  // namespace tk
