// The network exception classes' metadata and RaiseNew.
#include "net/core/Exceptions.h"

#include <cstdlib>
#include <memory>

namespace tk {

TK_IMPLEMENT_CLASS(ENetException, Exception)
TK_IMPLEMENT_CLASS(ENetSocketError, ENetException)
TK_IMPLEMENT_CLASS(ENetReplyError, ENetException)
TK_IMPLEMENT_CLASS(ENetReplyRFCError, ENetReplyError)
#define TK_NET_IMPLEMENT_EXCEPTION(Self, Parent) TK_IMPLEMENT_CLASS(Self, Parent)
TK_NET_EXCEPTION_CLASSES(TK_NET_IMPLEMENT_EXCEPTION)
#undef TK_NET_IMPLEMENT_EXCEPTION

void ENetException::RaiseNew(ExceptClass cls, const AnsiString& msg) {
  std::unique_ptr<Exception> e(cls->Create(msg));
  e->Rethrow();
  // Rethrow is virtual, and not every compiler carries its noreturn through the call.
  std::abort();
}

void RaiseLastPlatformError() { RaiseLastOSError(); }

}  // namespace tk
