// GIF animators: frame timing and composition of a GIF picture shown in a document, and the factory
// step that gives such a picture its animator.
#include "richtext/layout/GIFAnimator.h"

#include <algorithm>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFExtensions.h"
#include "codecs/gif/GIFPainter.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFSubImage.h"
#include "richtext/layout/FormattedData.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPGIFAnimator, TRPAnimator)

namespace {

constexpr Longint kMsPerHundredth = 10;

}  // namespace

TRPGIFAnimator::TRPGIFAnimator(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item,
                               TGIFPictureCore* picture)
    : TRPAnimator(rpData, item), Picture(picture), FComposer(std::make_unique<TGIFComposer>(picture)) {}

TRPGIFAnimator::~TRPGIFAnimator() = default;

int TRPGIFAnimator::GetFrameCount() { return Picture ? Picture->Frames->Count() : 0; }

Longint TRPGIFAnimator::FrameDelay(int index) const {
  // An interval read from a document cannot overflow.
  if (Item && Item->Interval > 0)
    return std::min<Longint>(Item->Interval, TRPAnimatorList::NoInterval / kMsPerHundredth) * kMsPerHundredth;
  int delay = FallbackDelay;
  if (Picture && index >= 0 && index < Picture->Frames->Count()) {
    const TGIFSubImage* frame = Picture->Frames->Frame(index);
    if (frame->GraphicControlExtension && frame->GraphicControlExtension->DelayHundredths() > 0)
      delay = std::max<int>(frame->GraphicControlExtension->DelayHundredths(), ShortestDelay);
  }
  return Longint{delay} * kMsPerHundredth;
}

const TImageBuffer& TRPGIFAnimator::Screen() const { return FComposer->Screen(); }

void TRPGIFAnimator::Reset() {
  FrameIndex = 0;
  FComposer->Restart();
  FComposer->ComposeNext();
  TimeLeft = FrameDelay(0);
}

void TRPGIFAnimator::NextFrame() {
  IncFrame();
  // Each pass starts again on a clear screen, as a viewer of the file shows it.
  if (FrameIndex == 0) FComposer->Restart();
  FComposer->ComposeNext();
  TimeLeft = FrameDelay(FrameIndex);
}

void UpdateGIFAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData, TGIFPictureCore* picture) {
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(rpData);
  const bool qualifies = formatted && formatted->AllowAnimation() && picture && picture->Frames->Count() > 1;
  if (!qualifies) {
    item->Animator.reset();
    return;
  }
  auto* kept = dynamic_cast<TRPGIFAnimator*>(item->Animator.get());
  InstallItemAnimator(item, formatted, kept && kept->Picture == picture ? kept : nullptr,
                      [&] { return Create<TRPGIFAnimator>(formatted, item, picture); });
}

}  // namespace tk
