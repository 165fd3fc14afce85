// Class records of the OpenSSL exceptions.
#include "net/tls/OpenSSLExceptions.h"

namespace tk {

// Defines the class records that raising code names through ClassInfo, pairing each class with its
// parent, which must be the same parent as in the class's declaration.
TK_IMPLEMENT_CLASS(ENetOpenSSLError, ENetException)
TK_IMPLEMENT_CLASS(ENetOpenSSLAPICryptoError, ENetOpenSSLError)
TK_IMPLEMENT_CLASS(ENetOSSLUnderlyingCryptoError, ENetOpenSSLAPICryptoError)
TK_IMPLEMENT_CLASS(ENetDigestError, ENetOpenSSLAPICryptoError)
TK_IMPLEMENT_CLASS(ENetDigestInitEx, ENetDigestError)
TK_IMPLEMENT_CLASS(ENetDigestFinalEx, ENetDigestError)
TK_IMPLEMENT_CLASS(ENetOpenSSLAPISSLError, ENetOpenSSLError)
TK_IMPLEMENT_CLASS(ENetFIPSAlgorithmNotAllowed, ENetException)

}  // namespace tk
