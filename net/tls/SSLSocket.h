// TNetSSLSocket: one TLS session over a connected socket, with its cipher (TNetSSLCipher) and the peer's
// certificates as the verification sees them (TNetX509).
#pragma once

#include <memory>

#include "net/core/Bytes.h"
#include "net/core/Stack.h"
#include "net/tls/OpenSSLLibrary.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TNetSSLContext;
class TNetSSLEventSink;
class TNetSSLSocket;

extern const char* const SNetOSSLCreatingSessionError;  // "Error creating SSL session."
extern const char* const SNetOSSLDataBindingError;      // "Error binding data to SSL socket."
extern const char* const SNetOSSLFDSetError;            // "Error setting File Descriptor for SSL"
extern const char* const SNetOSSLConnectError;          // "Error connecting with SSL."
extern const char* const SNetOSSLAcceptError;           // "Error accepting connection with SSL."

// A view of a certificate handle that the TNetX509 owning the view holds.
class TNetX509Info : public TObject {
  TK_CLASS(TNetX509Info)
  explicit TNetX509Info(openssl::X509* handle) : FHandle(handle) {}

 protected:
  openssl::X509* FHandle;  // borrowed from the TNetX509
};

// The certificate's fingerprints: the digest of its DER encoding, as upper-case hexadecimal (empty where
// the library lacks the digest).
class TNetX509Fingerprints : public TNetX509Info {
  TK_CLASS(TNetX509Fingerprints)
  using TNetX509Info::TNetX509Info;
  AnsiString MD5AsString() const;
  AnsiString SHA1AsString() const;
  AnsiString SHA256AsString() const;

 private:
  AnsiString DigestText(const char* algorithm) const;
};

// The certificate's signature algorithm ("sha256WithRSAEncryption").
class TNetX509SigInfo : public TNetX509Info {
  TK_CLASS(TNetX509SigInfo)
  using TNetX509Info::TNetX509Info;
  AnsiString SigTypeAsString() const;
};

// A certificate handle, freed with the object only when `canFree` (the verification lends its handles).
class TNetX509 : public TObject {
  TK_CLASS(TNetX509)
  TNetX509(openssl::X509* handle, bool canFree);
  ~TNetX509() override;
  TNetX509(const TNetX509&) = delete;
  TNetX509& operator=(const TNetX509&) = delete;

  openssl::X509* Handle() const { return FHandle; }
  // One-line forms of the distinguished names ("/CN=localhost").
  AnsiString SubjectText() const;
  AnsiString IssuerText() const;
  TNetX509Fingerprints* Fingerprints() const { return FFingerprints.get(); }
  TNetX509SigInfo* SigInfo() const { return FSigInfo.get(); }

 private:
  openssl::X509* FHandle;
  bool FCanFree;
  std::unique_ptr<TNetX509Fingerprints> FFingerprints;
  std::unique_ptr<TNetX509SigInfo> FSigInfo;
};

// The cipher the session negotiated; empty texts before the handshake.
class TNetSSLCipher : public TObject {
  TK_CLASS(TNetSSLCipher)
  explicit TNetSSLCipher(const TNetSSLSocket* socket) : FSocket(socket) {}

  AnsiString Name() const;
  AnsiString Description() const;
  int Bits() const;
  AnsiString Version() const;

 private:
  const openssl::SSL_CIPHER* Current() const;
  const TNetSSLSocket* FSocket;  // borrowed: the socket that owns this object
};

class TNetSSLSocket : public TObject {
  TK_CLASS(TNetSSLSocket)
  // `owner` answers the callbacks of this session; `context` is the context the session is made from.
  // Both are borrowed.
  TNetSSLSocket(TNetSSLEventSink* owner, TNetSSLContext* context);
  // Sends the closing alert when the handshake was done, then frees the session.
  ~TNetSSLSocket() override;
  TNetSSLSocket(const TNetSSLSocket&) = delete;
  TNetSSLSocket& operator=(const TNetSSLSocket&) = delete;

  // The client handshake on a connected socket. A host name is checked against the certificate and sent
  // as the server name; an IP literal is checked as an address. `reuse`, when given and established,
  // offers its session for resumption. Failures raise "Error connecting with SSL." with OpenSSL's reason
  // and, when the certificate was refused, the verification's.
  void HandshakeAsClient(TNetSocket socket, const AnsiString& peerName, bool peerIsAddress,
                         const TNetSSLSocket* reuse = nullptr);
  void HandshakeAsServer(TNetSocket socket);

  // Decrypted bytes into the whole of `bytes`: the count, 0 when the peer closed the session (its closing
  // alert, or the connection's end), -1 on failure (LastErrorKind, LastResult and LastSocketError say
  // what happened).
  int ReceiveInto(TNetBytes& bytes);
  // All `count` bytes from `offset`: the count, 0 when the peer closed the session, -1 on failure.
  int SendFrom(const TNetBytes& bytes, int offset, int count);
  // Decrypted bytes are waiting inside the session, so a read will not block.
  bool HasPending() const;
  // Bytes taken from the socket are waiting inside the session, decrypted or not (reading ahead takes in
  // more than one record): the socket no longer shows them as readable.
  bool HasBufferedInput() const;
  // After the socket became readable (or with input waiting in the session): whether a read would now
  // find application data, the session's end or a failure. The bytes that arrived may carry only
  // messages of the protocol itself (the session tickets a TLS 1.3 server sends after the handshake), or
  // part of a record; the session takes them in without waiting for more, and then nothing is ready.
  bool ReadyAfterArrival();

  int LastErrorKind() const { return FLastErrorKind; }
  int LastResult() const { return FLastResult; }
  int LastSocketError() const { return FLastSocketError; }

  // "TLSv1.3", "TLSv1.2", ...
  AnsiString ProtocolVersion() const;
  TNetSSLCipher* CurrentCipher();
  // The peer's certificate after the handshake, nil when it sent none.
  TNetX509* PeerCertificate();

  openssl::SSL* Handle() const { return FHandle; }
  TNetSSLEventSink* Owner() const { return FOwner; }
  TNetSSLContext* Context() const { return FContext; }
  bool HandshakeDone() const { return FHandshakeDone; }

 private:
  void CreateSession(TNetSocket socket);
  void NoteFailure(int result);

  TNetSSLEventSink* FOwner;
  TNetSSLContext* FContext;
  openssl::SSL* FHandle = nullptr;
  TNetSocket FSocket = InvalidNetSocket;
  bool FHandshakeDone = false;
  std::unique_ptr<TNetSSLCipher> FCipher;
  std::unique_ptr<TNetX509> FPeerCertificate;
  int FLastErrorKind = openssl::SSL_ERROR_NONE;
  int FLastResult = 0;
  int FLastSocketError = 0;
};

}  // namespace tk
