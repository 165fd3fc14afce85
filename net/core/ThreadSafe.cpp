// The thread-safe value holders.
#include "net/core/ThreadSafe.h"

namespace tk {

// Each accessor holds the inherited re-entrant lock just while it copies the value in or out, so a
// read-modify-write needs the caller to hold Lock across both calls.
TK_IMPLEMENT_CLASS(TNetThreadSafe, TObject)
TK_IMPLEMENT_CLASS(TNetThreadSafeBoolean, TNetThreadSafe)
TK_IMPLEMENT_CLASS(TNetThreadSafeInteger, TNetThreadSafe)

bool TNetThreadSafeBoolean::Value() {
  TLockGuard guard(FGuard);
  return FValue;
}

void TNetThreadSafeBoolean::SetValue(bool value) {
  TLockGuard guard(FGuard);
  FValue = value;
}

Longint TNetThreadSafeInteger::Value() {
  TLockGuard guard(FGuard);
  return FValue;
}

void TNetThreadSafeInteger::SetValue(Longint value) {
  TLockGuard guard(FGuard);
  FValue = value;
}

}  // namespace tk
