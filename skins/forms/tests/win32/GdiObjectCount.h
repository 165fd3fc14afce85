// The GDI objects this process holds, for leak checks around a block of painting.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk::formtests {

// GetGuiResources when the system answers it. Wine answers 0, but takes a handle's table index alone (a
// handle whose upper half is 0) for the live object in that slot, so there the slots are counted.
inline DWORD GdiObjectCount() {
  if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return count;
  DWORD live = 0;
  for (UINT_PTR slot = 1; slot < 0x10000; ++slot) live += GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0;
  return live;
}

}  // namespace tk::formtests
