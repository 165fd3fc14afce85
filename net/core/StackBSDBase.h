// TNetStackBSDBase: the socket stack's operations that any stack of BSD-style sockets builds the same way
// on its platform's raw calls (socket creation, datagrams, multicast options, service names).
#pragma once

#include "net/core/Stack.h"

namespace tk {

class TNetStackBSDBase : public TNetStack {
  TK_CLASS(TNetStackBSDBase)
  TNetStackBSDBase() = default;

  // RawSocket with the version's family; failure raises the last socket error.
  TNetSocket CreateSocket(int type, int protocol, TNetIPVersion version, bool overlapped = false) override;
  int ReceiveDatagram(TNetSocket s, TNetBytes& bytes, AnsiString& address, Word& port,
                      TNetIPVersion& version) override;
  int SendDatagram(TNetSocket s, const TNetBytes& bytes, int count, int offset, const AnsiString& address,
                   Word port, TNetIPVersion version) override;
  void SetMulticastTTL(TNetSocket s, int value, TNetIPVersion version) override;
  void SetMulticastLoopback(TNetSocket s, bool value, TNetIPVersion version) override;
  bool JoinMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                          TNetIPVersion version) override;
  bool LeaveMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                           TNetIPVersion version) override;
  std::unique_ptr<TStringList> ServiceNamesForPort(Word port) override;

 private:
  bool ChangeMembership(TNetSocket s, int option, const AnsiString& group, const AnsiString& local,
                        TNetIPVersion version);
};

}  // namespace tk
