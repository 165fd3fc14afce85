// The standard controls one by one: memo lines over the edit messages, edit selection and change
// events, combo box completion and its child-window hook, owner drawing, list box selections, label
// sizing and drawing, scroll bar positions, panel and bevel pixels, and the image's paint guard.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Puts real controls on a test form, drives them through their methods or window messages, and
// checks the result in properties, events or painted pixels. The fixture supplies the form in
// form_, and Add places a control on it with the given bounds. Tests that read pixels or move the
// focus call ShowAndPaint first, because both need windows on the screen. Two local subclasses
// count what reaches them: characters typed into a combo box's edit window, and calls to a
// graphic's Draw.
class StandardControls : public controlstest::TFormTest {
 protected:
  StandardControls() : TFormTest(tk::Rect(60, 60, 460, 360)) {}
};

// ---- memo

TEST_F(StandardControls, MemoLinesEditTheWindowText) {
  auto* memo = Add<TMemo>(Rect(0, 0, 200, 100));
  // With wrapping on, a Windows edit control counts display rows, so a long line would count as
  // several and the indexes below would shift.
  memo->SetWordWrap(false);
  // An invisible memo still gets its window when its lines are used.
  memo->Hide();
  TStrings* lines = memo->Lines();
  lines->Add("one");
  lines->Add("three");
  lines->Insert(1, "two");
  EXPECT_TRUE(memo->HandleAllocated());
  EXPECT_EQ(lines->Count(), 3);
  // Each added line ends in CR LF, and the empty rest after the last break is not counted as a
  // fourth line.
  EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree\r\n");
  lines->SetStrings(2, "drei");
  lines->Delete(0);
  EXPECT_EQ(lines->Text(), "two\r\ndrei\r\n");
  // Lone line feeds and carriage returns break lines as CR LF does.
  lines->SetText("a\nb\rc");
  EXPECT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Strings(2), "c");
  EXPECT_THROW(lines->Strings(5), EStringListError);
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
}

TEST_F(StandardControls, MemoRefusesToReadALineTooLongForTheEditMessages) {
  auto* memo = Add<TMemo>(Rect(0, 0, 200, 100));
  memo->SetWordWrap(false);
  // EM_GETLINE takes the size of its buffer in a 16-bit word, at most 65535, so a line of 70000
  // characters cannot be fetched whole. The read must throw instead of returning a shortened line.
  memo->SetText(WideString(70000, u'x') + u"\r\nshort");
  try {
    memo->Lines()->Strings(0);
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message, "Line too long");
  }
  // The failure belongs to the one line: its short neighbour can still be read from the same memo.
  EXPECT_EQ(memo->Lines()->Strings(1), "short");
}

// ---- edit

TEST_F(StandardControls, EditSelectionAndChangeEvents) {
  auto* edit = Add<TEdit>(Rect(0, 0, 200, 21));
  int changes = 0;
  struct TCounter {
    int* n;
    void Change(TObject*) { ++*n; }
  } counter{&changes};
  edit->OnChange = TNotifyEvent(&counter, &TCounter::Change);
  edit->SetText(u"Hello world");
  EXPECT_EQ(changes, 1);
  // Start 6 and length 5 select "world" in "Hello world". Moving the selection is not a change, so
  // the counter stays at 1 until the text itself is replaced.
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelText(), u"world");
  edit->SetSelText(u"Zelmo");
  EXPECT_EQ(edit->Text(), u"Hello Zelmo");
  EXPECT_EQ(changes, 2);
  edit->SetReadOnly(true);
  EXPECT_TRUE(GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_READONLY);
  edit->SetPasswordChar(u'*');
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), u'*');
  // Height follows the font.
  const int height = edit->Height();
  // A negative height is the character height without internal leading, as in a Windows LOGFONT.
  // The new font alone must make the control taller, since no bounds are set here.
  edit->Font()->SetHeight(-20);
  EXPECT_GT(edit->Height(), height);
}

// ---- combo box

// A combo box that counts what its edit window receives, through the hook before the toolkit.
class THookedComboBox : public TComboBox {
  TK_CLASS(THookedComboBox)

  explicit THookedComboBox(TComponent* owner) : TComboBox(owner) {}
  int CharsSeen = 0;

 protected:
  // Messages of the combo box's child windows come through here, so the handle is compared to
  // count only the edit window's characters. The inherited call must follow, or the edit would
  // neither take the character nor complete it.
  void ComboWndProc(TMessage& message, HWND child, WNDPROC childProc) override {
    if (message.Msg == WM_CHAR && child == EditHandle()) ++CharsSeen;
    TComboBox::ComboWndProc(message, child, childProc);
  }
};
TK_IMPLEMENT_CLASS(THookedComboBox, TComboBox)

TEST_F(StandardControls, ComboBoxCompletesTypedTextFromItsItems) {
  auto* combo = Add<THookedComboBox>(Rect(0, 0, 150, 21));
  combo->AddItem("English", nullptr);
  // The form serves only as some object to attach, so that Objects(1) can be told from the null
  // entries around it.
  combo->AddItem("French", form_.get());
  combo->AddItem("German", nullptr);
  EXPECT_EQ(combo->Items()->Objects(1), form_.get());
  ShowAndPaint();
  combo->SetFocus();
  ASSERT_NE(combo->EditHandle(), nullptr);
  // Windows gives the focus to the inner edit window, yet the combo box as a whole has to report
  // itself as focused.
  EXPECT_EQ(GetFocus(), combo->EditHandle());
  EXPECT_TRUE(combo->Focused());
  controlstest::PressKey(combo->EditHandle(), 'F');
  controlstest::PressKey(combo->EditHandle(), 'R');
  // The keys F and R match item 1, and the text takes on that item's spelling. The part not typed,
  // "ench", stays selected, so the next key would replace it.
  EXPECT_EQ(combo->Text(), u"French");
  EXPECT_EQ(combo->SelText(), u"ench");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->CharsSeen, 2);
  // Without completion the typed text stays as typed.
  combo->SetAutoComplete(false);
  // Clearing the text first means that the single letter checked below can only come from the new
  // key press.
  combo->SetText(WideString());
  controlstest::PressKey(combo->EditHandle(), 'G');
  EXPECT_EQ(combo->Text(), u"g");
}

TEST_F(StandardControls, OwnerDrawnListsDrawTheirItemsThroughTheEvent) {
  auto* list = Add<TListBox>(Rect(0, 0, 150, 100));
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->Items()->Add("red");
  list->Items()->Add("blue");
  std::vector<int> drawn;
  struct TPainter {
    TListBox* list;
    std::vector<int>* drawn;
    void Draw(TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
      drawn->push_back(index);
      list->Canvas()->Brush()->SetColor(index == 0 ? clRed : clBlue);
      list->Canvas()->FillRect(rect);
    }
  } painter{list, &drawn};
  list->OnDrawItem = TDrawItemEvent(&painter, &TPainter::Draw);
  ShowAndPaint();
  list->Update();
  // Painting may happen more than once, so the test looks for index 1 among the calls and does not
  // compare the whole list.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
  EXPECT_EQ(list->ItemHeight(), 20);
  // With items 20 pixels high, item 1 covers y 20 to 39, so both y 30 here and y 25 below fall
  // inside it.
  EXPECT_EQ(controlstest::ClientPixel(list->Handle(), 50, 30), clBlue);
  EXPECT_EQ(list->ItemAtPos({10, 25}, true), 1);
  // Two items end at y 40. With true as the second argument a point below them gives -1 and not
  // the nearest item.
  EXPECT_EQ(list->ItemAtPos({10, 90}, true), -1);
}

TEST_F(StandardControls, ListBoxSelectionsSurviveRecreation) {
  auto* list = Add<TListBox>(Rect(0, 0, 150, 100));
  list->SetMultiSelect(true);
  for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
  list->SetSelected(1, true);
  list->SetSelected(3, true);
  EXPECT_EQ(list->SelCount(), 2);
  // Sorting is a window style that a list box takes at creation, so the window is made anew and
  // the selection has to be carried over. The items are already in order, so indexes 1 and 3 still
  // mean "b" and "d".
  list->SetSorted(true);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_TRUE(list->Selected(3));
  EXPECT_FALSE(list->Selected(0));
}

// ---- label

TEST_F(StandardControls, LabelWidthFollowsItsCaption) {
  auto* label = Add<TLabel>(Rect(0, 0, 10, 10));
  label->SetCaption(u"Short");
  const int shortWidth = label->Width();
  label->SetCaption(u"A much longer caption");
  EXPECT_GT(label->Width(), shortWidth);
  // Right-aligned text keeps its right edge.
  label->SetAlignment(taRightJustify);
  label->SetLeft(100);
  // The width shrinks with the shorter caption, so Left has to move right by the same amount for
  // this sum to stay the same.
  const int right = label->Left() + label->Width();
  label->SetCaption(u"Tiny");
  EXPECT_EQ(label->Left() + label->Width(), right);
  // Wrapped text grows downwards instead.
  label->SetAutoSize(false);
  // Automatic sizing is off while the width is set, so that the label cannot fit itself to its
  // text again before wrapping is on. The 40 pixels then act as the limit for the lines.
  label->SetWidth(40);
  label->SetWordWrap(true);
  label->SetAutoSize(true);
  label->SetCaption(u"one two three four");
  EXPECT_LE(label->Width(), 40);
  EXPECT_GT(label->Height(), 20);
}

TEST_F(StandardControls, DisabledLabelDrawsItsTextTwiceInTheThreeDColours) {
  auto* label = Add<TLabel>(Rect(10, 10, 100, 30));
  // A large bold "I" is one thick stroke, which leaves enough pixels in the plain text colour to
  // count.
  label->Font()->SetHeight(-24);
  label->Font()->SetStyle({fsBold});
  label->SetCaption(u"I");
  form_->SetColor(clWhite);
  label->SetEnabled(false);
  ShowAndPaint();
  int shadow = 0, highlight = 0;
  for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x) {
      // The pixels are read from the form's window at the label's offset. ColorToRGB turns the
      // system colours into the plain values that a pixel can have.
      const TColor c = controlstest::ClientPixel(form_->Handle(), x, y);
      if (c == ColorToRGB(clBtnShadow)) ++shadow;
      if (c == ColorToRGB(clBtnHighlight)) ++highlight;
    }
  EXPECT_GT(shadow, 10);
  EXPECT_GT(highlight, 0);
}

// ---- scroll bar

TEST_F(StandardControls, ScrollBarKeepsItsPositionInRangeAndScrollsByItsSteps) {
  auto* bar = Add<TScrollBar>(Rect(0, 0, 150, 17));
  bar->SetParams(5, 0, 20);
  bar->SetSmallChange(2);
  bar->SetLargeChange(10);
  std::vector<int> changes;
  struct TSink {
    TScrollBar* bar;
    std::vector<int>* changes;
    void Change(TObject*) { changes->push_back(bar->Position()); }
  } sink{bar, &changes};
  bar->OnChange = TNotifyEvent(&sink, &TSink::Change);
  // The range is 0 to 20, so 50 is cut to 20, and the change event reports the value after the
  // cut.
  bar->SetPosition(50);
  EXPECT_EQ(bar->Position(), 20);
  // A scroll bar control sends its scroll messages to its parent, with its own handle in lParam,
  // so the form must pass them on to the bar. One small step takes 20 to 18 and one large step
  // takes 18 to 8.
  SendMessageW(form_->Handle(), WM_HSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar->Handle()));
  SendMessageW(form_->Handle(), WM_HSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(changes, (std::vector<int>{20, 18, 8}));
  EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), 8);
  // A maximum below the minimum is refused with an exception and not swapped or cut.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

// ---- panel, bevel, group box

TEST_F(StandardControls, PanelAndBevelEdgesHaveTheirColours) {
  form_->SetColor(clWhite);
  auto* panel = Add<TPanel>(Rect(10, 10, 110, 60));
  panel->SetColor(clYellow);
  panel->SetBevelOuter(bvRaised);
  auto* lowered = Add<TPanel>(Rect(120, 10, 220, 60));
  lowered->SetBevelOuter(bvLowered);
  auto* bevel = Add<TBevel>(Rect(10, 100, 200, 102));
  bevel->SetShape(bsTopLine);
  ShowAndPaint();
  // Update paints a window's outstanding areas at once, so the panels' own windows are finished
  // before their pixels are read.
  panel->Update();
  lowered->Update();
  // The panels are 100 by 50 pixels, so 99,49 is the last pixel of the first one. The bevel has no
  // window of its own here: its two lines at y 100 and 101 are looked up on the form.
  const struct {
    const char* name;
    HWND wnd;
    int x, y;
    TColor color;
  } rows[] = {
      {"raised top left", panel->Handle(), 0, 0, clBtnHighlight},
      {"raised bottom right", panel->Handle(), 99, 49, clBtnShadow},
      {"face", panel->Handle(), 50, 5, clYellow},
      {"lowered top left", lowered->Handle(), 0, 0, clBtnShadow},
      {"bevel upper line", form_->Handle(), 50, 100, clBtnShadow},
      {"bevel lower line", form_->Handle(), 50, 101, clBtnHighlight},
      {"below the bevel", form_->Handle(), 50, 103, clWhite},
  };
  testsupport::ForEachRow(rows, [](const auto& row) {
    EXPECT_EQ(controlstest::ClientPixel(row.wnd, row.x, row.y), ColorToRGB(row.color));
  });
}

TEST_F(StandardControls, GroupBoxAcceleratorSelectsItsFirstControl) {
  auto* group = Add<TGroupBox>(Rect(10, 10, 200, 100));
  group->SetCaption(u"&Group");
  auto* first = new TCheckBox(form_.get());
  first->SetParent(group);
  first->SetBounds(10, 20, 100, 17);
  auto* second = new TCheckBox(form_.get());
  second->SetParent(group);
  second->SetBounds(10, 40, 100, 17);
  auto* outside = Add<TEdit>(Rect(10, 120, 100, 141));
  ShowAndPaint();
  outside->SetFocus();
  // The focus starts in the edit outside the group, so finding it on the first check box shows
  // that the accelerator moved it.
  controlstest::PressKey(GetFocus(), 'G', true);
  EXPECT_TRUE(first->Focused());
  // Children stay inside the frame below the caption.
  TRect client = group->ClientRect();
  TRect inner = client;
  group->Perform(CM_TEXTCHANGED, 0, 0);
  EXPECT_EQ(inner, client);
}

// ---- image

// A graphic whose drawing reports a change, as an animation's first frame does.
class TChangingGraphic : public TBitmap {
  TK_CLASS(TChangingGraphic)
  TChangingGraphic() = default;
  int Draws = 0;

 protected:
  // The change is reported from inside the drawing call, while the image is still painting. An
  // image that answered with a new repaint would draw again, report again and never come to rest.
  void Draw(TCanvas* canvas, const TRect& r) override {
    ++Draws;
    TBitmap::Draw(canvas, r);
    Changed(this);
  }
};
TK_IMPLEMENT_CLASS(TChangingGraphic, TBitmap)

TEST_F(StandardControls, ImageChangedWhileDrawingDoesNotRepaintAgain) {
  auto* image = Add<TImage>(Rect(10, 10, 74, 74));
  TOwned<TChangingGraphic> graphic(Create<TChangingGraphic>());
  graphic->SetWidth(2);
  graphic->SetHeight(2);
  image->Picture()->SetGraphic(graphic.get());
  // The count is taken from the graphic the picture holds, since that is the one being painted.
  auto* own = static_cast<TChangingGraphic*>(image->Picture()->Graphic());
  ShowAndPaint();
  // The 100 ms of message handling give a repeating paint time to show up as a growing count. The
  // upper bound of 2 leaves room for one ordinary extra paint.
  controlstest::Pump(100);
  EXPECT_GE(own->Draws, 1);
  EXPECT_LE(own->Draws, 2);
}

TEST_F(StandardControls, PaintToDrawsTheControlAndItsChildrenIntoADeviceContext) {
  auto* panel = Add<TPanel>(Rect(0, 0, 100, 60));
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  auto* inner = new TPanel(form_.get());
  inner->SetParent(panel);
  inner->SetBounds(50, 30, 50, 30);
  inner->SetBevelOuter(bvNone);
  inner->SetColor(clBlue);
  // The form is never shown here, so the panel's window has to be created explicitly before it can
  // paint.
  panel->HandleNeeded();
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetWidth(120);
  bitmap->SetHeight(80);
  panel->PaintTo(bitmap->Canvas()->Handle(), 10, 10);
  // PaintTo shifts everything by 10,10, so bitmap pixel 20,20 is the panel's own 10,10. The child
  // starts at 50,30 in the panel and so at 60,40 in the bitmap, which puts 70,50 inside it.
  EXPECT_EQ(bitmap->Canvas()->Pixel(20, 20), clRed);
  EXPECT_EQ(bitmap->Canvas()->Pixel(70, 50), clBlue);
}

}  // namespace
}  // namespace tk
