// TResourceStream over the platform's resource services.
#include "toolkit/rtl/ResourceStream.h"

#include <string>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// A read-only stream over a resource's bytes in place. Each constructor finds the resource by name
// or number and Attach points the inherited stream at it, so reading, seeking and saving come from
// the base class. Nothing is copied, so the module must stay loaded while the stream is in use.
const char* const SResNotFound = "Resource %s not found";

namespace {
const char* const SCantWriteResourceStreamError = "Can't write to a read-only resource stream";

// Names the resource, or gives its number in decimal.
template <class String>
[[noreturn]] void RaiseNotFound(const platform::TResNameOf<String>& name) {
  // A numbered resource has no text to show, so 101 appears as "101".
  if (name.IsId()) throw EResNotFound(SResNotFound, {std::to_string(name.Id())});
  throw EResNotFound(SResNotFound, {name.Name()});
}
}  // namespace

TK_IMPLEMENT_CLASS(TResourceStream, TCustomMemoryStream)

TResourceStream::TResourceStream(HModule instance, const TResName& name, const TResName& type) {
  if (!Attach(instance, platform::FindResourceA(instance, name, type))) RaiseNotFound(name);
}

TResourceStream::TResourceStream(HModule instance, const TWideResName& name, const TWideResName& type) {
  if (!Attach(instance, platform::FindResourceW(instance, name, type))) RaiseNotFound(name);
}

TResourceStream::TResourceStream(HModule instance, Word id, const TResName& type)
    : TResourceStream(instance, TResName(id), type) {}

// Raises whatever the count, even 0.
Longint TResourceStream::Write(const void* buffer, Longint count) {
  throw EStreamError(SCantWriteResourceStreamError);
}

bool TResourceStream::Attach(HModule instance, platform::HResInfo info) {
  // Each step runs only if the one before gave a result, so a failure at any of them returns false
  // and the constructor raises EResNotFound.
  const platform::HResData data = info ? platform::LoadResource(instance, info) : 0;
  const void* bytes = data ? platform::LockResource(data) : nullptr;
  if (!bytes) return false;
  SetPointer(static_cast<const Byte*>(bytes), platform::SizeofResource(instance, info));
  return true;
}

}  // namespace tk
