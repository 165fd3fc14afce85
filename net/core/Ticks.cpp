// Tick counts and sleeping.
#include "net/core/Ticks.h"

#include "toolkit/platform/Time.h"

namespace tk {

// Reads the platform's millisecond counter, measures the interval between two readings across a
// wrap, and puts the calling thread to sleep.
Cardinal CurrentTicks() { return platform::GetTickCount(); }

Cardinal TicksElapsed(Cardinal oldTicks, Cardinal newTicks) {
  if (newTicks >= oldTicks) return newTicks - oldTicks;
  return 0xFFFFFFFFu - oldTicks + newTicks;
}

void SleepMilliseconds(Cardinal ms) { platform::Sleep(ms); }

}  // namespace tk
