// TResourceStream: a read-only stream over a resource of a loaded module.
#pragma once

#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

extern const char* const SResNotFound;  // "Resource %s not found"

// Reads the bytes of the resource in place; they stay valid while the module stays loaded. A missing
// resource raises EResNotFound; writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
  TK_CLASS(TResourceStream)

  TResourceStream(HModule instance, const TResName& name, const TResName& type);
  TResourceStream(HModule instance, const TWideResName& name, const TWideResName& type);
  // The resource numbered `id`.
  TResourceStream(HModule instance, Word id, const TResName& type);

  Longint Write(const void* buffer, Longint count) override;

 private:
  // Points the stream at a found resource; false when there is none or it cannot be loaded.
  bool Attach(HModule instance, platform::HResInfo info);
};

}  // namespace tk
