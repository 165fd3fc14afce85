// The clock and the waits of a GIF painter, behind an interface so that the painter's timing can be
// checked without sleeping.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/Handle.h"

namespace tk {

class TGIFPainterClock {
 public:
  static constexpr Cardinal Infinite = 0xFFFFFFFF;

  virtual ~TGIFPainterClock() = default;
  // Milliseconds, wrapping at 32 bits.
  virtual Cardinal Now() = 0;
  // Waits `milliseconds` (Infinite: until woken); true when Wake cut the wait short.
  virtual bool Wait(Cardinal milliseconds) = 0;
  // Ends a wait in progress, or the next one at once.
  virtual void Wake() = 0;
  // A plain sleep (painters without a thread of their own sleep between handling messages).
  virtual void Sleep(Cardinal milliseconds) = 0;
  // Gives the processor to other threads.
  virtual void YieldNow() = 0;
};

// The system's: the multimedia timer's milliseconds and an automatically resetting event.
class TSystemPainterClock : public TGIFPainterClock {
 public:
  TSystemPainterClock();
  ~TSystemPainterClock() override;
  TSystemPainterClock(const TSystemPainterClock&) = delete;
  TSystemPainterClock& operator=(const TSystemPainterClock&) = delete;

  Cardinal Now() override;
  bool Wait(Cardinal milliseconds) override;
  void Wake() override;
  void Sleep(Cardinal milliseconds) override;
  void YieldNow() override;

 private:
  platform::THandle FWakeEvent;
};

}  // namespace tk
