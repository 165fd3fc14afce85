// Layout of child controls: alignment order, anchors, constraints, size refusal by OnCanResize, client
// sizes, and the screen-wide suspension of alignment.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::TOwned;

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

}  // namespace
}  // namespace tk
