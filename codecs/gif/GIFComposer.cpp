// Frame rendering into image buffers and the composition of animation frames.
#include "codecs/gif/GIFComposer.h"

#include <algorithm>

#include "codecs/gif/ColorReduction.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFSubImage.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns indexed frames into RGBA pixels, either with their own colours or dithered to the
// 216-colour cube, and stacks them into an animation. Both ways start from FrameColors, which pads
// the table to 256 entries so that any pixel byte can index it. RenderFrameForPicture picks the
// way for a single frame and runs it under RenderWithProgress, where an abort discards the result.
// TGIFComposer keeps one screen between calls: each ComposeNext first undoes the previous frame as
// its disposal asks, then draws the next one over what remains.
std::array<TGIFColor, 256> FrameColors(const TGIFSubImage* frame) {
  std::array<TGIFColor, 256> colors{};
  const TGIFColorMap* table = frame->EffectiveColorTable();
  for (int i = 0; i < std::min(table->Count, 256); ++i) colors[static_cast<size_t>(i)] = table->Entry(i);
  return colors;
}

namespace {

constexpr std::string_view sRendering = "Rendering...";

// Draws the frame's opaque pixels onto `out` at (left, top), clipped to it; `onRow` (when set) hears of
// each row before it is drawn.
void DrawFrameOnto(const TGIFSubImage* frame, TImageBuffer& out, int left, int top, bool withMask = true,
                   const TRenderRowEvent& onRow = {}) {
  if (frame->IsEmpty()) return;
  const auto colors = FrameColors(frame);
  const bool transparent = withMask && frame->HasTransparency && frame->GraphicControlExtension;
  // -1 equals no pixel byte, so without transparency the test in the loop never skips a pixel.
  const int key = transparent ? frame->GraphicControlExtension->TransparentIndex() : -1;
  // The bounds are in frame coordinates. With left = -3 drawing starts at column 3; a 5-wide frame
  // at left = 8 on a 10-wide buffer ends before column 2. A frame wholly outside gives an empty
  // range.
  const int x0 = std::max(0, -left), y0 = std::max(0, -top);
  const int x1 = std::min(frame->Width(), out.Width - left), y1 = std::min(frame->Height(), out.Height - top);
  for (int y = y0; y < y1; ++y) {
    if (onRow) onRow(y);
    const Byte* src = frame->PixelData.data() + Int64{y} * frame->Width();
    for (int x = x0; x < x1; ++x) {
      // A skipped pixel leaves what the buffer already holds, which lets earlier frames show
      // through on the composer's screen.
      if (src[x] == key) continue;
      const TGIFColor& c = colors[src[x]];
      Byte* p = out.Pixel(left + x, top + y);
      p[0] = c.Red;
      p[1] = c.Green;
      p[2] = c.Blue;
      p[3] = 255;
    }
  }
}

// Draws the opaque pixels of a rendered frame onto `out` at (left, top), clipped to it.
void DrawRenderedOnto(const TImageBuffer& image, TImageBuffer& out, int left, int top) {
  const int x0 = std::max(0, -left), y0 = std::max(0, -top);
  const int x1 = std::min(image.Width, out.Width - left), y1 = std::min(image.Height, out.Height - top);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (const Byte* p = image.Pixel(x, y); p[3] != 0) std::copy_n(p, 4, out.Pixel(left + x, top + y));
}

void ClearRect(TImageBuffer& out, const TRect& r) {
  const int x0 = std::max(0, r.Left), x1 = std::min(out.Width, r.Right);
  const int y0 = std::max(0, r.Top), y1 = std::min(out.Height, r.Bottom);
  // The width test is needed because a rectangle beyond the screen can give x1 below x0, and the
  // fill would then run from a start past its end. Zeroing all four bytes makes the area
  // transparent as well as black.
  for (int y = y0; y < y1; ++y)
    if (x1 > x0) std::fill(out.Pixel(x0, y), out.Pixel(x0, y) + (x1 - x0) * 4, Byte{0});
}

}  // namespace

void RenderFrame(const TGIFSubImage* frame, TImageBuffer& out, bool transparent,
                 const TRenderRowEvent& onRow) {
  out.SetSize(frame->Width(), frame->Height());
  DrawFrameOnto(frame, out, 0, 0, transparent, onRow);
}

void DitherFrameIndices(const TGIFSubImage* frame, std::vector<Byte>& out, const TRenderRowEvent& onRow) {
  out.assign(frame->PixelData.size(), 0);
  if (frame->IsEmpty()) return;
  const auto colors = FrameColors(frame);
  const bool masked = frame->HasTransparency && frame->GraphicControlExtension;
  const int key = masked ? frame->GraphicControlExtension->TransparentIndex() : -1;
  // Under transparent pixels: the cube's entry for the transparent colour, shown when drawn opaque.
  const Byte fill = masked ? DitherFillIndex(colors[static_cast<size_t>(key)]) : 0;
  // Declared before the ditherer, which only borrows it.
  TNetscapeColorLookup lookup;
  TFloydSteinbergDitherer ditherer(frame->Width(), &lookup);
  TGIFColor chosen;
  const size_t w = static_cast<size_t>(frame->Width());
  for (int y = 0; y < frame->Height(); ++y) {
    if (onRow) onRow(y);
    const Byte* src = frame->PixelData.data() + w * static_cast<size_t>(y);
    Byte* row = out.data() + w * static_cast<size_t>(y);
    for (size_t n = 0; n < w; ++n) {
      // The column comes from the ditherer, while n merely counts pixels: on a row walked to the
      // left with w = 4, x runs 3, 2, 1, 0. It is read first because DitherPixel moves the
      // position on.
      const int x = ditherer.Position;
      if (src[x] == key) {
        // Transparent pixels take no part in the error diffusion: the ditherer only moves on.
        ditherer.Position += ditherer.Step;
        row[x] = fill;
        continue;
      }
      const TGIFColor& c = colors[src[x]];
      row[x] = ditherer.DitherPixel(c.Red, c.Green, c.Blue, chosen);
    }
    // Needed after every row, even a fully transparent one, to turn the walking direction and move
    // the diffused errors on to the next row.
    ditherer.NextRow();
  }
}

void RenderFrameDithered(const TGIFSubImage* frame, TImageBuffer& out, bool transparent,
                         const TRenderRowEvent& onRow) {
  out.SetSize(frame->Width(), frame->Height());
  if (frame->IsEmpty()) return;
  std::vector<Byte> indices;
  DitherFrameIndices(frame, indices, onRow);
  const std::vector<TGIFColor> cube = NetscapePalette();
  // The flag decides only the alpha. DitherFrameIndices leaves transparent pixels out of the
  // diffusion either way, so the opaque pixels get the same colours in both cases.
  const bool masked = transparent && frame->HasTransparency && frame->GraphicControlExtension;
  const int key = masked ? frame->GraphicControlExtension->TransparentIndex() : -1;
  for (int y = 0; y < frame->Height(); ++y)
    for (int x = 0; x < frame->Width(); ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(frame->Width()) + static_cast<size_t>(x);
      const TGIFColor& c = cube[indices[i]];
      Byte* p = out.Pixel(x, y);
      p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = frame->PixelData[i] == key ? 0 : 255;
    }
}

bool RenderWithProgress(TGIFSubImage* frame, const std::function<void(const TRenderRowEvent&)>& render) {
  TGIFPictureCore* picture = frame->Picture;
  if (!picture || frame->IsEmpty()) {
    render({});
    return true;
  }
  picture->ReportProgress(TGIFProgressStage::Starting, 0, false, sRendering);
  // Stays true until render has returned, so that the guard below reports a failure for an abort
  // and for any other exception alike.
  bool failed = true;
  ScopeGuard ending([&] { picture->RenderingEnded(frame, failed, sRendering); });
  const TRenderRowEvent onRow = [&](int y) {
    // Reports rows 0, 32, 64 and so on; row 64 of 200 gives 32 percent. The product is taken in 64
    // bits so that tall frames cannot overflow it.
    if (y % 32 == 0)
      picture->ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(Int64{y} * 100 / frame->Height()),
                              false, sRendering);
  };
  try {
    render(onRow);
  } catch (const EAbort&) {
    // A progress handler cancelled the rendering: nothing is drawn, and the next draw tries again.
    return false;
  }
  failed = false;
  return true;
}

bool RenderFrameForPicture(TGIFSubImage* frame, TImageBuffer& out, bool transparent) {
  const bool dither = frame->Picture && frame->Picture->DoDither();
  const bool done = RenderWithProgress(frame, [&](const TRenderRowEvent& onRow) {
    if (dither)
      RenderFrameDithered(frame, out, transparent, onRow);
    else
      RenderFrame(frame, out, transparent, onRow);
  });
  // An abort can leave the buffer half drawn, so it is emptied rather than handed on.
  if (!done) out = {};
  return done;
}

TGIFComposer::TGIFComposer(TGIFPictureCore* picture) : FPicture(picture), FDither(picture->DoDither()) {
  // Checked before Restart allocates the screen, with a 64-bit product so that large dimensions
  // cannot wrap below the cap.
  if (Int64{picture->ScreenWidth()} * picture->ScreenHeight() > MaxFramePixels) RaiseGIF(sImageTooLarge);
  Restart();
}

void TGIFComposer::Restart() {
  FScreen.SetSize(FPicture->ScreenWidth(), FPicture->ScreenHeight());
  // Dropping the saved screen and the pending disposal keeps the last frame of one pass from
  // affecting the first frame of the next.
  FSaved = {};
  FNext = 0;
  FPendingDisposal = dpUnspecified;
}

const TImageBuffer& TGIFComposer::ComposeNext() {
  // Past the last frame the screen is returned as it is, and the last frame's disposal stays
  // unapplied until Restart clears it.
  if (FNext < 0 || FNext >= FPicture->Frames->Count()) return FScreen;
  // Disposal belongs to the frame drawn by the previous call and has to come before the saving
  // below, so that a saved screen never contains what should have been removed.
  if (FPendingDisposal == dpRestoreBackground)
    ClearRect(FScreen, FPendingRect);
  else if (FPendingDisposal == dpRestorePrevious && FSaved.Width == FScreen.Width &&
           FSaved.Height == FScreen.Height)
    FScreen.Pixels = FSaved.Pixels;
  const TGIFSubImage* frame = FPicture->Frames->Frame(FNext++);
  FPendingDisposal =
      frame->GraphicControlExtension ? frame->GraphicControlExtension->DisposalMethod() : dpUnspecified;
  FPendingRect = frame->FrameRect();
  // Saved before drawing, and only for this method, as it copies the whole screen. If frame 1 asks
  // for it, the screen after frame 0's disposal is kept here and put back when frame 2 is
  // composed.
  if (FPendingDisposal == dpRestorePrevious) FSaved = FScreen;
  if (FDither) {
    // Dithering runs over the whole frame in a buffer of its own, so the diffusion does not depend
    // on where the screen clips it. Alpha 0 then marks the pixels that must not cover the screen.
    RenderFrameDithered(frame, FDithered);
    DrawRenderedOnto(FDithered, FScreen, frame->Left(), frame->Top());
  } else {
    DrawFrameOnto(frame, FScreen, frame->Left(), frame->Top());
  }
  return FScreen;
}

}  // namespace tk
