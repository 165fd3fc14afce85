// The combo box handler's messages: focus, mouse and drop-down changes repaint the button, the list gets
// its handler and the skin's colours, and the paints and prints draw the face around the control's item.
#include "skins/controls/win32/ComboBoxWnd.h"

#include "skins/controls/win32/ComboListWnd.h"
#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

namespace tk {

// Routes a combo box's messages so that the control goes on drawing its item while the skin's
// frame and button go over it. PaintCombo lets the control paint first and then copies just the
// frame strips and the button; PrintCombo builds the full picture instead. Mouse, focus and
// drop-down changes mark the cache stale and repaint the button or the control. The list gets its
// handler while its first colour question is answered, and loses it when the skin is removed or
// this handler is destroyed; ListWnd being null is what allows a new one to be made.
TK_IMPLEMENT_CLASS(TskComboBoxWnd, TskEditWnd)

namespace {

constexpr int kComboEdge = 3;  // the face's frame, drawn from the cache around the control's item

}  // namespace

TskComboBoxWnd::TskComboBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                               AnsiString Section, bool Repaint)
    : TskEditWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint),
      ListSkinData(std::make_unique<TsCommonData>(nullptr, /*createCacheBmp=*/true)) {
  ListSkinData->SetSkinManager(SkinManager);
  // The list wears the "EDIT" section whatever section the box itself was given.
  ListSkinData->SetSkinSection("EDIT");
}

TskComboBoxWnd::~TskComboBoxWnd() {
  // The list's handler borrows ListSkinData: it goes first.
  FreeListHandler();
}

// ListWnd keeps its value here. A caller that lives on must clear it, or AnswerListColors will not
// make another handler for the list.
void TskComboBoxWnd::FreeListHandler() {
  DetachScrollHandler(ListWnd, /*freeIt=*/true, /*frameChanged=*/false, ListHandler);
}

bool TskComboBoxWnd::HandleComboCommand(TMessage& Message) {
  // Skin commands carry their manager in LParam, so the removal of another manager's skin leaves
  // this box alone.
  const bool ofOurManager = Message.LParam == LPARAM(SkinData->GetSkinManager());
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      // The brush holds the old skin's colour. False is returned so that the base handler takes
      // the command as well.
      FListBrush.Release();
      return false;
    case CmdRemoveSkin:
      if (!ofOurManager) return false;
      TskEditWnd::WndProc(Message);
      FListBrush.Release();
      // The list may already be destroyed by now. A live one gets a plain border back in place of
      // a sizing frame.
      if (ListWnd && IsWindow(ListWnd)) {
        const LONG_PTR style = GetWindowLongPtrW(ListWnd, GWL_STYLE);
        SetWindowLongPtrW(ListWnd, GWL_STYLE, (style & ~LONG_PTR(WS_THICKFRAME)) | WS_BORDER);
      }
      // Before ListWnd is cleared, since the handler is detached from that window.
      FreeListHandler();
      ListWnd = nullptr;
      return true;
    case CmdMouseEnter:
    case CmdMouseLeave:
      // The base handler goes first so that RepaintButton sees the new hot state. Returning true
      // keeps WndProc from passing the command on a second time.
      TskEditWnd::WndProc(Message);
      RepaintButton();
      return true;
  }
  return false;
}

void TskComboBoxWnd::AnswerListColors(TMessage& Message) {
  // Making the list's handler can cause the list to ask for its colours again before this call
  // ends. The nested question gets 0, which stops a second handler from being made.
  if (ListOpening) {
    Message.Result = 0;
    return;
  }
  ListOpening = true;
  // The base's answer stands when the section is not valid or the box is in dialog mode.
  TskEditWnd::WndProc(Message);
  if (!ListWnd) {
    // The message brings the list's window in LParam and its DC in WParam.
    ListWnd = reinterpret_cast<HWND>(Message.LParam);
    if (!ListHandler) {
      // SkinningDialogControls is shared beyond this object, so it is changed only while the
      // handler is made and put back right after.
      const bool saved = SkinningDialogControls;
      if (!SkinData->OwnerControl) SkinningDialogControls = InDialogMode;
      // A list without items gets Repaint false, which TskComboListWnd remembers in order to leave
      // the system's look on it.
      ListHandler.reset(
          TskComboListWnd::CreateList(ListWnd, ListSkinData.get(), SkinManager, AnsiString("EDIT"),
                                      SendMessageW(HandledWnd, CB_GETCOUNT, 0, 0) > 0, IsSimple()));
      SkinningDialogControls = saved;
    }
  }
  TskSectionInfo info;
  // The list's handler is asked for the section it really uses, and fills in info.
  SendMessageW(ListWnd, SkinCommandMessage, SkinCommandParam(CmdGetSkinIndex),
               reinterpret_cast<LPARAM>(&info));
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (manager && manager->Model().IsValidSectionIndex(info.SectionIndex) && !InDialogMode) {
    const TsGeneralData& section = manager->Model().Section(info.SectionIndex);
    auto dc = reinterpret_cast<HDC>(Message.WParam);
    // A negative colour means that the section sets none, so the DC keeps the text colour it has.
    if (section.FontColor[0] >= 0) SetTextColor(dc, ColorToRGB(TColor(section.FontColor[0])));
    SetBkColor(dc, ColorToRGB(TColor(section.Color)));
    // Windows uses the brush after this call returns and doesn't free it, so FListBrush has to
    // keep it alive.
    Message.Result = reinterpret_cast<LRESULT>(FListBrush.Of(TColor(section.Color)));
  }
  ListOpening = false;
}

void TskComboBoxWnd::PaintCombo(TMessage& Message) {
  ApplySkinLookIfNeeded();
  UpdateWndGeometry(this);
  // Goes past TskEditWnd straight to the base, where the control paints its item. This must come
  // before the frame and button, or it would paint over them.
  TskBaseWnd::WndProc(Message);
  auto given = reinterpret_cast<HDC>(Message.WParam);
  HDC dc = given ? given : GetWindowDC(HandledWnd);
  if (IsSimple()) {
    PaintSimpleFace();
  } else {
    SkinData->BackgroundChanged = true;
    SendSkinCommand(HandledWnd, CmdBorderToCache, 0);
  }
  // Only strips kComboEdge wide are copied, so the item that the control has just drawn inside
  // them survives.
  if (TBitmap* cache = SkinData->CacheBitmap.get())
    CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, kComboEdge);
  if (!IsSimple()) PaintButton(dc);
  if (!given) ReleaseDC(HandledWnd, dc);
}

void TskComboBoxWnd::PrintCombo(TMessage& Message) {
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  UpdateWndGeometry(this);
  SkinData->IsUpdating = true;
  ApplySkinLookIfNeeded();
  // Applying the look can detach this handler, after which its skin data must not be drawn from.
  if (Detached || !dc) return;
  SkinData->IsUpdating = false;
  SkinData->BackgroundChanged = true;
  if (IsSimple())
    PaintSimpleFace();
  else
    SendSkinCommand(HandledWnd, CmdBorderToCache, 0);
  PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
  PaintParentUnderCorners(SkinData, 0, this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (IsOwnerDrawn() && cache) {
    // The owner draws the item, as on the screen: the control prints itself, asking its owner, and the
    // face's frame and the button go over it.
    const int saved = SaveDC(dc);
    // The item comes from the control's own WM_PRINTCLIENT. The DC's state is saved around it so
    // that fonts, colours or clipping set by the owner don't reach the strips and the button.
    LPARAM flags = PRF_CLIENT;
    CallOriginalProc(HandledWnd, WM_PRINTCLIENT, Message.WParam, flags);
    RestoreDC(dc, saved);
    CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, kComboEdge);
  } else if (cache) {
    // The text goes into the cache first because the whole cache is then copied over the DC.
    PaintItemText();
    BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // Last, because the copy just above covers the button's area with the bare face.
  PaintButton(dc);
  Message.Result = 0;
}

void TskComboBoxWnd::KillFocus(TMessage& Message) {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  // Worked out afresh rather than just cleared, since CM_EXIT comes here too and the box may still
  // have the focus then. Without a toolkit owner it becomes false.
  SkinData->HasFocus = owner && owner->HandleAllocated() && GetFocus() == owner->Handle();
  SkinData->BackgroundChanged = true;
  TskBaseWnd::WndProc(Message);
  if (HasHotStates(SkinData) && owner && owner->TabStop() && owner->CanFocus())
    SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
  RepaintButton();
}

void TskComboBoxWnd::MouseEnter(TMessage& Message) {
  // Repeated enter messages are dropped here, so the box is repainted once for each visit of the
  // mouse.
  if (SkinData->MouseInside) return;
  SkinData->MouseInside = true;
  SkinData->BackgroundChanged = true;
  TskEditWnd::WndProc(Message);
  RepaintControl();
}

void TskComboBoxWnd::MouseLeave(TMessage& Message) {
  if (!SkinData->MouseInside) return;
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (owner && owner->Focused()) SkinData->HasFocus = true;
  POINT cursor{};
  RECT window{};
  GetCursorPos(&cursor);
  GetWindowRect(HandledWnd, &window);
  // A leave with the cursor still inside the window's rectangle, for instance over the box's own
  // edit, is ignored and the box stays hot.
  if (PtInRect(&window, cursor)) return;
  SkinData->MouseInside = false;
  SkinData->BackgroundChanged = true;
  TskEditWnd::WndProc(Message);
  RepaintControl();
}

void TskComboBoxWnd::WndProc(TMessage& Message) {
  // The list's skin data takes a new skin with the box's own, which a box served before its skin came
  // takes unskinned: a list handler made later finds its section.
  if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdSetNewSkin &&
      Message.LParam == LPARAM(SkinData->GetSkinManager()))
    ListSkinData->UpdateIndexes();
  // Without a skin the handler is transparent: everything goes to the base, and no list handler is
  // made.
  if (!Skinned()) {
    TskEditWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage && HandleComboCommand(Message)) return;
  const bool closeUp = HIWORD(Message.WParam) == CBN_CLOSEUP;
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_LBUTTONUP:
      TskEditWnd::WndProc(Message);
      RepaintButton();
      return;
    case WM_KILLFOCUS:
    case CM_EXIT:
      KillFocus(Message);
      return;
    case WM_PAINT:
      PaintCombo(Message);
      return;
    // Reported as erased without drawing, to avoid a flash of background before the paint.
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_DRAWITEM:
      TskBaseWnd::WndProc(Message);
      RepaintControl();
      return;
    case WM_NCCALCSIZE:
      TskEditWnd::WndProc(Message);
      // Set after the base has handled the message, so that this value is the one that stays.
      EdgeLeft = kComboEdge;
      return;
    case WM_COMMAND:
    case CN_COMMAND:
      // The notification code is in WParam's high word. A plain WM_COMMAND counts only for
      // CBS_DROPDOWN, a CN_COMMAND for each style. The button is repainted because its pressed
      // state follows the list's visibility; the message then goes on to the base.
      if (closeUp &&
          (Message.Msg == CN_COMMAND || (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & 3) == CBS_DROPDOWN)) {
        SkinData->BackgroundChanged = true;
        RepaintButton();
      }
      break;
    case WM_CTLCOLORLISTBOX:
      AnswerListColors(Message);
      return;
    case WM_PRINT:
      PrintCombo(Message);
      return;
    case CM_MOUSEENTER:
      MouseEnter(Message);
      return;
    case CM_MOUSELEAVE:
      MouseLeave(Message);
      return;
  }
  TskEditWnd::WndProc(Message);
}

}  // namespace tk
