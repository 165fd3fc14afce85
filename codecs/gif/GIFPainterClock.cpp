// The system's painter clock.
#include "codecs/gif/GIFPainterClock.h"

#include "toolkit/platform/Event.h"
#include "toolkit/platform/Time.h"

namespace tk {

// Turns a painter's timed wait into a wait on one event that Wake can set at any moment; the event
// resets itself, so a wake sent early ends just the next wait.
TSystemPainterClock::TSystemPainterClock() : FWakeEvent(platform::CreateEvent(false, false)) {}

TSystemPainterClock::~TSystemPainterClock() {
  if (FWakeEvent) platform::CloseHandle(FWakeEvent);
}

Cardinal TSystemPainterClock::Now() { return platform::timeGetTime(); }

bool TSystemPainterClock::Wait(Cardinal milliseconds) {
  // Without an event, an endless wait becomes 100 ms naps that return false, so control still
  // comes back to the caller.
  if (!FWakeEvent) {
    platform::Sleep(milliseconds == Infinite ? 100 : milliseconds);
    return false;
  }
  return platform::WaitForSingleObject(FWakeEvent, milliseconds) == platform::WaitObject0;
}

void TSystemPainterClock::Wake() {
  if (FWakeEvent) platform::SetEvent(FWakeEvent);
}

void TSystemPainterClock::Sleep(Cardinal milliseconds) { platform::Sleep(milliseconds); }

void TSystemPainterClock::YieldNow() { platform::Sleep(0); }

}  // namespace tk
