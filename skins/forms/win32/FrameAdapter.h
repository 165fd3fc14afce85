// TsFrameAdapter: the component that skins a frame, which has no provider of its own. Placed on the frame
// (its owner), it gives the frame skin data of its own and takes over the frame's WindowProc: the frame
// then paints a skinned background and border, passes skin commands on to its controls and answers their
// background questions. Freed with the frame, or before it: the frame gets its WindowProc back.
//   auto* adapter = Create<TsFrameAdapter>(frame);          // the frame follows the skin from now on
//   adapter->SkinData()->SetSkinSection("PANEL");           // a section other than "GROUPBOX"
#pragma once

#include "skins/controls/win32/WindowProcLink.h"
#include "toolkit/classes/Component.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TsCommonData;
class TskScrollWnd;
class TWinControl;

class TsFrameAdapter : public TComponent {
  TK_CLASS(TsFrameAdapter)
  TK_PUBLISHED_PROPERTIES

  // `AOwner` must be a frame: Exception "TsFrameAdapter adapter must be placed on the handled frame"
  // otherwise.
  explicit TsFrameAdapter(TComponent* AOwner);
  ~TsFrameAdapter() override;
  void AfterConstruction() override;
  void Loaded() override;

  // ---- published
  TsCommonData* SkinData() const { return FSkinData.get(); }

  // The frame's messages, in front of SavedWndProc.
  void WndProc(TMessage& Message);
  // WM_PAINT: `DC` is the one the message brings, nil for the frame's own.
  void PaintFrame(HDC DC);
  // The frame's face into `DC`, in the frame's client coordinates.
  void Paint(HDC DC);
  // The face rendered into the skin data's cache; false while the parent's background is not ready.
  bool PrepareCache();

  TWinControl* HandledFrame = nullptr;  // borrowed: the frame, which owns the adapter
  TWndMethod SavedWndProc;              // the frame's WindowProc before ours
  TOwned<TskScrollWnd> ScrollHandler;   // the frame's scroll bars, nil while not skinned

 private:
  bool Designing() const;
  // The frame shows the skin now: neither it nor the adapter goes, and an active skin resolves the section.
  bool SkinnedNow() const;
  // The sub-commands answered whatever the skin's state; true when nothing more is done.
  bool CommandInEveryState(TMessage& Message);
  void UnskinnedMessage(TMessage& Message);
  void SkinnedCommand(TMessage& Message);
  void SkinnedMessage(TMessage& Message);
  void ParentNotify(TMessage& Message);
  void PrintFrame(TMessage& Message);
  void MouseEntered(TMessage& Message);
  // The frame's background is not one colour: a gradient or image, or a parent that is not one colour
  // showing through.
  bool NonUniformBackground();
  // Every popup menu among the frame's components drawn by the skin, as the manager wants popups drawn.
  void SkinPopupMenus();
  // A frame being designed on its designer's form makes the form take the skin's colour, or the system's.
  void FollowDesignerParentColor(bool skinned);
  void PaintPlain(HDC DC);
  void PaintComplex(HDC DC);
  // Part of the frame lies outside its parent's client area, where the parent shows through.
  bool ComputePartlyVisible();
  // Sends `message` to the frame's window, or performs it while the frame has none.
  LRESULT SendToFrame(UINT msg, WPARAM wParam, LPARAM lParam);

  TOwned<TsCommonData> FSkinData;
  // The frame's WindowProc while ours: the frame's component, which Unhook frees or leaves to the frame.
  THeldWindowProcLink FProcLink;  // our procedure on the frame
};

}  // namespace tk
