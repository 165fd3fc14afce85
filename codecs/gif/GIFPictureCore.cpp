// TGIFPictureCore.
#include "codecs/gif/GIFPictureCore.h"

#include <algorithm>
#include <thread>

#include "codecs/gif/GIFPainter.h"
#include "codecs/gif/GIFStreamIO.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Holds the object tree of one GIF, moves it to and from streams, and starts and stops the
// painters that play it. Loading fills the header, then the frames, then grows the screen around
// them before the trailer is read. Painters are shared with other threads through PainterList,
// whose lock guards the walk over them. Stopping is a request followed by a wait, because a
// threaded painter takes itself off the list.
TGIFPictureCore::TGIFPictureCore()
    : Frames(std::make_unique<TGIFImageList>(this)), HeaderItem(std::make_unique<TGIFHeader>(this)) {}

TGIFPictureCore::~TGIFPictureCore() {
  StopAllPainters();
  {
    // Painters without a thread may still be listed after the stop, so their borrowed pointer is
    // cut before the picture goes.
    TThreadListLock list(PainterList);
    for (int i = 0; i < list->Count(); ++i) static_cast<TGIFPainter*>(list->Items(i))->Picture = nullptr;
  }
  // Done while the members still exist: a frame's destructor reaches back to Picture->Frames and
  // AllocatedPixels.
  Frames->Clear();
}

void TGIFPictureCore::DropBitmap() {
  if (OwnPainter) OwnPainter->RequestStop();
}

TGIFPainter* TGIFPictureCore::StartPainter(TGIFPainter** slot, std::unique_ptr<TGIFPaintSink> sink,
                                           Word options) {
  if (slot) *slot = nullptr;
  if (IsEmpty()) return nullptr;
  if (Frames->Count() == 1) options &= static_cast<Word>(~(poThreaded | poAnimate));
  std::unique_ptr<TGIFPainterClock> clock =
      ClockFactory ? ClockFactory() : std::make_unique<TSystemPainterClock>();
  auto* painter = Create<TGIFPainter>(this, options, std::move(sink), std::move(clock), slot);
  PainterList.Add(painter);
  painter->OnAnimationStart = OnAnimationStart;
  painter->OnFramePaint = OnFramePaint;
  painter->OnFramePainted = OnFramePainted;
  painter->OnAnimationLoop = OnAnimationLoop;
  painter->OnAnimationEnd = OnAnimationEnd;
  if (painter->Threaded()) {
    try {
      painter->SetPriority(PainterPriority);
    } catch (const EThread&) {
      // A priority the system refuses leaves the painter at the normal one.
    }
    return painter;
  }
  // RunInline releases the painter, so the caller's slot must not go on naming it.
  if (slot) *slot = nullptr;
  painter->RunInline();
  return nullptr;
}

namespace {
// Lets the painters that are ending run their synchronised calls (the main thread) or their time.
void LetPaintersEnd() {
  // A threaded painter may be blocked in a synchronised call that only the main thread can serve;
  // waiting here without serving it would never end.
  if (IsMainThread())
    CheckSynchronize(1);
  else
    std::this_thread::yield();
}
}  // namespace

void TGIFPictureCore::StopAllPainters() {
  for (;;) {
    int threaded = 0;
    {
      // The lock is dropped before each wait, since a painter needs it to leave the list.
      TThreadListLock list(PainterList);
      if (list->Count() == 0) break;
      for (int i = list->Count() - 1; i >= 0; --i) {
        auto* painter = static_cast<TGIFPainter*>(list->Items(i));
        painter->RequestStop();
        if (painter->Threaded()) ++threaded;
      }
    }
    // Painters without a thread are asked but not awaited: one may be running further up this same
    // call stack and could not end until we return.
    if (threaded == 0) break;
    LetPaintersEnd();
  }
  DropBitmap();
}

void TGIFPictureCore::StopOwnPainter() {
  for (;;) {
    {
      TThreadListLock list(PainterList);
      if (!OwnPainter) break;
      OwnPainter->RequestStop();
      if (!OwnPainter->Threaded()) break;
    }
    LetPaintersEnd();
  }
  DropBitmap();
}

void TGIFPictureCore::ReportWarning(TObject* sender, int severity, const AnsiString& message) {
  if (OnWarning) OnWarning(sender, severity, message);
}

void TGIFPictureCore::ReadStream(TStream* stream) {
  const Int64 start = stream->Position();
  // Runs on an error as well, and is dismissed only after the trailer has been read.
  ScopeGuard restore([&] { stream->SetPosition(start); });
  HeaderItem->LoadFromStream(stream);
  Frames->LoadFromStream(stream, this);
  FitScreenToFrames();
  TGIFTrailer trailer(this);
  trailer.LoadFromStream(stream);
  restore.Dismiss();
}

void TGIFPictureCore::WriteStream(TStream* stream) {
  HeaderItem->SaveToStream(stream);
  Frames->SaveToStream(stream);
  TGIFTrailer trailer(this);
  trailer.SaveToStream(stream);
}

void TGIFPictureCore::ClearTree() {
  Frames->Clear();
  HeaderItem->Clear();
  HeaderItem->UpdatePackedFields();
}

TGIFVersion TGIFPictureCore::Version() const {
  TGIFVersion version = vnUnknown;
  // Stops at the first frame that needs vn89a, as no frame asks for more.
  for (int i = 0; i < Frames->Count() && version != vn89a; ++i)
    version = std::max(version, Frames->Frame(i)->RequiredVersion());
  return version;
}

int TGIFPictureCore::ColorResolution() const {
  int result = HeaderItem->ColorResolution();
  for (int i = 0; i < Frames->Count(); ++i) result = std::max(result, Frames->Frame(i)->ColorResolution());
  return result;
}

int TGIFPictureCore::BitsPerPixel() const {
  int result = HeaderItem->IndexBits();
  for (int i = 0; i < Frames->Count(); ++i) result = std::max(result, Frames->Frame(i)->IndexBits());
  return result;
}

void TGIFPictureCore::FitScreenToFrames() {
  TGIFScreenDescriptor& s = HeaderItem->ScreenDescriptor;
  // The screen only grows: a frame at left 10 and 100 wide turns a width of 80 into 110, while 200
  // stays 200.
  for (int i = 0; i < Frames->Count(); ++i) {
    const TGIFSubImage* frame = Frames->Frame(i);
    s.ScreenWidth = std::max(s.ScreenWidth, frame->Left() + frame->Width());
    s.ScreenHeight = std::max(s.ScreenHeight, frame->Top() + frame->Height());
  }
}

}  // namespace tk
