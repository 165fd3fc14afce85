// The frame animator of a GIF picture in a document: the picture's frames are composed one after the
// other on its logical screen (as their disposal methods say) and each shows for its own delay, or for
// the item's Interval when the item sets one. The timing and the composition are portable; drawing the
// composed screen and recognising a GIF picture among a document's graphics are the Windows build's.
#pragma once

#include <memory>

#include "richtext/layout/Animation.h"

namespace tk {

class TGIFComposer;
class TGIFPictureCore;

class TRPGIFAnimator : public TRPAnimator {
  TK_CLASS(TRPGIFAnimator)

  // picture is the item's image seen as a GIF (borrowed: the item owns it).
  TRPGIFAnimator(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item, TGIFPictureCore* picture);
  ~TRPGIFAnimator() override;

  TGIFPictureCore* Picture;  // borrowed

  int GetFrameCount() override;
  // Back to frame 0, composed on a clear screen, with its delay.
  void Reset() override;
  // Composes the next frame (the first again after the last, on a clear screen) and takes its delay.
  void NextFrame() override;
  // The composed screen stretched over the item's display size; transparent pixels show the canvas,
  // except when drawing straight onto the viewer, where the document's colour is behind them (the frame
  // before would show through otherwise).
  void Draw(Longint x, Longint y, TCanvas* canvas, bool onControl) override;

  // Milliseconds that frame `index` shows: the item's Interval when set, else the frame's own delay
  // (raised to the codec's shortest one; frames without a delay get the codec's fallback).
  Longint FrameDelay(int index) const;
  // The logical screen as composed for the current frame (RGBA, alpha 0 where nothing was drawn).
  const struct TImageBuffer& Screen() const;

 private:
  std::unique_ptr<TGIFComposer> FComposer;
};

// Gives a GIF picture of more than one frame a GIF animator in a document that animates (a kept GIF
// animator of the same picture is rebound and reset; any other is replaced); an item that does not qualify
// loses its animator.
void UpdateGIFAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData, TGIFPictureCore* picture);

}  // namespace tk
