// The status bar and its panels.
#include "toolkit/controls/StatusBar.h"

#include <commctrl.h>

#include <vector>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {
// The hint action of the actions unit, known by its registered name so that the status bar needs no
// more of it than its published Hint.
bool IsHintAction(TBasicAction* action) {
  // The lookup gives null while no class of that name is registered; then no action counts as a
  // hint action.
  TClass hintAction = GetClass("THintAction");
  return action && hintAction && action->InheritsFrom(hintAction);
}

// The system aligns a panel's text by leading tabs: one centres, two align right.
WideString PanelText(const AnsiString& text, TAlignment alignment) {
  // For example, "Ready" goes out as it is when left aligned, with one tab in front when centred
  // and with two when right aligned.
  const WideString wide = AnsiToWide(text);
  switch (alignment) {
    case taCenter:
      return u"\t" + wide;
    case taRightJustify:
      return u"\t\t" + wide;
    default:
      return wide;
  }
}
}  // namespace

// ---- TStatusPanel

TK_IMPLEMENT_CLASS(TStatusPanel, TCollectionItem)
TK_PROPERTIES(TStatusPanel, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taLeftJustify)),
              TK_PROPERTY(Bevel, Bevel, SetBevel, TK_DEFAULT(pbLowered)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(psText)), TK_PROPERTY(Text, Text, SetText),
              TK_PROPERTY(Width, Width, SetWidth))

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}

void TStatusPanel::SetText(const AnsiString& value) {
  if (value == FText) return;
  FText = value;
  // False because only this panel is affected: its part is sent again and the edges stay.
  Changed(false);
}

void TStatusPanel::SetWidth(int value) {
  if (value == FWidth) return;
  FWidth = value;
  // True because a new width moves the right edge of this part and of those after it, so all the
  // edges have to be worked out again.
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  if (value == FBevel) return;
  FBevel = value;
  Changed(false);
}

void TStatusPanel::Assign(TPersistent* source) {
  // The fields are copied directly and announced once, instead of up to five updates through the
  // setters. A source of another type is left to the base class.
  if (auto* other = dynamic_cast<TStatusPanel*>(source)) {
    FText = other->FText;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    FStyle = other->FStyle;
    FBevel = other->FBevel;
    Changed(true);
    return;
  }
  TCollectionItem::Assign(source);
}

AnsiString TStatusPanel::GetDisplayName() {
  // A panel without text falls back to the collection item's own name.
  return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

// ---- TStatusPanels

TK_IMPLEMENT_CLASS(TStatusPanels, TCollection)

TStatusPanels::TStatusPanels(TCustomStatusBar* statusBar, TStatusPanelClass panelClass)
    : TCollection(panelClass), FStatusBar(statusBar) {}

TPersistent* TStatusPanels::GetOwner() { return FStatusBar; }

// An item means that one panel changed; null means the whole set did, and then the edges are sent
// again along with the texts.
void TStatusPanels::Update(TCollectionItem* item) {
  if (item)
    FStatusBar->UpdatePanel(item->Index(), false);
  else
    FStatusBar->UpdatePanels(true, false);
}

// ---- TCustomStatusBar

TK_IMPLEMENT_CLASS(TCustomStatusBar, TWinControl)
TK_IMPLEMENT_CLASS(TStatusBar, TCustomStatusBar)
TK_PROPERTIES(TCustomStatusBar, TK_PROPERTY(AutoHint, AutoHint, SetAutoHint, TK_DEFAULT(false)),
              TK_READONLY_PROPERTY(Panels, Panels),
              TK_PROPERTY(SimplePanel, SimplePanel, SetSimplePanel, TK_DEFAULT(false)),
              TK_PROPERTY(SimpleText, SimpleText, SetSimpleText),
              TK_PROPERTY(SizeGrip, SizeGrip, SetSizeGrip, TK_DEFAULT(true)),
              TK_PROPERTY(OnDrawPanel, OnDrawPanel, OnDrawPanel), TK_PROPERTY(OnHint, OnHint, OnHint))
TK_MESSAGES(TCustomStatusBar, TK_MESSAGE(CN_DRAWITEM, CNDrawItem), TK_MESSAGE(WM_SIZE, WMSize))

TCustomStatusBar::TCustomStatusBar(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 200, 19);
  // The parent's colour is switched off before the bar gets its own.
  SetParentColor(false);
  SetColor(clBtnFace);
  SetAlign(alBottom);
}

TCustomStatusBar::~TCustomStatusBar() = default;

std::unique_ptr<TStatusPanels> TCustomStatusBar::CreatePanels() {
  return std::make_unique<TStatusPanels>(this, GetPanelClass());
}

TStatusPanels* TCustomStatusBar::Panels() {
  // The collection is made on first use. Code that reads FPanels directly has to call Panels()
  // first, as UpdatePanel and UpdatePanels do when they ask for the count.
  if (!FPanels) {
    FPanels = CreatePanels();
    FPanels->SetPropName("Panels");
  }
  return FPanels.get();
}

void TCustomStatusBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"msctls_statusbar32");
  // The toolkit places the bar (Align); the system must not move or size it.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  // The grip is shown only on a form whose border can be dragged, whatever FSizeGrip says.
  TCustomForm* form = GetParentForm();
  if (FSizeGrip && form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin))
    params.Style |= SBARS_SIZEGRIP;
  // With CS_HREDRAW the whole bar would be redrawn at each change of width.
  params.WindowClass.style &= ~CS_HREDRAW;
}

TRect TCustomStatusBar::GetClientRect() {
  // Before the window exists there is no client area to ask the system for, so the rectangle comes
  // from TControl.
  return HandleAllocated() ? TWinControl::GetClientRect() : TControl::GetClientRect();
}

// A new window knows nothing of the fields, so the mode, the parts and the texts are all sent
// here. This also applies what the setters stored while there was no handle.
void TCustomStatusBar::InitializeWindow() {
  SendMessageW(FHandle, SB_SIMPLE, FSimplePanel, 0);
  UpdatePanels(true, true);
  if (FSimplePanel) UpdateSimpleText();
}

void TCustomStatusBar::SetSimplePanel(bool value) {
  if (value == FSimplePanel) return;
  FSimplePanel = value;
  // Without a window the field is enough; InitializeWindow sends it later.
  if (!FHandle) return;
  SendMessageW(FHandle, SB_SIMPLE, value, 0);
  if (value)
    UpdateSimpleText();
  else
    UpdatePanels(true, true);
}

void TCustomStatusBar::SetSimpleText(const AnsiString& value) {
  if (value == FSimpleText) return;
  FSimpleText = value;
  UpdateSimpleText();
}

void TCustomStatusBar::UpdateSimpleText() {
  if (!FHandle) return;
  const WideString text = AnsiToWide(FSimpleText);
  // Part 255 is the system's number for the text of simple mode, kept apart from the numbered
  // parts.
  SendMessageW(FHandle, SB_SETTEXTW, 255, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomStatusBar::SetSizeGrip(bool value) {
  if (value == FSizeGrip) return;
  FSizeGrip = value;
  // The grip is a window style that CreateParams chooses, so the window has to be made again.
  RecreateWnd();
}

void TCustomStatusBar::UpdatePanel(int index, bool repaint) {
  // An index out of range is ignored, as is any call before the window exists.
  if (!FHandle || index < 0 || index >= Panels()->Count()) return;
  TStatusPanel* panel = FPanels->Items(index);
  // Indexed by the panel's Bevel, so the entries must keep the order of that enumeration. The part
  // number and the drawing flags share one parameter: part 2 with SBT_POPOUT (0x200) is sent as
  // 0x202.
  static constexpr WPARAM kBevels[] = {SBT_NOBORDERS, 0, SBT_POPOUT};
  WPARAM flags = static_cast<WPARAM>(index) | kBevels[panel->Bevel()];
  if (panel->Style() == psOwnerDraw) {
    // The item data of an owner-drawn part is the panel itself.
    SendMessageW(FHandle, SB_SETTEXTW, flags | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(panel));
  } else {
    // The control copies the text during the call, so a local string is enough. An owner-drawn
    // part above keeps the panel's pointer instead.
    const WideString text = PanelText(panel->Text(), panel->Alignment());
    SendMessageW(FHandle, SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (repaint) InvalidateRect(FHandle, nullptr, TRUE);
}

void TCustomStatusBar::UpdatePanels(bool updateRects, bool updateText) {
  if (!FHandle) return;
  const int count = Panels()->Count();
  if (updateRects) {
    // The right edge of every part; the last reaches to the end of the bar.
    std::vector<int> edges(static_cast<size_t>(std::max(count, 1)), -1);
    // Widths add up to right edges: panels of 50, 80 and 100 give 50, 130 and -1. The last width
    // is not used, since -1 means the end of the bar.
    int x = 0;
    for (int i = 0; i < count - 1; ++i) {
      x += FPanels->Items(i)->Width();
      edges[static_cast<size_t>(i)] = x;
    }
    SendMessageW(FHandle, SB_SETPARTS, static_cast<WPARAM>(edges.size()),
                 reinterpret_cast<LPARAM>(edges.data()));
  }
  // A bar without panels shows one empty part.
  if (count == 0 && updateRects) SendMessageW(FHandle, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u""));
  // New edges alone also send the texts again, so updateText matters only when updateRects is
  // false.
  for (int i = 0; i < count; ++i)
    if (updateText || updateRects) UpdatePanel(i, false);
}

// True means that an OnHint handler ran, and ExecuteAction then does not write the hint itself.
bool TCustomStatusBar::DoHint() {
  if (!OnHint) return false;
  OnHint(this);
  return true;
}

bool TCustomStatusBar::ExecuteAction(TBasicAction* action) {
  // The order of the tests matters: DoHint comes last, so OnHint fires only for a hint action,
  // with AutoHint on and outside the designer.
  if (FAutoHint && !ComponentState().Contains(csDesigning) && IsHintAction(action) && !DoHint()) {
    const AnsiString hint = ActionStrProp(action, "Hint");
    // The hint goes where it can be seen: the simple text in simple mode or without panels,
    // otherwise the first panel.
    if (FSimplePanel || Panels()->Count() == 0)
      SetSimpleText(hint);
    else
      FPanels->Items(0)->SetText(hint);
    return true;
  }
  return TWinControl::ExecuteAction(action);
}

// Without a handler the part is just filled, with the brush that CNDrawItem has set up.
void TCustomStatusBar::DrawPanel(TStatusPanel* panel, const TRect& rect) {
  if (OnDrawPanel)
    OnDrawPanel(this, panel, rect);
  else
    FCanvas->FillRect(rect);
}

void TCustomStatusBar::CNDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  TCanvasLock lock(*FCanvas);
  FCanvas->SetHandle(item->hDC);
  // The device context belongs to the message, so the canvas must let go of it on every way out.
  // Declared after the lock, the guard runs before the lock is released.
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  FCanvas->SetFont(Font());
  FCanvas->Brush()->SetColor(clBtnFace);
  FCanvas->Brush()->SetStyle(bsSolid);
  // An itemID too large for an int turns negative and fails the range test, so nothing is drawn
  // for it.
  const int index = static_cast<int>(item->itemID);
  if (index >= 0 && index < Panels()->Count())
    DrawPanel(FPanels->Items(index),
              {item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom});
  message.Result = TRUE;
}

// The base class deals with the new size first; the parts are then set again from the stored
// widths.
void TCustomStatusBar::WMSize(TMessage& message) {
  Inherited(&ClassInfo, message);
  // The last part reaches to the new end of the bar.
  UpdatePanels(true, false);
}

}  // namespace tk
