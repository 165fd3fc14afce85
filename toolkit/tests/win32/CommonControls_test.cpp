// The common controls: a page control with its sheets from a definition, tab changes by the user and
// their refusal, track bar positions, status bar panels with hints shown automatically, and the status
// bar's window made once its form's shows, with the same first paint.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/TrackBar.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

const char kOptionsDefinition[] = R"(object OptionsForm: TOptionsForm
  Left = 100
  Top = 100
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 240
  ClientWidth = 320
  object pcOptions: TPageControl
    Left = 8
    Top = 8
    Width = 304
    Height = 180
    ActivePage = tsGeneral
    TabOrder = 0
    object tsGeneral: TTabSheet
      Caption = '&General'
      object edtName: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
        TabOrder = 0
      end
    end
    object tsConnection: TTabSheet
      Caption = '&Connection'
      ImageIndex = 1
      object tbSize: TTrackBar
        Left = 8
        Top = 8
        Width = 200
        Height = 30
        Max = 28
        Min = 12
        Position = 14
        TabOrder = 0
      end
    end
    object tsHidden: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
  end
  object Bar: TStatusBar
    Left = 0
    Top = 218
    Width = 320
    Height = 22
    Panels = <
      item
        Width = 120
        Text = 'Ready'
      end
      item
        Alignment = taCenter
        Width = 80
        Text = 'Middle'
      end
      item
        Width = 50
      end>
  end
end
)";

class TOptionsForm : public TForm {
  TK_CLASS(TOptionsForm)
  TK_PUBLISHED_FIELDS

  explicit TOptionsForm(TComponent* owner) : TForm(owner) {}
  TPageControl* pcOptions = nullptr;
  TTabSheet* tsGeneral = nullptr;
  TTabSheet* tsConnection = nullptr;
  TTabSheet* tsHidden = nullptr;
  TEdit* edtName = nullptr;
  TTrackBar* tbSize = nullptr;
  TStatusBar* Bar = nullptr;
};
TK_IMPLEMENT_CLASS(TOptionsForm, TForm)
TK_FIELDS(TOptionsForm, TK_FIELD(pcOptions), TK_FIELD(tsGeneral), TK_FIELD(tsConnection), TK_FIELD(tsHidden),
          TK_FIELD(edtName), TK_FIELD(tbSize), TK_FIELD(Bar))

// The text of a status bar part as the system holds it.
std::u16string PartText(TStatusBar* bar, int part) {
  wchar_t buffer[256] = {};
  SendMessageW(bar->Handle(), SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buffer));
  return reinterpret_cast<const char16_t*>(buffer);
}

class CommonControls : public testing::Test {
 protected:
  void SetUp() override {
    definitions_.Add("TOptionsForm", kOptionsDefinition);
    form_.reset(Create<TOptionsForm>(nullptr));
  }
  void ShowAndPaint() {
    form_->Show();
    form_->Update();
    controlstest::Pump(30);
  }
  controlstest::TDefinitions definitions_;
  TOwned<TOptionsForm> form_;
};

TEST_F(CommonControls, PagesComeFromTheDefinitionWithTheirTabs) {
  TPageControl* pages = form_->pcOptions;
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->Pages(1), form_->tsConnection);
  EXPECT_EQ(form_->edtName->Parent(), form_->tsGeneral);
  EXPECT_EQ(pages->ActivePage(), form_->tsGeneral);
  // The hidden sheet has no tab.
  TStrings* tabs = pages->Tabs();
  ASSERT_EQ(tabs->Count(), 2);
  EXPECT_EQ(tabs->Strings(1), "&Connection");
  EXPECT_EQ(tabs->Objects(1), form_->tsConnection);
  EXPECT_EQ(form_->tsHidden->TabIndex(), -1);
  EXPECT_EQ(form_->tsConnection->TabIndex(), 1);
  ShowAndPaint();
  EXPECT_TRUE(form_->tsGeneral->Showing());
  EXPECT_FALSE(form_->tsConnection->Showing());
  // The sheets fill the area inside the tabs.
  EXPECT_EQ(form_->tsGeneral->BoundsRect(), pages->DisplayRect());
  form_->tsHidden->SetTabVisible(true);
  EXPECT_EQ(tabs->Count(), 3);
}

TEST_F(CommonControls, TheUserChangesPagesUnlessOnChangingRefuses) {
  ShowAndPaint();
  TPageControl* pages = form_->pcOptions;
  int changes = 0;
  bool allow = true;
  struct THandlers {
    int* changes;
    bool* allow;
    void Change(TObject*) { ++*changes; }
    void Changing(TObject*, bool& allowChange) { allowChange = *allow; }
  } handlers{&changes, &allow};
  pages->OnChange = TNotifyEvent(&handlers, &THandlers::Change);
  pages->OnChanging = TTabChangingEvent(&handlers, &THandlers::Changing);
  pages->SetFocus();
  controlstest::PressKey(pages->Handle(), VK_RIGHT);
  EXPECT_EQ(pages->ActivePage(), form_->tsConnection);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(form_->tsConnection->Showing());
  allow = false;
  controlstest::PressKey(pages->Handle(), VK_LEFT);
  EXPECT_EQ(pages->ActivePage(), form_->tsConnection);
  EXPECT_EQ(pages->TabIndex(), 1);
  // An accelerator of a tab's caption switches to its page.
  allow = true;
  form_->SetFocus();
  controlstest::PressKey(GetFocus(), 'G', true);
  EXPECT_EQ(pages->ActivePage(), form_->tsGeneral);
}

TEST_F(CommonControls, TrackBarPositionStaysInRangeAndReportsChanges) {
  TTrackBar* bar = form_->tbSize;
  EXPECT_EQ(bar->Position(), 14);
  std::vector<int> seen;
  struct TSink {
    TTrackBar* bar;
    std::vector<int>* seen;
    void Change(TObject*) { seen->push_back(bar->Position()); }
  } sink{bar, &seen};
  bar->OnChange = TNotifyEvent(&sink, &TSink::Change);
  bar->SetPosition(40);
  bar->SetPosition(2);
  EXPECT_EQ(SendMessageW(bar->Handle(), TBM_GETPOS, 0, 0), 12);
  // The user moves it with the keyboard.
  form_->pcOptions->SetActivePage(form_->tsConnection);
  ShowAndPaint();
  bar->SetFocus();
  controlstest::PressKey(bar->Handle(), VK_RIGHT);
  EXPECT_EQ(seen, (std::vector<int>{28, 12, 13}));
}

TEST_F(CommonControls, StatusBarPanelsShowTheirTextsAligned) {
  TStatusBar* bar = form_->Bar;
  ShowAndPaint();
  EXPECT_EQ(bar->Panels()->Count(), 3);
  EXPECT_EQ(PartText(bar, 0), u"Ready");
  EXPECT_EQ(PartText(bar, 1), u"\tMiddle");
  bar->Panels()->Items(0)->SetText("Working");
  EXPECT_EQ(PartText(bar, 0), u"Working");
  int edges[3] = {};
  SendMessageW(bar->Handle(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  EXPECT_EQ(edges[0], 120);
  EXPECT_EQ(edges[1], 200);
  // Aligned at the bottom of the form.
  EXPECT_EQ(bar->Top() + bar->Height(), form_->ClientHeight());
  bar->SetSimplePanel(true);
  bar->SetSimpleText("Simple");
  // In simple mode the one part is read as part 0.
  EXPECT_EQ(PartText(bar, 0), u"Simple");
}

// The hint action of the actions unit, or a stand-in of the same name when it is not there.
class THintAction : public TBasicAction {
  TK_CLASS(THintAction)
  TK_PUBLISHED_PROPERTIES
  explicit THintAction(TComponent* owner) : TBasicAction(owner) {}
  AnsiString FHint;
};
TK_IMPLEMENT_CLASS(THintAction, TBasicAction)
TK_PROPERTIES(THintAction, TK_PROPERTY(Hint, FHint, FHint))

TOwned<TBasicAction> MakeHintAction(const AnsiString& hint) {
  if (!GetClass("THintAction")) RegisterClass(&THintAction::ClassInfo);
  auto cls = static_cast<TComponentClass>(GetClass("THintAction"));
  TOwned<TBasicAction> action(As<TBasicAction>(cls->Create(nullptr)));
  SetStrProp(action.get(), "Hint", hint);
  return action;
}

TEST_F(CommonControls, AutoHintStatusBarsShowHintActions) {
  TStatusBar* bar = form_->Bar;
  auto action = MakeHintAction("Saves the text");
  EXPECT_FALSE(bar->ExecuteAction(action.get()));
  bar->SetAutoHint(true);
  EXPECT_TRUE(bar->ExecuteAction(action.get()));
  EXPECT_EQ(bar->Panels()->Items(0)->Text(), "Saves the text");
  bar->SetSimplePanel(true);
  SetStrProp(action.get(), "Hint", "Simple hint");
  EXPECT_TRUE(bar->ExecuteAction(action.get()));
  EXPECT_EQ(bar->SimpleText(), "Simple hint");
  // The form hands an action it is offered (CM_ACTIONEXECUTE) to its controls.
  SetStrProp(action.get(), "Hint", "Through the form");
  EXPECT_EQ(form_->Perform(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(action.get())), 1);
  EXPECT_EQ(bar->SimpleText(), "Through the form");
}

TEST_F(CommonControls, OwnerDrawnPanelsDrawThroughTheEvent) {
  TStatusBar* bar = form_->Bar;
  bar->Panels()->Items(2)->SetStyle(psOwnerDraw);
  std::vector<TStatusPanel*> drawn;
  struct TPainter {
    std::vector<TStatusPanel*>* drawn;
    void Draw(TCustomStatusBar* statusBar, TStatusPanel* panel, const TRect& r) {
      drawn->push_back(panel);
      statusBar->Canvas()->Brush()->SetColor(clRed);
      statusBar->Canvas()->FillRect(r);
    }
  } painter{&drawn};
  bar->OnDrawPanel = TDrawPanelEvent(&painter, &TPainter::Draw);
  ShowAndPaint();
  bar->Repaint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], bar->Panels()->Items(2));
  EXPECT_EQ(controlstest::ClientPixel(bar->Handle(), 210, 10), clRed);
}

// A form of a body panel and a status bar with texts, on the form or at the bottom of a panel; nothing in
// it takes the focus, so that no caret shows in its pictures.
TOwned<TForm> MakeBarForm(bool barInPanel) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 240, 120);
  auto* body = new TPanel(form.get());
  body->SetParent(form.get());
  body->SetAlign(alClient);
  body->SetCaption(u"Body");
  auto* bottom = new TPanel(form.get());
  bottom->SetParent(form.get());
  bottom->SetAlign(alBottom);
  bottom->SetHeight(40);
  auto* bar = new TStatusBar(form.get());
  bar->SetName("Bar");
  bar->SetParent(barInPanel ? static_cast<TWinControl*>(bottom) : form.get());
  bar->Panels()->Add()->SetText("Ready");
  bar->Panels()->Items(0)->SetWidth(90);
  bar->Panels()->Add()->SetText("Second");
  return form;
}

TStatusBar* BarOf(TForm* form) { return static_cast<TStatusBar*>(form->FindComponent("Bar")); }

// The form's client area as the screen shows it, row by row.
std::vector<std::uint32_t> ScreenPixels(TForm* form) {
  const TPoint origin = form->ClientOrigin();
  const int w = form->ClientWidth(), h = form->ClientHeight();
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(copy, picture);
  BitBlt(copy, 0, 0, w, h, screen, origin.X, origin.Y, SRCCOPY);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + std::size_t(w) * std::size_t(h));
  SelectObject(copy, old);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  DeleteObject(picture);
  return pixels;
}

// What a status bar's window meets when it is made: the form's window shown, its first paint to come.
struct TBarWindowBirth {
  static inline HWND form = nullptr;
  static inline int made = 0, afterShow = 0, beforePaint = 0;
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      wchar_t cls[64] = {};
      GetClassNameW(reinterpret_cast<HWND>(wParam), cls, 64);
      if (std::wstring_view(cls).starts_with(L"TStatusBar")) {
        ++made;
        afterShow += IsWindowVisible(form) ? 1 : 0;
        beforePaint += GetUpdateRect(form, nullptr, FALSE) ? 1 : 0;
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
};

// The bar's window is the first to need the common controls: it waits until the form's window shows, is
// made before the form's first paint, and that paint is the one of a bar whose window came first.
TEST(StatusBarWindow, IsMadeOnceTheFormShowsWithTheSameFirstPaint) {
  for (const bool inPanel : {false, true}) {
    SCOPED_TRACE(inPanel ? "in a panel" : "on the form");
    TOwned<TForm> early = MakeBarForm(inPanel);
    BarOf(early.get())->HandleNeeded();  // made before the form shows
    early->Show();
    early->Update();
    controlstest::Pump(50);
    const std::vector<std::uint32_t> expected = ScreenPixels(early.get());
    early.reset();
    controlstest::Pump(20);

    TOwned<TForm> form = MakeBarForm(inPanel);
    TStatusBar* bar = BarOf(form.get());
    EXPECT_EQ(bar->ClientHeight(), bar->Height()) << "measured without its window";
    form->HandleNeeded();
    EXPECT_FALSE(bar->HandleAllocated());
    TBarWindowBirth::form = form->Handle();
    TBarWindowBirth::made = TBarWindowBirth::afterShow = TBarWindowBirth::beforePaint = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, &TBarWindowBirth::Hook, nullptr, GetCurrentThreadId());
    form->Show();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(TBarWindowBirth::made, 1);
    EXPECT_EQ(TBarWindowBirth::afterShow, 1);
    EXPECT_EQ(TBarWindowBirth::beforePaint, 1);
    ASSERT_TRUE(bar->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(bar->Handle()));
    form->Update();
    controlstest::Pump(50);
    EXPECT_EQ(ScreenPixels(form.get()), expected);
    EXPECT_EQ(PartText(bar, 1), u"Second");
  }
}

// Measured without its window, a bar has the client area its window gives it.
TEST(StatusBarWindow, MeasuresTheSameWithoutItsWindow) {
  for (const bool grip : {false, true}) {
    SCOPED_TRACE(grip ? "size grip" : "no size grip");
    TOwned<TForm> form = MakeBarForm(false);
    form->SetBorderStyle(bsSizeable);
    TStatusBar* bar = BarOf(form.get());
    bar->SetSizeGrip(grip);
    bar->SetHeight(30);
    const TRect without = bar->ClientRect();
    EXPECT_FALSE(bar->HandleAllocated());
    bar->HandleNeeded();
    EXPECT_EQ(bar->ClientRect(), without);
  }
}

}  // namespace
}  // namespace tk
