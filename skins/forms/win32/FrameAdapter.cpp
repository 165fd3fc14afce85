// The frame adapter: made on its frame, its window procedure, and what it gives back when it goes.

#include "skins/forms/win32/FrameAdapter.h"

#include <utility>

#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/controls/win32/WindowProcLink.h"
#include "skins/core/SkinCaptions.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/HotControl.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Puts a window procedure in front of a frame's own, so that the frame paints itself and answers
// skin commands from the skin data held here. WndProc sorts the messages: at design time straight
// to the saved procedure, otherwise first the commands answered with or without a skin, then the
// unskinned or the skinned path. These paths share FSkinData, where BackgroundChanged marks the
// cached picture as out of date and IsUpdating holds painting back. The link must go in after that
// data is made and come off before it is freed.
TK_IMPLEMENT_CLASS(TsFrameAdapter, TComponent)
TK_PROPERTIES(TsFrameAdapter, TK_READONLY_PROPERTY(SkinData, SkinData))

namespace {

// What frames skin as unless the adapter is told otherwise.
constexpr char kFrameSection[] = "GROUPBOX";
constexpr Longint kFrameAdapterKind = 226;
// The designer's form a frame is edited on.
constexpr std::string_view kDesignerFormClass = "TWinControlForm";

bool InState(const TComponent* c, TComponentStateFlag flag) { return c->ComponentState().Contains(flag); }

}  // namespace

TsFrameAdapter::TsFrameAdapter(TComponent* AOwner) : TComponent(AOwner) {
  auto* frame = dynamic_cast<TCustomFrame*>(AOwner);
  // The cast gives nil both for a nil owner and for one that is no frame, so neither gets past
  // this line.
  if (!frame) throw Exception(WideToAnsi(Caption(kCaptionFrameAdapterMisplaced)));
  FSkinData = Own(new TsCommonData(this, /*createCacheBmp=*/true));
  FSkinData->SetSkinSection(kFrameSection);
  FSkinData->ControlKind = kFrameAdapterKind;
  HandledFrame = frame;
  FSkinData->OwnerControl = frame;
  // From here on the frame's messages reach WndProc, which reads FSkinData and HandledFrame; both
  // are set by now.
  FProcLink.reset(new TskWindowProcLink(frame, TWndMethod(this, &TsFrameAdapter::WndProc)));
  SavedWndProc = FProcLink->Saved();
}

TsFrameAdapter::~TsFrameAdapter() {
  // The handler goes first, while the frame's link and the skin data still stand.
  if (ScrollHandler) DetachScrollHandler(ScrollHandler->HandledWnd, /*freeIt=*/true, false, ScrollHandler);
  // The frame gets its procedure back only where ours is still on top; a procedure another party chained
  // on top of ours keeps reaching the frame's through the link.
  FProcLink.reset();
  HandledFrame = nullptr;
  // Freed after the link, because outside design time WndProc reads the skin data for each
  // message.
  FSkinData.reset();
}

void TsFrameAdapter::AfterConstruction() {
  TComponent::AfterConstruction();
  if (!HandledFrame) return;
  // A frame with a handle is asked first: the 1 comes from CommandInEveryState, reached through
  // the frame's window procedure, and not at design time, when WndProc passes commands on.
  if (!HandledFrame->HandleAllocated() || QueryControlSkinCommand(HandledFrame, CmdIsHandled) == 1)
    FSkinData->UpdateIndexes();
}

void TsFrameAdapter::Loaded() {
  TComponent::Loaded();
  // A section read from a definition may name the adapter itself, which is no section of a skin.
  if (FSkinData->SkinSection().empty() || FSkinData->SkinSection() == AnsiUpperCase(AnsiString(ClassName())))
    FSkinData->SetSkinSection(kFrameSection);
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (!HandledFrame || !manager || QueryControlSkinCommand(HandledFrame, CmdIsHandled) != 1) return;
  FSkinData->UpdateIndexes();
  // The indexes above are taken even while the skin is inactive or the form is being designed; the
  // menus and the third-party handler below wait for an active skin at run time.
  if (!manager->Active() || Designing()) return;
  FollowDesignerParentColor(true);
  SkinPopupMenus();
  if (FSkinData->IsSkinned() && manager->SkinningRules().Contains(srThirdParty))
    RequestSkinHandler(HandledFrame);
}

bool TsFrameAdapter::Designing() const { return InState(this, csDesigning); }

// False as soon as the adapter or the frame is being destroyed, so late messages take the
// unskinned path and nothing more is painted from the skin.
bool TsFrameAdapter::SkinnedNow() const {
  if (InState(this, csDestroying) || InState(HandledFrame, csDestroying)) return false;
  TsSkinManager* manager = FSkinData->GetSkinManager();
  return manager && manager->Active() && FSkinData->IsSkinned(false);
}

// With a handle the message runs through the window and whatever procedures are chained on it;
// without one Perform gives it to the control directly, and no handle is asked for.
LRESULT TsFrameAdapter::SendToFrame(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HandledFrame->HandleAllocated()) return SendMessageW(HandledFrame->Handle(), msg, wParam, lParam);
  return HandledFrame->Perform(msg, wParam, lParam);
}

// Runs from Loaded and again on each CmdSetNewSkin, so HookMenuComponent is given the same menus
// repeatedly. Only popup menus among the frame's own components are found.
void TsFrameAdapter::SkinPopupMenus() {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (!manager || !manager->SkinnedPopups()) return;
  for (int i = 0; i < HandledFrame->ComponentCount(); ++i)
    if (auto* popup = dynamic_cast<TPopupMenu*>(HandledFrame->Components(i)))
      manager->SkinableMenus()->HookMenuComponent(popup, true);
}

// Touches the parent only when a frame is being designed on a parent of the designer's class.
// Without a manager or a GLOBALINFO section the skinned case leaves the colour as it is.
void TsFrameAdapter::FollowDesignerParentColor(bool skinned) {
  TWinControl* parent = HandledFrame->Parent();
  if (!InState(HandledFrame, csDesigning) || !parent || parent->ClassName() != kDesignerFormClass) return;
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (!skinned)
    parent->SetColor(clBtnFace);
  else if (manager && manager->Model().GetSectionIndex("GLOBALINFO") >= 0)
    parent->SetColor(manager->Model().GetGlobalColor());
}

void TsFrameAdapter::WndProc(TMessage& Message) {
  if (Designing()) return SavedWndProc(Message);
  if (Message.Msg == SkinCommandMessage && CommandInEveryState(Message)) return;
  if (!SkinnedNow()) return UnskinnedMessage(Message);
  if (Message.Msg == SkinCommandMessage) return SkinnedCommand(Message);
  SkinnedMessage(Message);
}

// True ends the message here. False lets it go on even after work was done: CmdUpdateColors
// reaches the children here, then goes to SkinnedCommand's default branch, or to the saved
// procedure when the frame is unskinned.
bool TsFrameAdapter::CommandInEveryState(TMessage& Message) {
  TsCommonData& data = *FSkinData;
  TsSkinManager* manager = data.GetSkinManager();
  // Skin changes carry their manager in LParam, and one meant for another manager is not acted on
  // here. Without a manager nothing matches, not even an LParam of 0.
  const bool ownManager = manager && Message.LParam == LPARAM(manager);
  TWinControl* frame = HandledFrame;
  // The command sits in the high word of WParam; the low word is left for an argument, as
  // CmdSetUpdating uses it.
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      if (!ownManager) return false;
      BroadcastToControls(frame, Message);
      HandleSkinControlMessage(Message, &data);
      SkinPopupMenus();
      FollowDesignerParentColor(true);
      return true;
    case CmdRemoveSkin:
      if (!ownManager) return false;
      if (ScrollHandler)
        DetachScrollHandler(ScrollHandler->HandledWnd, /*freeIt=*/true, false, ScrollHandler);
      HandleSkinControlMessage(Message, &data);
      FollowDesignerParentColor(false);
      BroadcastToControls(frame, Message);
      if (frame->HandleAllocated()) {
        // SWP_FRAMECHANGED makes Windows work out the non-client area anew though size and place
        // stay, so the redraw below finds the frame without its skinned scroll bars.
        SetWindowPos(frame->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(frame->Handle(), nullptr, nullptr, kRedrawAllNow);
      }
      return true;
    case CmdRefresh:
      if (!ownManager) return false;
      HandleSkinControlMessage(Message, &data);
      data.UpdateIndexes();
      FollowDesignerParentColor(true);
      BroadcastToControls(frame, Message);
      if (frame->HandleAllocated()) RedrawWindow(frame->Handle(), nullptr, nullptr, kRedrawAllNow);
      UpdateScrollHandler(&data, ScrollHandler);
      return true;
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdUpdateColors:
      BroadcastToControls(frame, Message);
      return false;
    case CmdGetSkinIndex:
      // An LParam of 0 is allowed: no index is written then, and the answer is still 1.
      if (Message.LParam) reinterpret_cast<TskSectionInfo*>(Message.LParam)->SectionIndex = data.SectionIndex;
      Message.Result = 1;
      return true;
    case CmdScrollBefore:
    case CmdScrollAfter: {
      // Redrawing is held between the two scroll commands just where the background is not one
      // colour, since scrolled pixels would carry their piece of it to the wrong place.
      const bool behindShows =
          QueryControlSkinCommand(frame, CmdHasNonUniformBg) != 0 || data.DependsOnParentBackground();
      if (!behindShows || !frame->HandleAllocated()) return false;
      const bool after = HIWORD(Message.WParam) == CmdScrollAfter;
      SendMessageW(frame->Handle(), WM_SETREDRAW, after ? TRUE : FALSE, 0);
      // Turning WM_SETREDRAW back on repaints nothing by itself, so the frame, its border and its
      // children are invalidated and painted at once.
      if (after)
        RedrawWindow(frame->Handle(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
      return false;
    }
    case CmdGetApplication:
      Message.Result = LRESULT(Application);
      return true;
    default:
      return false;
  }
}

void TsFrameAdapter::UnskinnedMessage(TMessage& Message) {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  const bool shown = Message.Msg == CM_VISIBLECHANGED || Message.Msg == CM_SHOWINGCHANGED;
  // A skin that became active while the frame was hidden is taken when the frame shows.
  if (manager && manager->Active() && shown && HandledFrame->HandleAllocated() &&
      !InState(HandledFrame, csDestroying)) {
    FSkinData->UpdateIndexes();
    FSkinData->UpdatePlainState(true);
    // The children get the command a skin change would bring, with the manager in LParam so that
    // they can tell it is theirs. The message that started this still goes to the saved procedure;
    // later ones can take the skinned path.
    BroadcastToControls(HandledFrame,
                        TMessage{SkinCommandMessage, SkinCommandParam(CmdSetNewSkin, 1), LPARAM(manager), 0});
  }
  SavedWndProc(Message);
}

bool TsFrameAdapter::NonUniformBackground() {
  const TsGeneralData* section = FSkinData->Section();
  if (!section || !FSkinData->GetSkinManager()) return false;
  // A gradient of 30 and an image of 0 add up to 30, so the background is non-uniform; with both
  // at 0 the answer rests on whether the parent shows through.
  return section->GradientPercent + section->ImagePercent > 0 || FSkinData->DependsOnParentBackground();
}

void TsFrameAdapter::SkinnedCommand(TMessage& Message) {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  switch (HIWORD(Message.WParam)) {
    case CmdParentUpdated:
      // A frame held back by an update, or one with a simple background, is redrawn now. One with
      // a complex background that was not held back skips this, and only its children are
      // repainted.
      if (data.IsUpdating || !data.HasComplexBackground()) {
        // Cleared before the redraw, because RDW_UPDATENOW has the erase and paint messages
        // handled inside that call.
        data.IsUpdating = false;
        if (frame->HandleAllocated())
          RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      }
      RepaintChildrenAfterUpdate(frame);
      return;
    case CmdSetUpdating:
      // A low word of 1 begins the update and any other value ends it; the child controls get the
      // same message, windowed or not.
      data.SetUpdating(LOWORD(Message.WParam) == 1);
      for (int i = 0; i < frame->ControlCount(); ++i)
        frame->Controls(i)->Perform(Message.Msg, Message.WParam, Message.LParam);
      return;
    case CmdIsUpdating:
      Message.Result = !(data.StateFlags & kStatePlainColor) && data.IsUpdating ? 1 : 0;
      return;
    case CmdHasNonUniformBg:
      // Set in both fields: a caller that performs the message can read either, while SendMessageW
      // brings back only Result.
      Message.LParam = Message.Result = NonUniformBackground() ? 1 : 0;
      return;
    case CmdGetBgColor:
      // What shows through is one colour unless the frame's face is not: a see-through face over a
      // parent of one colour mixes the two.
      if (NonUniformBackground())
        Message.Result = clFuchsia;
      else
        HandleSkinCommand(Message, &data);
      return;
    case CmdGetBackground: {
      // Leaving with Result untouched means no background was given, unlike the 1 with NotReady
      // further down, which says that the frame is still updating.
      if (!Message.LParam || !data.GetSkinManager() || !data.Section()) return;
      // The description may lead the caller to the cached picture, so one out of date is rebuilt
      // first; a simple background needs no picture.
      if (data.BackgroundChanged && !data.IsUpdating && data.HasComplexBackground()) PrepareCache();
      auto& info = *reinterpret_cast<TsBackgroundInfo*>(Message.LParam);
      if (data.IsUpdating)
        info.Kind = TsBackgroundKind::NotReady;
      else
        data.FillBackgroundInfo(info, 0);
      Message.Result = 1;
      return;
    }
    default:
      HandleSkinControlMessage(Message, &data);
      return;
  }
}

// Reached only after SkinnedNow has found an active manager, which is why some branches use the
// manager without asking for nil.
void TsFrameAdapter::SkinnedMessage(TMessage& Message) {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  const bool frameDesigning = InState(frame, csDesigning);
  switch (Message.Msg) {
    case WM_MOVE:
    case WM_SIZE: {
      // A new size changes the picture in each case, a move only where the parent shows through. A
      // mark set earlier stays, so a plain move can still pass the change on to the children.
      data.BackgroundChanged =
          data.BackgroundChanged || Message.Msg == WM_SIZE || data.DependsOnParentBackground();
      if (data.BackgroundChanged) {
        TMessage changed{SkinCommandMessage, SkinCommandParam(CmdBackgroundChanged, 1), 0, 0};
        frame->Broadcast(changed);
      }
      if (Message.Msg == WM_SIZE && frame->HandleAllocated()) InvalidateRect(frame->Handle(), nullptr, TRUE);
      return SavedWndProc(Message);
    }
    case WM_PAINT:
      if (frameDesigning || !frame->Parent() || InState(this, csDestroying)) return SavedWndProc(Message);
      PaintFrame(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (frameDesigning || !frame->Showing()) return SavedWndProc(Message);
      if (!AnimationRunning()) {
        data.IsUpdating = data.CheckUpdating();
        // A complex background is painted here only while its cache is current; otherwise the
        // erase draws nothing. The answer is 1 either way, so Windows does not count the
        // background as still to be erased.
        if (!data.IsUpdating && (!data.HasComplexBackground() || !data.BackgroundChanged))
          Paint(reinterpret_cast<HDC>(Message.WParam));
      }
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      if (frameDesigning) return SavedWndProc(Message);
      data.IsUpdating = data.CheckUpdating();
      // The saved procedure is not called, so the standard border is not drawn over the skin's.
      Message.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      return ParentNotify(Message);
    case WM_PRINT:
      return PrintFrame(Message);
    case CM_VISIBLECHANGED:
      data.BackgroundChanged = true;
      data.UpdatePlainState(true);
      SavedWndProc(Message);
      if (TsSkinManager* manager = data.GetSkinManager())
        SendToFrame(SkinCommandMessage, SkinCommandParam(CmdRefresh), LPARAM(manager));
      return;
    case CM_MOUSEENTER:
      return MouseEntered(Message);
    case CM_SHOWINGCHANGED:
      data.UpdatePlainState(true);
      SavedWndProc(Message);
      UpdateScrollHandler(&data, ScrollHandler);
      if (data.GetSkinManager()->SkinningRules().Contains(srThirdParty)) RequestSkinHandler(frame);
      return;
    default:
      return SavedWndProc(Message);
  }
}

void TsFrameAdapter::ParentNotify(TMessage& Message) {
  // Windows also reports mouse clicks in children this way; only a child's creation or destruction
  // matters here, and not while the adapter loads or the frame is being created.
  const Word event = LOWORD(Message.WParam);
  if ((event != WM_CREATE && event != WM_DESTROY) || InState(this, csLoading) ||
      HandledFrame->ControlState().Contains(csCreating))
    return SavedWndProc(Message);
  if (event == WM_CREATE && FSkinData->GetSkinManager()->SkinningRules().Contains(srThirdParty))
    RequestSkinHandler(HandledFrame);
  SavedWndProc(Message);
  // Read anew after the saved procedure has dealt with the child that came or went.
  if (ScrollHandler) ScrollHandler->RefreshScrollInfo(false);
}

void TsFrameAdapter::PrintFrame(TMessage& Message) {
  TsCommonData& data = *FSkinData;
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // An update still pending must not hold back the picture the caller is waiting for.
  data.SetUpdating(false);
  if (!ControlIsReady(HandledFrame)) return;
  // The picture goes to the DC the message brings, never to the screen: Paint draws into its DC alone
  // while that DC is the print target.
  HDC savedTarget = data.PrintTarget;
  // A print already under way keeps its target: with none set, dc stands in until the guard puts
  // nil back; with one set, the field does not change at all.
  if (!savedTarget) data.PrintTarget = dc;
  ScopeGuard restore([&] { data.PrintTarget = savedTarget; });
  Paint(dc);
  // Drawn after the frame, so that the bars lie on top of its picture.
  if (ScrollHandler) PaintScrollBars(HandledFrame->Handle(), dc, NoThumbOverride);
  Message.Result = 0;
}

void TsFrameAdapter::MouseEntered(TMessage& Message) {
  SavedWndProc(Message);
  TWinControl* frame = HandledFrame;
  for (int i = 0; i < frame->ControlCount(); ++i) {
    TControl* child = frame->Controls(i);
    // The child named in LParam is the one the mouse is in now, so it keeps its hot state; the
    // others that still count the mouse as inside are sent the leave they missed.
    if (LPARAM(child) == Message.LParam) continue;
    // Asked first because the next answer is cast to a pointer, which makes sense only from a
    // control that knows the skin commands.
    if (QueryControlSkinCommand(child, CmdIsHandled) != 1) continue;
    auto* childData = reinterpret_cast<TsCommonData*>(SendSkinCommandToControl(child, CmdGetCommonData, 0));
    if (childData && childData->MouseInside) child->Perform(CM_MOUSELEAVE, 0, 0);
  }
  if (DefaultManager && frame->HandleAllocated()) SetHotControl(DefaultManager, frame->Handle());
}

}  // namespace tk
