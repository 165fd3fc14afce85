// Under the address sanitizer the process's allocated bytes can be read at any moment
// (__sanitizer_get_current_allocated_bytes); ZELMO_COUNTS_ALLOCATIONS says that they can.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define ZELMO_COUNTS_ALLOCATIONS 1
#endif
#endif
