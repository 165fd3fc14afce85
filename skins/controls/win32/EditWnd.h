// TskEditWnd: the skin handler of edits, memos and list boxes (toolkit controls or foreign windows). The
// control goes on painting its text; the handler gives it the skin's colours and draws its frame and
// scroll bars from the cache, and a disabled single-line edit wholly from the cache (its text written by
// the skin, since the system would grey it in its own colours).
//   auto* handler = Create<TskEditWnd>(memo->Handle(), memoSkinData, nullptr, AnsiString("EDIT"), true);
//   ...
//   TskScrollWnd* h = handler;
//   DetachScrollHandler(memo->Handle(), /*freeIt=*/true, /*frameChanged=*/true, h);
#pragma once

#include "skins/controls/win32/BaseWnd.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// The control kind an edit handler gives its skin data.
inline constexpr int EditHandlerControlKind = 231;

class TskEditWnd : public TskBaseWnd {
 public:
  TK_CLASS(TskEditWnd)
  // As every handler; an empty `Section` is "EDIT".
  TskEditWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);

  void AfterConstruction() override;
  void SaveNativeLook() override;
  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  bool KeepsVisualStyle() const override;
  void WndProc(TMessage& Message) override;

  // The client rectangle in window coordinates, computed when not known (Top -1).
  const TRect& GetClientArea();

  TRect ClientArea{-1, -1, -1, -1};
  bool SingleLine = false;  // the owner is an edit without ES_MULTILINE
  TColor SkinColor = 0;     // the background colour the skin gave
  TColor SavedFocusColor = 0;
  TColor BorderColor = 0;  // the skin's border colour, for windows without a control
  bool HandlerRequestPending = false;

 protected:
  // The face in the cache when it changed, and the bars and border strips into `dc` (window coordinates).
  void PaintFrameInto(HDC dc);
  // The face painted into the cache again when it changed.
  void RefreshFace();
  // The skin look applied now when the first paint has not done it yet.
  void ApplySkinLookIfNeeded();
  // The owner is the toolkit's list box control with no items.
  bool IsEmptyToolkitListBox() const;
  // The owner's control is being recreated or freed: its colours are not put back.
  bool OwnerGoing() const;

 private:
  bool HandleEditCommand(TMessage& Message);
  void PaintClient(TMessage& Message);
  void EraseBackground(TMessage& Message);
  void PaintNonClientFrame(TMessage& Message);
  void PrintWindow(TMessage& Message);
  void AfterPassedOn(TMessage& Message);
  bool PaintsDisabledFromCache() const;
  // The width of the line an edit without frame draws around its client area itself, where its WS_BORDER
  // went (the system takes that style from an edit without a client edge); 0 when it draws none.
  int OwnLineWidth() const;
  // The skin's border, from the cache, over that line of `dc` (window coordinates moved by `shift`).
  void CoverOwnLine(HDC dc, const TPoint& shift);

  bool FKeepsStyle = false;   // decided before the kind became the edit's
  bool FEditControl = false;  // a toolkit edit or a window of the system's edit class
  bool FSavedParentColor = false;
  bool FSavedParentFont = false;
};

// Keeper of the edit handler of the toolkit control that owns `skinData`: while the control is skinned a
// handler is made when none is attached (a detached one is freed first); when not, the handler is freed.
// Nothing while the control is loading, going or being designed.
void UpdateEditHandler(TsCommonData* skinData, TOwned<TskEditWnd>& handler);

}  // namespace tk
