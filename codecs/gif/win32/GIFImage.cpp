// TGIFImage, its painters' canvas targets and its registration.
#include "codecs/gif/win32/GIFImage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_map>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPainter.h"
#include "codecs/gif/win32/DIB.h"
#include "codecs/gif/win32/GIFDrawing.h"
#include "codecs/gif/win32/GIFFrameBitmap.h"
#include "codecs/gif/win32/GIFMasks.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "codecs/gif/win32/GIFReduction.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

TK_IMPLEMENT_CLASS(TGIFImage, TGraphic)

namespace {

constexpr std::string_view sObjectNotSupported = "Object type not supported for operation";
constexpr std::string_view sNoColorTable = "No global or local color table defined";
constexpr std::string_view sUnsupportedClipboard = "Unsupported clipboard format";
constexpr std::string_view sClipboardFailed = "Failed to store GIF on clipboard";
constexpr std::string_view sCopying = "Copying...";
constexpr std::string_view sConverting = "Converting...";

// What lies on a canvas under `r`, as an image buffer.
TImageBuffer CaptureCanvas(TCanvas* canvas, const TRect& r) {
  TImageBuffer image;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0 || Int64{w} * h > MaxFramePixels) return image;
  image.SetSize(w, h);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return image;
  ScopeGuard freeDib([&] { DeleteObject(dib); });
  HDC memory = CreateCompatibleDC(canvas->Handle());
  ScopeGuard freeDc([&] { DeleteDC(memory); });
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, canvas->Handle(), r.Left, r.Top, SRCCOPY);
  SelectObject(memory, old);
  GdiFlush();
  const auto* in = static_cast<const Byte*>(bits);
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    image.Pixels[4 * i] = in[4 * i + 2];
    image.Pixels[4 * i + 1] = in[4 * i + 1];
    image.Pixels[4 * i + 2] = in[4 * i];
    image.Pixels[4 * i + 3] = 255;
  }
  return image;
}

// Whether a painter with these options needs the animation composed in memory: some frame is disposed
// of (its area restored to the background or to what lay under it), or the background comes back at
// every pass. Otherwise each frame is simply drawn over the last.
bool NeedsBuffers(const TGIFPictureCore* picture, Word options) {
  if (options & poRestoreAtLoop) return true;
  for (int i = 0; i < picture->Frames->Count(); ++i)
    if (const auto* control = picture->Frames->Frame(i)->GraphicControlExtension) {
      const Byte method = control->DisposalMethod();
      if (method == dpRestoreBackground || method == dpRestorePrevious) return true;
    }
  return false;
}

// A painter's target. Frames are drawn straight onto it, or, when frames are disposed of, the animation
// is composed in memory as the disposal methods say and each frame's screen drawn over the background
// (what lay under the target, or the background colour).
class TGIFCanvasSink : public TGIFPaintSink {
 public:
  TGIFCanvasSink(TGIFImage* picture, TCanvas* canvas, const TRect& r, Word options, TColor background)
      : Canvas(canvas),
        Rect(r),
        FPicture(picture),
        FOptions(options),
        FColor(background),
        FBuffered(NeedsBuffers(picture, options)),
        FDither(picture->DoDither()) {
    if (FBuffered) FComposer = std::make_unique<TGIFComposer>(picture);
    if (FBuffered && (options & poTransparent)) FBackground = CaptureCanvas(canvas, r);
    if (options & poCheckCanvas) FWatchedDC = canvas->Handle();
  }

  // On the painter's thread, before it waits for the frame's turn: what the frame needs short of drawing
  // is made there (the screen composed up to it, or its rows rendered), so that the main thread only
  // draws. Only the sink's own state and the frames' data are read here; the frames' caches and every
  // system object stay the main thread's. The main thread does it all itself when nothing was prepared.
  void PrepareFrame(TGIFPainter*, int index) override {
    FPrepared = -1;
    if (index < 0 || index >= FPicture->Frames->Count()) return;
    if (FBuffered)
      ComposeUpTo(index);
    else if (FInstalled.contains(index))
      return;  // the frame's cache has its bitmap from an earlier pass
    else
      FRendering = RenderFrameIndices(FPicture->Frames->Frame(index), FDither);
    FPrepared = index;
  }

  void PaintFrame(TGIFPainter* painter) override {
    if (painter->Terminated()) return;
    // The target's device context went away (its window or bitmap was freed): nothing to paint on. Direct
    // painting checks too, or an endless animation would go on drawing on nothing.
    if (FWatchedDC && GetObjectType(FWatchedDC) == 0) {
      painter->Terminate();
      return;
    }
    if (FBuffered)
      PaintBuffered(painter);
    else
      PaintDirect(painter);
  }

  // The active frame drawn over what the target shows.
  void PaintDirect(TGIFPainter* painter) {
    const int index = painter->ActiveFrame;
    if (index < 0 || index >= FPicture->Frames->Count()) return;
    TGIFSubImage* frame = FPicture->Frames->Frame(index);
    if (FPrepared == index) InstallPreparedRendering(frame, FRendering);
    FPrepared = -1;
    FRendering = {};
    DrawFrame(frame, Canvas, Rect, FOptions & poTransparent, FOptions & poTile);
    FInstalled.insert(index);
    painter->HasPainted = true;
  }

  // The screen with the frames up to `index` composed: from a clear screen at frame 0 when the composer
  // is past it or each pass starts on the background, else from where the composer stands.
  const TImageBuffer& ComposeUpTo(int index) {
    if (index == 0 && (FComposer->NextFrame() != 0 || (FOptions & poRestoreAtLoop)))
      FComposer->Restart();
    else if (FComposer->NextFrame() != index)
      FComposer->SeekTo(index);
    return FComposer->ComposeNext();
  }

  // The screen composed up to the active frame, drawn over the restored background.
  void PaintBuffered(TGIFPainter* painter) {
    const int index = painter->ActiveFrame;
    const TImageBuffer& screen = FPrepared == index ? FComposer->Screen() : ComposeUpTo(index);
    FPrepared = -1;
    RestoreBackground();
    if (FOptions & poTile)
      ForEachTile(Rect, Rect.Left, Rect.Top, screen.Width, screen.Height, [&](int x, int y) {
        DrawImageBuffer(Canvas, {x, y, x + screen.Width, y + screen.Height}, screen, true);
      });
    else
      DrawImageBuffer(Canvas, Rect, screen, true);
    painter->HasPainted = true;
  }

  // The target's area goes back to its background: what lay under it when the painter began with
  // poTransparent, else the background colour.
  void RestoreBackground() {
    if (FOptions & poTransparent) {
      DrawImageBuffer(Canvas, Rect, FBackground, false);
    } else {
      Canvas->Brush()->SetColor(FColor);
      Canvas->FillRect(Rect);
    }
  }

  void HandleMessages(TGIFPainter* painter) override {
    MSG msg;
    while (!painter->Terminated() && !painter->RestartRequested &&
           PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        painter->Terminate();
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  TCanvas* Canvas;  // borrowed: the canvas drawn on
  TRect Rect;

 private:
  TGIFImage* FPicture;
  Word FOptions;
  TColor FColor;
  bool FBuffered;
  bool FDither;
  std::unique_ptr<TGIFComposer> FComposer;  // with FBuffered only
  // The frame PrepareFrame made ready (-1: none) and, painting directly, its rendering; the frames
  // whose bitmaps were made, which later passes need not render again.
  int FPrepared = -1;
  TFrameRendering FRendering;
  std::set<int> FInstalled;
  TImageBuffer FBackground;
  HDC FWatchedDC = nullptr;  // with poCheckCanvas: the context the target had when painting began
};

}  // namespace

Word TGIFImage::ClipboardFormat() {
  static const Word format = static_cast<Word>(RegisterClipboardFormatA("GIF Image"));
  return format;
}

TGIFImage::TGIFImage() { Clear(); }

TGIFImage::~TGIFImage() {
  StopAllPainters();
  {
    TThreadListLock list(PainterList);
    for (int i = 0; i < list->Count(); ++i) static_cast<TGIFPainter*>(list->Items(i))->Picture = nullptr;
  }
  CachedBitmap.reset();
  if (FPaletteCache) DeleteObject(FPaletteCache);
}

void TGIFImage::ReportProgress(TGIFProgressStage stage, Byte percent, bool redrawNow, std::string_view msg) {
  static constexpr TProgressStage stages[] = {psStarting, psRunning, psEnding};
  Progress(this, stages[static_cast<int>(stage)], percent, redrawNow, TRect{}, AnsiString(msg));
}

void TGIFImage::RenderingEnded(TGIFSubImage* frame, bool failed, std::string_view msg) {
  ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, PaletteModified(), msg);
  if (PaletteModified()) Changed(frame);
}

void TGIFImage::DropBitmap() {
  TGIFPictureCore::DropBitmap();
  CachedBitmap.reset();
}

void TGIFImage::Clear() {
  StopAllPainters();
  DropBitmap();
  ClearTree();
  SetPalette(nullptr);
}

void TGIFImage::SetDrawOptions(Word value) {
  if (value == DrawOptions) return;
  if (OwnPainter) OwnPainter->RequestStop();
  DrawOptions = value;
  ResetDrawingCaches();
  Changed(this);
}

void TGIFImage::ResetDrawingCaches() {
  DropBitmap();
  SetPalette(nullptr);
  for (int i = 0; i < Frames->Count(); ++i) {
    Frames->Frame(i)->DropRenderedBitmap();
    SetFramePalette(Frames->Frame(i), nullptr);
  }
  if (GlobalColorTable()->Count == 0 && Frames->Count() == 1) {
    TGIFLocalColorMap* local = Frames->Frame(0)->ColorTable.get();
    GlobalColorTable()->Assign(local);
    local->Clear();
  }
}

void TGIFImage::SetAnimate(bool value) {
  SetDrawOptions(value ? Word(DrawOptions | poAnimate) : Word(DrawOptions & ~poAnimate));
}

void TGIFImage::LoadFromStream(TStream* stream) {
  ReportProgress(TGIFProgressStage::Starting, 0, false, sLoading);
  bool failed = true;
  ScopeGuard ending([&] { ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, true, sLoading); });
  Clear();
  ReadStream(stream);
  failed = false;
}

void TGIFImage::SaveToStream(TStream* stream) {
  ReportProgress(TGIFProgressStage::Starting, 0, false, sSaving);
  bool failed = true;
  ScopeGuard ending([&] { ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, true, sSaving); });
  WriteStream(stream);
  failed = false;
}

void TGIFImage::WriteData(TStream* stream) {
  if (OptimizeOnWriteData)
    OptimizeFrames(opCrop | opMergeFrames | opCleanup | opSortColors | opReduceColors, rdNone);
  TGraphic::WriteData(stream);
}

void TGIFImage::DoSetWidth(int value) {
  for (int i = 0; i < Frames->Count(); ++i)
    if (Frames->Frame(i)->Left() + Frames->Frame(i)->Width() > value) RaiseGIF(sWidthTooSmall);
  if (value == ScreenWidth()) return;
  HeaderItem->ScreenDescriptor.ScreenWidth = value;
  DropBitmap();
  Changed(this);
}

void TGIFImage::DoSetHeight(int value) {
  for (int i = 0; i < Frames->Count(); ++i)
    if (Frames->Frame(i)->Top() + Frames->Frame(i)->Height() > value) RaiseGIF(sHeightTooSmall);
  if (value == ScreenHeight()) return;
  HeaderItem->ScreenDescriptor.ScreenHeight = value;
  DropBitmap();
  Changed(this);
}

HPALETTE TGIFImage::GetPalette() {
  if (FInGetPalette) RaiseGIF(sNoColorTable);
  TemporaryChange<bool> busy(FInGetPalette, true);
  if (CachedBitmap && CachedBitmap->Palette()) return CachedBitmap->Palette();
  if (FPaletteCache) return FPaletteCache;
  if (DoDither())
    FPaletteCache = MakePaletteHandle(NetscapePalette(), 0);
  else if (GlobalColorTable()->Count > 0)
    FPaletteCache = MakePalette(*GlobalColorTable());
  // Frame 0 keeps the palette of its own table; a frame without one would ask this picture again.
  else if (!IsEmpty() && Frames->Frame(0)->ColorTable->Count > 0)
    return GetFramePalette(Frames->Frame(0));
  return FPaletteCache;
}

void TGIFImage::DoSetPalette(HPALETTE value) {
  if (value == FPaletteCache) return;
  if (FPaletteCache) DeleteObject(FPaletteCache);
  FPaletteCache = value;
  if (CachedBitmap && CachedBitmap->Palette() != value) {
    DropBitmap();
    SetPaletteModified(true);
    Changed(this);
  }
}

TColor TGIFImage::AnimationBackground() {
  if (BackgroundFill != clNone) return BackgroundFill;
  if (GlobalColorTable()->Count == 0) return clWindow;
  return static_cast<TColor>(HeaderItem->ScreenBackground());
}

void TGIFImage::EnsureBitmap() {
  if (CachedBitmap) return;
  CachedBitmap = Own(Create<TBitmap>());
  CachedBitmap->SetPixelFormat(pf24bit);
  CachedBitmap->SetSize(ScreenWidth(), ScreenHeight());
  CachedBitmap->OnChange = TNotifyEvent(this, &TGIFImage::BitmapChanged);
}

TBitmap* TGIFImage::PictureBitmap() {
  if (IsEmpty()) return nullptr;
  if (CachedBitmap) return CachedBitmap.get();
  TGIFSubImage* first = Frames->Frame(0);
  if (first->Width() == ScreenWidth() && first->Height() == ScreenHeight()) {
    // Frame 0 covers the screen: its rendering is the picture, with the frame's own palette.
    if (TBitmap* rendered = FrameBitmap(first)) {
      CachedBitmap = Own(Create<TBitmap>());
      CachedBitmap->Assign(rendered);
      CachedBitmap->OnChange = TNotifyEvent(this, &TGIFImage::BitmapChanged);
      return CachedBitmap.get();
    }
  }
  EnsureBitmap();
  if (HPALETTE palette = GetPalette()) CachedBitmap->SetPalette(CopyPalette(palette));
  TRect all{0, 0, ScreenWidth(), ScreenHeight()};
  CachedBitmap->Canvas()->Brush()->SetColor(AnimationBackground());
  CachedBitmap->Canvas()->FillRect(all);
  DrawFrame(first, CachedBitmap->Canvas(), all, false, false);
  return CachedBitmap.get();
}

void TGIFImage::DrawTiled(TCanvas* canvas, const TRect& r, TBitmap* bitmap) {
  if (!bitmap) return;
  if (!(DrawOptions & poTile)) {
    canvas->StretchDraw(r, bitmap);
    return;
  }
  ForEachTile(r, r.Left, r.Top, ScreenWidth(), ScreenHeight(),
              [&](int x, int y) { canvas->Draw(x, y, bitmap); });
}

void TGIFImage::Draw(TCanvas* canvas, const TRect& r) {
  if (FInDraw || IsEmpty()) return;
  TemporaryChange<bool> drawing(FInDraw, true);
  if (Frames->Count() == 1 || !(DrawOptions & poAnimate)) {
    const int index = FixedFrame >= 0 && FixedFrame < Frames->Count() ? FixedFrame : 0;
    DrawFrame(Frames->Frame(index), canvas, r, DrawOptions & poTransparent, DrawOptions & poTile);
    return;
  }
  if (CachedBitmap && !(DrawOptions & poDirect)) {
    DrawTiled(canvas, r, PictureBitmap());
    return;
  }
  TThreadListLock list(PainterList);
  if (OwnPainter) {
    auto* sink = dynamic_cast<TGIFCanvasSink*>(OwnPainter->Sink.get());
    if (sink && sink->Canvas == canvas && sink->Rect == r) return;
  }
  StopOwnPainter();
  TCanvas* target = canvas;
  TRect targetRect = r;
  if (!(DrawOptions & poDirect)) {
    EnsureBitmap();
    target = CachedBitmap->Canvas();
    targetRect = {0, 0, ScreenWidth(), ScreenHeight()};
    target->CopyRect(targetRect, canvas, r);
  }
  if (targetRect.Right <= targetRect.Left || targetRect.Bottom <= targetRect.Top) return;
  TGIFPainter* painter = StartPainter(
      &OwnPainter,
      std::make_unique<TGIFCanvasSink>(this, target, targetRect, DrawOptions, AnimationBackground()),
      DrawOptions);
  if (!painter) {
    if (!(DrawOptions & poDirect)) DrawTiled(canvas, r, PictureBitmap());
    return;
  }
  painter->Launch();
  if (DrawOptions & poDirect) return;
  while (OwnPainter && !OwnPainter->HasPainted && !OwnPainter->Terminated())
    if (!CheckSynchronize(0)) Sleep(0);
  DrawTiled(canvas, r, PictureBitmap());
}

int TGIFImage::Add(TPersistent* source) {
  TGIFSubImage* frame = nullptr;
  if (auto* given = dynamic_cast<TGIFSubImage*>(source)) {
    frame = given;
  } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
    auto made = Own(Create<TGIFSubImage>(static_cast<TGIFPictureCore*>(this)));
    AssignGraphicToFrame(made.get(), graphic);
    frame = made.release();
  } else {
    RaiseGIF(sObjectNotSupported);
  }
  const int index = Frames->Add(frame);
  DropBitmap();
  Changed(this);
  return index;
}

namespace {

// The graphic drawn at its size on a 24-bit bitmap.
void DrawIntoBitmap(TBitmap* bitmap, TGraphic* graphic) {
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(graphic->Width(), graphic->Height());
  bitmap->Canvas()->Draw(0, 0, graphic);
}

// Icons and metafiles are drawn, other graphics converted by the bitmap; each way is the other's
// fallback.
void GraphicToBitmap(TBitmap* bitmap, TGraphic* graphic) {
  const bool drawFirst = Is<TIcon>(graphic) || Is<TMetafile>(graphic);
  try {
    if (drawFirst)
      DrawIntoBitmap(bitmap, graphic);
    else
      bitmap->Assign(graphic);
  } catch (const Exception&) {
    if (drawFirst)
      bitmap->Assign(graphic);
    else
      DrawIntoBitmap(bitmap, graphic);
  }
}

}  // namespace

void TGIFImage::AssignGraphicToFrame(TGIFSubImage* frame, TGraphic* graphic) {
  if (auto* source = dynamic_cast<TBitmap*>(graphic)) {
    AssignBitmapToFrame(frame, source);
    if (source->Transparent() && !frame->IsEmpty()) ApplyMaskBitmap(frame, source->MaskHandle());
    return;
  }
  frame->Clear();
  if (graphic->Empty()) return;
  auto bitmap = Own(Create<TBitmap>());
  GraphicToBitmap(bitmap.get(), graphic);
  AssignBitmapToFrame(frame, bitmap.get());
  if (frame->IsEmpty()) return;
  if (auto* icon = dynamic_cast<TIcon*>(graphic)) {
    ICONINFO info{};
    if (GetIconInfo(icon->Handle(), &info)) {
      TBitmapHandle mask(info.hbmMask), color(info.hbmColor);
      ApplyMaskBitmap(frame, mask.Get());
    }
  } else if (auto* metafile = dynamic_cast<TMetafile*>(graphic)) {
    ApplyMetafileMask(frame, metafile);
  }
}

namespace {

// The colour indices of a bitmap of 1, 4 or 8 bits a pixel (`bits`), top row first; `onRow` hears of
// each row before it is read.
void ReadIndexRows(TBitmap* bitmap, int bits, TGIFSubImage* frame, const std::function<void(int)>& onRow) {
  TDIBReader reader(bitmap, bits == 1 ? pf1bit : bits == 4 ? pf4bit : pf8bit);
  const int w = frame->Width();
  for (int y = 0; y < frame->Height(); ++y) {
    onRow(y);
    const auto* row = static_cast<const Byte*>(reader.RowPointer(y));
    Byte* out = frame->PixelRow(y);
    for (int x = 0; x < w; ++x) {
      if (bits == 1)
        out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
      else if (bits == 4)
        out[x] = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
      else
        out[x] = row[x];
    }
  }
}

// The table is cut to the entries the pixels use, or grown with black to them: a DIB's table is padded
// to its full size, and an index past a short palette still needs an entry.
void FitTableToPixels(TGIFColorMap* table, const TGIFSubImage* frame) {
  const Byte highest = *std::max_element(frame->PixelData.begin(), frame->PixelData.end());
  while (table->Count > highest + 1) table->Delete(table->Count - 1);
  while (table->Count <= highest) table->Add(0);
}

}  // namespace

void TGIFImage::AssignBitmapToFrame(TGIFSubImage* frame, TBitmap* source) {
  frame->Clear();
  if (source->Empty()) return;
  if (Int64{source->Width()} * source->Height() > MaxFramePixels) RaiseGIF(sImageTooLarge);
  // Up to 8 bits a pixel the colours fit a GIF table as they are; deeper bitmaps are reduced to at most
  // 256 colours first (rdNone keeps them, and past 256 the table overflows). A copy is reduced: the
  // reduction converts its bitmap to 24 bits.
  const TPixelFormat given = source->PixelFormat();
  auto rendered = Own(Create<TBitmap>());
  if (given == pf1bit || given == pf4bit || given == pf8bit) {
    rendered->Assign(source);
  } else {
    auto copy = Own(Create<TBitmap>());
    copy->Assign(source);
    rendered = ReduceToPalette(copy.get(), ReductionMethod, DitherMethod, QuantizeBits, nullptr);
    if (rendered->Empty()) return;  // no such reduction or ditherer
  }
  const int w = rendered->Width(), h = rendered->Height();
  frame->SetFrameBounds(0, 0, w, h);
  ReportProgress(TGIFProgressStage::Starting, 0, false, sConverting);
  bool failed = true;
  ScopeGuard ending(
      [&] { ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, PaletteModified(), sConverting); });
  TGIFColorMap* table = frame->ColorTable.get();
  const TPixelFormat format = rendered->PixelFormat();
  const int bits = format == pf1bit ? 1 : format == pf4bit ? 4 : format == pf8bit ? 8 : 24;
  auto onRow = [&](int y) {
    if (y % 32 == 0)
      ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(Int64{y} * 100 / h), false, sConverting);
  };
  if (bits <= 8) {
    // The colour table of the DIB the bitmap holds, else its palette.
    LoadFromDC(*table, rendered->Canvas()->Handle());
    if (table->Count == 0) LoadFromPalette(*table, rendered->Palette());
    ReadIndexRows(rendered.get(), bits, frame, onRow);
    FitTableToPixels(table, frame);
  } else {
    // Exact colours; past 256 the table raises "Color table overflow".
    TDIBReader reader(rendered.get(), pf24bit);
    std::unordered_map<Cardinal, int> seen;
    for (int y = 0; y < h; ++y) {
      onRow(y);
      const auto* row = static_cast<const Byte*>(reader.RowPointer(y));
      Byte* out = frame->PixelRow(y);
      for (int x = 0; x < w; ++x) {
        const Cardinal color = row[3 * x + 2] | (row[3 * x + 1] << 8) | (Cardinal{row[3 * x]} << 16);
        auto it = seen.find(color);
        out[x] =
            static_cast<Byte>(it != seen.end() ? it->second : (seen[color] = table->AddIfMissing(color)));
      }
    }
  }
  // The bitmap the frame was made of is its rendering.
  NewRenderedBitmap(frame)->Assign(rendered.get());
  failed = false;
}

void TGIFImage::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  if (auto* gif = dynamic_cast<TGIFImage*>(source)) {
    Clear();
    OnProgress = gif->OnProgress;
    OnWarning = gif->OnWarning;
    ScopeGuard detach([&] {
      OnProgress = nullptr;
      OnWarning = nullptr;
    });
    ReportProgress(TGIFProgressStage::Starting, 0, false, sCopying);
    bool failed = true;
    ScopeGuard ending([&] { ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, true, sCopying); });
    HeaderItem->Assign(gif->HeaderItem.get());
    PainterPriority = gif->PainterPriority;
    BackgroundFill = gif->BackgroundFill;
    DrawOptions = gif->DrawOptions;
    ReductionMethod = gif->ReductionMethod;
    DitherMethod = gif->DitherMethod;
    FixedFrame = gif->FixedFrame;
    OnAnimationStart = gif->OnAnimationStart;
    OnFramePaint = gif->OnFramePaint;
    OnFramePainted = gif->OnFramePainted;
    OnAnimationLoop = gif->OnAnimationLoop;
    OnAnimationEnd = gif->OnAnimationEnd;
    for (int i = 0; i < gif->Frames->Count(); ++i) {
      auto frame = Own(Create<TGIFSubImage>(static_cast<TGIFPictureCore*>(this)));
      frame->Assign(gif->Frames->Frame(i));
      Frames->Add(frame.release());
      ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(Int64{i + 1} * 100 / gif->Frames->Count()),
                     false, sCopying);
    }
    FitScreenToFrames();
    failed = false;
    Changed(this);
    return;
  }
  if (Is<TGraphic>(source)) {
    Clear();
    Add(source);
    FitScreenToFrames();
    return;
  }
  TGraphic::Assign(source);
}

void TGIFImage::AssignTo(TPersistent* dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
    bitmap->Assign(PictureBitmap());
    return;
  }
  TGraphic::AssignTo(dest);
}

void TGIFImage::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) {
  if (!data) data = GetClipboardData(format);
  if (data && format == ClipboardFormat()) {
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    if (!bytes) RaiseGIF(sUnsupportedClipboard);
    auto stream = Own(Create<TMemoryStream>());
    {
      ScopeGuard unlock([&] { GlobalUnlock(data); });
      stream->WriteBuffer(bytes, static_cast<Longint>(size));
    }
    stream->SetPosition(0);
    LoadFromStream(stream.get());
    return;
  }
  if (data && format == CF_BITMAP) {
    auto bitmap = Own(Create<TBitmap>());
    bitmap->LoadFromClipboardFormat(format, data, palette);
    Assign(bitmap.get());
    return;
  }
  RaiseGIF(sUnsupportedClipboard);
}

void TGIFImage::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  if (IsEmpty()) return;
  PictureBitmap()->SaveToClipboardFormat(format, data, palette);
  auto stream = Own(Create<TMemoryStream>());
  SaveToStream(stream.get());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(stream->Size()));
  if (!block) RaiseGIF(sClipboardFailed);
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, stream->Memory(), static_cast<size_t>(stream->Size()));
    GlobalUnlock(block);
  }
  if (!SetClipboardData(ClipboardFormat(), block)) {
    GlobalFree(block);
    RaiseGIF(sClipboardFailed);
  }
}

namespace {
// The screen shows colours through a palette when it has at most 8 bits a pixel.
bool ScreenUsesPalette() {
  TWindowDC screen;
  return screen.Get() && GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES) < 9;
}

const TUnitRegistration kGIFUnit({TUnitId::GIFImage,
                                  [] {
                                    TGIFPictureCore::PaletteDisplay = ScreenUsesPalette();
                                    RegisterFileFormat("gif", "GIF Image", &TGIFImage::ClassInfo);
                                    RegisterClipboardFormat(TGIFImage::ClipboardFormat(),
                                                            &TGIFImage::ClassInfo);
                                  },
                                  [] { UnregisterGraphicClass(&TGIFImage::ClassInfo); }});
}  // namespace

}  // namespace tk
