// TNetThreadSafe and its value holders: a value and the re-entrant lock that guards every access to it.
#pragma once

#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

class TNetThreadSafe : public TObject {
  TK_CLASS(TNetThreadSafe)
  TNetThreadSafe() = default;
  TNetThreadSafe(const TNetThreadSafe&) = delete;
  TNetThreadSafe& operator=(const TNetThreadSafe&) = delete;

  // The thread holding the lock may take it again, so a holder can call the value accessors.
  void Lock() { FGuard.Enter(); }
  void Unlock() { FGuard.Leave(); }

 protected:
  TCriticalSection FGuard;
};

class TNetThreadSafeBoolean : public TNetThreadSafe {
  TK_CLASS(TNetThreadSafeBoolean)
  bool Value();
  void SetValue(bool value);

 private:
  bool FValue = false;
};

class TNetThreadSafeInteger : public TNetThreadSafe {
  TK_CLASS(TNetThreadSafeInteger)
  Longint Value();
  void SetValue(Longint value);

 private:
  Longint FValue = 0;
};

}  // namespace tk
