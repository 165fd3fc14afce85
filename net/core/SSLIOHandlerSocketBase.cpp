// The plain-or-TLS routing of the TLS IO handler base.
#include "net/core/SSLIOHandlerSocketBase.h"

namespace tk {

// Routes each read and write to the plain socket or to the TLS methods of a descendant;
// FPlainTransfer is tested on every call, so a switch takes effect with the next one.
TK_IMPLEMENT_CLASS(TNetSSLIOHandlerSocketBase, TNetIOHandlerStack)

int TNetSSLIOHandlerSocketBase::TransportRead(TNetBytes& bytes) {
  if (FPlainTransfer) return TNetIOHandlerStack::TransportRead(bytes);
  return ReceiveEncrypted(bytes);
}

int TNetSSLIOHandlerSocketBase::TransportWrite(const TNetBytes& bytes, int offset, int count) {
  if (FPlainTransfer) return TNetIOHandlerStack::TransportWrite(bytes, offset, count);
  return SendEncrypted(bytes, offset, count);
}

Int64 TNetSSLIOHandlerSocketBase::WriteFileContents(const AnsiString& fileName, bool allowPlatformTransfer) {
  // The caller's false is kept, but its true counts only during plain transfer.
  return TNetIOHandlerStack::WriteFileContents(fileName, allowPlatformTransfer && PlainTransfer());
}

}  // namespace tk
