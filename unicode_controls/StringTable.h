// Entries of a module's string tables as wide text, through the wide call or read from the table itself.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Resources.h"

namespace tk {

// LoadStringW's contract: copies at most `length` - 1 characters of entry `id` and a NUL into
// `buffer` and returns the number copied (0 for an empty or missing entry); with no buffer or a length
// of 0 or less, returns the entry's length. Module 0 is the program's own. Reads the table itself
// (LoadStringFromTable) when the system lacks the wide calls.
int WideLoadString(platform::HModule module, Cardinal id, WideChar* buffer, int length);
// Reads entry `id` from the module's RT_STRING block number id / 16 + 1 (an id whose high 16 bits are
// all ones is negated first); never reads past the block.
int LoadStringFromTable(platform::HModule module, Cardinal id, WideChar* buffer, int length);

}  // namespace tk
