// TGIFPainter: plays the frames of one GIF picture onto one target, in a thread of its own or inside
// the call that starts it, with the frame delays, loop counts and disposal methods of the file. What a
// frame is painted on is the paint sink's business; the waits go through the painter's clock.
#pragma once

#include <atomic>
#include <memory>

#include "codecs/gif/GIFPainterClock.h"
#include "codecs/gif/GIFTypes.h"
#include "toolkit/classes/Thread.h"

namespace tk {

class TGIFPictureCore;
class TGIFPainter;

// Delays are in hundredths of a second, as in the graphic control extension.
constexpr int DelayUnitMs = 12;     // milliseconds waited per unit at 100 percent
constexpr int FallbackDelay = 10;   // a frame without a delay
constexpr int ShortestDelay = 3;    // smaller non-zero delays are raised to it
constexpr int LongestDelay = 1000;  // the longest of a painter without a thread; the pause at speed 0

// What a painter paints on.
class TGIFPaintSink {
 public:
  virtual ~TGIFPaintSink() = default;
  // On the painter's own thread before it waits: the frame can be made ready (rendered) there, from the
  // frames' data alone; canvases, system objects and the frames' caches are the main thread's.
  virtual void PrepareFrame(TGIFPainter*, int /*frame*/) {}
  // On the main thread: paints the painter's ActiveFrame with its CurrentDisposal.
  virtual void PaintFrame(TGIFPainter* painter) = 0;
  // A painter without a thread handles the thread's waiting messages between its sleeps.
  virtual void HandleMessages(TGIFPainter*) {}
};

class TGIFPainter : public TThread {
  TK_CLASS(TGIFPainter)

  // Created suspended, listed by the picture (TGIFPictureCore::StartPainter); `slot`, when given, is a
  // reference that names this painter until it ends.
  TGIFPainter(TGIFPictureCore* picture, Word options, std::unique_ptr<TGIFPaintSink> sink,
              std::unique_ptr<TGIFPainterClock> clock, TGIFPainter** slot);
  ~TGIFPainter() override;

  bool Threaded() const { return PaintOptions & poThreaded; }
  // Lets a threaded painter run; nothing otherwise.
  void Launch();
  // Ends the painter soon: its wait is cut short, a suspended thread resumes to end.
  void RequestStop();
  // Runs a painter without a thread to its end in the calling thread and releases it; an error the loop
  // caught is raised again here.
  void RunInline();

  TGIFPictureCore* Picture;  // borrowed; none once the painter has left the picture
  Word PaintOptions;
  Longint SpeedPercent;
  std::atomic<int> ActiveFrame{-1};
  Byte CurrentDisposal = 0, PreviousDisposal = 0;
  std::atomic<bool> RestartRequested{false};
  std::atomic<bool> HasPainted{false};
  TGIFPainter** OwnerSlot;
  std::unique_ptr<TGIFPaintSink> Sink;
  std::unique_ptr<TGIFPainterClock> Clock;
  std::unique_ptr<Exception> PendingException;

  TNotifyEvent OnAnimationStart, OnFramePaint, OnFramePainted, OnAnimationLoop, OnAnimationEnd;

 protected:
  void Execute() override;

 private:
  void RunLoop();
  void WaitBeforeFrame(int delay, Cardinal& lastTick, Longint& lag);
  void SyncCall(TThreadMethod method);
  void CallEvent(const TNotifyEvent& event);
  void DoCallEvent();
  void DoPaint();
  void EndHandler(TObject* sender);

  TNotifyEvent FCurrentEvent;
  bool FEnded = false;
};

}  // namespace tk
