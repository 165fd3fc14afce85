// The edit, list box and combo box handlers over real windows (toolkit controls and foreign "EDIT",
// "LISTBOX" and "COMBOBOX" windows) with the generated test skin active.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/ComboListWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/WWComboBoxWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"

namespace tk {
namespace {

using skintests::DifferingArea;
using skintests::OnScreen;
using skintests::PixelsOf;
using skintests::Printed;
using skintests::SectionPixel;
using skintests::TPixels;
using testsupport::ForEachRow;

// The list window of a combo box.
HWND ListOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  GetComboBoxInfo(combo, &info);
  return info.hwndList;
}

// An edit that publishes a focus colour, and whose setter of it asks the window about a style change,
// as a control does that recreates nothing but restyles its window when a colour changes.
class TFocusColorEdit : public TEdit {
  TK_CLASS(TFocusColorEdit)
  TK_PUBLISHED_PROPERTIES

 public:
  using TEdit::TEdit;
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor value) {
    FFocusColor = value;
    STYLESTRUCT style{};
    style.styleOld = style.styleNew = DWORD(GetWindowLongPtrW(Handle(), GWL_STYLE));
    StyleChangedAnswer = SendMessageW(Handle(), WM_STYLECHANGED, GWL_STYLE, reinterpret_cast<LPARAM>(&style));
  }

  TColor FFocusColor = clWindow;
  LRESULT StyleChangedAnswer = -1;
};
TK_IMPLEMENT_CLASS(TFocusColorEdit, TEdit)
TK_PROPERTIES(TFocusColorEdit, TK_PROPERTY(FocusColor, FocusColor, SetFocusColor))

class EditHandlers : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    skintests::TButtonHandlersTest::SetUp();
    if (!SkinApplied()) return;
    form_->Show();
  }
  // A toolkit control of class `T` on the host form, with its skin data (freed after the handlers).
  template <class T>
  T* Control(int left, int top, int width, int height) {
    T* control = new T(form_.get());
    control->SetParent(form_.get());
    control->SetBounds(left, top, width, height);
    skinData_.push_back(std::make_unique<TsCommonData>(control, /*createCacheBmp=*/true));
    return control;
  }
  TsCommonData* DataOf(int i) { return skinData_[size_t(i)].get(); }
  void TearDown() override {
    handlers_.clear();
    skinData_.clear();
    skintests::TButtonHandlersTest::TearDown();
  }
  // A foreign combo box of `style` with two items, the first selected.
  HWND Combo(DWORD style, DWORD exStyle = 0) {
    HWND wnd = CreateWindowExW(exStyle, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | style, 20, 60, 160, 120,
                               form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    SendMessageW(wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A long first item"));
    SendMessageW(wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Second"));
    SendMessageW(wnd, CB_SETCURSEL, 0, 0);
    return wnd;
  }
  // What the list asks its combo box before it paints.
  static HBRUSH AskListColors(HWND combo, HDC dc) {
    return reinterpret_cast<HBRUSH>(
        SendMessageW(combo, WM_CTLCOLORLISTBOX, WPARAM(dc), reinterpret_cast<LPARAM>(ListOf(combo))));
  }

  std::vector<std::unique_ptr<TsCommonData>> skinData_;
};

// A disabled single-line edit shows its face from the cache, text included, which the skin wrote there:
// nothing the system paints for a disabled edit comes through.
TEST_F(EditHandlers, DisabledSingleLineEditShowsTheTextOfItsCache) {
  TEdit* written = Control<TEdit>(20, 20, 140, 26);
  TEdit* empty = Control<TEdit>(20, 60, 140, 26);
  written->SetText(u"Disabled words");
  for (TEdit* edit : {written, empty}) edit->SetEnabled(false);
  auto* withText = Handle<TskEditWnd>(written->Handle(), DataOf(0), "EDIT");
  auto* without = Handle<TskEditWnd>(empty->Handle(), DataOf(1), "EDIT");
  ASSERT_TRUE(withText->SingleLine);
  ASSERT_TRUE(IsWindowVisible(written->Handle()));

  const TPixels shown = Printed(written->Handle());
  TBitmap* cache = withText->SkinData->CacheBitmap.get();
  const int w = written->Width(), h = written->Height();
  ASSERT_EQ(cache->Width(), w);
  ASSERT_EQ(cache->Height(), h);
  {
    const TRect d = DifferingArea(shown, PixelsOf(cache, 0, 0, w, h), w);
    EXPECT_TRUE(IsRectEmpty(d)) << d.Left << "," << d.Top << "," << d.Right << "," << d.Bottom;
  }
  const TPixels blank = Printed(empty->Handle());
  EXPECT_EQ(blank, PixelsOf(without->SkinData->CacheBitmap.get(), 0, 0, w, h));
  const TRect text = DifferingArea(shown, blank, w);
  EXPECT_FALSE(IsRectEmpty(text)) << "no text in the cache";
  EXPECT_GE(text.Left, 2);
  EXPECT_LE(text.Bottom, h - 2);
}

// The skin's look gives a control that publishes a focus colour the skin's background for it; a style
// change it causes meanwhile is the handler's own and is answered 0 without reaching the control.
TEST_F(EditHandlers, StyleChangeDuringTheSkinLookIsAnswered0) {
  auto* edit = Control<TFocusColorEdit>(20, 20, 140, 26);
  skintests::TWindowProcRecorder under(edit);
  auto* handler = Create<TskEditWnd>(edit->Handle(), DataOf(0), nullptr, AnsiString("EDIT"), false);
  handler->SkinLookApplied = false;
  handler->ApplySkinLook();
  EXPECT_EQ(edit->StyleChangedAnswer, 0);
  EXPECT_TRUE(under.Seen(WM_STYLECHANGED).empty());
  EXPECT_EQ(edit->FocusColor(), handler->SkinColor);
  EXPECT_EQ(edit->Color(), handler->SkinColor);

  // Once the look is applied, style changes reach the control again.
  STYLESTRUCT style{};
  SendMessageW(edit->Handle(), WM_STYLECHANGED, GWL_STYLE, reinterpret_cast<LPARAM>(&style));
  EXPECT_EQ(under.Seen(WM_STYLECHANGED).size(), 1u);
  TskScrollWnd* detached = handler;
  DetachScrollHandler(edit->Handle(), /*freeIt=*/true, /*frameChanged=*/false, detached);
  under.Remove();
}

// The skin's colours go and the control's own come back, focus colour included, when the handler goes.
TEST_F(EditHandlers, RemovingTheHandlerGivesTheControlItsColoursBack) {
  struct Row {
    const char* name;
    bool fromParent;  // the edit takes its colour and font from the form
  };
  const Row rows[] = {{"colours of its own", false}, {"colours of its parent", true}};
  ForEachRow(rows, [&](const Row& r) {
    auto* edit = Control<TFocusColorEdit>(20, 20, 140, 26);
    if (r.fromParent) {
      edit->SetParentColor(true);
      edit->SetParentFont(true);
    } else {
      edit->SetColor(clYellow);
      edit->Font()->SetColor(clRed);
    }
    const TColor color = edit->Color(), font = edit->Font()->Color();
    edit->FFocusColor = clAqua;
    auto* handler = Create<TskEditWnd>(edit->Handle(), DataOf(int(skinData_.size()) - 1), nullptr,
                                       AnsiString("EDIT"), false);
    handler->ApplySkinLook();
    ASSERT_NE(edit->Color(), color);
    ASSERT_NE(edit->FocusColor(), clAqua);
    TskScrollWnd* detached = handler;
    DetachScrollHandler(edit->Handle(), /*freeIt=*/true, /*frameChanged=*/false, detached);
    EXPECT_EQ(edit->Color(), color);
    EXPECT_EQ(edit->Font()->Color(), font);
    EXPECT_EQ(edit->FocusColor(), clAqua);
    EXPECT_EQ(edit->ParentColor(), r.fromParent);
    EXPECT_EQ(edit->ParentFont(), r.fromParent);
  });
}

// The frame of an edit is the skin's: WM_NCPAINT copies the edges of the face in the cache to the window,
// as wide as the client area lies in from the top.
TEST_F(EditHandlers, NonClientPaintShowsTheFaceOfTheCache) {
  HWND wnd = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"framed", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 20,
                             20, 150, 60, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  foreign_.push_back(wnd);
  auto* edit = Create<TskEditWnd>(wnd, nullptr, nullptr, AnsiString("EDIT"), true);
  const int edge = edit->GetClientArea().Top;
  ASSERT_GT(edge, 0);
  HDC dc = GetWindowDC(wnd);
  FillRectSolid(dc, Rect(0, 0, 150, 60), clLime);
  SendMessageW(wnd, WM_NCPAINT, 1, 0);
  TOwned<TBitmap> shown = CreateBmp32(150, 60);
  BitBlt(shown->Canvas()->Handle(), 0, 0, 150, 60, dc, 0, 0, SRCCOPY);
  ReleaseDC(wnd, dc);
  TBitmap* cache = edit->SkinData->CacheBitmap.get();
  ASSERT_EQ(cache->Width(), 150);
  EXPECT_EQ(PixelsOf(shown.get(), 0, 0, 150, edge), PixelsOf(cache, 0, 0, 150, edge));
  EXPECT_EQ(PixelsOf(shown.get(), 0, 0, edge, 60), PixelsOf(cache, 0, 0, edge, 60));
  EXPECT_EQ(PixelsOf(shown.get(), 150 - edge, 0, edge, 60), PixelsOf(cache, 150 - edge, 0, edge, 60));
  TskScrollWnd* handler = edit;
  DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
}

// An EDIT with WS_BORDER and no client edge has no frame: the system takes WS_BORDER away and the edit draws
// its own line around its client area. The skin's border shows there instead, on the screen and in print,
// and a multi-line edit prints its skinned bars as the screen shows them.
TEST_F(EditHandlers, ABorderedEditWithoutClientEdgeShowsTheSkinsBorderAndBars) {
  struct Row {
    const char* name;
    DWORD style, exStyle;
  };
  const Row rows[] = {
      {"a single-line edit", ES_AUTOHSCROLL, 0},
      {"a multi-line edit with both bars", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 0},
      {"a multi-line edit with its bar on the left", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL,
       WS_EX_LEFTSCROLLBAR},
      {"a multi-line edit read right to left", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, WS_EX_RTLREADING},
      {"a single-line edit read right to left", ES_AUTOHSCROLL, WS_EX_RTLREADING},
  };
  constexpr int kW = 150, kH = 90;
  const Cardinal systemLine = SwapRB(Cardinal(GetSysColor(COLOR_WINDOWFRAME)));
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = CreateWindowExW(r.exStyle, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | r.style, 20, 20,
                               kW, kH, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    std::wstring text;
    for (int i = 1; i <= 20; ++i) text += L"Line " + std::to_wstring(i) + L" of the edit\r\n";
    SetWindowTextW(wnd, text.c_str());
    auto* edit = Handle<TskEditWnd>(wnd, nullptr, "EDIT");
    RefreshWindowFrame(wnd, /*frameChanged=*/true);
    const TPixels shown = OnScreen(wnd), printed = Printed(wnd);
    TBitmap* cache = edit->SkinData->CacheBitmap.get();
    ASSERT_EQ(cache->Width(), kW);
    ASSERT_EQ(cache->Height(), kH);
    const TPixels face = PixelsOf(cache, 0, 0, kW, kH);

    // The client area's top row and left column, where the edit draws its line; a bar on the left moves
    // them off the window's edge.
    RECT window{}, client{};
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    std::vector<size_t> ring;
    for (LONG x = client.left; x < client.right; ++x) ring.push_back(size_t(client.top * kW + x));
    for (LONG y = client.top + 1; y < client.bottom; ++y) ring.push_back(size_t(y * kW + client.left));
    int systemInFace = 0, notShown = 0, notPrinted = 0;
    for (size_t i : ring) {
      systemInFace += face[i] == systemLine;
      notShown += shown[i] != face[i];
      notPrinted += printed[i] != face[i];
    }
    ASSERT_EQ(systemInFace, 0) << "the skin's border has the system line's colour";
    EXPECT_EQ(notShown, 0) << "of " << ring.size() << " pixels of the edge on the screen";
    EXPECT_EQ(notPrinted, 0) << "of " << ring.size() << " pixels of the edge in print";
    if (!(r.style & WS_VSCROLL)) return;

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_VSCROLL, &bar));
    OffsetRect(&bar.rcScrollBar, -window.left, -window.top);
    const RECT& b = bar.rcScrollBar;
    EXPECT_EQ(shown[size_t((b.bottom - 3) * kW + b.left + 2)], SectionPixel("SCROLLBTNBOTTOM", 0))
        << "the skin's arrow on the screen";
    int differing = 0;
    for (LONG y = b.top; y < b.bottom; ++y)
      for (LONG x = b.left; x < b.right; ++x)
        differing += shown[size_t(y * kW + x)] != printed[size_t(y * kW + x)];
    EXPECT_EQ(differing, 0) << "pixels of the vertical bar printed otherwise than shown";
  });
}

// The system answers 0 for the top item of a list without items; the handler says there is none.
TEST_F(EditHandlers, EmptyToolkitListBoxHasNoTopIndex) {
  TListBox* list = Control<TListBox>(20, 20, 140, 80);
  Handle<TskEditWnd>(list->Handle(), DataOf(0), "EDIT");
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETTOPINDEX, 0, 0), -1);
  list->Items()->Add("one");
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETTOPINDEX, 0, 0), 0);
}

// The drop-down button sits at the right, or at the left of a box that reads right to left, where the
// item text then starts right of it; a simple box has no button.
TEST_F(EditHandlers, ComboButtonAndTextFollowTheReadingOrder) {
  struct Row {
    const char* name;
    DWORD style, exStyle;
    bool buttonLeft, noButton;
  };
  const Row rows[] = {
      {"a drop-down list", CBS_DROPDOWNLIST, 0, false, false},
      {"a drop-down list read right to left", CBS_DROPDOWNLIST, WS_EX_RTLREADING, true, false},
      {"a drop-down box read right to left", CBS_DROPDOWN, WS_EX_RTLREADING, true, false},
      {"a simple box", CBS_SIMPLE, 0, false, true},
  };
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Combo(r.style, r.exStyle);
    auto* combo = Handle<TskComboBoxWnd>(wnd, nullptr, "EDIT");
    RECT window{};
    GetWindowRect(wnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    TRect button;
    combo->GetButtonRect(button);
    if (r.noButton) {
      EXPECT_EQ(RectWidth(button), 0);
      return;
    }
    EXPECT_EQ(button, r.buttonLeft ? Rect(2, 2, 2 + arrow, h - 2) : Rect(w - arrow - 2, 2, w - 2, h - 2));

    // The item text lands beside the button, in a cache of one colour.
    combo->SkinData->CacheBitmap = CreateBmp32(w, h);
    FillRectSolid(combo->SkinData->CacheBitmap->Canvas()->Handle(), Rect(0, 0, w, h), clWhite);
    const TPixels before = PixelsOf(combo->SkinData->CacheBitmap.get(), 0, 0, w, h);
    combo->PaintItemText();
    const TRect text = DifferingArea(before, PixelsOf(combo->SkinData->CacheBitmap.get(), 0, 0, w, h), w);
    ASSERT_FALSE(IsRectEmpty(text));
    if (r.buttonLeft)
      EXPECT_GE(text.Left, button.Right);
    else
      EXPECT_LE(text.Right, button.Left);
  });
}

// The list gets its handler when it first asks for its colours: a simple box's list is a simple list,
// its face is one edit line high and has no button.
TEST_F(EditHandlers, ComboListHandlerKnowsASimpleList) {
  struct Row {
    const char* name;
    DWORD style;
    bool simple;
  };
  const Row rows[] = {{"a simple box", CBS_SIMPLE, true}, {"a drop-down box", CBS_DROPDOWN, false}};
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Combo(r.style);
    auto* combo = Handle<TskComboBoxWnd>(wnd, nullptr, "EDIT");
    HDC dc = GetDC(wnd);
    AskListColors(wnd, dc);
    ReleaseDC(wnd, dc);
    ASSERT_NE(combo->ListHandler.get(), nullptr);
    EXPECT_EQ(combo->ListWnd, ListOf(wnd));
    EXPECT_EQ(combo->ListHandler->SimpleList, r.simple);
    EXPECT_EQ(GetScrollBarState(ListOf(wnd), 1), combo->ListHandler->VertBar.get());
    if (!r.simple) return;
    Printed(wnd);
    const int line = int(SendMessageW(wnd, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    EXPECT_EQ(combo->SkinData->CacheBitmap->Height(), line + 8);
  });
}

// Every answer to the list's colour question is the same brush, in the list section's colour; the
// handler deletes it when it goes, and a skin change makes it anew.
TEST_F(EditHandlers, ListColoursComeInOneBrushDeletedWithTheHandler) {
  HWND wnd = Combo(CBS_DROPDOWNLIST);
  auto* combo = Create<TskComboBoxWnd>(wnd, nullptr, nullptr, AnsiString("EDIT"), false);
  HDC dc = GetDC(wnd);
  const HBRUSH first = AskListColors(wnd, dc);
  const HBRUSH second = AskListColors(wnd, dc);
  ReleaseDC(wnd, dc);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(GetObjectType(first), DWORD(OBJ_BRUSH));
  LOGBRUSH brush{};
  GetObjectW(first, sizeof(brush), &brush);
  const TsCommonData* listData = combo->ListHandler->SkinData;
  EXPECT_EQ(brush.lbColor, ColorToRGB(TColor(listData->Section()->Props[0].Color)));

  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdSetNewSkin), LPARAM(manager_.get()));
  EXPECT_EQ(GetObjectType(first), 0u) << "a skin change keeps the old brush";
  dc = GetDC(wnd);
  const HBRUSH renewed = AskListColors(wnd, dc);
  ReleaseDC(wnd, dc);
  ASSERT_NE(renewed, nullptr);

  TskScrollWnd* handler = combo;
  DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
  EXPECT_EQ(GetObjectType(renewed), 0u);
}

// A combo box destroyed under its handler leaves both handlers detached; freeing the combo's handler
// afterwards frees the list's and deletes the brush, touching no window.
TEST_F(EditHandlers, ComboHandlerOutlivesItsWindow) {
  HWND wnd = Combo(CBS_DROPDOWNLIST);
  auto* combo = Create<TskComboBoxWnd>(wnd, nullptr, nullptr, AnsiString("EDIT"), false);
  HDC dc = GetDC(wnd);
  const HBRUSH brush = AskListColors(wnd, dc);
  ReleaseDC(wnd, dc);
  ASSERT_NE(combo->ListHandler.get(), nullptr);
  DestroyWindow(wnd);
  EXPECT_TRUE(combo->Detached);
  EXPECT_TRUE(combo->ListHandler->Detached);
  TskScrollWnd* handler = combo;
  DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
  EXPECT_EQ(handler, nullptr);
  EXPECT_EQ(GetObjectType(brush), 0u);
}

// The keeper makes the edit handler once and keeps it, makes a new one for a recreated window (the old one
// left detached by the destruction), and frees it when the control is no longer skinned.
TEST_F(EditHandlers, KeeperFollowsTheWindowAndTheSkin) {
  auto* edit = Control<TEdit>(20, 20, 140, 26);
  DataOf(0)->SetSkinSection("EDIT");
  TOwned<TskEditWnd> handler;
  UpdateEditHandler(DataOf(0), handler);
  ASSERT_NE(handler.get(), nullptr);
  EXPECT_EQ(GetWndHandler(edit->Handle()), handler.get());
  TskEditWnd* const first = handler.get();
  UpdateEditHandler(DataOf(0), handler);
  EXPECT_EQ(handler.get(), first);

  edit->RecreateWnd();
  edit->HandleNeeded();
  EXPECT_TRUE(handler->Detached);
  UpdateEditHandler(DataOf(0), handler);
  ASSERT_NE(handler.get(), nullptr);
  EXPECT_FALSE(handler->Detached);
  EXPECT_EQ(GetWndHandler(edit->Handle()), handler.get());

  DataOf(0)->SetSkinSection("");  // no longer skinned
  UpdateEditHandler(DataOf(0), handler);
  EXPECT_EQ(handler.get(), nullptr);
  EXPECT_EQ(GetWndHandler(edit->Handle()), nullptr);
}

// The other library's box colours its list itself, so no list handler comes of the question; and it
// always draws a button, whatever the system style says, unless it is the toolkit's own simple box.
TEST_F(EditHandlers, OtherLibraryComboKeepsItsListColoursAndItsButton) {
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  HWND simple = Combo(CBS_SIMPLE);
  HDC dc = GetDC(simple);
  const HBRUSH own = AskListColors(simple, dc);
  auto* other = Handle<TskWWComboBoxWnd>(simple, nullptr, "EDIT");
  EXPECT_EQ(AskListColors(simple, dc), own);
  ReleaseDC(simple, dc);
  EXPECT_EQ(other->ListHandler, nullptr);
  TRect button;
  other->GetButtonRect(button);
  EXPECT_EQ(RectWidth(button), arrow) << "a foreign box of the other library has its button";

  struct Row {
    const char* name;
    TComboBoxStyle style;
    int width;
  };
  const Row rows[] = {{"a simple box", csSimple, 0}, {"a drop-down list", csDropDownList, arrow}};
  ForEachRow(rows, [&](const Row& r) {
    auto* box = Control<TComboBox>(20, 120, 160, 24);
    box->SetStyle(r.style);
    auto* handler = Handle<TskWWComboBoxWnd>(box->Handle(), DataOf(int(skinData_.size()) - 1), "EDIT");
    handler->GetButtonRect(button);
    EXPECT_EQ(RectWidth(button), r.width);
  });
}

// A child of the drop-down list class made in the box becomes its list with an edit handler of its own,
// in the edit section; the list's handler goes with the box's.
TEST_F(EditHandlers, OtherLibraryComboSkinsItsDropListWhenItIsMade) {
  struct TListClassScope {
    TListClassScope() { TskWWComboBoxWnd::DropListClass = &TEdit::ClassInfo; }
    ~TListClassScope() { TskWWComboBoxWnd::DropListClass = nullptr; }
  } listClass;
  auto* box = Control<TComboBox>(20, 120, 160, 24);
  TskScrollWnd* handler =
      TskWWComboBoxWnd::CreateForControl(box, false, AnsiString("EDIT"), nullptr, DataOf(0));
  auto* other = static_cast<TskWWComboBoxWnd*>(handler);
  auto* list = new TEdit(box);
  list->SetParent(box);
  list->SetBounds(0, 0, 60, 18);
  list->HandleNeeded();
  ASSERT_EQ(other->DropList, list);
  ASSERT_NE(other->DropListHandler.get(), nullptr);
  EXPECT_EQ(GetWndHandler(list->Handle()), other->DropListHandler.get());
  EXPECT_EQ(other->DropListHandler->SkinData, other->DropListSkinData.get());
  EXPECT_EQ(other->DropListSkinData->SkinSection(), "EDIT");

  DetachScrollHandler(box->Handle(), /*freeIt=*/true, /*frameChanged=*/false, handler);
  EXPECT_EQ(GetWndHandler(list->Handle()), nullptr);
}

// Three clicks on the down arrow of a list's vertical bar, as the system hands a click to the window (hit
// test, press, release): the list box and a simple combo box's list each scroll three lines, and their bars
// show the skin's arrow on the screen and in print. The handlers come after the skin, or before it as a
// form's do that loads its skin once its windows are made (the skin's change then reaches them as the
// manager tells it).
class ListScrolling : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    form_ = skintests::MakeHostForm();
    form_->SetBounds(0, 0, 400, 300);
    form_->Show();
  }
  void TearDown() override {
    ReleaseWindows();
    SkinnedTest::TearDown();
  }
  void ReleaseWindows() {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if (IsWindow(it->first)) DetachWndHandler(it->first, true, false, it->second);
    handlers_.clear();
    for (HWND wnd : foreign_) DestroyWindow(wnd);
    foreign_.clear();
  }
  template <class T>
  void Handle(HWND wnd) {
    handlers_.emplace_back(wnd,
                           Create<T>(wnd, nullptr, manager_.get(), AnsiString("EDIT"), /*Repaint=*/false));
  }

  std::vector<HWND> foreign_;
  std::vector<std::pair<HWND, TskMainWnd*>> handlers_;
};

TEST_F(ListScrolling, ASimpleComboListScrollsByItsSkinnedArrowsAsAListBoxDoes) {
  const auto fill = [](HWND wnd, UINT add) {
    for (int i = 1; i <= 12; ++i) {
      const std::wstring text = L"Entry " + std::to_wstring(i);
      SendMessageW(wnd, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  };
  struct Order {
    const char* name;
    bool skinFirst;
  };
  const Order orders[] = {{"the skin before the handlers", true}, {"the handlers before the skin", false}};
  ForEachRow(orders, [&](const Order& order) {
    HWND box =
        CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 200,
                        60, 150, 80, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(box);
    fill(box, LB_ADDSTRING);
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_SIMPLE | WS_VSCROLL, 20, 60,
                                 150, 80, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(combo);
    fill(combo, CB_ADDSTRING);
    // The box's selection is the third entry, and the lists have shown themselves before their handlers
    // come.
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!order.skinFirst) manager_->SetActive(false);
    Handle<TskEditWnd>(box);
    Handle<TskComboBoxWnd>(combo);
    if (!order.skinFirst) {
      manager_->SetActive(true);
      for (HWND wnd : {box, combo})
        SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdSetNewSkin), LPARAM(manager_.get()));
    }
    for (HWND wnd : {box, combo}) RefreshWindowFrame(wnd, /*frameChanged=*/true);
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    struct Row {
      const char* name;
      HWND list;
    };
    const Row rows[] = {{"the list box", box}, {"the simple combo box's list", ListOf(combo)}};
    ForEachRow(rows, [&](const Row& r) {
      SCROLLBARINFO bar{};
      bar.cbSize = sizeof bar;
      ASSERT_TRUE(GetScrollBarInfo(r.list, OBJID_VSCROLL, &bar));
      const int arrow = GetSystemMetrics(SM_CYVSCROLL);
      const POINT down{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                       bar.rcScrollBar.bottom - arrow / 2};
      const LRESULT top = SendMessageW(r.list, LB_GETTOPINDEX, 0, 0);
      POINT client = down;
      ScreenToClient(r.list, &client);
      for (int click = 0; click < 3; ++click) {
        const LRESULT hit = SendMessageW(r.list, WM_NCHITTEST, 0, MAKELPARAM(Word(down.x), Word(down.y)));
        // The release waits in the queue: the system's own tracking of a press returns only with it.
        PostMessageW(r.list, WM_LBUTTONUP, 0, MAKELPARAM(Word(client.x), Word(client.y)));
        SendMessageW(r.list, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(Word(down.x), Word(down.y)));
        Application->ProcessMessages();
      }
      EXPECT_EQ(SendMessageW(r.list, LB_GETTOPINDEX, 0, 0), top + 3) << "three lines scrolled";
      UpdateWindow(r.list);
      HDC screen = GetDC(nullptr);
      const COLORREF shown = GetPixel(screen, bar.rcScrollBar.left + 1, bar.rcScrollBar.bottom - 2);
      ReleaseDC(nullptr, screen);
      EXPECT_EQ(SwapRB(Cardinal(shown)), skintests::SectionPixel("SCROLLBTNBOTTOM", 0)) << "the skin's arrow";
      RECT window{};
      GetWindowRect(r.list, &window);
      const TPixels printed = Printed(r.list);
      EXPECT_EQ(printed[size_t((bar.rcScrollBar.bottom - 2 - window.top) * (window.right - window.left) +
                               bar.rcScrollBar.left + 1 - window.left)],
                skintests::SectionPixel("SCROLLBTNBOTTOM", 0))
          << "the skin's arrow in print";
    });
    ReleaseWindows();
  });
}

}  // namespace
}  // namespace tk
