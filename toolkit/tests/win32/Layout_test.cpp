// Layout of child controls: alignment order, anchors, constraints, size refusal by OnCanResize, client
// sizes, and the screen-wide suspension of alignment.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

TOwned<TForm> MakeForm(int clientWidth = 400, int clientHeight = 300) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBorderStyle(bsNone);
  form->SetBounds(50, 50, clientWidth, clientHeight);
  form->HandleNeeded();
  return form;
}

TPanel* AddPanel(TForm* form, TAlign align, TRect bounds) {
  auto* panel = new TPanel(form);
  panel->SetBoundsRect(bounds);
  panel->SetParent(form);
  panel->SetAlign(align);
  return panel;
}

TEST(Layout, AlignedControlsTakeTheirSidesInOrder) {
  auto form = MakeForm();
  // Placed as a definition places them (alignment waits until all are there): the top panel placed
  // higher comes first, whatever the order they were made in.
  form->DisableAlign();
  TPanel* lower = AddPanel(form.get(), alTop, Rect(0, 80, 10, 110));
  TPanel* upper = AddPanel(form.get(), alTop, Rect(0, 10, 10, 30));
  TPanel* bottom = AddPanel(form.get(), alBottom, Rect(0, 0, 10, 40));
  TPanel* left = AddPanel(form.get(), alLeft, Rect(0, 0, 50, 10));
  TPanel* right = AddPanel(form.get(), alRight, Rect(0, 0, 60, 10));
  TPanel* client = AddPanel(form.get(), alClient, Rect(0, 0, 1, 1));
  form->EnableAlign();
  const struct {
    const char* name;
    TControl* control;
    TRect expected;
  } rows[] = {
      {"upper", upper, Rect(0, 0, 400, 20)},      {"lower", lower, Rect(0, 20, 400, 50)},
      {"bottom", bottom, Rect(0, 260, 400, 300)}, {"left", left, Rect(0, 50, 50, 260)},
      {"right", right, Rect(340, 50, 400, 260)},  {"client", client, Rect(50, 50, 340, 260)},
  };
  testsupport::ForEachRow(rows, [](const auto& row) { EXPECT_EQ(row.control->BoundsRect(), row.expected); });
}

TEST(Layout, HiddenAlignedControlsTakeNoRoomUntilShown) {
  auto form = MakeForm();
  TPanel* top = AddPanel(form.get(), alTop, Rect(0, 0, 10, 30));
  TPanel* client = AddPanel(form.get(), alClient, Rect(0, 0, 1, 1));
  top->Hide();
  EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 400, 300));
  top->Show();
  EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 400, 300));
  // A taller top panel pushes the rest down.
  top->SetClientHeight(top->ClientHeight() + 1);
  EXPECT_EQ(client->Top(), 31);
}

TEST(Layout, AnchorsKeepDistancesWhenTheParentResizes) {
  auto form = MakeForm(400, 300);
  auto add = [&](TAnchors anchors) {
    TPanel* p = AddPanel(form.get(), alNone, Rect(300, 200, 380, 280));
    p->SetAnchors(anchors);
    return p;
  };
  TPanel* fixed = add({akLeft, akTop});
  TPanel* right = add({akTop, akRight});
  TPanel* stretched = add({akLeft, akTop, akRight, akBottom});
  TPanel* bottomRight = add({akRight, akBottom});
  form->SetBounds(50, 50, 500, 350);
  EXPECT_EQ(fixed->BoundsRect(), Rect(300, 200, 380, 280));
  EXPECT_EQ(right->BoundsRect(), Rect(400, 200, 480, 280));
  EXPECT_EQ(stretched->BoundsRect(), Rect(300, 200, 480, 330));
  EXPECT_EQ(bottomRight->BoundsRect(), Rect(400, 250, 480, 330));
}

TEST(Layout, ConstraintsLimitEverySize) {
  auto form = MakeForm();
  TPanel* panel = AddPanel(form.get(), alNone, Rect(0, 0, 100, 100));
  panel->Constraints()->SetMinWidth(50);
  panel->Constraints()->SetMaxHeight(80);
  panel->SetBounds(0, 0, 10, 200);
  EXPECT_EQ(panel->Width(), 50);
  EXPECT_EQ(panel->Height(), 80);
  // An aligned control keeps its limits too.
  panel->SetAlign(alClient);
  EXPECT_EQ(panel->Height(), 80);
}

// The main window's rule: a size below 370 x 550 is refused and the handler sets the least one itself.
struct TMinimumSize {
  TForm* form;
  int calls = 0;
  void CanResize(TObject*, int& width, int& height, bool& resize) {
    ++calls;
    if (width < 370) {
      resize = false;
      form->SetWidth(370);
    }
    if (height < 550) {
      resize = false;
      form->SetHeight(550);
    }
  }
};

TEST(Layout, CanResizeRefusesProgrammaticAndSystemSizing) {
  auto form = MakeForm(739, 555);
  TMinimumSize rule{form.get()};
  form->OnCanResize = TCanResizeEvent(&rule, &TMinimumSize::CanResize);
  SetWindowPos(form->Handle(), nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(form->Width(), 370);
  EXPECT_EQ(form->Height(), 550);
  RECT r;
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 370);
  EXPECT_EQ(r.bottom - r.top, 550);
  // A refused height refuses the whole request; an allowed one goes through.
  form->SetBounds(0, 0, 800, 300);
  EXPECT_EQ(form->Width(), 370);
  form->SetBounds(0, 0, 800, 600);
  EXPECT_EQ(form->Width(), 800);
  EXPECT_EQ(form->Height(), 600);
  EXPECT_GT(rule.calls, 0);
}

TEST(Layout, ScreenWideAlignmentCanBeSuspended) {
  auto form = MakeForm();
  TPanel* client = AddPanel(form.get(), alClient, Rect(0, 0, 1, 1));
  Screen->DisableAlign();
  form->SetBounds(50, 50, 200, 100);
  EXPECT_TRUE(Screen->AligningDisabled());
  EXPECT_EQ(client->Width(), 400);
  Screen->EnableAlign();
  EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 200, 100));
}

TEST(Layout, ClientSizeOfABorderedPanel) {
  auto form = MakeForm();
  TPanel* panel = AddPanel(form.get(), alNone, Rect(10, 10, 110, 60));
  panel->SetBorderStyle(bsSingle);
  panel->SetClientWidth(200);
  panel->SetClientHeight(50);
  EXPECT_EQ(panel->ClientWidth(), 200);
  EXPECT_EQ(panel->ClientHeight(), 50);
  EXPECT_GT(panel->Width(), 200);
  // Children of a panel stay inside its bevel and border width.
  panel->SetBorderWidth(5);
  TPanel* inner = new TPanel(form.get());
  inner->SetParent(panel);
  inner->SetAlign(alClient);
  EXPECT_EQ(inner->BoundsRect(), Rect(6, 6, 194, 44));
}

bool HasBar(TWinControl* control, LONG bar) {
  return (GetWindowLongW(control->Handle(), GWL_STYLE) & bar) != 0;
}

TEST(Layout, ScrollBarsFollowChildrenBeyondTheClientArea) {
  auto form = MakeForm(300, 200);
  EXPECT_TRUE(form->AutoScroll());
  TPanel* top = AddPanel(form.get(), alTop, Rect(0, 0, 10, 30));
  TPanel* away = AddPanel(form.get(), alNone, Rect(250, 150, 350, 250));
  // Both ranges reach the far panel: both bars show, and the aligned panel spans the whole width.
  EXPECT_EQ(form->HorzScrollBar()->Range(), 350);
  EXPECT_EQ(form->VertScrollBar()->Range(), 250);
  EXPECT_TRUE(HasBar(form.get(), WS_HSCROLL));
  EXPECT_TRUE(HasBar(form.get(), WS_VSCROLL));
  EXPECT_TRUE(form->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(top->Width(), 350);
  // A control anchored to the right follows the client area and widens nothing.
  away->SetAnchors(TAnchors{akTop, akRight});
  EXPECT_FALSE(HasBar(form.get(), WS_HSCROLL));
  EXPECT_TRUE(HasBar(form.get(), WS_VSCROLL));
  // Back inside: no bars.
  away->SetAnchors(TAnchors{akLeft, akTop});
  away->SetBounds(100, 50, 100, 100);
  EXPECT_FALSE(HasBar(form.get(), WS_HSCROLL));
  EXPECT_FALSE(HasBar(form.get(), WS_VSCROLL));
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(top->Width(), 300);
}

TEST(Layout, ScrollingMovesTheContentsTogether) {
  auto form = MakeForm(300, 200);
  TPanel* top = AddPanel(form.get(), alTop, Rect(0, 0, 10, 30));
  TPanel* low = AddPanel(form.get(), alNone, Rect(20, 600, 120, 640));
  ASSERT_TRUE(HasBar(form.get(), WS_VSCROLL));
  EXPECT_EQ(form->VertScrollBar()->Range(), 640);
  // The arrow moves by the increment; the page by the client height; the end shows the last pixels.
  SendMessageW(form->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(form->VertScrollBar()->Position(), 8);
  EXPECT_EQ(low->Top(), 592);
  EXPECT_EQ(top->Top(), -8);
  EXPECT_EQ(GetScrollPos(form->Handle(), SB_VERT), 8);
  SendMessageW(form->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(form->VertScrollBar()->Position(), 640 - form->ClientHeight());
  EXPECT_EQ(low->Top() + low->Height(), form->ClientHeight());
  EXPECT_EQ(top->Top(), -form->VertScrollBar()->Position());
  // The range is measured on the unscrolled contents, however far they are scrolled.
  EXPECT_EQ(form->VertScrollBar()->Range(), 640);
  SendMessageW(form->Handle(), WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(form->VertScrollBar()->Position(), 640 - 2 * form->ClientHeight());
  SendMessageW(form->Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(low->Top(), 600);
  EXPECT_EQ(top->Top(), 0);
  // When the bar goes, the contents go back to the start.
  form->VertScrollBar()->SetPosition(50);
  EXPECT_EQ(low->Top(), 550);
  low->SetTop(50);  // now at 100 of the contents
  EXPECT_FALSE(HasBar(form.get(), WS_VSCROLL));
  EXPECT_EQ(form->VertScrollBar()->Position(), 0);
  EXPECT_EQ(low->Top(), 100);
  EXPECT_EQ(top->Top(), 0);
}

TEST(Layout, AFocusedControlIsScrolledIntoView) {
  auto form = MakeForm(300, 200);
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(20, 400, 100, 21);
  form->Show();
  edit->SetFocus();
  EXPECT_TRUE(edit->Focused());
  EXPECT_GT(form->VertScrollBar()->Position(), 0);
  EXPECT_GE(edit->Top(), 0);
  EXPECT_LE(edit->Top() + edit->Height(), form->ClientHeight());
  // Without AutoScroll the bars go and nothing scrolls by itself; a range given by hand brings a bar back.
  form->SetAutoScroll(false);
  EXPECT_FALSE(HasBar(form.get(), WS_VSCROLL));
  EXPECT_EQ(edit->Top(), 400);
  form->VertScrollBar()->SetRange(600);
  EXPECT_TRUE(HasBar(form.get(), WS_VSCROLL));
  form->SetAutoScroll(true);
  EXPECT_EQ(form->VertScrollBar()->Range(), 421);
}

TEST(Layout, ScrollBarsComeFromDefinitions) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  ReadComponentDefinition(
      "object Scrolled: TForm\r\n  AutoScroll = False\r\n  HorzScrollBar.Visible = False\r\n"
      "  VertScrollBar.Increment = 20\r\n  VertScrollBar.Range = 500\r\n  VertScrollBar.Tracking = "
      "True\r\nend\r\n",
      form.get());
  EXPECT_FALSE(form->AutoScroll());
  EXPECT_FALSE(form->HorzScrollBar()->Visible());
  EXPECT_EQ(form->VertScrollBar()->Range(), 500);
  EXPECT_EQ(form->VertScrollBar()->Increment(), 20);
  EXPECT_TRUE(form->VertScrollBar()->Tracking());
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  form->HandleNeeded();
  EXPECT_TRUE(HasBar(form.get(), WS_VSCROLL));
  SendMessageW(form->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(form->VertScrollBar()->Position(), 20);
}

}  // namespace
}  // namespace tk
