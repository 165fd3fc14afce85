// TskMainWnd: the root of the skin's window handlers. One handler is attached to one window and takes
// over its messages (through the WindowProc of the toolkit control or skinned form that owns the window,
// or the window procedure of a foreign window), answers the skin command message for it, and passes
// everything else on unchanged; descendants paint one kind of control each.
//   TskMainWnd* handler = Create<TskMainWnd>(wnd, nullptr, nullptr, AnsiString("EDIT"), false);
//   ...                                       // the window's messages pass through handler->WndProc
//   DetachWndHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
#pragma once

#include <memory>

#include "skins/controls/win32/WindowProcLink.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TsCommonData;
class TsSkinManager;
class TControl;

// Library-wide: every handler makes its skin data keep the control's own font colour.
extern bool ForceCustomFont;
// Set while the controls of a foreign dialog are being skinned; handlers made meanwhile are in dialog mode.
extern bool SkinningDialogControls;

class TskMainWnd : public TObject {
 public:
  // Handlers are made by class reference by those that decide which handler serves a window.
  using MetaClass = TMetaClass<TskMainWnd, HWND, TsCommonData*, TsSkinManager*, AnsiString, bool>;
  TK_CLASS(TskMainWnd)

  // A handler for `wnd`. `skinData` (borrowed) and `skinManager` may be nil: without skin data the
  // handler makes its own, of section `section`; `repaint` is for the scroll-bar handlers. Made with
  // Create or a class reference, the handler is attached when it is returned.
  TskMainWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);
  TskMainWnd(const TskMainWnd&) = delete;
  TskMainWnd& operator=(const TskMainWnd&) = delete;
  ~TskMainWnd() override;
  // Saves the control's look and attaches (the virtual steps a constructor cannot take).
  void AfterConstruction() override;
  // Gives the window back what the handler took, unless that happened already.
  void BeforeDestruction() override;

  // Empty here: descendants keep the control's own colours before the skin changes them...
  virtual void SaveNativeLook() {}
  // ...put them back, undoing sub-hooks of their own...
  virtual void RestoreNativeLook() {}
  // ...and give the control the skin's colours (after calling this, which marks the look applied).
  virtual void ApplySkinLook() { SkinLookApplied = true; }
  // The window keeps its visual style under the skin (false: the skin draws its frame and bars).
  virtual bool KeepsVisualStyle() const { return false; }
  // Every message of the window comes here first. Descendants handle what they paint and pass the rest
  // to this one.
  virtual void WndProc(TMessage& Message);

  // Passes a message to the procedure the handler replaced; 0 when there is none. A toolkit WindowProc
  // may change the lParam it is given, which is written back.
  LRESULT CallOriginalProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM& LParam);

  // The toolkit control whose WindowProc the handler takes over: the skinned form of a form provider, or
  // the skin data's owner control; nil for a foreign window.
  TControl* HookedControl() const;
  // Takes the handler out of the window (DetachWndHandler and the destruction do): its procedure out of
  // the chain where it is still the handler's (false where another party's procedure calls ours, which
  // then passes through), the "ACSBSC" property, the owner control's ControlStyle and the window's visual
  // style back, and RestoreNativeLook. Sets nothing of Detached.
  bool GiveWindowBack();

  bool InDialogMode = false;
  WideString CaptionText;  // the window text, read wide at creation and on WM_SETTEXT
  TRect WindowRect{};      // the geometry as GetWndGeometry last read it
  TPoint WindowSize{};     // width, height
  TPoint PosInParent{};
  TRect ParentWindowRect{};
  HWND ParentHandle = nullptr;
  TControlStyle SavedControlStyle;  // the owner control's own, before csOpaque was added
  // Installed on a toolkit control until the handler gives the window back (Unhook frees it, or leaves it
  // to the control where another party chained on top).
  THeldWindowProcLink ToolkitWindowProc;
  WNDPROC OrigWndProc = nullptr;    // replaced on a foreign window...
  bool OrigWndProcUnicode = false;  // ...which takes its text in this character set
  HWND HandledWnd = nullptr;
  TsSkinManager* SkinManager = nullptr;  // borrowed
  TsCommonData* SkinData = nullptr;      // borrowed: the one given, else OwnedSkinData
  bool InScrollNotify = false;
  bool SkinLookApplied = false;
  TColor SavedColor = 0;
  TColor SavedFontColor = 0;
  bool Detached = false;
  std::unique_ptr<TsCommonData> OwnedSkinData;  // made by the handler when it was given none
  bool OwnsSkinData() const { return OwnedSkinData != nullptr; }
  // The library's procedure was installed as the foreign window's (it stays while someone chains to it).
  bool WndProcStub = false;

 protected:
  // Hooks the handler into its window; the scroll-bar handlers read their bars first.
  virtual void Attach(bool Repaint);
  // Lets the destroyed window go (its handler stays, Detached); the scroll-bar handlers release their bars.
  virtual void DetachDestroyed();

 private:
  // What the base handler does with the command message once a skin is active.
  void HandleCommand(TMessage& Message);
  void HandleDestroy(TMessage& Message);
  void PassOn(TMessage& Message);

  AnsiString FSection;
  bool FRepaint;
  bool FVisualStyleOff = false;     // the window's visual style was switched off at creation
  bool FControlStyleSaved = false;  // csOpaque was added to the owner control's ControlStyle
};

}  // namespace tk
