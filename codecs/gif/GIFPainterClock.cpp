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

Longint MulDiv(Longint a, Longint b, Longint c) {
  if (c == 0) return -1;
  Int64 product = Int64{a} * b;
  const bool negative = (product < 0) != (c < 0);
  const Int64 n = product < 0 ? -product : product, d = c < 0 ? -Int64{c} : Int64{c};
  const Int64 q = (n + d / 2) / d;
  return static_cast<Longint>(negative ? -q : q);
}

}  // namespace tk
