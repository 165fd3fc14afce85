// TskMDIWnd: the skin handler of the client window of an MDI parent form. The form's provider paints the
// form; this handler shows the provider's picture of the form where the client window lies (or the
// form's colour), draws the client's edge and skinned scroll bars, and keeps the provider told of what
// the MDI children do to its frame and menu line. The form's MDI helper makes it and fills the fields.
//   auto* mdi = Create<TskMDIWnd>(form->ClientHandle(), nullptr, manager, AnsiString("EDIT"), true);
//   mdi->OwnerForm = form; mdi->FormSkinData = provider->SkinData(); mdi->Provider = provider;
#pragma once

#include "skins/controls/win32/BaseWnd.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TCustomForm;
class TsSkinProvider;

// What the handler asks of the form's provider, which lives in a library above this one: the forms
// library fills these slots at its start-up. An empty slot is a provider that does not do that.
struct TMdiProviderServices {
  // A form animation of the provider is under way: the client shows nothing of its own meanwhile.
  bool (*AnimBusy)(TsSkinProvider* provider) = nullptr;
  // The colour the form shows where it has no picture.
  TColor (*FormColor)(TsSkinProvider* provider) = nullptr;
  // The picture of the whole form in the provider's skin data's cache, repainted when missing or changed.
  void (*PaintFormCache)(TsSkinProvider* provider) = nullptr;
  // Where the form window's top-left lies in that picture (shadows and an outer border window).
  TPoint (*FormOriginInCache)(TsSkinProvider* provider) = nullptr;
  // The provider surrounds the form with a border window of its own.
  bool (*HasBorderWindow)(TsSkinProvider* provider) = nullptr;
  // The form's menu line is to be counted and painted afresh.
  void (*MenuLineChanged)(TsSkinProvider* provider) = nullptr;
  void (*RepaintNonClient)(TsSkinProvider* provider) = nullptr;
  void (*RefreshSystemMenu)(TsSkinProvider* provider) = nullptr;
  // The MDI form takes its frame afresh from the provider once its children were arranged.
  void (*RefreshProviderFrame)(TsSkinProvider* provider) = nullptr;
  // A new MDI child window gets the skin.
  void (*AttachSkinToWindow)(HWND wnd) = nullptr;
};
TMdiProviderServices& MdiProviderServices();

class TskMDIWnd : public TskBaseWnd {
 public:
  TK_CLASS(TskMDIWnd)
  using TskBaseWnd::TskBaseWnd;
  ~TskMDIWnd() override;

  void WndProc(TMessage& Message) override;

  // The form's picture (or colour) under the client area into `dc` (client coordinates).
  void PaintMdiArea(HDC dc, bool Printing);
  // The client's edge into `dc` (window coordinates).
  void PaintMdiClientFrame(HDC dc);
  // The client window's rectangle in the form's picture.
  TRect GetMdiClientRectInCache();
  TPoint GetMdiClientSize();
  // The form paints its background under the controls of the singled-out class while a maximised MDI
  // child covers the client.
  void RefreshMdiControlsBackground();
  // The active MDI child is maximised.
  bool ActiveChildMaximized();

  TCustomForm* OwnerForm = nullptr;      // borrowed: the MDI parent form
  TsCommonData* FormSkinData = nullptr;  // borrowed: the form provider's
  TsSkinProvider* Provider = nullptr;    // borrowed

 private:
  bool HandleMdiCommand(TMessage& Message);
  void HandleFormMessage(TMessage& Message, bool& handled);
  void ScrollContents(TMessage& Message);
  void ArrangeChildren(TMessage& Message);
  void PrintClient(TMessage& Message);
  void AfterPassedOn(TMessage& Message);
  HWND FormWnd() const;
  bool FormSkinned() const;
  // The form's picture shows under the client (a background that is not one colour, or the skin's own
  // section for MDI areas); else the form's colour does.
  bool ShowsFormPicture();
  TColor FormColor();
};

}  // namespace tk
