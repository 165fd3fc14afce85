// TskTrackWnd: the skin handler of track bars ("msctls_trackbar32"): the control's section, then the
// channel, the ticks and the thumb from the images of the skin's "TRACKBAR" section, at the places the
// control reports. The control keeps its behaviour; only its painting is the skin's.
//   Create<TskTrackWnd>(trackWnd, nullptr, nullptr, AnsiString("TRACKBAR"), false);
#pragma once

#include <vector>

#include "skins/controls/win32/MainWnd.h"

namespace tk {

struct TsMaskData;

// Where the ticks of a track bar lie along the channel `channel` for a thumb `thumb`: their top-left
// points on each side they are drawn, `tickLength` long, and the spacing used. `count` ticks spread
// evenly (fewer than two leave one at the start and no spacing); or, with `placed` (the positions the
// control gives the ticks set one by one, along the bar), the first and last at the thumb's reach and
// those between where the control places them.
struct TTrackTicks {
  std::vector<TPoint> Points;
  double Step = 0;
};
TTrackTicks TrackTickPoints(const TRect& channel, const TRect& thumb, int count, bool vertical,
                            LONG_PTR style, int tickLength, const std::vector<int>& placed = {});

class TskTrackWnd : public TskMainWnd {
 public:
  TK_CLASS(TskTrackWnd)
  TskTrackWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);

  void WndProc(TMessage& Message) override;
  // The style has TBS_VERT.
  virtual bool IsVertical();

  // Renders the whole bar into the cache.
  void RenderToCache();
  // The channel as the control reports it, in the bar's own orientation.
  TRect ChannelRect();

  bool MousePressed = false;
  int TrackSectionIndex = -1;  // "TRACKBAR", -1 when the skin lacks it
  int TickLength = 4;          // of a tick drawn without a skin image
  double TickStep = 0;         // between evenly spaced ticks, as last rendered

 private:
  const TsMaskData* TrackMask(const char* item);
  void PaintChannel(TRect& channel);
  void PaintTicks(const TRect& channel, const TRect& thumb);
  // Where the control puts the ticks between the first and the last; none for evenly spaced ones.
  std::vector<int> PlacedTicks(int count);
  void PaintThumb(const TRect& thumb);
  // The glyph drawn into a picture of its own size taken from under the thumb, then fitted to the thumb.
  void PaintResampledThumb(const TRect& thumb, const TsMaskData& mask, bool mirrored);
};

}  // namespace tk
