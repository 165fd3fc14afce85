// Millisecond tick counts and their wrap-around, and the thread sleep the library's waits use.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The platform's 32-bit millisecond count since the system started; wraps after about 49.7 days.
Cardinal CurrentTicks();
// new - old; across a wrap (new < old) one less than the modular difference, as the library always had.
Cardinal TicksElapsed(Cardinal oldTicks, Cardinal newTicks);
void SleepMilliseconds(Cardinal ms);

}  // namespace tk
