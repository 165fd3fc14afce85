// The form's window procedure: the skin command message in every state, what a form that is not skinned
// still does, and the dispatch of a skinned form's messages.
#include <algorithm>
#include <memory>
#include <string_view>

#include "skins/core/SkinData.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FormScrollHandler.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// The activation changes a form sees while unskinned are never noted: a form another window took the
// activation from meanwhile, or that showed without it, must not be drawn active once it takes a skin.
void NoteFormActivation(TsSkinProvider& provider) {
  // GetActiveWindow names a top-level window, so an MDI child could never match it. Its
  // FormIsActive is left as it was, as is that of a form without a handle.
  TForm* form = provider.OwnerForm;
  if (form && form->HandleAllocated() && form->FormStyle() != fsMDIChild)
    provider.FormIsActive = GetActiveWindow() == form->Handle();
}

}  // namespace

// Commands that mean the same in every state are tried first. A false answer from
// CommandInEveryState can still follow work done there: CmdSetNewSkin prepares the provider and
// then goes on to UnskinnedMessage or SkinnedCommand, which do the rest.
void TsSkinProvider::FormWndProc(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage && CommandInEveryState(Message)) return;
  // A form being destroyed is handled as unskinned even while its skin data still says skinned.
  if (FormBeingDestroyed() || !SkinData()->IsSkinned())
    UnskinnedMessage(Message);
  else if (Message.Msg == SkinCommandMessage)
    SkinnedCommand(Message);
  else
    SkinnedMessage(Message);
}

// Passing a message on can run code that destroys this provider. On false the caller must return
// at once without touching a member.
bool TsSkinProvider::PassOnAndSurvive(TMessage& Message) {
  const TAlive alive(this);
  PassOn(Message);
  return bool(alive);
}

// A missing form counts as one being destroyed, so a false answer also tells the caller that
// OwnerForm may be dereferenced.
bool TsSkinProvider::FormBeingDestroyed() const {
  return !OwnerForm || OwnerForm->ComponentState().Contains(csDestroying);
}

// Needs OwnerForm to be set, as it makes no test for null.
bool TsSkinProvider::FormShowing() const { return OwnerForm->HandleAllocated() && OwnerForm->Showing(); }

bool TsSkinProvider::PlainBackground() const { return (SkinData()->StateFlags & kStatePlainColor) != 0; }

// Both indexes start at -1, so without a manager no index of an earlier skin stays behind.
void TsSkinProvider::LookUpTitleSections() {
  TitleSkinIdx = -1;
  CaptionSkinIdx = -1;
  TsSkinManager* manager = Manager();
  if (!manager) return;
  TitleSkinIdx = TitleSectionIndex();
  CaptionSkinIdx = manager->Model().GetSectionIndex("CAPTION");
}

// Changes nothing if the form has a custom colour. RemoveSkinFromForm sets clBtnFace under the
// same UseGlobalColor and CustomColor tests, so the two must change together.
void TsSkinProvider::ApplyGlobalColor() {
  TsSkinManager* manager = Manager();
  if (manager && UseGlobalColor() && !SkinData()->CustomColor() && !FormBeingDestroyed())
    OwnerForm->SetColor(manager->Model().GetGlobalColor());
}

// True means the command is fully answered and FormWndProc stops; false sends it on to the
// handling for the form's state. The command is in the high word of WParam.
bool TsSkinProvider::CommandInEveryState(TMessage& Message) {
  TsSkinManager* manager = Manager();
  // LParam names the manager the command concerns. A form takes or drops a skin only for its own
  // manager.
  const bool ourManager = manager && Message.LParam == LPARAM(manager);
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      if (!FormBeingDestroyed() && ourManager && !SysMenu) {
        PrepareSkinning();
        NoteFormActivation(*this);
      }
      // Answers false even after preparing, since the skin itself is taken later, for an unskinned
      // form in TakeFirstSkin.
      return false;
    case CmdRemoveSkin:
      // When another manager's skin goes, this form keeps its own, but its controls still get the
      // command.
      if (ourManager)
        RemoveSkinFromForm(Message);
      else if (!FormBeingDestroyed())
        BroadcastToControls(OwnerForm, Message);
      return true;
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdEndUpdate:
      if (SkinData()->StateFlags & kStateFormProvider) {
        // The flag is cleared before the message is sent, so a CmdEndUpdate arriving during the
        // send does not send it again unless the flag has been set anew.
        SkinData()->StateFlags &= ~kStateFormProvider;
        if (OwnerForm->HandleAllocated()) SendPrivateMessage(OwnerForm->Handle(), CM_MENUCHANGED, 0, 0);
      }
      return false;
    case CmdGetBackground:
      // The message gate admits no record from another thread or process.
      if (Message.LParam) {
        AnswerBackground(*reinterpret_cast<TsBackgroundInfo*>(Message.LParam));
        Message.Result = 1;
      }
      return true;
    case CmdPlainState:
      Message.Result = SkinData()->StateFlags;
      return true;
    case CmdGetApplication:
      Message.Result = LRESULT(Application);
      return true;
    case CmdGetClientOffset:
      // X goes in the low word and Y in the high word, 16 bits each.
      Message.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
      return true;
    default:
      return false;
  }
}

// Undoes what TakeFirstSkin set up. It can run while the form is being destroyed or already gone,
// so the steps that need a live window each test for that, while the skin data, the indexes and
// the control handlers are reset regardless.
void TsSkinProvider::RemoveSkinFromForm(TMessage& Message) {
  TsSkinManager* manager = Manager();
  // The form's scroll handler shares its skin data: left in place, it would take the next skin for the
  // provider, which then never takes the skin as its own.
  if (ScrollHandler) UpdateProviderScrollHandler(this, /*skinned=*/false);
  HandleSkinCommand(Message, SkinData());
  MenuLineCount = TitleSkinIdx = CaptionSkinIdx = -1;
  if (!FormBeingDestroyed()) BroadcastToControls(OwnerForm, Message);
  DetachControlHandlers();
  if (!FormBeingDestroyed() && manager) {
    SkinFormMenus(false);
    SetSysMenuStyle(false);
    if (MDIHelper && OwnerForm->FormStyle() == fsMDIForm) SetMdiParentMode(false);
    // A null region gives the window back its full rectangle.
    if (HasBorder() && !MenuTracking && OwnerForm->HandleAllocated())
      SetWindowRgn(OwnerForm->Handle(), nullptr, TRUE);
    RefreshMenus();
    if (OwnerForm->ClientHandle())
      RedrawWindow(OwnerForm->ClientHandle(), nullptr, nullptr,
                   RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    UpdateExtBorder(false);
  }
  if (OwnerForm) {
    // Labels took the skin's font colour and let the skin show through; they get their own look back.
    for (int i = 0; i < OwnerForm->ControlCount(); ++i) {
      auto* label = dynamic_cast<TLabel*>(OwnerForm->Controls(i));
      if (!label) continue;
      label->Font()->SetColor(clWindowText);
      if (!label->Transparent()) label->SetControlStyle(label->ControlStyle() + TControlStyle{csOpaque});
    }
    // Takes back the colour that ApplyGlobalColor gave the form.
    if (UseGlobalColor() && !SkinData()->CustomColor()) OwnerForm->SetColor(clBtnFace);
  }
  // Dropped before the redraw below is asked for, so that the repaint finds no picture of the old
  // skin.
  SkinData()->CacheBitmap.reset();
  // The form's windows still show the skin on the screen: each paints its own look again.
  if (!FormBeingDestroyed() && OwnerForm->HandleAllocated() && IsWindowVisible(OwnerForm->Handle()))
    RedrawWindow(OwnerForm->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Tells a control what lies behind it: the plain look when unskinned, the cache bitmap when the
// form has an OnPaint handler, else whatever FillBackgroundInfo chooses for the form's section and
// state.
void TsSkinProvider::AnswerBackground(TsBackgroundInfo& info) {
  info.OffsetX = info.OffsetY = 0;
  if (!SkinData()->IsSkinned()) {
    SkinData()->FillBackgroundInfo(info, 0);
    return;
  }
  // A stale cache is repainted before it is handed out, but not in the middle of an update, nor
  // for a plain colour background.
  if (SkinData()->BackgroundChanged && !SkinData()->IsUpdating && !PlainBackground()) PaintFormCache();
  const TPoint clientOffset{ClientOffsetX(), ClientOffsetY()};
  if (OwnerForm->OnPaint) {
    info.Kind = TsBackgroundKind::Bitmap;
    // The bitmap is lent: SkinData keeps it, and RemoveSkinFromForm frees it.
    info.Bitmap = SkinData()->CacheBitmap.get();
    info.OffsetX = clientOffset.X;
    info.OffsetY = clientOffset.Y;
    return;
  }
  const TsGeneralData* section = SkinData()->Section();
  const int states = section ? section->States : 1;
  // An active form uses state 1, limited to the last state the section has: with States 2 that is
  // min(1, 1) = 1, with States 1 it is min(1, 0) = 0.
  const int state = section ? std::min(FormIsActive ? 1 : 0, states - 1) : 0;
  // The asker's area is in client coordinates; the cache holds the whole window.
  info.OffsetX = clientOffset.X;
  info.OffsetY = clientOffset.Y;
  SkinData()->FillBackgroundInfo(info, state, OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr);
  // The answer can call for a bitmap while none exists yet. The cache is then painted here and its
  // bitmap filled in.
  if (info.Kind == TsBackgroundKind::Bitmap && !info.Bitmap && !info.PaintNow) {
    PaintFormCache();
    info.Bitmap = SkinData()->CacheBitmap.get();
  }
}

// Serves forms without a skin and forms being destroyed. Only taking the first skin and
// CmdGetProvider end here; everything else is passed on first and followed up afterwards.
void TsSkinProvider::UnskinnedMessage(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage) {
    TsSkinManager* manager = Manager();
    switch (HIWORD(Message.WParam)) {
      case CmdSetNewSkin:
        if (manager && Message.LParam == LPARAM(manager) && !FormBeingDestroyed()) {
          TakeFirstSkin();
          return;
        }
        break;
      case CmdGetProvider:
        // The cast to TObject comes first because a base's address can differ from that of the
        // whole object; the receiver must read the result back as a TObject pointer.
        Message.Result = reinterpret_cast<LRESULT>(static_cast<TObject*>(this));
        return;
      default:
        break;
    }
  }
  if (!PassOnAndSurvive(Message)) return;
  if (Message.Msg == WM_WINDOWPOSCHANGED) HideUnskinnedAnimated(Message);
  // When an unskinned MDI child's window goes, its skinned parent refreshes its frame. If no child
  // is active any more, the client area is repainted at once as well.
  if (Message.Msg == WM_NCDESTROY && OwnerForm && OwnerForm->FormStyle() == fsMDIChild) {
    TsSkinProvider* parent = MdiParentProvider;
    if (parent && parent->MDIHelper && parent->SkinData()->IsSkinned()) {
      parent->RefreshFrame();
      TForm* parentForm = parent->OwnerForm;
      if (parentForm && !parentForm->ActiveMDIChild() && parentForm->ClientHandle())
        RedrawWindow(parentForm->ClientHandle(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
    }
  }
}

// The section indexes are brought up to date before anything else here. Control handlers are
// attached last, and even without a manager.
void TsSkinProvider::TakeFirstSkin() {
  SkinData()->UpdateIndexes();
  LookUpTitleSections();
  if (TsSkinManager* manager = Manager()) {
    UpdateExtTitle();
    SetSysMenuStyle(true);
    UpdateCaptionButtonSkins();
    NoteFormActivation(*this);
    if (OwnerForm->FormStyle() == fsMDIForm) {
      TCustomForm* child = OwnerForm->ActiveMDIChild();
      // With an MDI child active, Screen may name the child as the active form, and the parent
      // must then count as active too.
      if (child && Screen->ActiveForm() == child) FormIsActive = true;
    }
    if (!manager->ComponentState().Contains(csLoading)) {
      // Owner-drawn menus count as ready, which spares them the RefreshMenus below. While the
      // manager is still loading, the menus are left alone altogether.
      if (MenuOwnerDrawn) MenusReady = true;
      SkinFormMenus(true);
      if (!MenusReady) RefreshMenus();
    }
    // Marks the cache stale, so that AnswerBackground paints it anew before lending it out.
    SkinData()->BackgroundChanged = true;
    MenuLineCount = -1;
    if (OwnerForm->FormStyle() == fsMDIForm) SetMdiParentMode(true);
    ApplyGlobalColor();
  }
  AttachControlHandlers();
}

}  // namespace tk
