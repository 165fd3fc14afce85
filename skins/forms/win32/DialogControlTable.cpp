// The class table by which a system dialog's children, and the system's windows on a toolkit form, get
// their handlers: each child's lower-cased class name and style choose a handler and its section, or none.
#include <array>
#include <string_view>

#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/EdgeWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/PanelWnd.h"
#include "skins/controls/win32/SizeGripWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/controls/win32/TabWnd.h"
#include "skins/controls/win32/ToolBarWnd.h"
#include "skins/controls/win32/TrackBarWnd.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogProvider.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/SystemChildHandlers.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideStrings.h"

namespace tk {

namespace {

// What a row asks beyond making its handler.
enum TDialogRowFlag : unsigned {
  kRowVisibleOnly = 1,        // only a window with WS_VISIBLE
  kRowRepaintWhenCached = 2,  // repainting only once the dialog handler has its picture
  kRowDialogPaints = 4,       // the dialog paints its client area through its own procedure again
  kRowSpinOffset = 8,         // the up-down leaves its buddy's two columns
  kRowToolkitPanel = 16,      // a toolkit panel: its controls take the skin's colours
  kRowSilentPanel = 32,       // a toolkit panel that shows no caption
};

bool MaskSet(Longint style, Longint mask) { return (style & mask) == mask; }

// A static's and a button's kind is the number in the style's low bits, not a set of flags: a kind is
// compared whole, and a kind named by no row keeps the system's look.
Longint StaticKind(Longint s) { return s & SS_TYPEMASK; }
Longint ButtonKind(Longint s) { return s & BS_TYPEMASK; }

bool StaticText(Longint s, Longint) {
  const Longint kind = StaticKind(s);
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
         kind == SS_LEFTNOWORDWRAP;
}
bool StaticPicture(Longint s, Longint) { return StaticKind(s) == SS_ICON || StaticKind(s) == SS_BITMAP; }
bool StaticPictureWithEdge(Longint s, Longint ex) { return StaticPicture(s, ex) && (ex & WS_EX_STATICEDGE); }
bool ButtonGroupBox(Longint s, Longint) { return ButtonKind(s) == BS_GROUPBOX; }
bool ButtonCheckOrRadio(Longint s, Longint) {
  switch (ButtonKind(s)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
  }
  return false;
}
// Split buttons, command links, push boxes and owner-drawn buttons draw what a push button's face lacks.
bool ButtonPush(Longint s, Longint) {
  return ButtonKind(s) == BS_PUSHBUTTON || ButtonKind(s) == BS_DEFPUSHBUTTON;
}
bool ScrollBarSizeGrip(Longint s, Longint) { return MaskSet(s, SBS_SIZEGRIP); }
bool TabOwnerDrawn(Longint s, Longint) { return MaskSet(s, 0x2000); }
bool ToolBarFlat(Longint s, Longint) { return MaskSet(s, 0x200); }

struct TDialogControlRow {
  std::u16string_view ClassName;
  bool (*Applies)(Longint style, Longint exStyle);  // nil: every window of the class
  const TskMainWnd::MetaClass* Handler;             // nil: the window keeps the system's look
  const char* Section;
  unsigned Flags;
};

// The first row of the window's class whose rule applies decides; a class not named here is left alone.
const std::array<TDialogControlRow, 27> kDialogControlRows = {{
    {u"static", &StaticPictureWithEdge, &TskEdgeWnd::ClassInfo, "EDIT", 0},
    {u"static", &StaticPicture, &TskIconWnd::ClassInfo, "CHECKBOX", 0},
    {u"static", &StaticText, &TskStaticWnd::ClassInfo, "CHECKBOX", 0},
    {u"#32770", nullptr, &TskTransPanelWnd::ClassInfo, "CHECKBOX", 0},
    {u"tpanel", nullptr, &TskPanelWnd::ClassInfo, "CHECKBOX", kRowToolkitPanel},
    {u"tsilentpaintpanel", nullptr, &TskPanelWnd::ClassInfo, "GROUPBOX", kRowSilentPanel},
    {u"edit", nullptr, &TskEditWnd::ClassInfo, "EDIT",
     kRowVisibleOnly | kRowRepaintWhenCached | kRowDialogPaints},
    {u"button", &ButtonGroupBox, &TskGroupBoxWnd::ClassInfo, "GROUPBOX", 0},
    {u"button", &ButtonCheckOrRadio, &TskCheckBoxWnd::ClassInfo, "CHECKBOX", 0},
    {u"button", &ButtonPush, &TskBtnWnd::ClassInfo, "BUTTON", 0},
    {u"combobox", nullptr, &TskComboBoxWnd::ClassInfo, "COMBOBOX", kRowRepaintWhenCached | kRowDialogPaints},
    {u"combolbox", nullptr, &TskEditWnd::ClassInfo, "COMBOBOX", kRowDialogPaints},
    {u"comboboxex32", nullptr, &TskComboBoxWnd::ClassInfo, "COMBOBOX", kRowDialogPaints},
    {u"scrollbar", &ScrollBarSizeGrip, &TskSizerWnd::ClassInfo, "CHECKBOX", 0},
    {u"scrollbar", nullptr, nullptr, nullptr, 0},
    {u"systabcontrol32", &TabOwnerDrawn, nullptr, nullptr, 0},
    {u"systabcontrol32", nullptr, &TskTabControlWnd::ClassInfo, "PAGECONTROL", 0},
    {u"syslistview32", nullptr, &TskListViewWnd::ClassInfo, "EDIT", 0},
    {u"msctls_updown32", nullptr, &TskSpinWnd::ClassInfo, "SPEEDBUTTON_SMALL", kRowSpinOffset},
    {u"msctls_trackbar32", nullptr, &TskTrackWnd::ClassInfo, "TRACKBAR", 0},
    {u"listbox", nullptr, &TskEditWnd::ClassInfo, "EDIT", kRowDialogPaints},
    {u"link window", nullptr, &TskLinkWnd::ClassInfo, "CHECKBOX", 0},
    {u"syslink", nullptr, &TskLinkWnd::ClassInfo, "CHECKBOX", 0},
    {u"toolbarwindow32", &ToolBarFlat, &TskToolBarWnd::ClassInfo, "BAR", 0},
    {u"toolbarwindow32", nullptr, &TskToolBarWnd::ClassInfo, "CHECKBOX", 0},
    {u"systreeview32", nullptr, &TskTreeViewWnd::ClassInfo, "EDIT", 0},
    {u"shbrowseforfolder", nullptr, &TskTransPanelWnd::ClassInfo, "CHECKBOX", 0},
}};

const TDialogControlRow* DialogRowFor(std::u16string_view lowerClass, Longint style, Longint exStyle) {
  for (const TDialogControlRow& row : kDialogControlRows)
    if (row.ClassName == lowerClass && (!row.Applies || row.Applies(style, exStyle))) return &row;
  return nullptr;
}

// The row that applies to `wnd`.
const TDialogControlRow* DialogRowOf(HWND wnd) {
  return DialogRowFor(WideLowerCase(GetWindowClassName(wnd)), GetWindowLongW(wnd, GWL_STYLE),
                      GetWindowLongW(wnd, GWL_EXSTYLE));
}

bool DialogHandlerHasPicture(const TskMainWnd* dialogHandler) {
  const TBitmap* cache = dialogHandler ? dialogHandler->SkinData->CacheBitmap.get() : nullptr;
  return cache && !cache->Empty();
}

}  // namespace

bool TskProvider::InitControl(HWND wnd) {
  if (!wnd) return false;
  // A handler whose section the skin lacks passes the question on unanswered: it still serves the window.
  if (QueryWindowSkinCommand(wnd, CmdIsHandled) || GetWndHandler(wnd)) return true;
  // Saved, not cleared: a toolkit panel dispatches its children from inside this.
  const bool wasSkinning = std::exchange(SkinningDialogControls, true);
  ScopeGuard restore([wasSkinning] { SkinningDialogControls = wasSkinning; });
  const Longint style = GetWindowLongW(wnd, GWL_STYLE);
  const TDialogControlRow* row = DialogRowOf(wnd);
  if (!row || !row->Handler || ((row->Flags & kRowVisibleOnly) && !(style & WS_VISIBLE))) return true;
  if (row->Flags & kRowDialogPaints)
    if (auto* dialog = dynamic_cast<TskDialogWnd*>(DialogHandler.get())) dialog->PaintSuppressed = false;
  TsSkinManager* manager = DialogHandler ? DialogHandler->SkinData->GetSkinManager() : DefaultManager;
  const bool repaint = !(row->Flags & kRowRepaintWhenCached) || DialogHandlerHasPicture(DialogHandler.get());
  TskMainWnd* handler = row->Handler->Create(wnd, nullptr, manager, AnsiString(row->Section), repaint);
  ControlHandlers.push_back(Own(handler));
  if (row->Flags & kRowSpinOffset) static_cast<TskSpinWnd*>(handler)->LeftOffset = 2;
  if (row->Flags & (kRowToolkitPanel | kRowSilentPanel))
    TakeOverToolkitPanel(handler, row->Flags & kRowSilentPanel);
  return true;
}

void TskProvider::TakeOverToolkitPanel(TskMainWnd* handler, bool silent) {
  auto* panelHandler = static_cast<TskPanelWnd*>(handler);
  TWinControl* control = FindControl(handler->HandledWnd);
  handler->SkinData->OwnerControl = control;
  panelHandler->PanelCtrl = dynamic_cast<TCustomPanel*>(control);
  if (!control) return;
  if (silent) {
    control->SetText(WideString());
    handler->SkinData->BackgroundChanged = true;
    return;
  }
  const TsSkinManager* manager = handler->SkinData->GetSkinManager();
  if (!manager) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (auto* label = dynamic_cast<TCustomLabel*>(child)) {
      label->Font()->SetColor(manager->Model().GetGlobalFontColor());
      label->SetTransparent(true);
    } else if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->HandleAllocated()) {
      InitControl(windowed->Handle());
    }
  }
  control->SetColor(manager->Model().GetGlobalColor());
}

TskMainWnd* ServeSystemChild(HWND wnd, TsSkinManager* manager) {
  const TDialogControlRow* row = DialogRowOf(wnd);
  constexpr unsigned kOwnKind = kRowToolkitPanel | kRowSilentPanel;
  if (!row || !row->Handler || (row->Flags & kOwnKind) || row->Handler == &TskTransPanelWnd::ClassInfo ||
      ((row->Flags & kRowVisibleOnly) && !(GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE)))
    return nullptr;
  TskMainWnd* handler = row->Handler->Create(wnd, nullptr, manager, AnsiString(row->Section), true);
  if (row->Flags & kRowSpinOffset) static_cast<TskSpinWnd*>(handler)->LeftOffset = 2;
  return handler;
}

}  // namespace tk
