// The network library's component bases: a stack usage for every component's lifetime, status events with
// fixed English texts, nested and forwardable work events, and the anti-freeze hook.
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/VarRec.h"

namespace tk {

TK_ENUM(TNetStatus, hsResolving, hsConnecting, hsConnected, hsDisconnecting, hsDisconnected, hsStatusText,
        ftpTransfer, ftpReady, ftpAborted)
TK_ENUM(TWorkMode, wmRead, wmWrite)

using TNetStatusEvent = TMethodPtr<void(TObject* Sender, TNetStatus Status, const AnsiString& StatusText)>;
using TWorkEvent = TMethodPtr<void(TObject* Sender, TWorkMode WorkMode, Int64 WorkCount)>;
using TWorkBeginEvent = TMethodPtr<void(TObject* Sender, TWorkMode WorkMode, Int64 WorkCountMax)>;
using TWorkEndEvent = TMethodPtr<void(TObject* Sender, TWorkMode WorkMode)>;

// The format text of a status ("Connecting to %s.").
AnsiString StatusText(TNetStatus status);

// Components created in code and components streamed from a definition start alike: each class sets its
// own initial values in its constructor, which both paths run.
class TNetInitializerComponent : public TComponent {
  TK_CLASS(TNetInitializerComponent)
  explicit TNetInitializerComponent(TComponent* owner) : TComponent(owner) {}
  bool IsDesignTime() const { return ComponentState().Contains(csDesigning); }
};

class TNetBaseComponent : public TNetInitializerComponent {
  TK_CLASS(TNetBaseComponent)
  using TNetInitializerComponent::TNetInitializerComponent;
};

// Holds a usage of the socket stack from construction to destruction, so the platform's socket library
// is started before the first component needs it and the stack goes with the last one.
class TNetComponent : public TNetBaseComponent {
  TK_CLASS(TNetComponent)
  TK_PUBLISHED_PROPERTIES
  explicit TNetComponent(TComponent* owner);
  ~TNetComponent() override;

  // Only while OnStatus is assigned: the status's text formatted in English with `args` (one empty
  // argument when none are given), then OnStatus.
  void ReportStatus(TNetStatus status, std::initializer_list<TVarRec> args);
  void ReportStatus(TNetStatus status) { ReportStatus(status, {""}); }

  // Work notifications nest: only the outermost begin and end of a mode fire their events, and progress
  // counts from the outermost begin. With a forward target the target reports instead.
  virtual void WorkBegin(TWorkMode mode, Int64 expectedTotal = 0);
  virtual void WorkProgress(TWorkMode mode, Int64 amount);
  virtual void WorkEnd(TWorkMode mode);
  TNetComponent* WorkForwardTarget() const { return FWorkForwardTarget; }
  void SetWorkForwardTarget(TNetComponent* target) { FWorkForwardTarget = target; }
  Int64 WorkCount(TWorkMode mode) const { return FWork[mode].Count; }
  int WorkLevel(TWorkMode mode) const { return FWork[mode].Level; }

  TNetStatusEvent OnStatus;
  TWorkEvent OnWork;
  TWorkBeginEvent OnWorkBegin;
  TWorkEndEvent OnWorkEnd;

 private:
  struct TWorkRecord {
    Int64 Count = 0;
    Int64 Total = 0;
    int Level = 0;
  };
  TWorkRecord FWork[2];
  TNetComponent* FWorkForwardTarget = nullptr;  // borrowed
};

extern const char* const SNetOnlyOneAntiFreeze;  // "Only one TNetAntiFreeze can exist per application."

// How a component could keep the main thread's messages flowing during blocking calls. The system has no
// concrete anti-freeze, so the hook is present and idle unless one is created.
class TNetAntiFreezeBase : public TNetBaseComponent {
  TK_CLASS(TNetAntiFreezeBase)
  TK_PUBLISHED_PROPERTIES
  explicit TNetAntiFreezeBase(TComponent* owner);
  ~TNetAntiFreezeBase() override;

  virtual void ProcessMessagesNow() = 0;

  // An anti-freeze exists, the caller is the main thread and it is Active.
  static bool AntiFreezeInEffect();
  static void PumpIfNeeded(bool idle, bool override = false);
  static TNetAntiFreezeBase* GlobalAntiFreeze();

  bool Active = true;
  bool ApplicationHasPriority = true;
  int IdleTimeOut = 250;
  bool OnlyWhenIdle = true;
};

}  // namespace tk
