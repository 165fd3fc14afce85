// TGIFPainter.
#include "codecs/gif/GIFPainter.h"

#include <algorithm>

#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Plays a picture's frames on a sink, either on its own thread or inside the caller's call. Launch
// resumes the thread, while RunInline does the whole run and frees the painter; both ways lead
// through RunLoop and EndHandler. RunLoop waits, fires events and paints, passing each event and
// paint through SyncCall, which moves it to the main thread when there is a separate one. Stopping
// is cooperative: RequestStop sets the terminated flag, and the loop tests it after each call that
// may have changed it.
TK_IMPLEMENT_CLASS(TGIFPainter, TThread)

TGIFPainter::TGIFPainter(TGIFPictureCore* picture, Word options, std::unique_ptr<TGIFPaintSink> sink,
                         std::unique_ptr<TGIFPainterClock> clock, TGIFPainter** slot)
    : TThread(true),
      Picture(picture),
      PaintOptions(options),
      SpeedPercent(picture->SpeedPercent),
      OwnerSlot(slot),
      Sink(std::move(sink)),
      Clock(std::move(clock)) {
  if (slot) *slot = this;
  // A threaded painter frees itself at its end; an inline one is freed by RunInline.
  SetFreeOnTerminate(Threaded());
  OnTerminate = TNotifyEvent(this, &TGIFPainter::EndHandler);
}

TGIFPainter::~TGIFPainter() = default;

void TGIFPainter::Launch() {
  if (Threaded()) Resume();
}

// Without a thread the flag is enough, as the loops poll it. A thread may be waiting, suspended or
// starved, so it is woken, raised to normal priority and resumed to reach its next check.
void TGIFPainter::RequestStop() {
  Terminate();
  if (!Threaded()) return;
  Clock->Wake();
  if (Priority() < tpNormal) {
    try {
      SetPriority(tpNormal);
    } catch (const EThread&) {
    }
  }
  if (Suspended() || !Finished()) Resume();
}

void TGIFPainter::RunInline() {
  Execute();
  EndHandler(this);
  // Taken out before the painter is freed, because the member goes with it.
  std::unique_ptr<Exception> error = std::move(PendingException);
  Free(this);
  if (error) error->Rethrow();
}

void TGIFPainter::Execute() {
  try {
    RunLoop();
  } catch (const Exception& e) {
    // Ends the animation; a painter without a thread raises it again where it was started.
    Terminate();
    PendingException = e.Clone();
  }
}

void TGIFPainter::RunLoop() {
  // Set only to enter the loop the first time; it is cleared inside, and a later request starts
  // the animation over from frame 0.
  RestartRequested = true;
  while (RestartRequested && !Terminated()) {
    ActiveFrame = 0;
    CallEvent(OnAnimationStart);
    HasPainted = false;
    RestartRequested = false;
    int loopsLeft = 1, loopStart = 0;
    bool loopSeen = false;
    int delay = Threaded() ? 0 : 1;
    PreviousDisposal = 1;
    Cardinal lastTick = Clock->Now();
    Longint lag = 0;
    while ((loopsLeft != 0 || (PaintOptions & poLoopForever)) && !Terminated() && !RestartRequested) {
      ActiveFrame = loopStart;
      if (HasPainted) CallEvent(OnAnimationLoop);
      for (;;) {
        if (!Picture || ActiveFrame >= Picture->Frames->Count() || ActiveFrame < 0 || Terminated() ||
            RestartRequested)
          break;
        TGIFSubImage* frame = Picture->Frames->Frame(ActiveFrame);
        if (frame->IsEmpty()) break;
        WaitBeforeFrame(delay, lastTick, lag);
        if (Terminated()) break;
        CallEvent(OnFramePaint);
        if (Terminated()) break;
        CurrentDisposal = dpKeep;
        for (int i = 0; i < frame->ExtensionList->Count(); ++i) {
          TGIFExtension* extension = frame->ExtensionList->Extension(i);
          if (auto* loop = dynamic_cast<TGIFAppExtNSLoop*>(extension); loop && !loopSeen) {
            loopSeen = true;
            // -1 is never counted down and so runs endlessly. A LoopCount of 3 gives three passes,
            // the current one included, and later passes begin at the frame holding the extension.
            loopsLeft =
                Threaded() && (loop->LoopCount == 0 || (PaintOptions & poLoopForever)) ? -1 : loop->LoopCount;
            loopStart = ActiveFrame;
          } else if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(extension)) {
            CurrentDisposal = gce->DisposalMethod();
          }
        }
        SyncCall(TThreadMethod(this, &TGIFPainter::DoPaint));
        PreviousDisposal = CurrentDisposal;
        if (Terminated()) break;
        delay = FallbackDelay;
        if (frame->GraphicControlExtension && frame->GraphicControlExtension->DelayHundredths() > 0) {
          delay = std::max<int>(frame->GraphicControlExtension->DelayHundredths(), ShortestDelay);
          if (!Threaded()) delay = std::min(delay, LongestDelay);
        }
        const int remembered = ActiveFrame;
        CallEvent(OnFramePainted);
        if (Terminated()) break;
        // An event handler may have moved ActiveFrame; only an untouched position advances.
        if (ActiveFrame == remembered) ++ActiveFrame;
        if (!(PaintOptions & poAnimate)) break;
      }
      if (loopsLeft > 0) --loopsLeft;
      if (!((PaintOptions & poAnimate) && (PaintOptions & poLoop))) break;
    }
    if (Terminated()) break;
  }
  ActiveFrame = -1;
  // SyncCall does nothing once terminated, so a stopped painter does not fire this event.
  CallEvent(OnAnimationEnd);
}

void TGIFPainter::WaitBeforeFrame(int delay, Cardinal& lastTick, Longint& lag) {
  if (delay < 1) {
    Clock->YieldNow();
    return;
  }
  Sink->PrepareFrame(this, ActiveFrame);
  const Cardinal now = Clock->Now();
  Int64 wait;
  if (SpeedPercent <= 0) {
    wait = Threaded() ? Int64{TGIFPainterClock::Infinite} : Int64{LongestDelay} * DelayUnitMs;
  } else {
    // Half of the time the previous frame took to render and paint comes off this wait.
    const Longint spent = static_cast<Longint>(now - (lastTick + static_cast<Cardinal>(lag))) / 2;
    // lastTick + lag is when the last wait was due to end, so the time since then is the work
    // done. For a delay of 100 ms, 40 ms of work and 200 percent speed, the wait is (100 - 20) *
    // 100 / 200 = 40 ms.
    wait = MulDiv(delay * DelayUnitMs - spent, 100, SpeedPercent);
    lag = static_cast<Longint>(wait);
  }
  lastTick = now;
  if (Threaded()) {
    if (SpeedPercent < 0 || (wait <= 0 && SpeedPercent != 0)) return;
    if (Clock->Wait(SpeedPercent == 0 ? TGIFPainterClock::Infinite : static_cast<Cardinal>(wait))) {
      lag = 0;
      lastTick = Clock->Now();
    }
    return;
  }
  // At least one round, so messages are handled for each frame waited for. Slices of up to 100 ms
  // let a stop or restart take effect early: 250 ms sleeps as 100, 100 and 50.
  wait = std::max<Int64>(wait, 1);
  while (wait > 0 && !Terminated() && !RestartRequested) {
    const Cardinal start = Clock->Now();
    Clock->Sleep(static_cast<Cardinal>(std::min<Int64>(wait, 100)));
    wait -= static_cast<Cardinal>(Clock->Now() - start);
    Sink->HandleMessages(this);
  }
}

void TGIFPainter::SyncCall(TThreadMethod method) {
  if (Terminated()) return;
  if (Threaded())
    Synchronize(method);
  else
    method();
}

void TGIFPainter::CallEvent(const TNotifyEvent& event) {
  if (!event) return;
  // Kept in a field because the synchronised method takes no arguments.
  FCurrentEvent = event;
  SyncCall(TThreadMethod(this, &TGIFPainter::DoCallEvent));
  FCurrentEvent = nullptr;
}

void TGIFPainter::DoCallEvent() {
  if (FCurrentEvent) FCurrentEvent(this);
}

void TGIFPainter::DoPaint() {
  Sink->PaintFrame(this);
  // A sink that found its target gone terminated the painter instead of painting.
  if (!Terminated()) HasPainted = true;
}

void TGIFPainter::EndHandler(TObject*) {
  if (FEnded) return;
  FEnded = true;
  if (Picture) {
    {
      TThreadListLock list(Picture->PainterList);
      // The slot is cleared only while it still points here; another painter may have taken it
      // over.
      if (OwnerSlot && *OwnerSlot == this) *OwnerSlot = nullptr;
      list->Remove(this);
    }
    Picture = nullptr;
  }
  Sink.reset();
}

}  // namespace tk
