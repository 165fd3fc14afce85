// TskSBWnd: the skin handler of a stand-alone scroll-bar control (a window of the system's scroll-bar
// class: the toolkit's TScrollBar, or a bar another party made), as opposed to the standard bars of a
// scrolling window. It paints the whole control in its client area from the scroll-bar sections, keeps its
// own copy of the scroll information (a bar without toolkit control: read from the system at each paint)
// and a paint state for each of the bar's five parts. The scrolling stays with the system's window:
// presses and the bar's own messages reach it with redrawing off, so that only the skinned image is ever
// seen. A bar without toolkit control whose sections the skin lacks is left to the system.
//   auto* handler = Create<TskSBWnd>(bar->Handle(), skinData, nullptr, AnsiString("CHECKBOX"), false);
//   handler->ScrollBarCtrl = bar;
//   handler->LoadInfoFromControl();
#pragma once

#include <cstdint>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

class TBitmap;
class TScrollBar;
struct TsMaskData;

// The parts of the bar as SetPartState numbers them.
enum TskBarPart : int {
  sbwArrow1 = 0,  // up or left
  sbwArrow2 = 1,  // down or right
  sbwTrack1 = 2,  // before the thumb
  sbwTrack2 = 3,  // after it
  sbwThumb = 4,
};

// The shortest thumb the control draws.
inline constexpr int MinBarThumbSize = 14;

class TskSBWnd : public TskMainWnd {
 public:
  TK_CLASS(TskSBWnd)
  struct TArrowItems;  // the skin items one arrow is painted from
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;

  // Range, page and position (and the drawn position) from the control's properties, or from the system
  // for a bar without control.
  void LoadInfoFromControl();

  // Geometry, in the control's client coordinates; each rectangle routine also keeps its answer in the
  // field of the same name.
  int GetArrowSize() const;
  int GetTrackLength() const;
  TRect GetArrow1Rect();
  TRect GetArrow2Rect();
  // The arrows lengthened to the skin's own arrow images, where the skin sizes them.
  TRect GetSkinArrow1Rect();
  TRect GetSkinArrow2Rect();
  int GetThumbSize() const;
  int GetThumbCentre() const;
  TRect GetThumbRect();
  TRect GetTrack1Rect();
  TRect GetTrack2Rect();
  // The position a point along the bar stands for, counted from the range's start.
  int PosFromPoint(TPoint Point) const;

  // Part `Part` (TskBarPart) takes `State`; a hot or pressed part resets the others.
  void SetPartState(int Part, std::uint32_t State);
  void MouseEnterBar();
  void MouseLeaveBar();
  void MouseDownAt(int X, int Y);
  void MouseUpAt(int X, int Y);
  // From WM_NCHITTEST: its lParam holds the mouse's screen point.
  void MouseMoveAt(const TMessage& Message);
  void RepaintBar();

  void PaintBar(TMessage& Message);
  void PaintArrowTop(TBitmap* Target);
  void PaintArrowBottom(TBitmap* Target);
  void PaintArrowLeft(TBitmap* Target);
  void PaintArrowRight(TBitmap* Target);
  void PaintThumb(TBitmap* Target);

  std::uint32_t Track1State = 0, Track2State = 0, Arrow1State = 0, Arrow2State = 0, ThumbState = 0;
  SCROLLINFO Info{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
  int DrawnPos = 0;                     // follows nPos, except while the thumb is pressed
  TScrollBar* ScrollBarCtrl = nullptr;  // borrowed: set by the creator for the toolkit's control; else nil
  TRect Arrow1Rect{}, Arrow2Rect{};
  TRect Track1Rect{}, Track2Rect{}, ThumbRect{};
  TsBackgroundCache ParentCache{};
  TPoint GlyphPos{};
  int RedrawLocks = 0;  // WM_SETREDRAW 0 received, less those with wParam not 0
  int DragOffset = 0;   // position under the mouse less the control's Position at the thumb's press
  // The mouse action under way, numbered as the scroll codes; 5 (thumb pressed) freezes DrawnPos.
  int PendingCode = 0;

 private:
  bool Vertical() const;
  // The skin has the sections the bar is painted from.
  bool SkinHasBar() const;
  bool BarEnabled() const;
  TSize ClientSize() const;
  // The control's Min, Max, PageSize and Position; the handler's copy for a window without control.
  int CtrlMin() const;
  int CtrlMax() const;
  int CtrlPageSize() const;
  int CtrlPosition() const;
  // Where the control lies in its parent's client area.
  TPoint PlaceInParent() const;
  TPoint ClientPointOf(const TMessage& Message) const;
  // Scroll information on its way to the system, merged into Info first.
  void MergeScrollInfo(TMessage& Message);
  void LineUpControl(const SCROLLINFO& merged);
  // The message passed on with redrawing off, then the control painted once, the locks found restored.
  void RedrawAround(TMessage& Message);
  void PassLockedPress(TMessage& Message);
  void PassLockedDoubleClick(TMessage& Message);
  bool HandleBarCommand(TMessage& Message);
  void CommonHandling(TMessage& Message);
  void PrintBar(TMessage& Message);
  // Draws the bar into `dc`; false when a track could not be painted (nothing reached the DC).
  void RenderBar(HDC dc);
  bool PaintTracks();
  void PaintArrow(TBitmap* Target, const TArrowItems& Items, const TRect& SkinRect, const TRect& SystemRect,
                  std::uint32_t State);
  void DrawThumbGlyph(TBitmap* Target, const TRect& R);
};

}  // namespace tk
