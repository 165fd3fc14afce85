// Frame rendering into image buffers: one frame on its own, and the animation's frames composed on the
// logical screen one after the other as the disposal methods say.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "codecs/gif/GIFColorMap.h"
#include "toolkit/imaging/ImageBuffer.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TGIFPictureCore;
class TGIFSubImage;

// The frame's active colour table as 256 entries; entries the table lacks are black, as in a DIB's
// colour table.
std::array<TGIFColor, 256> FrameColors(const TGIFSubImage* frame);

// Called with each row's number before the row is rendered.
using TRenderRowEvent = std::function<void(int row)>;

// The frame alone, at its own size; with `transparent` its transparent pixels get alpha 0, without it
// every pixel shows its colour.
void RenderFrame(const TGIFSubImage* frame, TImageBuffer& out, bool transparent = true,
                 const TRenderRowEvent& onRow = {});
// The frame dithered to the 216-colour cube (Floyd-Steinberg, rows walked alternately from each side) as
// indices into NetscapePalette, top row first. Transparent pixels do not take part in the dithering;
// they hold the cube's fill index for the transparent colour.
void DitherFrameIndices(const TGIFSubImage* frame, std::vector<Byte>& out, const TRenderRowEvent& onRow = {});
// The same dithered to the 216-colour cube (Floyd-Steinberg, rows walked alternately from each side).
// Transparent pixels do not take part in the dithering; they hold the cube's fill colour for the
// transparent colour, with alpha 0 when `transparent` is set.
void RenderFrameDithered(const TGIFSubImage* frame, TImageBuffer& out, bool transparent = true,
                         const TRenderRowEvent& onRow = {});
// Runs `render` (given the row event to call) with the progress of "Rendering..." reported through the
// frame's picture: starting, every 32nd row, and ending (asking for a redraw when the picture's palette
// was replaced). An abort (EAbort) raised by a progress handler ends it with false; other errors pass on.
bool RenderWithProgress(TGIFSubImage* frame, const std::function<void(const TRenderRowEvent&)>& render);
// What a picture draws of the frame: dithered when the picture dithers, else plain, rendered with
// progress as above; an abort leaves `out` empty and gives false.
bool RenderFrameForPicture(TGIFSubImage* frame, TImageBuffer& out, bool transparent);

// Composes the frames in order on a transparent logical screen: before a frame is drawn, the previous
// one's disposal is applied (2: its area back to transparent, 3: the screen as it was before it). Frames
// are drawn dithered when the picture dithers as the composer is made: a painter's thread composes while
// the main thread may change the picture's options (and then stops the painter).
class TGIFComposer {
 public:
  // GIFException "Image is too large" when the logical screen exceeds the frame pixel cap.
  explicit TGIFComposer(TGIFPictureCore* picture);

  // Draws the next frame and returns the screen; frames without pixels leave it as it is.
  const TImageBuffer& ComposeNext();
  // The screen as the last ComposeNext left it.
  const TImageBuffer& Screen() const { return FScreen; }
  int NextFrame() const { return FNext; }
  // Starts again from frame 0 on a clear screen.
  void Restart();
  // Makes `index` the next frame, on the screen as it stands (an animation pass that starts later).
  void SeekTo(int index) { FNext = index; }

 private:
  TGIFPictureCore* FPicture;  // borrowed
  bool FDither;
  TImageBuffer FScreen, FSaved, FDithered;
  int FNext = 0;
  Byte FPendingDisposal = 0;
  TRect FPendingRect;
};

}  // namespace tk
