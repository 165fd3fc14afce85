// The exceptions raised for OpenSSL failures, each carrying the code OpenSSL or the TLS session reported.
#pragma once

#include "net/core/Exceptions.h"

namespace tk {

class ENetOpenSSLError : public ENetException {
  TK_EXCEPTION_CLASS(ENetOpenSSLError)
  using ENetException::ENetException;
};

// A crypto call failed; OpenSslErrorCode is the code taken from OpenSSL's error queue.
class ENetOpenSSLAPICryptoError : public ENetOpenSSLError {
  TK_EXCEPTION_CLASS(ENetOpenSSLAPICryptoError)
  using ENetOpenSSLError::ENetOpenSSLError;
  Cardinal OpenSslErrorCode = 0;
};
TK_DECLARE_EXCEPTION(ENetOSSLUnderlyingCryptoError, ENetOpenSSLAPICryptoError)
TK_DECLARE_EXCEPTION(ENetDigestError, ENetOpenSSLAPICryptoError)
TK_DECLARE_EXCEPTION(ENetDigestInitEx, ENetDigestError)
TK_DECLARE_EXCEPTION(ENetDigestFinalEx, ENetDigestError)

// A TLS session call failed: TlsErrorCode is the session's error kind, TlsResult what the call returned.
class ENetOpenSSLAPISSLError : public ENetOpenSSLError {
  TK_EXCEPTION_CLASS(ENetOpenSSLAPISSLError)
  using ENetOpenSSLError::ENetOpenSSLError;
  Longint TlsErrorCode = 0;
  Longint TlsResult = 0;
};

TK_DECLARE_EXCEPTION(ENetFIPSAlgorithmNotAllowed, ENetException)

// The TLS layer's failures: setting up the library and a context carry a message only; loading
// certificates and keys carry OpenSSL's queued error; the session's own steps carry the session's error.
TK_DECLARE_EXCEPTION(ENetOSSLCouldNotLoadSSLLibrary, ENetOpenSSLError)
TK_DECLARE_EXCEPTION(ENetOSSLModeNotSet, ENetOpenSSLError)
TK_DECLARE_EXCEPTION(ENetOSSLGetMethodError, ENetOpenSSLError)
TK_DECLARE_EXCEPTION(ENetOSSLCreatingContextError, ENetOpenSSLError)
TK_DECLARE_EXCEPTION(ENetOSSLLoadingRootCertError, ENetOpenSSLAPICryptoError)
TK_DECLARE_EXCEPTION(ENetOSSLLoadingCertError, ENetOpenSSLAPICryptoError)
TK_DECLARE_EXCEPTION(ENetOSSLLoadingKeyError, ENetOpenSSLAPICryptoError)
TK_DECLARE_EXCEPTION(ENetOSSLCreatingSessionError, ENetOpenSSLAPISSLError)
TK_DECLARE_EXCEPTION(ENetOSSLDataBindingError, ENetOpenSSLAPISSLError)
TK_DECLARE_EXCEPTION(ENetOSSLFDSetError, ENetOpenSSLAPISSLError)
TK_DECLARE_EXCEPTION(ENetOSSLConnectError, ENetOpenSSLAPISSLError)
TK_DECLARE_EXCEPTION(ENetOSSLAcceptError, ENetOpenSSLAPISSLError)

}  // namespace tk
