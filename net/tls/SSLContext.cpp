// TLS contexts: building them from the options, the library's loading, and OpenSSL's password, status and
// verification callbacks.
#include "net/tls/SSLContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/core/Stack.h"
#include "net/core/ThreadSafe.h"
#include "net/tls/OpenSSLErrors.h"
#include "net/tls/RootCertificates.h"
#include "net/tls/SSLSocket.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns a handler's options into a configured OpenSSL context and answers the callbacks OpenSSL
// makes while that context is in use. Constructing a context loads the library; TakeOptions copies
// the settings in, and BuildContext creates the handle and applies them, raising when a root,
// certificate, key or cipher step fails. The password callback finds its owner through the
// userdata pointer, while the status and verification callbacks go from the session to its socket
// and from there to the owner. The loaded flag, the decoded roots and the lock list are shared by
// the whole process, and UnloadTlsLibrary resets them.
const char* const SNetOSSLCouldNotLoadSSLLibrary = "Could not load SSL library.";
const char* const SNetOSSLModeNotSet = "Mode has not been set.";
const char* const SNetOSSLGetMethodError = "Error geting SSL method.";
const char* const SNetOSSLCreatingContextError = "Error creating SSL context.";
const char* const SNetOSSLLoadingRootCertError = "Could not load root certificate.";
const char* const SNetOSSLLoadingCertError = "Could not load certificate.";
const char* const SNetOSSLLoadingKeyError = "Could not load key, check password.";
const char* const SNetOSSLSetCipherError = "SetCipher failed.";
// Used when CipherList is empty. In OpenSSL's syntax `!` removes suites for good, `+` moves suites
// already listed to the end, and @STRENGTH sorts by key length.
const char* const SNetOSSLDefaultCipherList = "AES:ALL:!aNULL:!eNULL:+RC4:@STRENGTH";

TK_IMPLEMENT_CLASS(TNetSSLContext, TObject)

namespace {

const char* const SStatusFormat = "SSL status: \"%s\"";

// The value a server names its session cache with, so that sessions resume only where they began.
constexpr Cardinal kSessionIdContext = 1;

TNetThreadSafeBoolean& TlsLibraryLoaded() {
  static TNetThreadSafeBoolean loaded;
  return loaded;
}

// Each callback runs under a lock of its own, so the events of different connections never overlap.
TCriticalSection& InfoCallbackLock() {
  static TCriticalSection lock;
  return lock;
}
TCriticalSection& PasswordCallbackLock() {
  static TCriticalSection lock;
  return lock;
}
TCriticalSection& VerifyCallbackLock() {
  static TCriticalSection lock;
  return lock;
}

// The system's root certificates, decoded once per load of the library: decoding them all takes tens of
// milliseconds, and every client context (one per connection) trusts them. Each store takes a reference.
struct TDecodedRoots {
  // Held while decoding, while adding to a store and while releasing, so no thread walks a
  // half-filled list.
  TCriticalSection lock;
  // Set even when the system gave no roots, so an empty result is not decoded again for every
  // context.
  bool decoded = false;
  std::vector<openssl::X509*> certificates;
};
TDecodedRoots& DecodedRoots() {
  static TDecodedRoots roots;
  return roots;
}

// Before the library goes: its objects go with it.
void ReleaseDecodedRoots() {
  TDecodedRoots& roots = DecodedRoots();
  TLockGuard guard(roots.lock);
  for (openssl::X509* x : roots.certificates) OpenSsl.X509_free(x);
  roots.certificates.clear();
  // Must be reset together with the list: left true, the next load would take the empty list for
  // the finished one and trust no system roots.
  roots.decoded = false;
}

// The code that called into OpenSSL reads the thread's last socket error after the call; the events
// run in between must not change it.
class TSocketErrorKeeper {
 public:
  // Without a global stack the code reads as 0 and the destructor restores nothing.
  TSocketErrorKeeper() : FCode(GlobalStack() ? GlobalStack()->SocketLastError() : 0) {}
  ~TSocketErrorKeeper() {
    if (GlobalStack()) GlobalStack()->SetSocketLastError(FCode);
  }
  TSocketErrorKeeper(const TSocketErrorKeeper&) = delete;
  TSocketErrorKeeper& operator=(const TSocketErrorKeeper&) = delete;

 private:
  int FCode;
};

// Null for a null session or one with no socket stored in its application data slot, so callers
// must test the result.
TNetSSLSocket* SocketOf(const openssl::SSL* ssl) {
  return ssl ? static_cast<TNetSSLSocket*>(OpenSsl.SSL_get_ex_data(ssl, openssl::SSL_APP_DATA_INDEX))
             : nullptr;
}

// The type and message texts of a status callback's position.
void DescribeTlsState(const openssl::SSL* ssl, int where, int ret, AnsiString& type, AnsiString& message) {
  // For alerts `ret` holds the level in its high byte and the description in its low byte: 0x0228
  // is level 2, code 40, so a sent one gives "fatal Write Alert" and "handshake failure".
  const auto alert = [&](const char* kind) {
    type = Format(kind, {OpenSslText(OpenSsl.SSL_alert_type_string_long(ret))});
    message = OpenSslText(OpenSsl.SSL_alert_desc_string_long(ret));
  };
  const auto state = [&](const char* text) {
    type = text;
    message = OpenSslText(OpenSsl.SSL_state_string_long(ssl));
  };
  // The sign of `ret` picks the text: on a connect exit, -1 gives "Connect Error", 0 "Connect
  // Failed" and 1 "Connect Exit".
  const auto exitState = [&](const char* error, const char* failed, const char* exit) {
    state(ret < 0 ? error : ret == 0 ? failed : exit);
  };
  type.clear();
  message.clear();
  // The cases match whole bit combinations, not single bits; a position not listed here leaves
  // both texts empty.
  switch (where) {
    case openssl::SSL_CB_HANDSHAKE_START:
      state("Handshake Start");
      break;
    case openssl::SSL_CB_HANDSHAKE_DONE:
      state("Handshake Done");
      break;
    case openssl::SSL_ST_CONNECT | openssl::SSL_CB_LOOP:
      state("Connect Loop");
      break;
    case openssl::SSL_ST_CONNECT | openssl::SSL_CB_EXIT:
      exitState("Connect Error", "Connect Failed", "Connect Exit");
      break;
    case openssl::SSL_ST_ACCEPT | openssl::SSL_CB_LOOP:
      state("Accept Loop");
      break;
    case openssl::SSL_ST_ACCEPT | openssl::SSL_CB_EXIT:
      exitState("Accept Error", "Accept Failed", "Accept Exit");
      break;
    case openssl::SSL_CB_ALERT:
      alert("%s Alert");
      break;
    case openssl::SSL_CB_ALERT | openssl::SSL_CB_READ:
      alert("%s Read Alert");
      break;
    case openssl::SSL_CB_ALERT | openssl::SSL_CB_WRITE:
      alert("%s Write Alert");
      break;
    default:
      break;
  }
}

// No exception may cross back into OpenSSL: a failing event leaves the answer as it stood.
int TK_OPENSSL_CDECL KeyPasswordCallback(char* buffer, int size, int rwflag, void* userdata) {
  // Declared before the lock guard, so it is destroyed last and restores the socket error after
  // the event and the unlocking are over.
  TSocketErrorKeeper keep;
  TLockGuard guard(PasswordCallbackLock());
  AnsiString password;
  try {
    auto* context = static_cast<TNetSSLContext*>(userdata);
    if (context && context->Owner()) {
      // OpenSSL sets rwflag when the password is to encrypt, and clears it when reading a key. The
      // plain event is asked only if this one returns with the password still empty.
      context->Owner()->AskPasswordEx(password, rwflag > 0);
      if (password.empty()) context->Owner()->AskPassword(password);
    }
  } catch (...) {
  }
  return CopyKeyPassword(password, buffer, size);
}

void TK_OPENSSL_CDECL TlsInfoCallback(const openssl::SSL* ssl, int where, int ret) {
  TSocketErrorKeeper keep;
  TLockGuard guard(InfoCallbackLock());
  try {
    TNetSSLSocket* socket = SocketOf(ssl);
    if (!socket || !socket->Owner()) return;
    TNetSSLEventSink* owner = socket->Owner();
    owner->ReportTlsStatus(Format(SStatusFormat, {OpenSslText(OpenSsl.SSL_state_string_long(ssl))}));
    // The detailed texts are built only for an owner that wants them; the plain status goes out on
    // every call.
    if (owner->WantsTlsStatusEx()) {
      AnsiString type, message;
      DescribeTlsState(ssl, where, ret, type, message);
      owner->ReportTlsStatusEx(ssl, where, ret, type, message);
    }
  } catch (...) {
  }
}

// OpenSSL's verdict stands unless the owner's event gives its own; VerifyDepth, when set, also refuses
// certificates deeper in the chain.
int TK_OPENSSL_CDECL PeerVerifyCallback(int preverifyOk, openssl::X509_STORE_CTX* store) {
  TSocketErrorKeeper keep;
  TLockGuard guard(VerifyCallbackLock());
  // OpenSSL keeps the session being verified in the store context's extra data, under an index it
  // hands out at run time; this is the only way from here to the socket.
  const auto* ssl = static_cast<const openssl::SSL*>(
      OpenSsl.X509_STORE_CTX_get_ex_data(store, OpenSsl.SSL_get_ex_data_X509_STORE_CTX_idx()));
  TNetSSLSocket* socket = SocketOf(ssl);
  if (!socket || !socket->Context()) return preverifyOk;
  const TNetSSLContext* context = socket->Context();
  const int depth = OpenSsl.X509_STORE_CTX_get_error_depth(store);
  const int error = OpenSsl.X509_STORE_CTX_get_error(store);
  // Depth 0 is the peer's own certificate, 1 its issuer. With VerifyDepth 1, a certificate at
  // depth 2 is refused even if preverifyOk is 1; a VerifyDepth of 0 or less sets no limit here.
  const bool ok = preverifyOk > 0 && (context->VerifyDepth <= 0 || depth <= context->VerifyDepth);
  bool verdict = ok;
  if (context->PeerVerificationWanted && socket->Owner()) {
    try {
      // The certificate belongs to the store context and is borrowed for this call.
      TNetX509 certificate(OpenSsl.X509_STORE_CTX_get_current_cert(store), false);
      // The answer replaces `ok` both ways: true lets the handshake go on past a certificate
      // OpenSSL refused. OpenSSL calls back for each certificate it checks, so one handshake can
      // ask several times.
      verdict = socket->Owner()->ConfirmPeer(&certificate, ok, depth, error);
    } catch (...) {
    }
  }
  return verdict ? 1 : 0;
}

}  // namespace

int CopyKeyPassword(const AnsiString& password, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::memset(buffer, 0, size_t(size));
  // The size test above keeps size - 1 from going negative and wrapping in the cast. With size 8,
  // a password of 10 characters is cut to 7, and the zero fill leaves the eighth byte as the NUL.
  const size_t n = std::min(password.size(), size_t(size - 1));
  std::memcpy(buffer, password.data(), n);
  return int(n);
}

void SeedRandomFromScreen() {
  if (OpenSsl.RAND_screen) OpenSsl.RAND_screen();
}

TNetOpenSslLocks& OpenSslLockList() {
  static TNetOpenSslLocks locks;
  return locks;
}

void CreateOpenSslLocks() {
  const int count = OpenSsl.CRYPTO_num_locks ? OpenSsl.CRYPTO_num_locks() : 0;
  TNetOpenSslLocks& list = OpenSslLockList();
  TLockGuard guard(list.ListLock);
  // Each lock is allocated on its own, so its address stays the same when the vector grows; the
  // callback uses that raw pointer after leaving ListLock.
  for (int i = 0; i < count; ++i) list.Locks.push_back(std::make_unique<TCriticalSection>());
}

void TK_OPENSSL_CDECL OpenSslLockCallback(int mode, int index, const char*, int) {
  TNetOpenSslLocks& list = OpenSslLockList();
  TCriticalSection* lock = nullptr;
  {
    // ListLock covers only the lookup. Waiting for a slot while holding it would block the slot's
    // holder, who needs ListLock to get here and release it.
    TLockGuard guard(list.ListLock);
    if (index >= 0 && size_t(index) < list.Locks.size()) lock = list.Locks[size_t(index)].get();
  }
  if (!lock) return;
  // Only the lock bit is looked at, so read and write requests alike get exclusive use of the
  // slot.
  if (mode & openssl::CRYPTO_LOCK)
    lock->Acquire();
  else
    lock->Release();
}

bool LoadTlsLibrary() {
  TNetThreadSafeBoolean& loaded = TlsLibraryLoaded();
  // Held for the whole load, so a second thread waits here and then finds the library ready. A
  // failed load leaves the flag false, and the next context tries again.
  loaded.Lock();
  ScopeGuard unlock([&] { loaded.Unlock(); });
  if (loaded.Value()) return true;
  if (!LoadOpenSslLibrary()) return false;
  SeedRandomFromScreen();
  // The locks must exist before the callback is installed, because the callback ignores an index
  // it has no lock for.
  CreateOpenSslLocks();
  if (OpenSsl.CRYPTO_set_locking_callback) OpenSsl.CRYPTO_set_locking_callback(&OpenSslLockCallback);
  loaded.SetValue(true);
  return true;
}

// Contexts must be freed before this, since FreeContext calls into the library. The order inside
// matters too: the callback is taken out before its locks go, and the roots are released while
// X509_free can still be called.
void UnloadTlsLibrary() {
  TNetThreadSafeBoolean& loaded = TlsLibraryLoaded();
  loaded.Lock();
  ScopeGuard unlock([&] { loaded.Unlock(); });
  if (!loaded.Value()) return;
  if (OpenSsl.CRYPTO_set_locking_callback) OpenSsl.CRYPTO_set_locking_callback(nullptr);
  ReleaseDecodedRoots();
  UnloadOpenSslLibrary();
  {
    TNetOpenSslLocks& list = OpenSslLockList();
    TLockGuard guard(list.ListLock);
    list.Locks.clear();
  }
  loaded.SetValue(false);
}

TNetSSLContext::TNetSSLContext(TNetSSLEventSink* owner) : FOwner(owner) {
  if (!LoadTlsLibrary()) throw ENetOSSLCouldNotLoadSSLLibrary(SNetOSSLCouldNotLoadSSLLibrary);
}

TNetSSLContext::~TNetSSLContext() { FreeContext(); }

// StatusInfoWanted and PeerVerificationWanted are not among the options; the owner sets them
// separately, before BuildContext reads them.
void TNetSSLContext::TakeOptions(const TNetSSLOptions& options) {
  RootCertFile = options.RootCertFile;
  CertFile = options.CertFile;
  KeyFile = options.KeyFile;
  VerifyDepth = options.VerifyDepth;
  VerifyMode = options.VerifyMode;
  VerifyDirs = options.VerifyDirs;
  CipherList = options.CipherList;
  Method = options.Method();
  SSLVersions = options.SSLVersions();
  Mode = options.Mode;
}

// Clearing the handle makes repeated calls harmless. OpenSSL counts references, so a session still
// open keeps the underlying context alive.
void TNetSSLContext::FreeContext() {
  if (FHandle) OpenSsl.SSL_CTX_free(FHandle);
  FHandle = nullptr;
}

// Method is only checked for range and does not choose a version; Mode alone picks the client,
// server or two-way method.
const openssl::SSL_METHOD* TNetSSLContext::ChooseMethod() const {
  if (Mode == sslmUnassigned) throw ENetOSSLModeNotSet(SNetOSSLModeNotSet);
  if (Method < sslvSSLv2 || Method > sslvTLSv1) throw ENetOSSLGetMethodError(SNetOSSLGetMethodError);
  switch (Mode) {
    case sslmClient:
      return OpenSsl.TLS_client_method();
    case sslmServer:
      return OpenSsl.TLS_server_method();
    case sslmBoth:
      return OpenSsl.TLS_method();
    default:
      throw ENetOSSLGetMethodError(SNetOSSLGetMethodError);
  }
}

void TNetSSLContext::BuildContext(TNetTlsRole role) {
  // A step that throws further down leaves the partly built handle in FHandle, to be freed by the
  // next build or the destructor.
  FreeContext();
  FRole = role;
  // The mode filled in here stays set, so a later build uses it too unless TakeOptions or the
  // owner changes it.
  if (Mode == sslmUnassigned) Mode = role == TNetTlsRole::Server ? sslmServer : sslmClient;
  const openssl::SSL_METHOD* method = ChooseMethod();
  ClearOpenSslErrors();
  FHandle = OpenSsl.SSL_CTX_new(method);
  if (!FHandle) throw ENetOSSLCreatingContextError(SNetOSSLCreatingContextError);

  // This floor applies whatever Method and SSLVersions hold.
  OpenSsl.SSL_CTX_ctrl(FHandle, openssl::SSL_CTRL_SET_MIN_PROTO_VERSION, openssl::TLS1_2_VERSION, nullptr);
  // A peer that drops the connection without the closing alert reads as a closed connection; whether
  // anything was cut off is for the protocol above to tell (an HTTP body knows its length).
  OpenSsl.SSL_CTX_set_options(FHandle, openssl::SSL_OP_IGNORE_UNEXPECTED_EOF);
  // Lets a blocking read carry on after a record without application data, such as a session
  // ticket, instead of returning early.
  OpenSsl.SSL_CTX_ctrl(FHandle, openssl::SSL_CTRL_MODE, openssl::SSL_MODE_AUTO_RETRY, nullptr);
  // Must come before the key file is loaded, as reading an encrypted key calls it. The userdata is
  // this object, so it has to outlive any use of the callback.
  OpenSsl.SSL_CTX_set_default_passwd_cb(FHandle, &KeyPasswordCallback);
  OpenSsl.SSL_CTX_set_default_passwd_cb_userdata(FHandle, this);

  if (role == TNetTlsRole::Client) {
    // A record's header and body then come in one receive, and often the next records with them: each
    // receive is a round trip through the system's socket layer. What is taken in ahead stays inside the
    // session (the handler's readiness checks look there first).
    OpenSsl.SSL_CTX_ctrl(FHandle, openssl::SSL_CTRL_SET_READ_AHEAD, 1, nullptr);
    ImportSystemRoots();
  }
  if (!RootCertFile.empty() || !VerifyDirs.empty()) {
    // An empty name goes in as null, which OpenSSL takes as not given. Both null would count as a
    // failure, hence the test around the call. These roots add to the system's.
    if (OpenSsl.SSL_CTX_load_verify_locations(FHandle, RootCertFile.empty() ? nullptr : RootCertFile.c_str(),
                                              VerifyDirs.empty() ? nullptr : VerifyDirs.c_str()) <= 0)
      RaiseCryptoError(&ENetOSSLLoadingRootCertError::ClassInfo, SNetOSSLLoadingRootCertError);
  }
  if (!CertFile.empty() &&
      OpenSsl.SSL_CTX_use_certificate_file(FHandle, CertFile.c_str(), openssl::SSL_FILETYPE_PEM) <= 0)
    RaiseCryptoError(&ENetOSSLLoadingCertError::ClassInfo, SNetOSSLLoadingCertError);
  // Comes after the certificate because the check compares the key with the one already loaded; a
  // key without a certificate fails here.
  if (!KeyFile.empty() &&
      (OpenSsl.SSL_CTX_use_PrivateKey_file(FHandle, KeyFile.c_str(), openssl::SSL_FILETYPE_PEM) <= 0 ||
       OpenSsl.SSL_CTX_check_private_key(FHandle) <= 0))
    RaiseCryptoError(&ENetOSSLLoadingKeyError::ClassInfo, SNetOSSLLoadingKeyError);
  if (StatusInfoWanted) OpenSsl.SSL_CTX_set_info_callback(FHandle, &TlsInfoCallback);
  const AnsiString ciphers = CipherList.empty() ? AnsiString(SNetOSSLDefaultCipherList) : CipherList;
  if (OpenSsl.SSL_CTX_set_cipher_list(FHandle, ciphers.c_str()) <= 0)
    RaiseCryptoError(&ENetOSSLLoadingKeyError::ClassInfo, SNetOSSLSetCipherError);

  if (role == TNetTlsRole::Client) {
    // A client ignores VerifyMode. The callback is installed even when PeerVerificationWanted is
    // false, and then applies just OpenSSL's verdict and the depth limit.
    ApplyVerifyMode(openssl::SSL_VERIFY_PEER, true);
  } else if (!VerifyMode.Empty()) {
    // With an empty VerifyMode this branch is skipped and OpenSSL's default stands: clients are
    // not asked for a certificate. Peer plus fail-if-none gives 1 | 2 = 3; the other two flags
    // have an effect only together with peer.
    int flags = 0;
    if (VerifyMode.Contains(sslvrfPeer)) flags |= openssl::SSL_VERIFY_PEER;
    if (VerifyMode.Contains(sslvrfFailIfNoPeerCert)) flags |= openssl::SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
    if (VerifyMode.Contains(sslvrfClientOnce)) flags |= openssl::SSL_VERIFY_CLIENT_ONCE;
    ApplyVerifyMode(flags, PeerVerificationWanted);
  }
  if (role == TNetTlsRole::Server) {
    const Cardinal id = kSessionIdContext;
    // OpenSSL copies the bytes, so a local will do. A server that verifies clients needs this
    // value, or attempts to resume a session fail.
    OpenSsl.SSL_CTX_set_session_id_context(FHandle, reinterpret_cast<const unsigned char*>(&id), sizeof id);
    // These are only the CA names sent to clients to help them pick a certificate; trust comes
    // from the verify locations loaded above. The context takes ownership of the list.
    if (!RootCertFile.empty())
      OpenSsl.SSL_CTX_set_client_CA_list(FHandle, OpenSsl.SSL_load_client_CA_file(RootCertFile.c_str()));
  }
  // Successful steps can leave entries in the thread's error queue, and a later read or write
  // would take them for its own failure.
  ClearOpenSslErrors();
}

void TNetSSLContext::ApplyVerifyMode(int flags, bool withCallback) {
  OpenSsl.SSL_CTX_set_verify(FHandle, flags, withCallback ? &PeerVerifyCallback : nullptr);
  if (VerifyDepth > 0) OpenSsl.SSL_CTX_set_verify_depth(FHandle, VerifyDepth);
}

void TNetSSLContext::ImportSystemRoots() {
  // Borrowed from the context, which frees it.
  openssl::X509_STORE* store = OpenSsl.SSL_CTX_get_cert_store(FHandle);
  TDecodedRoots& roots = DecodedRoots();
  TLockGuard guard(roots.lock);
  if (!roots.decoded) {
    for (const TNetBytes& der : SystemRootCertificates()) {
      // d2i_X509 moves the pointer it is given past what it read, so it gets a copy. Bytes that do
      // not decode give null and are skipped.
      const unsigned char* p = der.data();
      if (openssl::X509* x = OpenSsl.d2i_X509(nullptr, &p, long(der.size()))) roots.certificates.push_back(x);
    }
    roots.decoded = true;
  }
  for (openssl::X509* x : roots.certificates) OpenSsl.X509_STORE_add_cert(store, x);
  // A certificate the store refuses or cannot read is no one's failure.
  ClearOpenSslErrors();
}

}  // namespace tk
