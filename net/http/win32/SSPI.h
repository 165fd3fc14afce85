// A small object layer over the system's security interface (its ANSI function table): the process-wide
// interface, packages, credentials and client connection contexts, and ESSPIException with the status
// texts.
#pragma once

// clang-format off
#include "toolkit/platform/win32/Win32.h"
#define SECURITY_WIN32
#include <security.h>
#include <sspi.h>
// clang-format on

#include <initializer_list>

#include "net/core/Bytes.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Object.h"

namespace tk {

TK_DECLARE_EXCEPTION(ESSPIException, Exception)
TK_DECLARE_EXCEPTION(ESSPIInterfaceInitFailed, ESSPIException)

extern const char* const SSSPIInterfaceInitFailed;  // "SSPI interface has failed to initialise properly"
extern const char* const SSSPIStatusError;          // "SSPI %s returns error #%d(0x%x): %s"

// The English text of a status value; "Unknown error" for one the table lacks.
AnsiString SspiStatusText(Longint status);
// Status 0: the function name; any other: "SSPI %s returns error #%d(0x%x): %s".
ESSPIException SspiExceptionForStatus(Longint status, const AnsiString& function);

// The security library and its function table, loaded once on first use; one per process (SspiInterface).
class TSSPIInterface : public TObject {
  TK_CLASS(TSSPIInterface)
  TSSPIInterface() = default;
  ~TSSPIInterface() override;
  TSSPIInterface(const TSSPIInterface&) = delete;
  TSSPIInterface& operator=(const TSSPIInterface&) = delete;

  // Loads the library the first time; a failed load stays failed.
  bool IsAvailable();
  void RequireAvailable();
  // The table's entries up to DecryptMessage; every call goes through such a copy.
  SecurityFunctionTableA CopyFunctionTable();
  // A negative status raises SspiExceptionForStatus.
  static void CheckStatus(SECURITY_STATUS status, const char* function);
  // Replaces the system's table with `table` (which the caller keeps alive), as a load that found it
  // would; nil goes back to the system's, loaded again on the next use.
  void UseFunctionTable(PSecurityFunctionTableA table);

 private:
  void LoadSecurityLibrary();
  static bool HasRequiredEntries(const SecurityFunctionTableA& table);
  HMODULE FLibraryHandle = nullptr;
  PSecurityFunctionTableA FFunctionTable = nullptr;
  bool FAvailable = false;
  bool FLoadPending = true;
};

TSSPIInterface& SspiInterface();

class TSSPIPackage : public TObject {
  TK_CLASS(TSSPIPackage)
  TSSPIPackage() = default;
  // Both raise "No PSecPkgInfo specified" without a description.
  Cardinal MaxToken() const;
  AnsiString PackageName() const;
  PSecPkgInfoA PackageInfo = nullptr;
};

// A package found by name; its description is the system's, given back when the object goes.
class TCustomSSPIPackage : public TSSPIPackage {
  TK_CLASS(TCustomSSPIPackage)
  explicit TCustomSSPIPackage(const AnsiString& name);
  ~TCustomSSPIPackage() override;
};

class TSSPINTLMPackage : public TCustomSSPIPackage {
  TK_CLASS(TSSPINTLMPackage)
  TSSPINTLMPackage() : TCustomSSPIPackage("NTLM") {}
};

enum TSSPICredentialsUse : Byte { cuInbound, cuOutbound, cuBoth };

class TSSPICredentials : public TObject {
  TK_CLASS(TSSPICredentials)
  explicit TSSPICredentials(TSSPIPackage* package) : Package(package) {}
  ~TSSPICredentials() override;

  void AcquireHandle(SEC_CHAR* principal, void* logonId, void* authData);
  virtual void ReleaseHandle();
  void Release();
  // Raises "No credential handle acquired" before AcquireHandle.
  CredHandle* Handle();
  bool Acquired() const { return FAcquired; }
  TSSPICredentialsUse CredentialUse() const { return FCredentialUse; }
  // A change while acquired raises "Can not change credentials after handle aquired. Use Release first".
  void SetCredentialUse(TSSPICredentialsUse value);

  TSSPIPackage* Package;  // borrowed
  TimeStamp Expiry{};

 protected:
  TSSPICredentialsUse FCredentialUse = cuOutbound;

 private:
  bool FAcquired = false;
  CredHandle FHandle{~ULONG_PTR(0), ~ULONG_PTR(0)};
};

class TSSPIWinNTCredentials : public TSSPICredentials {
  TK_CLASS(TSSPIWinNTCredentials)
  using TSSPICredentials::TSSPICredentials;
  // With a domain and a user, those credentials; otherwise the logged-on user's.
  void AcquireAs(TSSPICredentialsUse use, const AnsiString& domain, const AnsiString& user,
                 const AnsiString& password);
  void Acquire(TSSPICredentialsUse use);
};

class TSSPIContext : public TObject {
  TK_CLASS(TSSPIContext)
  explicit TSSPIContext(TSSPICredentials* credentials) : Credentials(credentials) {}
  ~TSSPIContext() override;

  virtual void ReleaseContext();
  virtual Cardinal RequestedFlags() { return 0; }
  virtual void SetEstablishedFlags(Cardinal flags) {}
  void Release();
  void RequireHandle() const;
  void RequireCredentials() const;
  // InitializeSecurityContextA on this context; statuses in `accepted` do not raise.
  SECURITY_STATUS InitializeContext(const AnsiString& targetName, PSecBufferDesc input,
                                    std::initializer_list<SECURITY_STATUS> accepted, PSecBufferDesc output);

  TSSPICredentials* Credentials;  // borrowed
  CtxtHandle ContextHandle{};
  bool HasHandle = false;
  TimeStamp Expiry{};

 protected:
  void CheckContextStatus(SECURITY_STATUS status, const char* function,
                          std::initializer_list<SECURITY_STATUS> accepted);
};

class TCustomSSPIConnectionContext : public TSSPIContext {
  TK_CLASS(TCustomSSPIConnectionContext)
  explicit TCustomSSPIConnectionContext(TSSPICredentials* credentials);

  void ReleaseContext() override;
  virtual bool IsAuthenticated();
  virtual SECURITY_STATUS ProduceReply(PSecBufferDesc input, PSecBufferDesc output) = 0;
  // Feeds the peer's token to the package; true when a token is to be sent (then in `outToken`).
  bool UpdateAndReply(const TNetBytes& peerToken, TNetBytes& outToken);

  SECURITY_STATUS LastStatus = 0;

 protected:
  SecBuffer FInBuffer{};
  SecBufferDesc FInBufferDesc{};
  SecBufferDesc FOutBufferDesc{};
};

class TSSPIClientConnectionContext : public TCustomSSPIConnectionContext {
  TK_CLASS(TSSPIClientConnectionContext)
  using TCustomSSPIConnectionContext::TCustomSSPIConnectionContext;

  Cardinal RequestedFlags() override { return RequestedContextFlags; }
  void SetEstablishedFlags(Cardinal flags) override { EstablishedContextFlags = flags; }
  SECURITY_STATUS ProduceReply(PSecBufferDesc input, PSecBufferDesc output) override;
  // A new context for `targetName`: its first token.
  bool StartHandshake(const AnsiString& targetName, TNetBytes& outToken);

  AnsiString TargetName;
  Cardinal RequestedContextFlags = 0;
  Cardinal EstablishedContextFlags = 0;
};

}  // namespace tk
