// GUID text, reference counting of TInterfacedObject, and Supports.
#include "toolkit/rtl/Interfaces.h"

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/RefCounting.h"

namespace tk {

namespace {
// Writes GUIDs as text and runs the reference counting behind interfaces. GetInterface looks an
// interface up without counting it; QueryInterface adds the reference on success. FRefCount starts
// at one, AfterConstruction takes that one off, and the release that reaches zero frees the
// object.
const char* const SInvalidGUID = "'%s' is not a valid GUID value";
}  // namespace

const char* const SInvalidPointer = "Invalid pointer";

void RaiseInvalidGUID(std::string_view text) { throw EConvertError(SInvalidGUID, {text}); }

AnsiString TGUID::ToString() const {
  return Format("{%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X}",
                {D1, D2, D3, D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]});
}

TK_IMPLEMENT_CLASS(TInterfacedObject, TObject)

HResult TInterfacedObject::QueryInterface(const TGUID& iid, void** obj) {
  if (GetInterface(iid, obj)) {
    _AddRef();
    return HResultOK;
  }
  *obj = nullptr;
  return HResultNoInterface;
}

Longint TInterfacedObject::_AddRef() { return FRefCount.fetch_add(1) + 1; }

Longint TInterfacedObject::_Release() {
  // A failed exchange reloads `n`, so the check runs again on the current count. Of two threads
  // releasing at 2, one returns 1 and the other frees the object.
  Longint n = FRefCount.load();
  do {
    if (n <= 0) throw EInvalidPointer(SInvalidPointer);
  } while (!FRefCount.compare_exchange_weak(n, n - 1));
  if (n != 1) return n - 1;
  // Marks the object before freeing it, because BeforeDestruction accepts only zero or this mark.
  FRefCount.store(kDestroyingRefCount);
  Free(this);
  return 0;
}

bool TInterfacedObject::GetInterface(const TGUID& iid, void** obj) {
  return FindInterface<IInterface>(this, iid, obj) || TObject::GetInterface(iid, obj);
}

void TInterfacedObject::AfterConstruction() { FRefCount.fetch_sub(1); }

void TInterfacedObject::BeforeDestruction() {
  Longint n = FRefCount.load();
  if (n != 0 && n != kDestroyingRefCount) throw EInvalidPointer(SInvalidPointer);
}

bool Supports(TObject* obj, const TGUID& iid) {
  void* p = nullptr;
  return obj && obj->GetInterface(iid, &p);
}

}  // namespace tk
