// TNetSSLIOHandlerSocketBase: the stack IO handler whose byte transport switches between the plain socket
// and a TLS session; clients recognise a TLS handler by this class.
#pragma once

#include "net/core/IOHandlerStack.h"

namespace tk {

class TNetSSLIOHandlerSocketBase : public TNetIOHandlerStack {
  TK_CLASS(TNetSSLIOHandlerSocketBase)
  explicit TNetSSLIOHandlerSocketBase(TComponent* owner) : TNetIOHandlerStack(owner) {}

  // While PlainTransfer is on the bytes pass the socket as they are (the plain leg of a proxy tunnel);
  // otherwise they go through the TLS session.
  int TransportRead(TNetBytes& bytes) override;
  int TransportWrite(const TNetBytes& bytes, int offset, int count) override;

  // Encrypted bytes never take the system's file transmission, which would send the file as it is.
  Int64 WriteFileContents(const AnsiString& fileName, bool allowPlatformTransfer = true) override;

  bool PlainTransfer() const { return FPlainTransfer; }
  // Virtual, so that an implementation can start or stop TLS on the open connection when it changes.
  virtual void SetPlainTransfer(bool value) { FPlainTransfer = value; }
  // Set by a TLS server handler on the handlers it makes for accepted connections.
  bool ServerPeer() const { return FServerPeer; }
  void SetServerPeer(bool value) { FServerPeer = value; }
  // The URI the connection is made for, given by the HTTP client: its host is the name that the peer's
  // certificate must carry, also when the connection runs through a proxy.
  const AnsiString& CheckedUri() const { return FCheckedUri; }
  virtual void SetCheckedUri(const AnsiString& value) { FCheckedUri = value; }

  // A new handler of the same kind with the same settings; the caller owns it.
  virtual TNetSSLIOHandlerSocketBase* CloneHandler() = 0;
  // Runs the TLS handshake on the connection that is already open.
  virtual void StartTls() = 0;

 protected:
  // Decrypted bytes into `bytes`, with TransportRead's result rules.
  virtual int ReceiveEncrypted(TNetBytes& bytes) = 0;
  // Encrypts and sends, with TransportWrite's result rules.
  virtual int SendEncrypted(const TNetBytes& bytes, int offset, int count) = 0;

 private:
  bool FPlainTransfer = false;
  bool FServerPeer = false;
  AnsiString FCheckedUri;
};
using TNetSSLIOHandlerSocketBaseClass = const TComponent::MetaClass*;

}  // namespace tk
