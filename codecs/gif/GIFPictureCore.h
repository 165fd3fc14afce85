// TGIFPictureCore: the portable part of a GIF picture: the object tree of one GIF file (header, frames),
// its loading and saving, the warning event and the picture-wide settings the tree consults. The
// Windows picture class (TGIFImage) adds drawing, palettes, the clipboard and the painters on top.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "codecs/gif/ColorReduction.h"
#include "codecs/gif/GIFHeader.h"
#include "codecs/gif/GIFSubImage.h"
#include "codecs/gif/GIFTypes.h"
#include "toolkit/classes/Thread.h"
#include "toolkit/rtl/List.h"

namespace tk {

class TStream;
class TGIFPainter;
class TGIFPaintSink;
class TGIFPainterClock;

enum class TGIFProgressStage : Byte { Starting, Running, Ending };

// Optimisation steps.
constexpr Byte opCrop = 0x01;          // transparent borders are cut off
constexpr Byte opMergeFrames = 0x02;   // pixels that repeat the previous frame become transparent
constexpr Byte opCleanup = 0x04;       // needless extensions and empty frames go
constexpr Byte opSortColors = 0x08;    // colour tables are sorted by use
constexpr Byte opReduceColors = 0x10;  // (no reduction is made here)

// Cuts a transparent frame down to its opaque pixels; one without any becomes empty.
void CropTransparent(TGIFSubImage* frame);
// Makes the pixels of `frame` that show what `previous` shows beneath them transparent.
void MergeWithPrevious(TGIFSubImage* frame, TGIFSubImage* previous);
// Makes the pixels whose mask byte is not 0 transparent (`maskRow` gives the frame's rows of one byte a
// pixel, top row first) through a new black entry of the local table, after sorting it by use. A table
// that is empty or full has no room and the frame stays as it is; without any such pixel the entry goes
// again.
void ApplyMaskRows(TGIFSubImage* frame, const std::function<const Byte*(int row)>& maskRow);

class TGIFPictureCore {
 public:
  TGIFPictureCore();
  virtual ~TGIFPictureCore();
  TGIFPictureCore(const TGIFPictureCore&) = delete;
  TGIFPictureCore& operator=(const TGIFPictureCore&) = delete;

  // Every warning of the codec comes here, with severity 1; calls OnWarning when it is set.
  virtual void ReportWarning(TObject* sender, int severity, const AnsiString& message);
  // Progress of long operations; the picture class forwards it to the graphic's progress event.
  virtual void ReportProgress(TGIFProgressStage, Byte /*percent*/, bool /*redrawNow*/,
                              std::string_view /*msg*/) {}
  // The end of a frame's rendering (`failed` when an error is passing), reported as progress.
  virtual void RenderingEnded(TGIFSubImage*, bool failed, std::string_view msg) {
    ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, false, msg);
  }
  // The global colour table changed: a cached palette is stale.
  virtual void PaletteChanged() {}
  // A frame has just been read (the picture may render it at once).
  virtual void FrameLoaded(TGIFSubImage*) {}
  // What is drawn is stale: the picture's own painter is asked to stop and its bitmap goes.
  virtual void DropBitmap();

  // Makes a painter of this picture for one target (`sink`) and lists it; it names itself in `slot`.
  // With one frame the painter neither animates nor gets a thread. A threaded painter is returned for the
  // caller to Launch; one without a thread runs to its end here, and none is returned.
  TGIFPainter* StartPainter(TGIFPainter** slot, std::unique_ptr<TGIFPaintSink> sink, Word options);
  // Asks every painter to stop and waits until the threaded ones have left the list, serving their
  // synchronised calls meanwhile when called on the main thread; then DropBitmap.
  void StopAllPainters();
  // The same for OwnPainter alone.
  void StopOwnPainter();

  // Reads a whole GIF stream into the cleared tree: header, frames, screen fitting and trailer. On
  // failure the stream goes back to where it started and the error passes on.
  void ReadStream(TStream* stream);
  // Writes header, frames and trailer.
  void WriteStream(TStream* stream);
  // Removes every frame and the global table; the screen becomes 0 x 0.
  void ClearTree();

  // Shrinks and simplifies a multi-frame picture (opCrop, opMergeFrames, opCleanup, opSortColors; colours
  // are not reduced here).
  void OptimizeFrames(Byte options, TReductionMethod reductionMethod);

  // The highest version any frame needs; vnUnknown without frames.
  TGIFVersion Version() const;
  int ColorResolution() const;
  int BitsPerPixel() const;  // the largest IndexBits of the header and every frame
  // Frames are rendered dithered to the 216-colour cube: poDither, and on a palette display only when
  // poAutoDither is set too.
  bool DoDither() const {
    return (DrawOptions & poDither) && (!(DrawOptions & poAutoDither) || PaletteDisplay);
  }
  // Grows the logical screen to contain every frame.
  void FitScreenToFrames();
  Longint ScreenWidth() const { return HeaderItem->ScreenDescriptor.ScreenWidth; }
  Longint ScreenHeight() const { return HeaderItem->ScreenDescriptor.ScreenHeight; }
  TGIFGlobalColorMap* GlobalColorTable() const { return HeaderItem->ColorTable.get(); }
  bool IsEmpty() const { return Frames->Count() == 0; }

  // The painters of this picture, each removing itself when it ends; the lock between the picture and
  // its painters.
  TThreadList PainterList;
  TGIFPainter* OwnPainter = nullptr;
  Word DrawOptions = DefaultDrawOptions;
  Longint SpeedPercent = 100;  // 0 pauses a threaded animation, negative plays without waits
  TThreadPriority PainterPriority = tpNormal;
  TNotifyEvent OnAnimationStart, OnFramePaint, OnFramePainted, OnAnimationLoop, OnAnimationEnd;
  // Makes each new painter's clock; the system's when not set.
  std::function<std::unique_ptr<TGIFPainterClock>()> ClockFactory;

  std::unique_ptr<TGIFImageList> Frames;
  std::unique_ptr<TGIFHeader> HeaderItem;
  TGIFEncoding FrameEncoding = ecLZW;
  TGIFWarning OnWarning;
  // Pixels allocated by the frames of this picture, against PixelBudget (MaxPicturePixels unless a
  // caller that expects small pictures sets less).
  Int64 AllocatedPixels = 0;
  Int64 PixelBudget = MaxPicturePixels;

  // Codec-wide: render every frame as soon as it is read.
  static inline bool RenderOnLoad = false;
  // Codec-wide: the screen shows at most 256 colours through a palette (set once at start-up).
  static inline bool PaletteDisplay = false;
};

}  // namespace tk
