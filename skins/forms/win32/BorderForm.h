// TskBorderForm: the layered window that draws a skinned form's frame, caption and drop shadow behind the
// form, larger than it by the shadow and the skin's extended border. It shows the provider's cache,
// leaves the form's client area out of its region, answers hit tests for the title and the sizing edges,
// and hands mouse messages on to the form.
//   provider->ExtBorderForm = new TskBorderForm(provider);
//   provider->ExtBorderForm->UpdatePosition(true, 255);   // after moves, sizes, activation, painting
#pragma once

#include <cstdint>

#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TForm;
class TsCommonData;
class TsSkinManager;
class TsSkinProvider;
class TskDialogWnd;

class TskBorderForm : public TPersistent {
  TK_CLASS(TskBorderForm)

 public:
  // ---- made, placed and shown (BorderForm.cpp)
  explicit TskBorderForm(TsSkinProvider* owner);
  // A skinned system dialog's, drawn from its handler's skin data (BorderFormDialogOwner.cpp).
  explicit TskBorderForm(TskDialogWnd* dialog);
  ~TskBorderForm() override;

  // Places the border window behind the owner and shows the owner's cache in it at `alpha`.
  void UpdatePosition(bool repaint, Byte alpha = 255);
  // BorderWnd made when missing, owned by the owner's window.
  void CreateBorderWnd();
  // BorderWnd freed with its own procedure and owner given back; the next position update makes a new one.
  void FreeBorderWnd();
  // BorderWnd handed to the caller, with its own procedure and owner given back (so that it outlives the
  // form); nil without one. The next position update makes a new one.
  TForm* ReleaseBorderWnd();

  int OffsetX();  // from the border window's left edge to the owner window's
  int OffsetY();
  // Where the owner window stands inside the border window as it is placed.
  TPoint OwnerOffset();
  TRect ShadowMargins();
  HWND OwnerHandle();
  // The picture the window shows: the skin data's cache; nil without one.
  TBitmap* ShownImage() const;

  TObject* Owner = nullptr;            // borrowed: the provider or dialog handler that owns the border
  TsSkinProvider* Provider = nullptr;  // Owner, when it is a provider
  TskDialogWnd* Dialog = nullptr;      // Owner, when it is a skinned dialog's handler
  TPoint LastMovePos{-1, -1};
  bool InMouseRegion = false;  // the mouse hole's region is being applied
  TOwned<TForm> BorderWnd;
  TWndMethod BorderWndProc;
  bool Frozen = false;                // the image must not change now
  TBitmap* ShadowTemplate = nullptr;  // borrowed: the shadow the owner painted with
  LONG_PTR PrevOwnerWnd = 0;          // BorderWnd's owner before ours
  TsCommonData* SkinData = nullptr;   // borrowed: its cache is the image shown
  bool RegionDirty = true;

 private:
  TsSkinManager* Manager();
  std::uint32_t OwnerFlags();
  bool OwnerZoomed();
  bool OwnerIconic();
  TSize WndSize();
  // The owner's current client image copied into the cache, at its place there, opaque.
  void CopyOwnerClientToCache();
  // False: nothing may change now, or the owner cannot show a border window.
  bool ProviderAllowsUpdate();
  // The owner's image painted into its cache when its background changed.
  void PaintOwnerImage();
  HWND ZOrderTarget();
  void PushImage(const TPoint& pos, Byte alpha, UINT flags, HWND after);

 public:
  // ---- regions and the blur behind (BorderFormRegions.cpp)
  // The caller owns the regions returned. nullptr: no region (the whole window).
  HRGN CreateBorderRegion(int newWidth, int newHeight);
  HRGN ClientRegion(int newWidth, int newHeight);
  // Hands the border region to the window when it is dirty.
  void UpdateRegion();
  // Blur behind the border window, inside the shadow: on when `enable`, the effects allow it and the skin
  // asks for it; else off.
  void EnableBlurBehind(bool enable);
  // The skin blurs what lies behind the border window, and the effects allow it.
  bool BlursBehind();

 private:
  HRGN BlurRegion();
  void ApplyMouseHole(TMessage& message);

 public:
  // ---- hit testing (BorderFormHitTest.cpp)
  // A HT... code, 1000 + a user title button, 2000 + a title-bar item, or -1 for none.
  int HitTest(TMessage& message);
  // The point of `message` lies in the shadow, outside the frame.
  bool IsOutsideFrame(TMessage& message);
  bool SetCursorForHit(TMessage& message);
  // The ordinal of the title button at `p` (in the border window), counted as the title shows them; 0 none.
  int ButtonIndexAt(const TPoint& p);

 private:
  int HitTestTitleButton(int index);
  int HitTestSizingEdge(const TPoint& p);
  int HitTestBelowEdges(const TPoint& p);

 public:
  // ---- the window procedure (BorderFormWndProc.cpp)
  // BorderWnd's WindowProc while it lives.
  void WndProc(TMessage& message);
  // The whole form as the cache holds it, frozen and shown on top, while the form hides under it.
  void ShowHideImage();

 private:
  bool HideWindowMessage(TMessage& message);
  void AfterPositionChanged();
  void NcButtonDown(TMessage& message);
  void NcDoubleClick(TMessage& message);
  void SpreadOverWorkArea(bool horizontal);
  void SendToOwner(UINT msg, WPARAM wParam, LPARAM lParam);

  // ---- a skinned dialog as the owner (BorderFormDialogOwner.cpp)
  bool DialogAllowsUpdate();
  // A dialog's close and help buttons, sizing edges, icon and caption at `p` (in this window).
  int HitTestDialog(const TPoint& p);
};

// The border form's window, or nil (also for a nil border form).
TForm* BorderFormWindow(TskBorderForm* border);
// Its handle, or nil while it has none.
HWND BorderFormHandle(TskBorderForm* border);

}  // namespace tk
