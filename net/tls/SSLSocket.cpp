// TLS sessions: the handshakes, reads and writes through OpenSSL, the negotiated cipher, certificates.
#include "net/tls/SSLSocket.h"

#include <algorithm>
#include <limits>

#include "net/tls/OpenSSLErrors.h"
#include "net/tls/SSLContext.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Runs a TLS session over a connected socket and reads out its cipher and the peer's certificate.
// A handshake comes first: it makes the OpenSSL handle, binds the socket and, on success, sets the
// flag that the closing alert, session reuse and the certificate lookup depend on. Reads and
// writes keep a failure's details in fields for the caller. OpenSSL's error queue belongs to the
// thread, so it is emptied before a call whose result SSL_get_error has to judge.
const char* const SNetOSSLCreatingSessionError = "Error creating SSL session.";
const char* const SNetOSSLDataBindingError = "Error binding data to SSL socket.";
const char* const SNetOSSLFDSetError = "Error setting File Descriptor for SSL";
const char* const SNetOSSLConnectError = "Error connecting with SSL.";
const char* const SNetOSSLAcceptError = "Error accepting connection with SSL.";

TK_IMPLEMENT_CLASS(TNetX509, TObject)
TK_IMPLEMENT_CLASS(TNetX509Info, TObject)
TK_IMPLEMENT_CLASS(TNetX509Fingerprints, TNetX509Info)
TK_IMPLEMENT_CLASS(TNetX509SigInfo, TNetX509Info)
TK_IMPLEMENT_CLASS(TNetSSLCipher, TObject)
TK_IMPLEMENT_CLASS(TNetSSLSocket, TObject)

namespace {

constexpr int kNameTextSize = 256;
constexpr int kCipherDescriptionSize = 1024;

AnsiString NameText(openssl::X509_NAME* name) {
  if (!name) return {};
  char text[kNameTextSize] = {};
  return OpenSsl.X509_NAME_oneline(name, text, sizeof text) ? AnsiString(text) : AnsiString();
}

// The thread's last socket error as it was right after a session call, before OpenSSL's own bookkeeping
// or ours could change it.
int CurrentSocketError() { return GlobalStack() ? GlobalStack()->SocketLastError() : 0; }
void RestoreSocketError(int code) {
  if (GlobalStack()) GlobalStack()->SetSocketLastError(code);
}

}  // namespace

// --- TNetX509 -------------------------------------------------------------------------------------------

TNetX509::TNetX509(openssl::X509* handle, bool canFree)
    : FHandle(handle),
      FCanFree(canFree),
      FFingerprints(std::make_unique<TNetX509Fingerprints>(handle)),
      FSigInfo(std::make_unique<TNetX509SigInfo>(handle)) {}

TNetX509::~TNetX509() {
  if (FCanFree && FHandle && OpenSsl.X509_free) OpenSsl.X509_free(FHandle);
}

AnsiString TNetX509::SubjectText() const {
  return FHandle ? NameText(OpenSsl.X509_get_subject_name(FHandle)) : "";
}
AnsiString TNetX509::IssuerText() const {
  return FHandle ? NameText(OpenSsl.X509_get_issuer_name(FHandle)) : "";
}

AnsiString TNetX509Fingerprints::DigestText(const char* algorithm) const {
  if (!FHandle || !OpenSsl.X509_digest) return {};
  openssl::EVP_MD* md = OpenSsl.EVP_MD_fetch(nullptr, algorithm, nullptr);
  if (!md) return {};
  ScopeGuard free([&] { OpenSsl.EVP_MD_free(md); });
  // 64 bytes is OpenSSL's upper limit for a digest; size receives the real length, such as 32 for
  // SHA256, and just that part becomes hex.
  TNetBytes digest(64);
  unsigned size = 0;
  if (OpenSsl.X509_digest(FHandle, md, digest.data(), &size) != 1) return {};
  return ByteRangeToHex(digest, int(size), 0);
}

AnsiString TNetX509Fingerprints::MD5AsString() const { return DigestText("MD5"); }
AnsiString TNetX509Fingerprints::SHA1AsString() const { return DigestText("SHA1"); }
AnsiString TNetX509Fingerprints::SHA256AsString() const { return DigestText("SHA256"); }

AnsiString TNetX509SigInfo::SigTypeAsString() const {
  if (!FHandle || !OpenSsl.X509_get_signature_nid || !OpenSsl.OBJ_nid2ln) return {};
  return OpenSslText(OpenSsl.OBJ_nid2ln(OpenSsl.X509_get_signature_nid(FHandle)));
}

// --- TNetSSLCipher --------------------------------------------------------------------------------------

const openssl::SSL_CIPHER* TNetSSLCipher::Current() const {
  // Null before a handle exists or a cipher is agreed; the getters below turn that into an empty
  // text or 0.
  return FSocket->Handle() ? OpenSsl.SSL_get_current_cipher(FSocket->Handle()) : nullptr;
}

AnsiString TNetSSLCipher::Name() const {
  const auto* c = Current();
  return c ? OpenSslText(OpenSsl.SSL_CIPHER_get_name(c)) : AnsiString();
}

AnsiString TNetSSLCipher::Description() const {
  const auto* c = Current();
  if (!c) return {};
  char text[kCipherDescriptionSize] = {};
  return OpenSslText(OpenSsl.SSL_CIPHER_description(c, text, sizeof text));
}

int TNetSSLCipher::Bits() const {
  const auto* c = Current();
  int algorithmBits = 0;
  // The returned strength is dropped in favour of the algorithm's key size: triple DES gives 168
  // here, not 112.
  if (c) OpenSsl.SSL_CIPHER_get_bits(c, &algorithmBits);
  return algorithmBits;
}

AnsiString TNetSSLCipher::Version() const {
  const auto* c = Current();
  return c ? OpenSslText(OpenSsl.SSL_CIPHER_get_version(c)) : AnsiString();
}

// --- TNetSSLSocket --------------------------------------------------------------------------------------

TNetSSLSocket::TNetSSLSocket(TNetSSLEventSink* owner, TNetSSLContext* context)
    : FOwner(owner), FContext(context) {}

TNetSSLSocket::~TNetSSLSocket() {
  if (!FHandle) return;
  // Shutdown and free can change the thread's socket error, which the code closing a failed
  // connection may still want to read.
  const int socketError = CurrentSocketError();
  ClearOpenSslErrors();
  // The closing alert tells the peer that nothing was cut off; a peer that is gone already makes it
  // fail, which changes nothing here.
  if (FHandshakeDone) OpenSsl.SSL_shutdown(FHandle);
  OpenSsl.SSL_free(FHandle);
  ClearOpenSslErrors();
  RestoreSocketError(socketError);
}

void TNetSSLSocket::CreateSession(TNetSocket socket) {
  if (FHandle) {
    OpenSsl.SSL_free(FHandle);
    FHandle = nullptr;
    FHandshakeDone = false;
  }
  // The cached certificate belongs to the former session; kept, it would be returned for the new
  // one.
  FPeerCertificate.reset();
  ClearOpenSslErrors();
  FHandle = OpenSsl.SSL_new(FContext->Handle());
  if (!FHandle) RaiseCryptoError(&ENetOSSLCreatingSessionError::ClassInfo, SNetOSSLCreatingSessionError);
  // Ties the handle to this object, so that code given just the SSL pointer can get back here; the
  // object must therefore stay at its address while the handle lives.
  int r = OpenSsl.SSL_set_ex_data(FHandle, openssl::SSL_APP_DATA_INDEX, this);
  if (r <= 0) RaiseSessionError(&ENetOSSLDataBindingError::ClassInfo, FHandle, r, SNetOSSLDataBindingError);
  // OpenSSL keeps Windows socket handles in an int; their values fit, as Windows promises.
  r = OpenSsl.SSL_set_fd(FHandle, static_cast<int>(socket));
  FSocket = socket;
  if (r <= 0) RaiseSessionError(&ENetOSSLFDSetError::ClassInfo, FHandle, r, SNetOSSLFDSetError);
}

void TNetSSLSocket::HandshakeAsClient(TNetSocket socket, const AnsiString& peerName, bool peerIsAddress,
                                      const TNetSSLSocket* reuse) {
  CreateSession(socket);
  if (!peerName.empty()) {
    openssl::X509_VERIFY_PARAM* param = OpenSsl.SSL_get0_param(FHandle);
    if (peerIsAddress) {
      // An address is compared with the certificate's IP entries and goes without the server name
      // extension, which carries host names only.
      OpenSsl.X509_VERIFY_PARAM_set1_ip_asc(param, peerName.c_str());
    } else {
      // A wildcard then has to fill a whole label: * matches, www* does not.
      OpenSsl.X509_VERIFY_PARAM_set_hostflags(param, openssl::X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      OpenSsl.X509_VERIFY_PARAM_set1_host(param, peerName.c_str(), peerName.size());
      OpenSsl.SSL_ctrl(FHandle, openssl::SSL_CTRL_SET_TLSEXT_HOSTNAME, openssl::TLSEXT_NAMETYPE_host_name,
                       const_cast<char*>(peerName.c_str()));
    }
  }
  // Offers the other session for resumption; one without a finished handshake is passed over, and
  // the server may still insist on a full handshake.
  if (reuse && reuse != this && reuse->FHandle && reuse->FHandshakeDone)
    OpenSsl.SSL_copy_session_id(FHandle, reuse->FHandle);
  // The set-up calls above may have queued errors that SSL_get_error would blame on the connect.
  ClearOpenSslErrors();
  const int r = OpenSsl.SSL_connect(FHandle);
  if (r <= 0) {
    NoteFailure(r);
    // The connect error reports just that verification failed; the verdict supplies the reason,
    // such as an expired certificate.
    const long verdict = OpenSsl.SSL_get_verify_result(FHandle);
    const AnsiString detail = verdict != openssl::X509_V_OK
                                  ? OpenSslText(OpenSsl.X509_verify_cert_error_string(verdict))
                                  : AnsiString();
    RestoreSocketError(FLastSocketError);
    RaiseSessionErrorCode(&ENetOSSLConnectError::ClassInfo, FLastErrorKind, r, SNetOSSLConnectError, detail);
  }
  // OpenSSL does not allow SSL_shutdown on a session whose handshake failed, so the flag waits for
  // success.
  FHandshakeDone = true;
  if (FOwner) {
    TNetSSLCipher* c = CurrentCipher();
    FOwner->ReportTlsStatus("Cipher: name = " + c->Name() + "; description = " + c->Description() +
                            "; bits = " + IntToStr(c->Bits()) + "; version = " + c->Version() + "; ");
  }
}

void TNetSSLSocket::HandshakeAsServer(TNetSocket socket) {
  CreateSession(socket);
  ClearOpenSslErrors();
  const int r = OpenSsl.SSL_accept(FHandle);
  if (r <= 0) {
    NoteFailure(r);
    RestoreSocketError(FLastSocketError);
    RaiseSessionErrorCode(&ENetOSSLAcceptError::ClassInfo, FLastErrorKind, r, SNetOSSLAcceptError);
  }
  FHandshakeDone = true;
}

// Must directly follow the failed call on the same thread: SSL_get_error judges by the error queue
// and the socket error, so the socket error is saved first and put back afterwards.
void TNetSSLSocket::NoteFailure(int result) {
  FLastSocketError = CurrentSocketError();
  FLastErrorKind = OpenSsl.SSL_get_error(FHandle, result);
  FLastResult = result;
  RestoreSocketError(FLastSocketError);
}

int TNetSSLSocket::ReceiveInto(TNetBytes& bytes) {
  ClearOpenSslErrors();
  const int room = static_cast<int>(std::min<size_t>(bytes.size(), size_t(std::numeric_limits<int>::max())));
  for (;;) {
    const int r = OpenSsl.SSL_read(FHandle, bytes.data(), room);
    if (r > 0) return r;
    NoteFailure(r);
    switch (FLastErrorKind) {
      case openssl::SSL_ERROR_WANT_READ:
      case openssl::SSL_ERROR_WANT_WRITE:
        // Nothing reached the caller yet, for example because only a session ticket came in; the
        // next SSL_read waits in the blocking socket.
        continue;
      case openssl::SSL_ERROR_ZERO_RETURN:
        return 0;
      default:
        return -1;
    }
  }
}

// Returns count once everything is written, 0 when the peer has closed the session and -1 on a
// failure; neither of the last two tells how much went out before.
int TNetSSLSocket::SendFrom(const TNetBytes& bytes, int offset, int count) {
  ClearOpenSslErrors();
  int total = 0;
  while (total < count) {
    const int r = OpenSsl.SSL_write(FHandle, bytes.data() + offset + total, count - total);
    if (r > 0) {
      total += r;
      continue;
    }
    NoteFailure(r);
    switch (FLastErrorKind) {
      case openssl::SSL_ERROR_WANT_READ:
      case openssl::SSL_ERROR_WANT_WRITE:
        // total is unchanged, so the retry passes the same pointer and length, as OpenSSL demands.
        continue;
      case openssl::SSL_ERROR_ZERO_RETURN:
        return 0;
      default:
        return -1;
    }
  }
  return total;
}

// Tells whether a read would return at once. Peeking makes OpenSSL process what came in but leaves
// the data for the read: a lone session ticket gives SSL_ERROR_WANT_READ and false, whereas data,
// a closing alert or a failure gives true.
bool TNetSSLSocket::ReadyAfterArrival() {
  if (!FHandle) return true;
  TNetStack* stack = GlobalStack();
  ClearOpenSslErrors();
  // On a blocking socket the peek could outlast the caller's time limit. Blocking mode is set
  // again below, whatever the mode was on entry.
  stack->SetBlockingMode(FSocket, false);
  Byte b = 0;
  const int r = OpenSsl.SSL_peek(FHandle, &b, 1);
  const int kind = r > 0 ? openssl::SSL_ERROR_NONE : OpenSsl.SSL_get_error(FHandle, r);
  stack->SetBlockingMode(FSocket, true);
  // A failure is left for the read to meet again and report.
  ClearOpenSslErrors();
  return kind != openssl::SSL_ERROR_WANT_READ && kind != openssl::SSL_ERROR_WANT_WRITE;
}

bool TNetSSLSocket::HasPending() const { return FHandle && OpenSsl.SSL_pending(FHandle) > 0; }

// Unlike HasPending, this counts records read ahead but not yet processed, which may turn out to
// hold no data.
bool TNetSSLSocket::HasBufferedInput() const { return FHandle && OpenSsl.SSL_has_pending(FHandle) == 1; }

AnsiString TNetSSLSocket::ProtocolVersion() const {
  return FHandle ? OpenSslText(OpenSsl.SSL_get_version(FHandle)) : AnsiString();
}

TNetSSLCipher* TNetSSLSocket::CurrentCipher() {
  if (!FCipher) FCipher = std::make_unique<TNetSSLCipher>(this);
  return FCipher.get();
}

TNetX509* TNetSSLSocket::PeerCertificate() {
  if (!FPeerCertificate && FHandle && FHandshakeDone) {
    // The call hands over a reference, hence the true that makes TNetX509 free it. A null result
    // is not cached, so the next call asks again.
    if (openssl::X509* x = OpenSsl.SSL_get1_peer_certificate(FHandle))
      FPeerCertificate = std::make_unique<TNetX509>(x, true);
  }
  return FPeerCertificate.get();
}

}  // namespace tk
