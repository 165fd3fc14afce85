// The security interface's object layer: loading, packages, credentials and client contexts.
#include "net/http/win32/SSPI.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Wraps the system's security function table in objects that turn failing statuses into exceptions
// and free their handles when they go. Calls fetch a copy of the table through Table, which loads
// the library on first use and raises if it is unusable. A package supplies the name and token
// size, credentials are acquired for that package, and a context uses both to exchange tokens.
// Contexts and credentials hold borrowed pointers, so the package must outlive the credentials and
// the credentials the context. A client calls StartHandshake once, then UpdateAndReply for each
// token from the peer.
const char* const SSSPIInterfaceInitFailed = "SSPI interface has failed to initialise properly";
const char* const SSSPIStatusError = "SSPI %s returns error #%d(0x%x): %s";

TK_IMPLEMENT_CLASS(ESSPIException, Exception)
TK_IMPLEMENT_CLASS(ESSPIInterfaceInitFailed, ESSPIException)
TK_IMPLEMENT_CLASS(TSSPIInterface, TObject)
TK_IMPLEMENT_CLASS(TSSPIPackage, TObject)
TK_IMPLEMENT_CLASS(TCustomSSPIPackage, TSSPIPackage)
TK_IMPLEMENT_CLASS(TSSPINTLMPackage, TCustomSSPIPackage)
TK_IMPLEMENT_CLASS(TSSPICredentials, TObject)
TK_IMPLEMENT_CLASS(TSSPIWinNTCredentials, TSSPICredentials)
TK_IMPLEMENT_CLASS(TSSPIContext, TObject)
TK_IMPLEMENT_CLASS(TCustomSSPIConnectionContext, TSSPIContext)
TK_IMPLEMENT_CLASS(TSSPIClientConnectionContext, TCustomSSPIConnectionContext)

namespace {

// Negative once cast to the signed status type, which is what marks it as an error for
// CheckStatus.
constexpr SECURITY_STATUS kInvalidHandle = static_cast<SECURITY_STATUS>(0x80090301);
// This status and the two below are positive, so they pass the error checks and UpdateAndReply can
// act on them.
constexpr SECURITY_STATUS kContinueNeeded = 0x00090312;
constexpr SECURITY_STATUS kCompleteNeeded = 0x00090313;
constexpr SECURITY_STATUS kCompleteAndContinue = 0x00090314;
// The entries up to and including DecryptMessage.
constexpr size_t kCopiedTableSize = offsetof(SecurityFunctionTableA, SetContextAttributesA);

// Raises ESSPIInterfaceInitFailed when the interface is unavailable, so callers can use the
// required entries without testing them for null.
SecurityFunctionTableA Table() { return SspiInterface().CopyFunctionTable(); }

}  // namespace

ESSPIException SspiExceptionForStatus(Longint status, const AnsiString& function) {
  if (status == 0) return ESSPIException(function);
  // The status is given twice, signed for %d and unsigned for %x: 0x80090301 shows as
  // #-2146893055(0x80090301).
  return ESSPIException(SSSPIStatusError,
                        {function, status, static_cast<Cardinal>(status), SspiStatusText(status)});
}

// --- the interface ---------------------------------------------------------------------------------------

TSSPIInterface::~TSSPIInterface() {
  if (FLibraryHandle) ::FreeLibrary(FLibraryHandle);
}

// Entries outside this list may be null in an accepted table. CompleteAuthToken is one, so
// UpdateAndReply tests it before the call.
bool TSSPIInterface::HasRequiredEntries(const SecurityFunctionTableA& t) {
  return t.AcquireCredentialsHandleA && t.FreeCredentialHandle && t.InitializeSecurityContextA &&
         t.AcceptSecurityContext && t.DeleteSecurityContext && t.QueryContextAttributesA &&
         t.ImpersonateSecurityContext && t.RevertSecurityContext && t.MakeSignature && t.VerifySignature &&
         t.FreeContextBuffer && t.QuerySecurityPackageInfoA;
}

void TSSPIInterface::LoadSecurityLibrary() {
  FAvailable = false;
  OSVERSIONINFOA version{};
  // GetVersionExA fails unless the structure's size is filled in first.
  version.dwOSVersionInfoSize = sizeof version;
  const bool win9x = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  // Keeps Windows from showing its own error box if the library cannot be opened; the previous
  // mode is put back right after the load.
  const UINT oldMode = ::SetErrorMode(SEM_NOOPENFILEERRORBOX);
  FLibraryHandle = ::LoadLibraryA(win9x ? "secur32.dll" : "security.dll");
  ::SetErrorMode(oldMode);
  if (!FLibraryHandle) return;
  auto init = reinterpret_cast<INIT_SECURITY_INTERFACE_A>(
      reinterpret_cast<void*>(::GetProcAddress(FLibraryHandle, "InitSecurityInterfaceA")));
  if (!init) return;
  FFunctionTable = init();
  if (!FFunctionTable) return;
  // Decided before the two message entries are filled in below, so their absence does not make the
  // interface unavailable.
  FAvailable = HasRequiredEntries(*FFunctionTable);
  // Older tables lack the message encryption entries that the library exports on its own.
  if (!FFunctionTable->EncryptMessage)
    FFunctionTable->EncryptMessage = reinterpret_cast<ENCRYPT_MESSAGE_FN>(
        reinterpret_cast<void*>(::GetProcAddress(FLibraryHandle, "EncryptMessage")));
  if (!FFunctionTable->DecryptMessage)
    FFunctionTable->DecryptMessage = reinterpret_cast<DECRYPT_MESSAGE_FN>(
        reinterpret_cast<void*>(::GetProcAddress(FLibraryHandle, "DecryptMessage")));
}

bool TSSPIInterface::IsAvailable() {
  // FLoadPending lets the load run once. After a failure both flags are false, and later calls
  // return false without touching the library again.
  if (!FAvailable && FLoadPending) {
    FFunctionTable = nullptr;
    LoadSecurityLibrary();
    FLoadPending = false;
  }
  return FAvailable;
}

void TSSPIInterface::RequireAvailable() {
  if (!IsAvailable()) throw ESSPIInterfaceInitFailed(SSSPIInterfaceInitFailed);
}

SecurityFunctionTableA TSSPIInterface::CopyFunctionTable() {
  RequireAvailable();
  // Entries after DecryptMessage are not read from the source table and stay null in the copy.
  SecurityFunctionTableA copy{};
  std::memcpy(&copy, FFunctionTable, kCopiedTableSize);
  return copy;
}

void TSSPIInterface::CheckStatus(SECURITY_STATUS status, const char* function) {
  // Positive statuses such as kContinueNeeded are not errors and return normally; the caller has
  // to look at them itself.
  if (status < 0) throw SspiExceptionForStatus(status, function);
}

void TSSPIInterface::UseFunctionTable(PSecurityFunctionTableA table) {
  FFunctionTable = table;
  // A table that lacks a required entry leaves the interface unavailable, with no fallback to the
  // system's, because FLoadPending is then false. A null table sets FLoadPending, so the next
  // IsAvailable loads again.
  FAvailable = table && HasRequiredEntries(*table);
  FLoadPending = table == nullptr;
}

TSSPIInterface& SspiInterface() {
  static TSSPIInterface instance;
  return instance;
}

// --- packages --------------------------------------------------------------------------------------------

Cardinal TSSPIPackage::MaxToken() const {
  if (!PackageInfo) throw ESSPIException("No PSecPkgInfo specified");
  return PackageInfo->cbMaxToken;
}

AnsiString TSSPIPackage::PackageName() const {
  if (!PackageInfo) throw ESSPIException("No PSecPkgInfo specified");
  return PackageInfo->Name ? AnsiString(PackageInfo->Name) : AnsiString();
}

TCustomSSPIPackage::TCustomSSPIPackage(const AnsiString& name) {
  // The ANSI call takes a non-const string, so it gets a writable copy. The system allocates the
  // description and stores its address in PackageInfo; the destructor returns it through
  // FreeContextBuffer.
  AnsiString copy = name;
  TSSPIInterface::CheckStatus(Table().QuerySecurityPackageInfoA(copy.data(), &PackageInfo),
                              "QuerySecurityPackageInfoA");
}

TCustomSSPIPackage::~TCustomSSPIPackage() {
  if (!PackageInfo) return;
  try {
    TSSPIInterface::CheckStatus(Table().FreeContextBuffer(PackageInfo), "FreeContextBuffer");
  } catch (const Exception&) {
    // A destructor cannot report it; the description is the system's to lose.
  }
}

// --- credentials -----------------------------------------------------------------------------------------

TSSPICredentials::~TSSPICredentials() {
  // Releasing may raise, and an exception leaving a destructor would end the program.
  try {
    Release();
  } catch (const Exception&) {
  }
}

void TSSPICredentials::AcquireHandle(SEC_CHAR* principal, void* logonId, void* authData) {
  // Frees an earlier handle before FHandle is overwritten, so the same object can be acquired
  // repeatedly. If anything below raises, FAcquired stays false and Handle refuses to give out the
  // handle.
  Release();
  ULONG use;
  switch (FCredentialUse) {
    case cuInbound:
      use = SECPKG_CRED_INBOUND;
      break;
    case cuOutbound:
      use = SECPKG_CRED_OUTBOUND;
      break;
    case cuBoth:
      use = SECPKG_CRED_BOTH;
      break;
    default:
      throw ESSPIException("Unknown credentials use");
  }
  AnsiString package = Package->PackageName();
  TSSPIInterface::CheckStatus(
      Table().AcquireCredentialsHandleA(principal, package.data(), use, logonId, authData, nullptr, nullptr,
                                        &FHandle, &Expiry),
      "AcquireCredentialsHandleA");
  FAcquired = true;
}

void TSSPICredentials::ReleaseHandle() {
  const SECURITY_STATUS status = Table().FreeCredentialHandle(&FHandle);
  // The handle is marked invalid before the status is checked, so it no longer holds the old value
  // even when the check raises.
  FHandle.dwLower = FHandle.dwUpper = ~ULONG_PTR(0);
  TSSPIInterface::CheckStatus(status, "FreeCredentialsHandle");
}

void TSSPICredentials::Release() {
  if (!FAcquired) return;
  // Cleared before the call that may raise, so a failed release is not tried a second time by the
  // destructor.
  FAcquired = false;
  ReleaseHandle();
}

CredHandle* TSSPICredentials::Handle() {
  if (!FAcquired) throw ESSPIException("No credential handle acquired");
  return &FHandle;
}

void TSSPICredentials::SetCredentialUse(TSSPICredentialsUse value) {
  // Asking for the use already set is allowed even while a handle is held. That lets AcquireAs run
  // again with the same use, leaving AcquireHandle to free the old handle.
  if (value == FCredentialUse) return;
  if (FAcquired) throw ESSPIException("Can not change credentials after handle aquired. Use Release first");
  FCredentialUse = value;
}

void TSSPIWinNTCredentials::AcquireAs(TSSPICredentialsUse use, const AnsiString& domain,
                                      const AnsiString& user, const AnsiString& password) {
  SetCredentialUse(use);
  // A null identity selects the logged-on user. A user name without a domain also ends up here,
  // and its password is not used.
  if (domain.empty() || user.empty()) return AcquireHandle(nullptr, nullptr, nullptr);
  // The identity structure holds non-const pointers into these copies, which live until
  // AcquireHandle returns. Lengths are in characters without the terminating null, so "joe" gives
  // 3.
  AnsiString d = domain, u = user, p = password;
  SEC_WINNT_AUTH_IDENTITY_A identity{};
  identity.User = reinterpret_cast<unsigned char*>(u.data());
  identity.UserLength = static_cast<unsigned long>(u.size());
  identity.Domain = reinterpret_cast<unsigned char*>(d.data());
  identity.DomainLength = static_cast<unsigned long>(d.size());
  identity.Password = reinterpret_cast<unsigned char*>(p.data());
  identity.PasswordLength = static_cast<unsigned long>(p.size());
  identity.Flags = SEC_WINNT_AUTH_IDENTITY_ANSI;
  AcquireHandle(nullptr, nullptr, &identity);
}

void TSSPIWinNTCredentials::Acquire(TSSPICredentialsUse use) { AcquireAs(use, "", "", ""); }

// --- contexts --------------------------------------------------------------------------------------------

TSSPIContext::~TSSPIContext() {
  try {
    // During destruction the virtual call inside Release reaches TSSPIContext's own
    // ReleaseContext, not an override, since the derived part is already gone.
    Release();
  } catch (const Exception&) {
  }
}

void TSSPIContext::ReleaseContext() {
  TSSPIInterface::CheckStatus(Table().DeleteSecurityContext(&ContextHandle), "DeleteSecurityContext");
}

void TSSPIContext::Release() {
  if (!HasHandle) return;
  // Cleared first, so a DeleteSecurityContext that fails is not repeated on the same handle.
  HasHandle = false;
  ReleaseContext();
}

void TSSPIContext::RequireHandle() const {
  if (!HasHandle) throw ESSPIException("No credential handle acquired");
}

void TSSPIContext::RequireCredentials() const {
  if (!Credentials || !Credentials->Acquired()) throw ESSPIException("Do AcquireCredentialsHandle first");
}

void TSSPIContext::CheckContextStatus(SECURITY_STATUS status, const char* function,
                                      std::initializer_list<SECURITY_STATUS> accepted) {
  if (status < 0) {
    bool allowed = false;
    // Lets a caller receive chosen negative statuses as results. ProduceReply passes an empty
    // list, so for the client context every negative status raises.
    for (SECURITY_STATUS a : accepted) allowed = allowed || a == status;
    if (!allowed) throw SspiExceptionForStatus(status, function);
  }
  // Not reached when the status raises, so a failed first call leaves HasHandle false and Release
  // has nothing to delete.
  HasHandle = true;
}

SECURITY_STATUS TSSPIContext::InitializeContext(const AnsiString& targetName, PSecBufferDesc input,
                                                std::initializer_list<SECURITY_STATUS> accepted,
                                                PSecBufferDesc output) {
  AnsiString target = targetName;  // an empty name goes as an empty string, never as none
  ULONG attributes = 0;
  // Without a handle, this is the opening call: the context and the input both go as null, and the
  // call writes the new handle to ContextHandle. Later calls pass that handle in, together with
  // the peer's token.
  const SECURITY_STATUS status = Table().InitializeSecurityContextA(
      Credentials->Handle(), HasHandle ? &ContextHandle : nullptr, target.data(), RequestedFlags(), 0,
      SECURITY_NATIVE_DREP, HasHandle ? input : nullptr, 0, &ContextHandle, output, &attributes, &Expiry);
  CheckContextStatus(status, "InitializeSecurityContextA", accepted);
  SetEstablishedFlags(attributes);
  return status;
}

TCustomSSPIConnectionContext::TCustomSSPIConnectionContext(TSSPICredentials* credentials)
    : TSSPIContext(credentials) {
  FInBuffer.BufferType = SECBUFFER_TOKEN;
  FInBufferDesc.ulVersion = SECBUFFER_VERSION;
  FInBufferDesc.cBuffers = 1;
  // Points into this object itself, so a member-by-member copy would still refer to the original's
  // buffer. The output descriptor gets its buffer in UpdateAndReply, for the length of one call.
  FInBufferDesc.pBuffers = &FInBuffer;
  FOutBufferDesc.ulVersion = SECBUFFER_VERSION;
  FOutBufferDesc.cBuffers = 1;
}

void TCustomSSPIConnectionContext::ReleaseContext() {
  TSSPIContext::ReleaseContext();
  // Stops a status of 0 from the finished handshake from outliving its context.
  LastStatus = kInvalidHandle;
}

bool TCustomSSPIConnectionContext::IsAuthenticated() {
  // LastStatus starts at 0, the value that means authenticated, so a context that has not begun
  // must raise here and not be read as done.
  RequireHandle();
  return LastStatus == 0;
}

bool TCustomSSPIConnectionContext::UpdateAndReply(const TNetBytes& peerToken, TNetBytes& outToken) {
  RequireCredentials();
  TNetBytes peer = peerToken;  // the call takes a writable buffer
  FInBuffer.cbBuffer = static_cast<unsigned long>(peer.size());
  FInBuffer.pvBuffer = peer.empty() ? nullptr : peer.data();
  // MaxToken is the package's upper limit for one token, so the output buffer is sized once and no
  // retry is needed.
  std::vector<Byte> room(Credentials->Package->MaxToken(), 0);
  SecBuffer out{};
  out.BufferType = SECBUFFER_TOKEN;
  out.cbBuffer = static_cast<unsigned long>(room.size());
  out.pvBuffer = room.data();
  FOutBufferDesc.pBuffers = &out;
  // The descriptors are members but point at locals of this call, so they are detached on every
  // way out, exceptions included.
  ScopeGuard detach([&] {
    FOutBufferDesc.pBuffers = nullptr;
    FInBuffer.pvBuffer = nullptr;
    FInBuffer.cbBuffer = 0;
  });
  LastStatus = ProduceReply(&FInBufferDesc, &FOutBufferDesc);
  // The package asks for the token to be completed before it is sent, so CompleteAuthToken works
  // on the output buffer in place. Its result replaces LastStatus.
  if (LastStatus == kCompleteNeeded || LastStatus == kCompleteAndContinue) {
    const SecurityFunctionTableA table = Table();
    if (!table.CompleteAuthToken) throw ESSPIException("CompleteAuthToken is not supported");
    LastStatus = table.CompleteAuthToken(&ContextHandle, &FOutBufferDesc);
    TSSPIInterface::CheckStatus(LastStatus, "CompleteAuthToken");
  }
  // A token can come with status 0: the last NTLM message is produced as the client's side
  // finishes, and it still has to be sent. When this is false, outToken keeps its previous
  // contents.
  const bool reply = LastStatus == kContinueNeeded || LastStatus == kCompleteAndContinue || out.cbBuffer != 0;
  // The package reports what it wrote; never more than the room it was given.
  if (reply) outToken.assign(room.begin(), room.begin() + std::min<size_t>(out.cbBuffer, room.size()));
  return reply;
}

SECURITY_STATUS TSSPIClientConnectionContext::ProduceReply(PSecBufferDesc input, PSecBufferDesc output) {
  return InitializeContext(TargetName, input, {}, output);
}

bool TSSPIClientConnectionContext::StartHandshake(const AnsiString& targetName, TNetBytes& outToken) {
  // Drops any earlier context so that HasHandle is false and the call below opens a new one;
  // otherwise the empty token would be fed into the old handshake. The credentials are kept.
  Release();
  TargetName = targetName;
  return UpdateAndReply(TNetBytes(), outToken);
}

}  // namespace tk
