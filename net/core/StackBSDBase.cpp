// The BSD-style stack's socket creation, datagrams, multicast options and service names.
#include "net/core/StackBSDBase.h"

#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Turns the stack's version-neutral calls into raw platform calls. The IP version picks the
// address family of a new socket and the option level of a multicast setting. Joining and leaving
// a group differ only in the option number, so both go through one routine that lays out the
// request bytes itself.
TK_IMPLEMENT_CLASS(TNetStackBSDBase, TNetStack)

namespace {

int FamilyOf(TNetIPVersion version) {
  switch (version) {
    case Net_IPv4:
      return NetFamilyIPv4;
    case Net_IPv6:
      return NetFamilyIPv6;
  }
  // There is no value to return past the switch, so this call has to leave by raising.
  TNetStack::RaiseIPVersionUnsupported();
}

// Any version other than IPv6 gets the IPv4 level without a raise; ChangeMembership has already
// refused other versions when it asks.
int LevelOf(TNetIPVersion version) { return version == Net_IPv6 ? NetIPv6Level : NetIPLevel; }

}  // namespace

TNetSocket TNetStackBSDBase::CreateSocket(int type, int protocol, TNetIPVersion version, bool overlapped) {
  const TNetSocket s = RawSocket(FamilyOf(version), type, protocol, overlapped);
  // The error raised is the platform's current one, so no other socket call may come between the
  // failed RawSocket and this line.
  if (s == InvalidNetSocket) RaiseCurrentSocketError();
  return s;
}

int TNetStackBSDBase::ReceiveDatagram(TNetSocket s, TNetBytes& bytes, AnsiString& address, Word& port,
                                      TNetIPVersion& version) {
  // The caller sizes the buffer beforehand: its size is the limit for the raw call and it is not
  // trimmed afterwards, so the returned count alone tells how many bytes were filled.
  return CheckSocketResult(
      RawReceiveFrom(s, bytes.data(), static_cast<int>(bytes.size()), address, port, version));
}

int TNetStackBSDBase::SendDatagram(TNetSocket s, const TNetBytes& bytes, int count, int offset,
                                   const AnsiString& address, Word port, TNetIPVersion version) {
  const int n = AvailableByteCount(bytes, count, offset);
  return RawSendTo(s, n ? bytes.data() + offset : nullptr, n, address, port, version);
}

void TNetStackBSDBase::SetMulticastTTL(TNetSocket s, int value, TNetIPVersion version) {
  SetSocketOptionInt(s, LevelOf(version), NetOptMulticastTTL, value);
}

void TNetStackBSDBase::SetMulticastLoopback(TNetSocket s, bool value, TNetIPVersion version) {
  SetSocketOptionInt(s, LevelOf(version), NetOptMulticastLoopback, value ? 1 : 0);
}

bool TNetStackBSDBase::JoinMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                                          TNetIPVersion version) {
  return ChangeMembership(s, NetOptAddMembership, group, local, version);
}

bool TNetStackBSDBase::LeaveMulticastGroup(TNetSocket s, const AnsiString& group, const AnsiString& local,
                                           TNetIPVersion version) {
  return ChangeMembership(s, NetOptDropMembership, group, local, version);
}

bool TNetStackBSDBase::ChangeMembership(TNetSocket s, int option, const AnsiString& group,
                                        const AnsiString& local, TNetIPVersion version) {
  // The request records are the platform's: the IPv4 group and interface address (ip_mreq), or the IPv6
  // group and interface index 0, the system's choice (ipv6_mreq).
  Byte request[20] = {};
  int length;
  if (version == Net_IPv4) {
    // A group outside the multicast range gives false before the socket is touched; a failing
    // address conversion or option call is a different outcome.
    if (!IsIPv4MulticastGroup(group)) return false;
    TextToAddress(group, request, Net_IPv4);
    // Without a local address the second four bytes stay zero, the IPv4 "any" address, which
    // leaves the interface to the system.
    if (!local.empty()) TextToAddress(local, request + 4, Net_IPv4);
    length = 8;
  } else if (version == Net_IPv6) {
    if (!IsIPv6MulticastGroup(group)) return false;
    TextToAddress(group, request, Net_IPv6);
    // Sixteen address bytes and four for the interface index, which stays zero from the
    // initializer; `local` plays no part for IPv6.
    length = 20;
  } else {
    RaiseIPVersionUnsupported();
  }
  RawSetOption(s, LevelOf(version), option, request, length);
  return true;
}

std::unique_ptr<TStringList> TNetStackBSDBase::ServiceNamesForPort(Word port) {
  auto list = std::make_unique<TStringList>();
  AddServiceNamesForPort(port, list.get());
  return list;
}

}  // namespace tk
