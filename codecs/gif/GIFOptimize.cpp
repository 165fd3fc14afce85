// Optimisation of multi-frame pictures: cropping transparent borders, merging frames with the previous
// one, and cleaning up what the animation does not need.
#include <algorithm>

#include "codecs/gif/GIFComposer.h"
#include "codecs/gif/GIFPainter.h"
#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Shrinks an animation by rewriting its frames in place. OptimizeFrames runs the passes chosen by
// the option bits in a fixed order: sort tables, drop needless transparency and disposal, merge,
// crop, then remove extensions. The order matters: merging turns repeated pixels transparent, and
// cropping then cuts away the transparent borders this leaves. ApplyMaskRows stands apart from
// these passes and makes masked pixels of one frame transparent. Code that changes pixels also
// drops the frame's rendered bitmap, which would otherwise show the old state.
constexpr std::string_view sOptimizing = "Optimizing...";
constexpr std::string_view sInvalidReduction = "Invalid reduction method";

// Right and Bottom are exclusive, so rectangles that only touch do not overlap: columns 0 to 10
// and 10 to 20 give Left = Right = 10 and false. The output is written even then.
bool Intersect(const TRect& a, const TRect& b, TRect& out) {
  out = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
         std::min(a.Bottom, b.Bottom)};
  return out.Left < out.Right && out.Top < out.Bottom;
}

// A true result implies that the graphic control extension exists; callers use it without a
// further check.
bool IsTransparent(const TGIFSubImage* frame) {
  return frame->HasTransparency && frame->GraphicControlExtension &&
         frame->GraphicControlExtension->IsTransparent();
}

Byte Disposal(const TGIFSubImage* frame) {
  return frame->GraphicControlExtension ? frame->GraphicControlExtension->DisposalMethod() : dpUnspecified;
}

// An index is a byte, so a table of 256 entries has no room for one more. The local table decides
// when it has colours, otherwise the global one; a frame with neither is refused.
bool CanAddTransparentColor(const TGIFSubImage* frame) {
  const int local = frame->ColorTable->Count;
  if (local > 0) return local < 256;
  const int global = frame->Picture ? frame->Picture->GlobalColorTable()->Count : 0;
  return global > 0 && global < 256;
}

int TransparentIndexFor(TGIFSubImage* frame) {
  if (frame->ColorTable->Count == 0 && frame->Picture) {
    for (int i = 0; i < frame->Picture->Frames->Count(); ++i) {
      TGIFSubImage* other = frame->Picture->Frames->Frame(i);
      if (other != frame && IsTransparent(other) && other->ColorTable->Count == 0)
        return other->GraphicControlExtension->TransparentIndex();
    }
  }
  return frame->EffectiveColorTable()->Add(0);
}

TGIFGraphicControlExtension* EnsureGraphicControl(TGIFSubImage* frame) {
  // Add only stores the pointer in the list. The code relies on making the extension for this
  // frame to set the frame's GraphicControlExtension, which is read back below.
  if (!frame->GraphicControlExtension) frame->ExtensionList->Add(Create<TGIFGraphicControlExtension>(frame));
  return frame->GraphicControlExtension;
}

}  // namespace

// Cuts the frame down to the smallest box holding its opaque pixels. With opaque pixels only in
// columns 3 to 6, x0 = 3 and x1 = 6, the new width is 4 and Left grows by 3, so the picture stays
// in place on the screen.
void CropTransparent(TGIFSubImage* frame) {
  if (frame->IsEmpty() || !IsTransparent(frame)) return;
  const Byte t = frame->GraphicControlExtension->TransparentIndex();
  const int w = frame->Width(), h = frame->Height();
  auto opaqueColumn = [&](int x) {
    for (int y = 0; y < h; ++y)
      if (frame->PixelData[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != t)
        return true;
    return false;
  };
  int x0 = 0;
  while (x0 < w && !opaqueColumn(x0)) ++x0;
  // No opaque pixel at all: the frame is emptied, and OptimizeFrames deletes it. Past this point
  // one opaque pixel is certain, which is why the three loops below need no bounds check.
  if (x0 == w) {
    frame->Clear();
    return;
  }
  int x1 = w - 1;
  while (!opaqueColumn(x1)) --x1;
  auto opaqueRow = [&](int y) {
    const Byte* row = frame->PixelData.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    // Looking between x0 and x1 is enough, as the columns outside are known to be transparent.
    return std::any_of(row + x0, row + x1 + 1, [&](Byte p) { return p != t; });
  };
  int y0 = 0;
  while (!opaqueRow(y0)) ++y0;
  int y1 = h - 1;
  while (!opaqueRow(y1)) --y1;
  const int nw = x1 - x0 + 1, nh = y1 - y0 + 1;
  std::vector<Byte> box(static_cast<size_t>(nw) * static_cast<size_t>(nh));
  for (int y = 0; y < nh; ++y)
    std::copy_n(frame->PixelData.begin() + static_cast<long>((y0 + y)) * w + x0, nw,
                box.begin() + static_cast<long>(y) * nw);
  // The pixel count of the picture is lowered by the difference, which has to be taken while
  // PixelData still has its old size.
  if (frame->Picture)
    frame->Picture->AllocatedPixels -= static_cast<Int64>(frame->PixelData.size() - box.size());
  frame->PixelData = std::move(box);
  frame->PixelCount = Int64{nw} * nh;
  frame->Descriptor.Left = static_cast<Word>(frame->Left() + x0);
  frame->Descriptor.Top = static_cast<Word>(frame->Top() + y0);
  frame->Descriptor.Width = static_cast<Word>(nw);
  frame->Descriptor.Height = static_cast<Word>(nh);
  frame->DropRenderedBitmap();
}

// Makes each pixel transparent that shows the same colour as the previous frame at that place, so
// the earlier pixel shows through. This needs the previous frame to stay on the screen, hence the
// return for the two restoring disposals.
void MergeWithPrevious(TGIFSubImage* frame, TGIFSubImage* previous) {
  if (!previous || frame->IsEmpty() || previous->IsEmpty()) return;
  const Byte previousDisposal = Disposal(previous);
  if (previousDisposal == dpRestoreBackground || previousDisposal == dpRestorePrevious) return;
  TRect both;
  if (!Intersect(frame->FrameRect(), previous->FrameRect(), both)) return;
  const bool wasTransparent = IsTransparent(frame);
  // Kept as int because 0 is a valid index; -1 means no transparent index yet.
  int t = wasTransparent ? frame->GraphicControlExtension->TransparentIndex() : -1;
  if (!wasTransparent && !CanAddTransparentColor(frame)) return;
  const bool previousTransparent = IsTransparent(previous);
  const int pt = previousTransparent ? previous->GraphicControlExtension->TransparentIndex() : -1;
  const bool sameTable = frame->EffectiveColorTable() == previous->EffectiveColorTable();
  const auto colors = FrameColors(frame), previousColors = FrameColors(previous);
  for (int y = both.Top; y < both.Bottom; ++y) {
    for (int x = both.Left; x < both.Right; ++x) {
      Byte& p = frame->PixelData[static_cast<size_t>(y - frame->Top()) * frame->Width() +
                                 static_cast<size_t>(x - frame->Left())];
      const Byte q = previous->PixelData[static_cast<size_t>(y - previous->Top()) * previous->Width() +
                                         static_cast<size_t>(x - previous->Left())];
      // Where the previous frame is transparent, the visible colour comes from something older
      // that is not known here, so the pixel stays.
      if ((t >= 0 && p == t) || (previousTransparent && q == pt)) continue;
      if (!((sameTable && p == q) || colors[p] == previousColors[q])) continue;
      // The index is obtained at the first match only. A frame without matches keeps its table
      // and, with t still negative, is not marked transparent below.
      if (t < 0) t = TransparentIndexFor(frame);
      p = static_cast<Byte>(t);
    }
  }
  if (!wasTransparent && t >= 0) {
    TGIFGraphicControlExtension* gce = EnsureGraphicControl(frame);
    gce->SetTransparent(true);
    gce->GCExtension.TransparentColorIndex = static_cast<Byte>(t);
  }
  frame->DropRenderedBitmap();
}

// Works on the local table alone and needs a free entry in it. Each mask row must hold at least
// Width() bytes; a nonzero byte makes the pixel transparent.
void ApplyMaskRows(TGIFSubImage* frame, const std::function<const Byte*(int row)>& maskRow) {
  frame->ColorTable->SortColors();
  TGIFColorMap* table = frame->ColorTable.get();
  if (table->Count == 0 || table->Count >= 256 || frame->IsEmpty()) return;
  const int t = table->Add(0);
  bool changed = false;
  for (int y = 0; y < frame->Height(); ++y) {
    const Byte* mask = maskRow(y);
    Byte* row = frame->PixelRow(y);
    for (int x = 0; x < frame->Width(); ++x)
      if (mask[x] != 0) {
        row[x] = static_cast<Byte>(t);
        changed = true;
      }
  }
  // The mask hit nothing, so the entry added for it is taken out again.
  if (!changed) {
    table->Delete(t);
    return;
  }
  TGIFGraphicControlExtension* gce = EnsureGraphicControl(frame);
  gce->SetTransparent(true);
  gce->GCExtension.TransparentColorIndex = static_cast<Byte>(t);
  frame->DropRenderedBitmap();
}

void TGIFPictureCore::OptimizeFrames(Byte options, TReductionMethod reductionMethod) {
  if (IsEmpty()) return;
  // Painters are stopped before the list is locked, because an ending painter removes itself under
  // the same lock in EndHandler.
  StopAllPainters();
  TThreadListLock lock(PainterList);
  ReportProgress(TGIFProgressStage::Starting, 0, false, sOptimizing);
  // Stays true until the last statement, so an exception on the way makes the guard report the end
  // with 0 instead of 100.
  bool failed = true;
  ScopeGuard ending([&] { ReportProgress(TGIFProgressStage::Ending, failed ? 0 : 100, true, sOptimizing); });
  // Six steps a frame: one for sorting, two for the first cleanup, and one each for merging,
  // cropping and the final cleanup. With 10 frames the total is 60, and step 15 reports 25
  // percent.
  const Int64 total = Int64{6} * Frames->Count();
  Int64 steps = 0;
  auto step = [&](bool changed) {
    ++steps;
    if (changed)
      ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(std::min<Int64>(steps * 100 / total, 100)),
                     false, sOptimizing);
  };
  if (options & opSortColors) {
    if (GlobalColorTable()->Count > 0) GlobalColorTable()->SortColors();
    for (int i = 0; i < Frames->Count(); ++i)
      step(Frames->Frame(i)->ColorTable->Count > 0 && Frames->Frame(i)->ColorTable->SortColors());
  }
  if (options & opCleanup) {
    for (int i = 0; i < Frames->Count(); ++i) {
      TGIFSubImage* frame = Frames->Frame(i);
      bool changed = false;
      // A transparent index that no pixel uses is switched off first, since the disposal pass
      // below asks for an opaque next frame.
      if (IsTransparent(frame)) {
        const Byte t = frame->GraphicControlExtension->TransparentIndex();
        if (std::find(frame->PixelData.begin(), frame->PixelData.end(), t) == frame->PixelData.end()) {
          frame->GraphicControlExtension->SetTransparent(false);
          changed = true;
        }
      }
      step(changed);
    }
    for (int i = 0; i + 1 < Frames->Count(); ++i) {
      TGIFSubImage *frame = Frames->Frame(i), *next = Frames->Frame(i + 1);
      const Byte disposal = Disposal(frame);
      bool changed = false;
      TRect both;
      // The disposal matters no more only when the next, opaque, frame covers this one completely.
      if ((disposal == dpRestoreBackground || disposal == dpRestorePrevious) && !IsTransparent(next) &&
          Intersect(frame->FrameRect(), next->FrameRect(), both) && both == frame->FrameRect()) {
        // MergeWithPrevious turns down a previous frame with a restoring disposal, so this also
        // opens the pair to merging.
        frame->GraphicControlExtension->SetDisposalMethod(dpUnspecified);
        changed = true;
      }
      step(changed);
    }
  } else {
    steps += 2 * Frames->Count();
  }
  if (options & opMergeFrames) {
    // Runs from the end so that each previous frame still has its own pixels. Of three equal
    // frames, 2 is merged against 1 and then 1 against 0; going forward, 1 would already be
    // transparent and 2 would match nothing.
    for (int i = Frames->Count() - 1; i >= 1; --i) {
      // Frames that restore what was before them are gone when frame i is drawn, so the comparison
      // goes further back.
      int previous = i - 1;
      while (previous >= 1 && Disposal(Frames->Frame(previous)) == dpRestorePrevious) --previous;
      MergeWithPrevious(Frames->Frame(i), Frames->Frame(previous));
      step(true);
    }
  } else {
    steps += Frames->Count();
  }
  if (options & opCrop) {
    for (int i = Frames->Count() - 1; i >= 0; --i) {
      TGIFSubImage* frame = Frames->Frame(i);
      if (frame->IsEmpty() || !IsTransparent(frame)) continue;
      const Word delay = frame->GraphicControlExtension->DelayHundredths();
      CropTransparent(frame);
      if (frame->IsEmpty()) {
        if (i > 0 && IsTransparent(Frames->Frame(i - 1))) {
          TGIFGraphicControlExtension* gce = Frames->Frame(i - 1)->GraphicControlExtension;
          // The vanished frame's time passes to the one before, which comes up next and may hand
          // it on. The sum is capped: 65000 + 1000 is stored as 65535 instead of wrapping to 464.
          gce->SetDelay(static_cast<Word>(std::min<int>(gce->DelayHundredths() + delay, 0xFFFF)));
        }
        Frames->Delete(i);
      }
      step(true);
    }
  } else {
    steps += Frames->Count();
  }
  steps += Frames->Count();
  if (options & opCleanup) {
    const bool single = Frames->Count() == 1;
    for (int i = Frames->Count() - 1; i >= 0; --i) {
      TGIFSubImage* frame = Frames->Frame(i);
      TGIFExtensionList* list = frame->ExtensionList.get();
      // Backwards, so that deleting does not shift entries still to be visited. A loop extension
      // survives only on frame 0 of a picture with several frames.
      for (int k = list->Count() - 1; k >= 0; --k) {
        TGIFExtension* e = list->Extension(k);
        const bool isLoop = Is<TGIFAppExtNSLoop>(e);
        if (Is<TGIFCommentExtension>(e) || Is<TGIFTextExtension>(e) || Is<TGIFUnknownAppExtension>(e) ||
            (isLoop && !(i == 0 && !single)))
          list->Delete(k);
      }
      // The extension goes only when it has no effect: no delay, transparency, user input or
      // restoring disposal. For a single frame, delay and disposal do not count.
      if (TGIFGraphicControlExtension* gce = frame->GraphicControlExtension)
        if ((gce->DelayHundredths() == 0 || single) && !gce->IsTransparent() && !gce->WaitsForInput() &&
            (gce->DisposalMethod() < dpRestoreBackground || single))
          list->Delete(list->IndexOf(gce));
      if (frame->IsEmpty() && list->Count() == 0) Frames->Delete(i);
    }
    step(true);
  } else if ((options & opReduceColors) && reductionMethod == rdPalette) {
    RaiseGIF(sInvalidReduction);
  }
  failed = false;
}

}  // namespace tk
