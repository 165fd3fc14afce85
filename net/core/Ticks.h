// Millisecond tick counts and their wrap-around, the thread sleep the library's waits use, and the
// interlocked operations that publish shared objects without a lock.
#pragma once

#include <atomic>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

// The platform's 32-bit millisecond count since the system started; wraps after about 49.7 days.
Cardinal CurrentTicks();
// new - old; across a wrap (new < old) one less than the modular difference, as the library always had.
Cardinal TicksElapsed(Cardinal oldTicks, Cardinal newTicks);
void SleepMilliseconds(Cardinal ms);

// The platform's interlocked operations; both return the previous value.
inline Longint AtomicExchangeInt(std::atomic<Longint>& target, Longint value) {
  return InterlockedExchange(target, value);
}
template <class T>
T* AtomicCompareExchangePtr(std::atomic<T*>& target, T* value, T* comparand) {
  return InterlockedCompareExchangePointer(target, value, comparand);
}

}  // namespace tk
