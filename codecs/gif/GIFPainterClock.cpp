// The system's painter clock.
#include "codecs/gif/GIFPainterClock.h"

#include "toolkit/platform/Event.h"
#include "toolkit/platform/Time.h"

namespace tk {

TSystemPainterClock::TSystemPainterClock() : wakeEvent_(platform::CreateEvent(false, false)) {}

TSystemPainterClock::~TSystemPainterClock() {
  if (wakeEvent_) platform::CloseHandle(wakeEvent_);
}

Cardinal TSystemPainterClock::Now() { return platform::timeGetTime(); }

bool TSystemPainterClock::Wait(Cardinal milliseconds) {
  if (!wakeEvent_) {
    platform::Sleep(milliseconds == Infinite ? 100 : milliseconds);
    return false;
  }
  return platform::WaitForSingleObject(wakeEvent_, milliseconds) == platform::WaitObject0;
}

void TSystemPainterClock::Wake() {
  if (wakeEvent_) platform::SetEvent(wakeEvent_);
}

void TSystemPainterClock::Sleep(Cardinal milliseconds) { platform::Sleep(milliseconds); }

void TSystemPainterClock::YieldNow() { platform::Sleep(0); }

}  // namespace tk
