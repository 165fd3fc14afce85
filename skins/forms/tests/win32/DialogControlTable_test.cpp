// A system dialog's children get the handler their class and style name, or keep the system's look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/EdgeWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/PanelWnd.h"
#include "skins/controls/win32/SizeGripWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/controls/win32/TabWnd.h"
#include "skins/controls/win32/ToolBarWnd.h"
#include "skins/controls/win32/TrackBarWnd.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinMessageBox.h"
#include "skins/forms/tests/win32/DialogTestWindows.h"
#include "skins/forms/win32/DialogWnd.h"
#include "tests/support/Table.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/PrintedPixels.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk::dialogtests {
namespace {

// The table pairs a child window's class and style with the handler class and skin section it
// should get. The first test puts the whole table into a single dialog, lets the dialog hook skin
// it and checks the children by id. Ids count up from kFirstChildId in row order, so the order of
// the rows is part of the test. The other two tests leave the table aside. One runs a provider by
// hand on an unskinned dialog and watches, through shared counters, whether the move comes before
// the children's handlers; the other compares a bitmap before and after the children are printed
// into it.
struct TChildRow {
  const char* name;
  TDialogChild child;
  const TskMainWnd::MetaClass* handler;  // nil: no handler
  // Left empty in rows without a handler, since the test returns from those before it compares
  // sections.
  const char* section = "";
};

// The up-down has to stay at index 18, which the test uses to find it again. The two tool bar rows
// differ only in the 0x200 bit, and that alone moves the expected section from CHECKBOX to BAR. An
// example of a kind sharing bits: SS_SIMPLE is 0x0B and SS_ICON is 0x03, so testing a simple text
// for the icon's bits (0x0B & 0x03 = 0x03) would take it for an icon.
const std::vector<TChildRow> kChildRows = {
    {"an icon static", {L"Static", SS_ICON | WS_VISIBLE}, &TskIconWnd::ClassInfo, "CHECKBOX"},
    {"a bitmap static with a static edge",
     {L"Static", SS_BITMAP | WS_VISIBLE, WS_EX_STATICEDGE},
     &TskEdgeWnd::ClassInfo,
     "EDIT"},
    {"a white rectangle", {L"Static", SS_WHITERECT | WS_VISIBLE}, nullptr},
    {"an owner-drawn static", {L"Static", SS_OWNERDRAW | WS_VISIBLE}, nullptr},
    {"a text static", {L"Static", SS_LEFT | WS_VISIBLE}, &TskStaticWnd::ClassInfo, "CHECKBOX"},
    {"a group box", {L"Button", BS_GROUPBOX | WS_VISIBLE}, &TskGroupBoxWnd::ClassInfo, "GROUPBOX"},
    {"a check box", {L"Button", BS_AUTOCHECKBOX | WS_VISIBLE}, &TskCheckBoxWnd::ClassInfo, "CHECKBOX"},
    {"a radio button", {L"Button", BS_AUTORADIOBUTTON | WS_VISIBLE}, &TskCheckBoxWnd::ClassInfo, "CHECKBOX"},
    {"a push button", {L"Button", BS_DEFPUSHBUTTON | WS_VISIBLE}, &TskBtnWnd::ClassInfo, "BUTTON"},
    {"a visible edit", {L"Edit", WS_BORDER | WS_VISIBLE}, &TskEditWnd::ClassInfo, "EDIT"},
    {"a hidden edit", {L"Edit", WS_BORDER}, nullptr},
    {"a drop-down list",
     {L"ComboBox", CBS_DROPDOWNLIST | WS_VISIBLE},
     &TskComboBoxWnd::ClassInfo,
     "COMBOBOX"},
    {"a list box", {L"ListBox", WS_VISIBLE}, &TskEditWnd::ClassInfo, "EDIT"},
    {"a size grip", {L"ScrollBar", SBS_SIZEGRIP | WS_VISIBLE}, &TskSizerWnd::ClassInfo, "CHECKBOX"},
    {"a scroll bar", {L"ScrollBar", SBS_HORZ | WS_VISIBLE}, nullptr},
    {"a tab control", {WC_TABCONTROLW, WS_VISIBLE}, &TskTabControlWnd::ClassInfo, "PAGECONTROL"},
    {"an owner-drawn tab control", {WC_TABCONTROLW, TCS_OWNERDRAWFIXED | WS_VISIBLE}, nullptr},
    {"a list view", {WC_LISTVIEWW, LVS_LIST | WS_VISIBLE}, &TskListViewWnd::ClassInfo, "EDIT"},
    {"an up-down", {UPDOWN_CLASSW, WS_VISIBLE}, &TskSpinWnd::ClassInfo, "SPEEDBUTTON_SMALL"},
    {"a track bar", {TRACKBAR_CLASSW, WS_VISIBLE}, &TskTrackWnd::ClassInfo, "TRACKBAR"},
    {"a link", {L"SysLink", WS_VISIBLE}, &TskLinkWnd::ClassInfo, "CHECKBOX"},
    {"a wrapping tool bar",
     {TOOLBARCLASSNAMEW, 0x200 | CCS_NORESIZE | WS_VISIBLE},
     &TskToolBarWnd::ClassInfo,
     "BAR"},
    {"a tool bar", {TOOLBARCLASSNAMEW, CCS_NORESIZE | WS_VISIBLE}, &TskToolBarWnd::ClassInfo, "CHECKBOX"},
    {"a tree view", {WC_TREEVIEWW, WS_VISIBLE}, &TskTreeViewWnd::ClassInfo, "EDIT"},
    {"a child dialog", {L"#32770", WS_VISIBLE}, &TskTransPanelWnd::ClassInfo, "CHECKBOX"},
    {"a progress bar", {PROGRESS_CLASSW, WS_VISIBLE}, nullptr},
    // A static's and a button's kind is a number: these share bits with kinds above, not the kind.
    {"a simple text static", {L"Static", SS_SIMPLE | WS_VISIBLE}, &TskStaticWnd::ClassInfo, "CHECKBOX"},
    {"a black frame", {L"Static", SS_BLACKFRAME | WS_VISIBLE}, nullptr},
    {"an etched line", {L"Static", SS_ETCHEDHORZ | WS_VISIBLE}, nullptr},
    {"a split button", {L"Button", BS_SPLITBUTTON | WS_VISIBLE}, nullptr},
    {"a default split button", {L"Button", BS_DEFSPLITBUTTON | WS_VISIBLE}, nullptr},
    {"a command link", {L"Button", BS_COMMANDLINK | WS_VISIBLE}, nullptr},
    {"a default command link", {L"Button", BS_DEFCOMMANDLINK | WS_VISIBLE}, nullptr},
    {"a push box", {L"Button", BS_PUSHBOX | WS_VISIBLE}, nullptr},
    {"an owner-drawn button", {L"Button", BS_OWNERDRAW | WS_VISIBLE}, nullptr},
};

// Keeps the order of the rows, which the test relies on when it walks the ids and the table side
// by side.
std::vector<TDialogChild> ChildrenOf(const std::vector<TChildRow>& rows) {
  std::vector<TDialogChild> children;
  for (const TChildRow& row : rows) children.push_back(row.child);
  return children;
}

using DialogControlTable = DialogHookTest;

TEST_F(DialogControlTable, EachChildGetsTheHandlerAndSectionItsClassAndStyleName) {
  HWND dialog = MakeDialog(ChildrenOf(kChildRows));
  ASSERT_NE(dialog, nullptr);
  TskProvider* provider = FindDialogProvider(dialog);
  ASSERT_NE(provider, nullptr) << "the hook took the dialog as it was made";
  // The cast also fails on a null DialogHandler, so this covers both a missing handler and one of
  // another class.
  ASSERT_NE(dynamic_cast<TskDialogWnd*>(provider->DialogHandler.get()), nullptr);
  EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_SYSMENU) << "the handler read the dialog's frame";
  EXPECT_FALSE(SkinningDialogControls) << "lowered once the children are done";

  // The increment stands before the early return for rows without a handler, so these use up their
  // id too and the rows after them still meet their own child.
  WORD id = kFirstChildId;
  testsupport::ForEachRow(kChildRows, [&](const TChildRow& row) {
    HWND child = GetDlgItem(dialog, id++);
    ASSERT_NE(child, nullptr);
    TskMainWnd* handler = GetWndHandler(child);
    if (!row.handler) {
      EXPECT_EQ(handler, nullptr);
      return;
    }
    ASSERT_NE(handler, nullptr);
    // Metaclass pointers are compared, so the handler must be of exactly the row's class; one
    // derived from it would fail.
    EXPECT_EQ(handler->ClassType(), row.handler) << handler->ClassName();
    EXPECT_EQ(handler->SkinData->SkinSection(), row.section);
    EXPECT_TRUE(handler->InDialogMode);
  });
  // 18 is the up-down's zero-based row in the table. A row put in above it shifts the index, and
  // the cast then yields null unless another spin handler has landed there.
  auto* spin = dynamic_cast<TskSpinWnd*>(GetWndHandler(GetDlgItem(dialog, kFirstChildId + 18)));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->LeftOffset, 2) << "the buddy's columns are left alone";

  // Running the child pass a second time over the same dialog must add nothing, so the count from
  // the hook's own pass is the measure.
  const size_t handlers = provider->ControlHandlers.size();
  EXPECT_TRUE(provider->InitChildControls(dialog));
  EXPECT_EQ(provider->ControlHandlers.size(), handlers)
      << "a served window gets no second handler, even one whose section the skin lacks (the combo box)";
}

// A window procedure has no room for a test's own context, so the edit, the procedure to pass on
// to and the counters are shared through these variables.
HWND positionEdit = nullptr;
WNDPROC positionDialogProc = nullptr;
int positionMoves = 0, positionMovesServed = 0;

// Under the dialog's handler: counts the dialog's positionMoves, and those made once the edit had its
// handler.
LRESULT CALLBACK CountMovesWithEditServed(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message also comes for changes of size, z-order or visibility. Without SWP_NOMOVE in the
  // flags the position was part of the change, and that is what counts here.
  if (msg == WM_WINDOWPOSCHANGED && !(reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_NOMOVE)) {
    ++positionMoves;
    // The comparison adds 1 when the edit already has a handler and 0 when it has none.
    positionMovesServed += GetWndHandler(positionEdit) != nullptr;
  }
  return CallWindowProcW(positionDialogProc, wnd, msg, wParam, lParam);
}

// The message box's asked place is taken before the children are skinned, so that they paint there.
TEST_F(DialogControlTable, TheAskedPositionMovesTheDialogBeforeItsChildrenAreSkinned) {
  // The dialog has to start without a skin, so that the test can put its own procedure on the
  // window before the provider adds the dialog's handler.
  HWND dialog = MakeUnskinnedDialogWindow();
  CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, dialog, nullptr, nullptr, nullptr);
  // Whether the edit had its handler when the dialog moved, seen from under the dialog's handler.
  positionEdit = GetWindow(dialog, GW_CHILD);
  positionMovesServed = positionMoves = 0;
  // This must come before InitDialog: the handler then sits above the test's procedure, which sees
  // the move when the message is passed down.
  positionDialogProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountMovesWithEditServed)));
  MessageBoxPosX = 37, MessageBoxPosY = 41;
  // The asked place is shared state. The guard puts both values back to -1 even when an ASSERT
  // leaves the test early, so that later dialogs don't inherit 37, 41.
  ScopeGuard centred([] { MessageBoxPosX = MessageBoxPosY = -1; });

  // The test owns this provider itself and so can choose the moment it goes, before the window
  // procedure is put back.
  auto provider = Own(Create<TskProvider>(nullptr));
  ASSERT_TRUE(provider->InitDialog(dialog));
  // One handler shows that the edit was skinned in the end; without it, the zero expected of
  // positionMovesServed below would prove nothing.
  ASSERT_EQ(provider->ControlHandlers.size(), 1u);
  RECT placed{};
  GetWindowRect(dialog, &placed);
  EXPECT_EQ(placed.left, 37);
  EXPECT_EQ(placed.top, 41);
  // At least one move must have been seen, or the zero on the next line would hold for a dialog
  // that was not moved at all.
  EXPECT_GE(positionMoves, 1);
  EXPECT_EQ(positionMovesServed, 0);
  auto* handler = dynamic_cast<TskDialogWnd*>(provider->DialogHandler.get());
  ASSERT_NE(handler, nullptr);
  EXPECT_FALSE(handler->PaintSuppressed) << "with an edit the dialog paints its client area itself";
  // Taken down in the reverse order of setting up: the provider, which came last, goes first, and
  // then the dialog gets its first procedure back.
  provider.reset();
  SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(positionDialogProc));
}

// The dialog animations paint the children into the dialog's picture: each visible one at its place.
TEST_F(DialogControlTable, PrintingTheChildrenPaintsEachVisibleOneAtItsPlaceOnly) {
  // The second button lacks WS_VISIBLE; it is the child that must leave no mark in the picture.
  HWND dialog = MakeDialog({{L"Button", BS_PUSHBUTTON | WS_VISIBLE}, {L"Button", BS_PUSHBUTTON}});
  ASSERT_NE(dialog, nullptr);
  TskProvider* provider = FindDialogProvider(dialog);
  ASSERT_NE(provider, nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  const int w = client.right, h = client.bottom;
  TOwned<TBitmap> picture = CreateBmp32(w, h);
  PatBlt(picture->Canvas()->Handle(), 0, 0, w, h, WHITENESS);
  // The reference is read back from the filled bitmap, so the comparison assumes no particular
  // pixel value for white.
  const skintests::TPixels blank = skintests::PixelsOf(picture.get(), 0, 0, w, h);

  provider->PrintChildren(dialog, picture->Canvas()->Handle());
  const TRect printed = skintests::DifferingArea(blank, skintests::PixelsOf(picture.get(), 0, 0, w, h), w);
  RECT shown{};
  GetWindowRect(GetDlgItem(dialog, kFirstChildId), &shown);
  // GetWindowRect answers in screen coordinates. Mapping the rectangle's two corners into the
  // dialog's client area gives the picture's coordinates, as the picture is the size of that area.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&shown), 2);
  // Checked besides the four bounds because an empty area could satisfy them without anything
  // having been painted.
  EXPECT_FALSE(IsRectEmpty(printed));
  EXPECT_GE(printed.Left, shown.left);
  EXPECT_GE(printed.Top, shown.top);
  EXPECT_LE(printed.Right, shown.right);
  EXPECT_LE(printed.Bottom, shown.bottom) << "nothing of the hidden button below it";
}

}  // namespace
}  // namespace tk::dialogtests
