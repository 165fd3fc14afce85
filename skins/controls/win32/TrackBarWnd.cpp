// The track-bar handler: its messages and its rendering.
#include "skins/controls/win32/TrackBarWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/ResampleBitmap.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

// Draws a native track bar into the handler's cache in layers: what lies behind it, its face, the
// channel, the ticks and the thumb, then the fade of a disabled bar. WM_PAINT hands RenderToCache
// to PaintFromCache, and each rendering asks the control again for its rectangles and ticks.
// TrackSectionIndex is set there before the painters look up their masks through it, and
// PaintChannel adjusts the channel rectangle that PaintTicks then measures from. The left-button
// messages record MousePressed, which picks the pressed state, and go on to the inherited handler.
TK_IMPLEMENT_CLASS(TskTrackWnd, TskMainWnd)

namespace {

// A thumb this many pixels across the bar shows the skin's slider glyph as it is.
constexpr int kNativeThumbSize = 23;

// For messages that fill a RECT through lParam; if the control writes nothing, the rectangle stays
// all zero.
TRect TrackRectOf(HWND wnd, UINT msg) {
  RECT r{};
  SendMessageW(wnd, msg, 0, reinterpret_cast<LPARAM>(&r));
  return TRect{r.left, r.top, r.right, r.bottom};
}

// `bmp` (32-bit) turned over: its columns with `leftRight`, else its rows.
void MirrorTrackPicture(TBitmap* bmp, bool leftRight) {
  const int w = bmp->Width(), h = bmp->Height();
  if (leftRight) {
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<std::uint32_t*>(bmp->ScanLine(y));
      std::reverse(row, row + w);
    }
    return;
  }
  // Only half the rows are walked, each swapped with its partner from the bottom; going through
  // all of them would swap everything back. The middle row of an odd height stays in place.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(static_cast<std::uint32_t*>(bmp->ScanLine(y)),
                     static_cast<std::uint32_t*>(bmp->ScanLine(y)) + w,
                     static_cast<std::uint32_t*>(bmp->ScanLine(h - 1 - y)));
}

}  // namespace

// The thumb's centre cannot reach the channel's ends, so ticks run from half a thumb inside one
// end to half a thumb inside the other. A channel from 10 to 110 with a thumb 20 long and 11 ticks
// gives a step of 80 / 10 = 8 and ticks at 20, 28 and so on up to 100. A non-empty `placed` must
// hold count - 2 positions, those between the two end ticks.
TTrackTicks TrackTickPoints(const TRect& channel, const TRect& thumb, int count, bool vertical,
                            LONG_PTR style, int tickLength, const std::vector<int>& placed) {
  TTrackTicks ticks;
  if (count <= 0) return ticks;
  const int channelLength = vertical ? RectHeight(channel) : RectWidth(channel);
  const int thumbLength = vertical ? RectHeight(thumb) : RectWidth(thumb);
  // A single tick has no neighbour to keep a distance from.
  if (count >= 2 && placed.empty()) ticks.Step = double(channelLength - thumbLength) / (count - 1);
  // Ticks start 2 pixels beyond the thumb's side, not the channel's: a thumb 21 across a channel
  // of 5 gives 8 + 2 = 10.
  const int distance = vertical ? (RectWidth(thumb) - RectWidth(channel)) / 2 + 2
                                : (RectHeight(thumb) - RectHeight(channel)) / 2 + 2;
  // TBS_LEFT is TBS_TOP: ticks before the channel either way.
  const bool before = (style & TBS_BOTH) || (style & TBS_LEFT);
  // TBS_BOTH has to be tested apart, as it is a bit of its own and can be set with or without
  // TBS_TOP.
  const bool after = (style & TBS_BOTH) || !(style & TBS_TOP);
  const int start = (vertical ? channel.Top : channel.Left) + thumbLength / 2;
  const int end = (vertical ? channel.Bottom : channel.Right) - thumbLength / 2;
  for (int i = 0; i < count; ++i) {
    int along = start + int(std::lround(i * ticks.Step));
    if (!placed.empty()) along = i == 0 ? start : i == count - 1 ? end : placed[std::size_t(i - 1)];
    if (vertical) {
      // A point is the tick's top left corner, so ticks before the channel step back by their own
      // length as well.
      if (before) ticks.Points.push_back({channel.Left - distance - tickLength, along});
      if (after) ticks.Points.push_back({channel.Right + distance, along});
    } else {
      if (before) ticks.Points.push_back({along, channel.Top - distance - tickLength});
      if (after) ticks.Points.push_back({along, channel.Bottom + distance});
    }
  }
  return ticks;
}

TskTrackWnd::TskTrackWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                         bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint) {}

bool TskTrackWnd::IsVertical() { return GetWindowLongPtrW(HandledWnd, GWL_STYLE) & TBS_VERT; }

void TskTrackWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  if (SwallowBackgroundPaint(Message)) return;
  switch (Message.Msg) {
    case WM_PAINT: {
      // A DC in wParam is painted into even when the window is hidden.
      const bool canPaint = IsWindowVisible(HandledWnd) || Message.WParam;
      // A text-free face: the mirrored DC lays its track out right to left, as the system's.
      PaintFromCache(
          this, Message, canPaint,
          [this] {
            // The parent hears of the coming paint before RenderToCache takes the background from
            // it.
            SendMessageW(GetParent(HandledWnd), SkinCommandMessage, SkinCommandParam(CmdBeforePaint), 0);
            RenderToCache();
          },
          /*checkUpdating=*/true, TCacheOrientation::Layout);
      return;
    }
    case WM_LBUTTONDOWN:
      // Set before the inherited handler runs, so that a paint set off while it handles the press
      // already shows the pressed state.
      MousePressed = true;
      break;
    case WM_LBUTTONUP:
      MousePressed = false;
      break;
  }
  TskMainWnd::WndProc(Message);
}

// A vertical bar's answer of left 8, top 20, right 108, bottom 24 becomes left 20, top 8, right
// 24, bottom 108. A rectangle already taller than wide is left alone.
TRect TskTrackWnd::ChannelRect() {
  TRect r = TrackRectOf(HandledWnd, TBM_GETCHANNELRECT);
  // The control reports a vertical bar's channel as if the bar lay on its side; it is turned back by
  // what it shows, as not every implementation turns it.
  if (IsVertical() && RectWidth(r) > RectHeight(r)) r = TRect{r.Top, r.Left, r.Bottom, r.Right};
  return r;
}

// Relies on TrackSectionIndex, so it may be called only after RenderToCache has set it. Callers
// must expect null for an item the skin does not have.
const TsMaskData* TskTrackWnd::TrackMask(const char* item) {
  const TsSkinModel& model = SkinData->GetSkinManager()->Model();
  return model.MaskOrNil(model.GetMaskIndexInherited(TrackSectionIndex, "TRACKBAR", item));
}

void TskTrackWnd::RenderToCache() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
  FillFromParent(cache->Canvas()->Handle(), this, behind, whole);
  PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, whole, MousePressed ? 1 : 0);
  TrackSectionIndex = SkinData->GetSkinManager()->Model().GetSectionIndex("TRACKBAR");
  if (TrackSectionIndex >= 0) {
    TRect channel = ChannelRect();
    // Must come before the ticks, because it moves `channel` to where the skin's channel is really
    // drawn.
    PaintChannel(channel);
    const TRect thumb = TrackRectOf(HandledWnd, TBM_GETTHUMBRECT);
    if (!(GetWindowLongPtrW(HandledWnd, GWL_STYLE) & TBS_NOTICKS)) PaintTicks(channel, thumb);
    PaintThumb(thumb);
  }
  // Fading comes last so that channel, ticks and thumb fade together with the face.
  if (!IsWindowEnabled(HandledWnd)) FadeDisabledCache(this, behind);
  SkinData->BackgroundChanged = false;
}

void TskTrackWnd::PaintChannel(TRect& channel) {
  const TsMaskData* mask = TrackMask("SLIDERCHANNEL");
  // Without a mask the rectangle keeps the control's values, and the ticks are measured from
  // those.
  if (!mask) return;
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (IsVertical()) {
    const int w = MaskStateWidth(*mask);
    channel.Left += (RectWidth(channel) - w + 1) / 2;
    channel.Right = channel.Left + w - 1;
  } else {
    // Across the bar the channel takes the mask's size, centred in the control's rectangle; along
    // the bar it keeps its length. A channel 10 high at 20 with a mask 5 high moves to 20 + 3 = 23
    // and gets 27 as its bottom.
    const int h = MaskStateHeight(*mask);
    channel.Top += (RectHeight(channel) - h + 1) / 2;
    channel.Bottom = channel.Top + h - 1;
  }
  DrawSkinMask(cache, channel, MakeBackgroundCache(cache, 0, 0), *mask, SkinData->IsHot() ? 1 : 0, true);
}

void TskTrackWnd::PaintTicks(const TRect& channel, const TRect& thumb) {
  const bool vertical = IsVertical();
  const int count = int(SendMessageW(HandledWnd, TBM_GETNUMTICS, 0, 0));
  const TTrackTicks ticks =
      TrackTickPoints(channel, thumb, count, vertical, GetWindowLongPtrW(HandledWnd, GWL_STYLE), TickLength,
                      PlacedTicks(count));
  TickStep = ticks.Step;
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TsMaskData* mask = TrackMask(vertical ? "TICKVERT" : "TICKHORZ");
  for (const TPoint& p : ticks.Points) {
    if (mask) {
      const TPoint at =
          vertical ? Point(p.X, p.Y - MaskStateHeight(*mask)) : Point(p.X - MaskStateWidth(*mask), p.Y);
      DrawMaskGlyph(cache, at, MousePressed ? 1 : 0, TsBackgroundCache{}, *mask, 1);
      continue;
    }
    // Without a tick mask, a framed bar 2 pixels thick and TickLength long stands in for the
    // glyph.
    const TRect r =
        vertical ? Rect(p.X, p.Y, p.X + TickLength, p.Y + 2) : Rect(p.X, p.Y, p.X + 2, p.Y + TickLength);
    Draw3DFrame(cache->Canvas()->Handle(), r, clBtnShadow, clWhite, 1);
  }
}

std::vector<int> TskTrackWnd::PlacedTicks(int count) {
  // Evenly spread ticks are the control's own (TBS_AUTOTICKS); ticks set one by one stand where the
  // control puts them, which even spacing would not match.
  std::vector<int> placed;
  // An empty answer makes TrackTickPoints spread the ticks evenly. TBM_GETNUMTICS counts the two
  // end ticks but TBM_GETTICPOS does not, so 5 ticks mean asking for 0, 1 and 2, and up to 2 ticks
  // leave nothing to ask.
  if ((GetWindowLongPtrW(HandledWnd, GWL_STYLE) & TBS_AUTOTICKS) || count <= 2) return placed;
  for (int i = 0; i < count - 2; ++i)
    placed.push_back(int(SendMessageW(HandledWnd, TBM_GETTICPOS, WPARAM(i), 0)));
  return placed;
}

void TskTrackWnd::PaintThumb(const TRect& thumb) {
  // A skin without an upright thumb lends its horizontal one to vertical bars.
  const TsMaskData* mask = IsVertical() ? TrackMask("SLIDERVMASK") : nullptr;
  if (!mask) mask = TrackMask("SLIDERMASK");
  if (!mask) return;
  const int gw = MaskStateWidth(*mask), gh = MaskStateHeight(*mask);
  if (gw <= 0 || gh <= 0) return;
  const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
  const bool ticksBefore = (style & TBS_TOP) && !(style & TBS_BOTH);
  const int across = IsVertical() ? RectWidth(thumb) : RectHeight(thumb);
  const bool glyphSized = RectWidth(thumb) == gw && RectHeight(thumb) == gh;
  // Ticks on the top or left alone need the glyph turned over, which only the resampling path
  // does, so they rule out the direct drawing whatever the size.
  if ((across == kNativeThumbSize || glyphSized) && !ticksBefore) {
    // The glyph keeps its own size and may overhang the thumb: 17 wide on a thumb 11 wide at 40,
    // it starts at 40 - 3 = 37.
    const TPoint at{thumb.Left + (RectWidth(thumb) - gw) / 2, thumb.Top + (RectHeight(thumb) - gh) / 2};
    DrawMaskGlyph(SkinData->CacheBitmap.get(), at, MousePressed ? 1 : 0, TsBackgroundCache{}, *mask, 1);
    return;
  }
  PaintResampledThumb(thumb, *mask, ticksBefore);
}

// The background under the thumb is scaled to the glyph's size, the glyph is drawn on it unscaled,
// and the result is scaled back to the thumb. This way the glyph's soft edges blend with the real
// background before any scaling.
void TskTrackWnd::PaintResampledThumb(const TRect& thumb, const TsMaskData& mask, bool mirrored) {
  const int w = RectWidth(thumb), h = RectHeight(thumb);
  const int gw = MaskStateWidth(mask), gh = MaskStateHeight(mask);
  // The resampler needs two pixels each way on both sides.
  if (w < 2 || h < 2 || gw < 2 || gh < 2) return;
  TBitmap* cache = SkinData->CacheBitmap.get();
  TOwned<TBitmap> under = CreateBmp32(w, h);
  BitBlt(under->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), thumb.Left, thumb.Top, SRCCOPY);
  TOwned<TBitmap> glyph = CreateBmp32(gw, gh);
  ResampleBitmap(under.get(), glyph.get(), gw, TResampleFilter::Mitchell, gh);
  // Ticks on the top or left only turn the thumb's point that way: its glyph is drawn upside down.
  const bool leftRight = IsVertical();
  // The background is turned over before the glyph is drawn and the whole picture after it. The
  // two turns cancel out for the background, so only the glyph ends up reversed.
  if (mirrored) MirrorTrackPicture(glyph.get(), leftRight);
  DrawMaskGlyph(glyph.get(), Point(0, 0), MousePressed ? 1 : 0, TsBackgroundCache{}, mask, 1);
  if (mirrored) MirrorTrackPicture(glyph.get(), leftRight);
  // `under` is used again as the target; its first content is no longer needed once `glyph` holds
  // the scaled copy.
  ResampleBitmap(glyph.get(), under.get(), w, TResampleFilter::Mitchell, h);
  BitBlt(cache->Canvas()->Handle(), thumb.Left, thumb.Top, w, h, under->Canvas()->Handle(), 0, 0, SRCCOPY);
}

}  // namespace tk
