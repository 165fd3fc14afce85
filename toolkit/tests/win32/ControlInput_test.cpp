// What controls do with the mouse and the keyboard order beyond the plain events: right-to-left text
// flags, the context popup and its Handled answer, the wheel and its fallback to the parent, the mouse
// capture of graphic controls, tab order lists with SelectFirst, and ControlAtPos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Adds nothing to its base. It has no window of its own, so the tests send its mouse messages to
// the window of a parent.
class TInputGraphic : public TGraphicControl {
  TK_CLASS(TInputGraphic)

  explicit TInputGraphic(TComponent* owner) : TGraphicControl(owner) {}
};
TK_IMPLEMENT_CLASS(TInputGraphic, TGraphicControl)

class TInputWindowed : public TCustomControl {
  TK_CLASS(TInputWindowed)

  explicit TInputWindowed(TComponent* owner) : TCustomControl(owner) {}
};
TK_IMPLEMENT_CLASS(TInputWindowed, TCustomControl)

// Writes what the events of the controls it is hooked to report, one line per call.
struct TRecorder {
  std::vector<std::string> Lines;
  // The Handle fields are the answers the handlers give back through handled; a test sets them
  // before it sends a message.
  bool HandleContext = false;
  bool HandleWheel = false;
  bool HandleWheelDown = true;

  // The cast is unchecked: whatever is hooked to the recorder must be a TComponent, and it needs a
  // name for its lines to be told apart.
  static std::string NameOf(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }
  void ContextPopup(TObject* sender, TPoint pos, bool& handled) {
    Lines.push_back(NameOf(sender) + " context " + std::to_string(pos.X) + "," + std::to_string(pos.Y));
    handled = HandleContext;
  }
  // A turn down with Ctrl held gives "inner wheel -120 ctrl 60,70"; without Ctrl that word is left
  // out.
  void Wheel(TObject* sender, TShiftState shift, int delta, TPoint pos, bool& handled) {
    Lines.push_back(NameOf(sender) + " wheel " + std::to_string(delta) +
                    (shift.Contains(ssCtrl) ? " ctrl" : "") + " " + std::to_string(pos.X) + "," +
                    std::to_string(pos.Y));
    handled = HandleWheel;
  }
  void WheelDown(TObject* sender, TShiftState, TPoint, bool& handled) {
    Lines.push_back(NameOf(sender) + " down");
    handled = HandleWheelDown;
  }
  // Unlike the other wheel handlers this one has no switch: it refuses every time, so an upward
  // turn moves on to the parent.
  void WheelUp(TObject* sender, TShiftState, TPoint, bool& handled) {
    Lines.push_back(NameOf(sender) + " up");
    handled = false;
  }
  void MouseMove(TObject* sender, TShiftState, int x, int y) {
    Lines.push_back(NameOf(sender) + " move " + std::to_string(x) + "," + std::to_string(y));
  }
  void Popup(TObject* sender) { Lines.push_back(NameOf(sender) + " popup"); }
};

class ControlInput : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetName("form");
    // Without a border the client area starts at the window's corner.
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(40, 40, 300, 200);
  }

  // The form owns the control whatever its parent is, so the tests delete none of them. Bounds are
  // left, top, right, bottom within the parent: a graphic at (20, 30) in a panel at (10, 10) lies
  // at (30, 40) on the form.
  template <class T>
  T* Add(TWinControl* parent, const char* name, const TRect& bounds) {
    auto* control = new T(form_.get());
    control->SetName(name);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
  }

  TOwned<TForm> form_;
  TRecorder rec_;
};

// ---- right to left

TEST_F(ControlInput, BiDiModeDecidesAlignmentAndTextFlags) {
  struct Row {
    const char* name;
    TBiDiMode mode;
    // What the caller asks for; drawn below is what the control should make of it.
    int flags;
    bool rightAligned;
    int drawn;
  };
  // DT_LEFT is zero. Left turned right therefore gains DT_RIGHT, and right turned left just loses
  // that bit, so DT_RIGHT | DT_WORDBREAK becomes DT_WORDBREAK | DT_RTLREADING. Centred text has no
  // side to swap.
  const Row rows[] = {
      {"left to right keeps left", bdLeftToRight, DT_LEFT, false, DT_LEFT},
      {"left to right keeps right", bdLeftToRight, DT_RIGHT | DT_SINGLELINE, false, DT_RIGHT | DT_SINGLELINE},
      {"right to left turns left into right", bdRightToLeft, DT_LEFT, true, DT_RIGHT | DT_RTLREADING},
      {"right to left turns right into left", bdRightToLeft, DT_RIGHT | DT_WORDBREAK, true,
       DT_WORDBREAK | DT_RTLREADING},
      {"right to left keeps centre", bdRightToLeft, DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER, true,
       DT_WORDBREAK | DT_EXPANDTABS | DT_CENTER | DT_RTLREADING},
      {"no align reads right to left only", bdRightToLeftNoAlign, DT_LEFT, false, DT_RTLREADING},
      {"reading only keeps right", bdRightToLeftReadingOnly, DT_RIGHT, false, DT_RIGHT | DT_RTLREADING},
  };
  auto* label = Add<TInputGraphic>(form_.get(), "label", Rect(0, 0, 50, 20));
  testsupport::ForEachRow(rows, [&](const Row& r) {
    label->SetBiDiMode(r.mode);
    EXPECT_EQ(label->UseRightToLeftAlignment(), r.rightAligned);
    EXPECT_EQ(label->DrawTextBiDiModeFlags(r.flags), r.drawn);
  });
}

TEST_F(ControlInput, ChildrenFollowTheirParentsBiDiModeUntilTheyHaveTheirOwn) {
  auto* panel = Add<TPanel>(form_.get(), "panel", Rect(0, 0, 200, 100));
  auto* label = Add<TInputGraphic>(panel, "label", Rect(0, 0, 50, 20));
  form_->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(panel->UseRightToLeftAlignment());
  EXPECT_TRUE(label->UseRightToLeftAlignment());
  EXPECT_EQ(label->DrawTextBiDiModeFlags(DT_LEFT), DT_RIGHT | DT_RTLREADING);
  // A mode of its own cuts the label off from its parent: the form's next change reaches the panel
  // but not the label.
  label->SetBiDiMode(bdLeftToRight);
  form_->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_FALSE(label->UseRightToLeftAlignment());
  EXPECT_EQ(label->DrawTextBiDiModeFlags(DT_LEFT), DT_LEFT);
  EXPECT_EQ(panel->DrawTextBiDiModeFlags(DT_LEFT), DT_RTLREADING);
}

// ---- context popup

// Closes the popup menu once it shows (a thread timer runs inside the menu's loop).
int gMenuSeen = 0;
// EndMenu is called on every tick, whether or not the menu was found, so the menu's loop cannot
// stay open. As the first sight of the menu also ends it, the count stays at one.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu && IsWindowVisible(menu)) ++gMenuSeen;
  EndMenu();
}

TEST_F(ControlInput, ContextPopupComesFirstAndHandledKeepsTheMenuShut) {
  auto* panel = Add<TPanel>(form_.get(), "panel", Rect(10, 10, 200, 150));
  auto* graphic = Add<TInputGraphic>(panel, "graphic", Rect(20, 30, 80, 60));
  auto* popup = new TPopupMenu(form_.get());
  popup->SetName("menu");
  auto* item = new TMenuItem(form_.get());
  item->SetCaption("Copy");
  popup->Items()->Add(item);
  popup->OnPopup = TNotifyEvent(&rec_, &TRecorder::Popup);
  // The menu is the form's: the graphic control finds it through its parents.
  form_->SetPopupMenu(popup);
  graphic->OnContextPopup = TContextPopupEvent(&rec_, &TRecorder::ContextPopup);
  panel->OnContextPopup = TContextPopupEvent(&rec_, &TRecorder::ContextPopup);
  form_->Show();

  // The point lies inside the graphic control, which starts at (20, 30) in the panel, so the
  // handler should get (5, 5).
  const TPoint at = panel->ClientToScreen({25, 35});
  rec_.HandleContext = true;
  // The graphic control has no window, so the message goes to the panel's, which has to find the
  // child under the point. The panel's own handler is hooked too, and its absence from the lines
  // shows that the child's answer ended the matter.
  const LRESULT handled = SendMessageW(panel->Handle(), WM_CONTEXTMENU,
                                       reinterpret_cast<WPARAM>(panel->Handle()), MAKELPARAM(at.X, at.Y));
  EXPECT_NE(handled, 0);
  EXPECT_EQ(rec_.Lines, std::vector<std::string>{"graphic context 5,5"});

  rec_.Lines.clear();
  rec_.HandleContext = false;
  gMenuSeen = 0;
  // The next SendMessageW does not return while the menu is open, so the timer that closes it must
  // already be running.
  const UINT_PTR timer = tk::SetThreadTimer(30, &CloseMenu);
  SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
               MAKELPARAM(at.X, at.Y));
  tk::KillThreadTimer(timer);
  EXPECT_EQ(rec_.Lines, (std::vector<std::string>{"graphic context 5,5", "menu popup"}));
  // The menu belongs to the form, yet it names the control that was clicked.
  EXPECT_EQ(popup->PopupComponent(), graphic);
  EXPECT_EQ(gMenuSeen, 1);

  // From the keyboard the position is (-1, -1), and the windowed control is asked itself.
  rec_.Lines.clear();
  // Handled again, because no timer runs any more to close a menu that opened here.
  rec_.HandleContext = true;
  SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
               MAKELPARAM(-1, -1));
  EXPECT_EQ(rec_.Lines, std::vector<std::string>{"panel context -1,-1"});
}

// ---- wheel

TEST_F(ControlInput, WheelTurnsReachOnMouseWheelThenDownOrUpThenTheParent) {
  struct Row {
    const char* name;
    int delta;
    bool handleWheel;
    bool handleDown;
    std::vector<std::string> lines;
  };
  // A refused turn repeats the same steps on the form. The turn of 240 is two notches but still
  // makes one up call on each control, and with both refusing it the row expects four lines.
  const Row rows[] = {
      {"OnMouseWheel takes it", -120, true, true, {"inner wheel -120 ctrl 60,70"}},
      {"down takes it", -120, false, true, {"inner wheel -120 ctrl 60,70", "inner down"}},
      {"up leaves it to the parent",
       240,
       false,
       true,
       {"inner wheel 240 ctrl 60,70", "inner up", "form wheel 240 ctrl 60,70", "form up"}},
      {"down refused goes to the parent",
       -120,
       false,
       false,
       {"inner wheel -120 ctrl 60,70", "inner down", "form wheel -120 ctrl 60,70", "form down"}},
  };
  auto* inner = Add<TInputWindowed>(form_.get(), "inner", Rect(10, 10, 100, 100));
  // Both share one recorder; the name that starts a line tells who was asked.
  for (TControl* c : {static_cast<TControl*>(inner), static_cast<TControl*>(form_.get())}) {
    c->OnMouseWheel = TMouseWheelEvent(&rec_, &TRecorder::Wheel);
    c->OnMouseWheelDown = TMouseWheelUpDownEvent(&rec_, &TRecorder::WheelDown);
    c->OnMouseWheelUp = TMouseWheelUpDownEvent(&rec_, &TRecorder::WheelUp);
  }
  form_->Show();
  // MAKEWPARAM keeps the low 16 bits of the delta: -120 travels as 0xFF88 and has to be read back
  // as signed.
  testsupport::ForEachRow(rows, [&](const Row& r) {
    rec_.Lines.clear();
    rec_.HandleWheel = r.handleWheel;
    rec_.HandleWheelDown = r.handleDown;
    // The position of a wheel message is on the screen, and so is the one the events get.
    SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, r.delta), MAKELPARAM(60, 70));
    EXPECT_EQ(rec_.Lines, r.lines);
  });
}

// ---- capture

TEST_F(ControlInput, AGraphicControlHoldsTheCaptureThroughItsParent) {
  auto* graphic = Add<TInputGraphic>(form_.get(), "graphic", Rect(50, 40, 100, 80));
  auto* edit = Add<TEdit>(form_.get(), "edit", Rect(150, 10, 250, 30));
  graphic->OnMouseMove = TMouseMoveEvent(&rec_, &TRecorder::MouseMove);
  form_->OnMouseMove = TMouseMoveEvent(&rec_, &TRecorder::MouseMove);
  form_->Show();

  // The system can only capture for a window, so the form's window holds the capture while the
  // toolkit remembers which control it is for.
  SetCaptureControl(graphic);
  EXPECT_EQ(GetCaptureControl(), graphic);
  EXPECT_EQ(GetCapture(), form_->Handle());
  EXPECT_TRUE(graphic->MouseCapture());
  // The mouse far outside the control still reaches it, in its own coordinates.
  SendMessageW(form_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  // The control starts at (50, 40), so the form's point (10, 5) is 10 - 50 = -40 and 5 - 40 = -35
  // to it.
  EXPECT_EQ(rec_.Lines, std::vector<std::string>{"graphic move -40,-35"});

  // A windowed control captures with its own window, and the graphic control loses its hold.
  SetCaptureControl(edit);
  EXPECT_EQ(GetCaptureControl(), edit);
  EXPECT_EQ(GetCapture(), edit->Handle());
  EXPECT_FALSE(graphic->MouseCapture());

  SetCaptureControl(nullptr);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  rec_.Lines.clear();
  // The same point as before, now without a capture: no child lies there, so the form itself gets
  // the move.
  SendMessageW(form_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(rec_.Lines, std::vector<std::string>{"form move 10,5"});
}

// ---- tab order

std::vector<std::string> Names(const std::vector<TWinControl*>& list) {
  // Keeps the order of the list, which is what the tests compare.
  std::vector<std::string> names;
  for (TWinControl* c : list) names.push_back(c->Name());
  return names;
}

TEST_F(ControlInput, TabOrderListsGoDepthFirstAndSelectFirstTakesTheFirstTabStop) {
  auto* first = Add<TEdit>(form_.get(), "first", Rect(0, 0, 80, 20));
  auto* panel = Add<TPanel>(form_.get(), "panel", Rect(0, 30, 200, 100));
  auto* a = Add<TEdit>(panel, "a", Rect(0, 0, 80, 20));
  auto* b = Add<TEdit>(panel, "b", Rect(0, 30, 80, 20));
  std::vector<TWinControl*> list;
  form_->GetTabOrderList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "panel", "a", "b"}));
  // Moving a control to 0 pushes its siblings back: the panel now comes before first, and b before
  // a inside it. A container still comes right before its children.
  panel->SetTabOrder(0);
  b->SetTabOrder(0);
  list.clear();
  form_->GetTabOrderList(list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"panel", "b", "a", "first"}));

  form_->Show();
  // The panel is no tab stop: its first child is.
  form_->SelectFirst();
  EXPECT_EQ(form_->ActiveControl(), b);
  // A disabled control is passed over, so the next tab stop in the order is taken.
  b->SetEnabled(false);
  form_->SelectFirst();
  EXPECT_EQ(form_->ActiveControl(), a);
  // A container selects among its own children.
  b->SetEnabled(true);
  // The focus is moved out of the panel, so that ending on b can only come from the panel's own
  // search.
  first->SetFocus();
  panel->SelectFirst();
  EXPECT_EQ(form_->ActiveControl(), b);
  // Without any tab stop, the first control that can take the focus.
  for (TWinControl* c :
       {static_cast<TWinControl*>(first), static_cast<TWinControl*>(a), static_cast<TWinControl*>(b)})
    c->SetTabStop(false);
  b->SetVisible(false);
  form_->SelectFirst();
  // The panel leads the order and is taken now, though it was skipped while there were tab stops.
  EXPECT_EQ(form_->ActiveControl(), panel);
}

// ---- ControlAtPos

TEST_F(ControlInput, ControlAtPosFindsTheTopmostShownChild) {
  // The three overlap in pairs along a diagonal: (60, 60) lies in below and above, (130, 130) in
  // above and windowed. The graphic control added later is on top.
  auto* below = Add<TInputGraphic>(form_.get(), "below", Rect(10, 10, 100, 100));
  auto* above = Add<TInputGraphic>(form_.get(), "above", Rect(50, 50, 150, 150));
  auto* windowed = Add<TInputWindowed>(form_.get(), "windowed", Rect(120, 120, 200, 200));
  struct Row {
    const char* name;
    TPoint at;
    bool allowDisabled;
    bool allowWinControls;
    const char* found;
  };
  // Left and top edges belong to a control, right and bottom ones do not: above runs from 50 up to
  // but not including 150. At (130, 130) the windowed control wins only when windowed ones are
  // asked for; otherwise the graphic one under it is found.
  const Row rows[] = {
      {"only the lower one", {20, 20}, false, false, "below"},
      {"overlap: the later one", {60, 60}, false, false, "above"},
      {"right edge is outside", {150, 60}, false, false, ""},
      {"windowed ones left out", {180, 180}, false, false, ""},
      {"windowed ones asked for", {180, 180}, false, true, "windowed"},
      {"windowed before graphic", {130, 130}, false, true, "windowed"},
      {"graphic under a windowed one", {130, 130}, false, false, "above"},
  };
  // Turns a null answer into a default string, so that finding nothing compares like a name.
  auto name = [](TControl* c) { return c ? c->Name() : AnsiString(); };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(name(form_->ControlAtPos(r.at, r.allowDisabled, r.allowWinControls)), r.found);
  });
  // Without allowDisabled the search looks through a disabled control to the one below it.
  above->SetEnabled(false);
  EXPECT_EQ(name(form_->ControlAtPos({60, 60}, false)), "below");
  EXPECT_EQ(name(form_->ControlAtPos({60, 60}, true)), "above");
  // Hiding counts for more than allowDisabled: a hidden control is not found even when disabled
  // ones are wanted.
  above->SetVisible(false);
  EXPECT_EQ(name(form_->ControlAtPos({60, 60}, true)), "below");
  below->SetEnabled(false);
  windowed->SetEnabled(false);
  EXPECT_EQ(form_->ControlAtPos({20, 20}, false), nullptr);
  // Asking for windowed controls does not let in a disabled one; that takes allowDisabled.
  EXPECT_EQ(form_->ControlAtPos({180, 180}, false, true), nullptr);
}

}  // namespace
}  // namespace tk
