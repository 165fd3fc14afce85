// Component bases: stack usage, status texts, work nesting and the anti-freeze registration.
#include "net/core/Component.h"

#include <atomic>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/Stack.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Gives components a usage of the socket stack, turns status codes into event texts and counts
// nested work for each mode. Work calls pass along the chain of forward targets until a component
// without one does the counting and fires its own events. The anti-freeze is a single process-wide
// pointer, claimed and cleared atomically, which the static methods consult.
const char* const SNetOnlyOneAntiFreeze = "Only one TNetAntiFreeze can exist per application.";

TK_IMPLEMENT_CLASS(TNetInitializerComponent, TComponent)
TK_IMPLEMENT_CLASS(TNetBaseComponent, TNetInitializerComponent)
TK_IMPLEMENT_CLASS(TNetComponent, TNetBaseComponent)
TK_IMPLEMENT_CLASS(TNetAntiFreezeBase, TNetBaseComponent)
TK_PROPERTIES(TNetComponent, TK_PROPERTY(OnStatus, OnStatus, OnStatus))
TK_PROPERTIES(TNetAntiFreezeBase, TK_PROPERTY(Active, Active, Active, TK_DEFAULT(true)),
              TK_PROPERTY(ApplicationHasPriority, ApplicationHasPriority, ApplicationHasPriority,
                          TK_DEFAULT(true)),
              TK_PROPERTY(IdleTimeOut, IdleTimeOut, IdleTimeOut, TK_DEFAULT(250)),
              TK_PROPERTY(OnlyWhenIdle, OnlyWhenIdle, OnlyWhenIdle, TK_DEFAULT(true)))

AnsiString StatusText(TNetStatus status) {
  switch (status) {
    case hsResolving:
      return "Resolving hostname %s.";
    case hsConnecting:
      return "Connecting to %s.";
    case hsConnected:
      return "Connected.";
    case hsDisconnecting:
      return "Disconnecting.";
    case hsDisconnected:
      return "Disconnected.";
    default:
      // Statuses without a sentence of their own pass the caller's argument through as the whole
      // text.
      return "%s";
  }
}

TNetComponent::TNetComponent(TComponent* owner) : TNetBaseComponent(owner) { TNetStack::AcquireStack(); }

TNetComponent::~TNetComponent() { TNetStack::ReleaseStack(); }

void TNetComponent::ReportStatus(TNetStatus status, std::initializer_list<TVarRec> args) {
  if (!OnStatus) return;
  const AnsiString text = FormatEnglish(StatusText(status), args);
  OnStatus(this, status, text);
}

void TNetComponent::WorkBegin(TWorkMode mode, Int64 expectedTotal) {
  if (FWorkForwardTarget) return FWorkForwardTarget->WorkBegin(mode, expectedTotal);
  TWorkRecord& w = FWork[mode];
  // Only the step from 0 to 1 sets the total and clears the count; a nested begin's expectedTotal
  // is ignored.
  if (++w.Level == 1) {
    w.Total = expectedTotal;
    w.Count = 0;
    if (OnWorkBegin) OnWorkBegin(this, mode, w.Total);
  }
}

void TNetComponent::WorkProgress(TWorkMode mode, Int64 amount) {
  if (FWorkForwardTarget) return FWorkForwardTarget->WorkProgress(mode, amount);
  TWorkRecord& w = FWork[mode];
  // Progress outside a begin and end pair is dropped, so the last count stays readable until the
  // next begin.
  if (w.Level < 1) return;
  w.Count += amount;
  if (OnWork) OnWork(this, mode, w.Count);
}

void TNetComponent::WorkEnd(TWorkMode mode) {
  if (FWorkForwardTarget) return FWorkForwardTarget->WorkEnd(mode);
  TWorkRecord& w = FWork[mode];
  // The event fires before the level drops, so its handler still sees WorkLevel 1; an end without
  // a begin leaves the level at 0.
  if (w.Level == 1 && OnWorkEnd) OnWorkEnd(this, mode);
  if (w.Level > 0) --w.Level;
}

namespace {
std::atomic<TNetAntiFreezeBase*> gAntiFreeze{nullptr};
}

TNetAntiFreezeBase::TNetAntiFreezeBase(TComponent* owner) : TNetBaseComponent(owner) {
  if (!IsDesignTime()) {
    TNetAntiFreezeBase* expected = nullptr;
    if (!gAntiFreeze.compare_exchange_strong(expected, this)) throw ENetException(SNetOnlyOneAntiFreeze);
  }
}

TNetAntiFreezeBase::~TNetAntiFreezeBase() {
  TNetAntiFreezeBase* self = this;
  // Clears the pointer only if it is this object: a design-time instance was not registered and
  // must leave another one in place.
  gAntiFreeze.compare_exchange_strong(self, nullptr);
}

TNetAntiFreezeBase* TNetAntiFreezeBase::GlobalAntiFreeze() { return gAntiFreeze.load(); }

bool TNetAntiFreezeBase::AntiFreezeInEffect() {
  TNetAntiFreezeBase* af = gAntiFreeze.load();
  return af && IsMainThread() && af->Active;
}

void TNetAntiFreezeBase::PumpIfNeeded(bool idle, bool override) {
  if (!AntiFreezeInEffect()) return;
  TNetAntiFreezeBase* af = gAntiFreeze.load();
  // override sets aside OnlyWhenIdle alone; the main-thread and Active conditions above still
  // hold.
  if (idle || !af->OnlyWhenIdle || override) af->ProcessMessagesNow();
}

}  // namespace tk
