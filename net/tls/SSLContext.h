// TNetSSLContext: one OpenSSL context built from a handler's options, and TNetSSLEventSink, what the
// handlers that own contexts and sessions answer for OpenSSL's callbacks.
#pragma once

#include <memory>
#include <vector>

#include "net/tls/OpenSSLLibrary.h"
#include "net/tls/SSLOptions.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

class TNetX509;

extern const char* const SNetOSSLCouldNotLoadSSLLibrary;  // "Could not load SSL library."
extern const char* const SNetOSSLModeNotSet;              // "Mode has not been set."
extern const char* const SNetOSSLGetMethodError;          // "Error geting SSL method."
extern const char* const SNetOSSLCreatingContextError;    // "Error creating SSL context."
extern const char* const SNetOSSLLoadingRootCertError;    // "Could not load root certificate."
extern const char* const SNetOSSLLoadingCertError;        // "Could not load certificate."
extern const char* const SNetOSSLLoadingKeyError;         // "Could not load key, check password."
extern const char* const SNetOSSLSetCipherError;          // "SetCipher failed."
extern const char* const SNetOSSLDefaultCipherList;       // "AES:ALL:!aNULL:!eNULL:+RC4:@STRENGTH"

// The client and server TLS handlers: the events behind OpenSSL's password, status and verification
// callbacks, which reach them from any connection thread (each callback under a lock of its own).
class TNetSSLEventSink {
 public:
  virtual void ReportTlsStatus(const AnsiString& message) = 0;
  virtual bool WantsTlsStatusEx() const = 0;
  virtual void ReportTlsStatusEx(const openssl::SSL* session, int where, int ret, const AnsiString& type,
                                 const AnsiString& message) = 0;
  virtual void AskPassword(AnsiString& password) = 0;
  virtual void AskPasswordEx(AnsiString& password, bool isWrite) = 0;
  // The verdict on one certificate of the peer's chain, given OpenSSL's own (`ok`).
  virtual bool ConfirmPeer(TNetX509* certificate, bool ok, int depth, int error) = 0;

 protected:
  ~TNetSSLEventSink() = default;
};

enum class TNetTlsRole { Client, Server };

class TNetSSLContext : public TObject {
  TK_CLASS(TNetSSLContext)
  // Loads the library first: ENetOSSLCouldNotLoadSSLLibrary when it cannot be loaded.
  explicit TNetSSLContext(TNetSSLEventSink* owner);
  ~TNetSSLContext() override;
  TNetSSLContext(const TNetSSLContext&) = delete;
  TNetSSLContext& operator=(const TNetSSLContext&) = delete;

  // Copies the settings of `options`.
  void TakeOptions(const TNetSSLOptions& options);
  // A new OpenSSL context for the role, replacing any earlier one. Every context negotiates TLS 1.2 or
  // later with the version-flexible method. A client always verifies the server's chain (against the
  // system's root store and RootCertFile/VerifyDirs); a server verifies its clients as VerifyMode says.
  void BuildContext(TNetTlsRole role);
  void FreeContext();
  const openssl::SSL_METHOD* ChooseMethod() const;

  openssl::SSL_CTX* Handle() const { return FHandle; }
  TNetSSLEventSink* Owner() const { return FOwner; }
  TNetTlsRole Role() const { return FRole; }

  TNetSSLVersion Method = sslvTLSv1;
  TNetSSLVersions SSLVersions{sslvTLSv1};
  TNetSSLMode Mode = sslmUnassigned;
  AnsiString RootCertFile;
  AnsiString CertFile;
  AnsiString KeyFile;
  Longint VerifyDepth = 0;
  TNetSSLVerifyModeSet VerifyMode;
  AnsiString VerifyDirs;
  AnsiString CipherList;
  bool StatusInfoWanted = false;
  bool PeerVerificationWanted = false;

 private:
  void ImportSystemRoots();
  void ApplyVerifyMode(int flags, bool withCallback);

  TNetSSLEventSink* FOwner;  // borrowed: the handler that made the context
  openssl::SSL_CTX* FHandle = nullptr;
  TNetTlsRole FRole = TNetTlsRole::Client;
};

// Puts a key password into OpenSSL's buffer of `size` bytes: zero-filled, at most size - 1 characters
// and a NUL. Returns the number of characters copied, which is what OpenSSL reads as the password.
int CopyKeyPassword(const AnsiString& password, char* buffer, int size);

// The library's process-wide life: loads it once (under the lock of its loaded flag) and unloads it at
// shut-down. False when the files or a mandatory function are missing (see LoadFailures).
bool LoadTlsLibrary();
void UnloadTlsLibrary();

// Seeds OpenSSL's random generator from the screen where the library still offers RAND_screen (the
// libraries of today seed themselves).
void SeedRandomFromScreen();

// The lock objects of OpenSSL's locking callback, one per slot that CRYPTO_num_locks reports, in a list
// with a lock of its own. Only libraries before 1.1 export those two functions; OpenSSL 3 locks itself,
// so with it the list stays empty and no callback is installed.
struct TNetOpenSslLocks {
  TCriticalSection ListLock;
  std::vector<std::unique_ptr<TCriticalSection>> Locks;
};
TNetOpenSslLocks& OpenSslLockList();
// Adds as many lock objects to the list as CRYPTO_num_locks reports (none where it is missing).
void CreateOpenSslLocks();
// Takes (mode bit CRYPTO_LOCK set) or gives back the lock object at `index`; an index outside the list
// does nothing.
void TK_OPENSSL_CDECL OpenSslLockCallback(int mode, int index, const char* file, int line);

}  // namespace tk
