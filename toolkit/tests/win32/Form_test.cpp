// A form streamed from its text definition with one control of each standard class: it shows, its
// pixels are where they belong, input injected as messages reaches the right handlers, focus follows
// the tab order, and the life cycle (create, show, activate, close query, modal result) runs in order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::PumpUntil;

// The fields and handlers are tied to the definition by name through the two tables below. Most
// handlers append a word to Events, so a test can compare what happened, and in which order, with
// a plain list.
class TAllControlsForm : public TForm {
  TK_CLASS(TAllControlsForm)
  TK_PUBLISHED_METHODS
  TK_PUBLISHED_FIELDS

  explicit TAllControlsForm(TComponent* owner) : TForm(owner) {}

  TPanel* pnlTop = nullptr;
  TBevel* bvlLine = nullptr;
  TLabel* lblName = nullptr;
  TEdit* edtName = nullptr;
  TComboBox* cmbLang = nullptr;
  TMemo* memNotes = nullptr;
  TListBox* lstItems = nullptr;
  TGroupBox* grpOptions = nullptr;
  TCheckBox* chkAuto = nullptr;
  TRadioButton* rbFirst = nullptr;
  TRadioButton* rbSecond = nullptr;
  TImage* imgLogo = nullptr;
  TScrollBar* sbZoom = nullptr;
  TPanel* pnlBottom = nullptr;
  TButton* btnOK = nullptr;
  TButton* btnCancel = nullptr;

  // Holds "create" as soon as the form is made; tests that care only about later events clear it
  // first.
  std::vector<std::string> Events;
  // Starts as an address that is no form's, so it differs from both null and a real form until
  // FormCreate replaces it. It may be compared but not dereferenced.
  TForm* MainFormAtCreate = reinterpret_cast<TForm*>(1);
  // The answer FormCloseQuery gives; a test sets it to false to refuse a close.
  bool AllowClose = true;
  // What FormClose asks for once the query has passed: caHide lets the form go, caNone keeps it
  // open.
  TCloseAction CloseAction = caHide;
  // Takes the character before EditKeyPress swallows it, so an x appears here although it does not
  // reach the edit.
  std::u16string Typed;
  std::vector<Word> KeysDown;

  // Notes the main form at this moment because CreateForm has not returned yet; reading it
  // afterwards would not show what a handler sees during creation.
  void FormCreate(TObject*) {
    Events.push_back("create");
    MainFormAtCreate = Application->MainForm();
  }
  void FormShow(TObject*) { Events.push_back("show"); }
  void FormActivate(TObject*) { Events.push_back("activate"); }
  void FormCloseQuery(TObject*, bool& canClose) {
    Events.push_back("closequery");
    canClose = AllowClose;
  }
  void FormClose(TObject*, TCloseAction& action) {
    Events.push_back("close");
    action = CloseAction;
  }
  void LabelClick(TObject*) { Events.push_back("label"); }
  void ButtonClick(TObject*) { Events.push_back("ok"); }
  // Reads the state when the event comes, so the log also shows that the box had already changed
  // by then.
  void CheckClick(TObject*) { Events.push_back(chkAuto->Checked() ? "check on" : "check off"); }
  void RadioClick(TObject*) { Events.push_back("radio"); }
  void ComboSelect(TObject*) { Events.push_back("select " + std::to_string(cmbLang->ItemIndex())); }
  void ScrollChange(TObject*) { Events.push_back("scroll " + std::to_string(sbZoom->Position())); }
  // The key is passed by reference: setting it to 0 tells the edit to drop the character.
  void EditKeyPress(TObject*, WideChar& key) {
    Typed += key;
    if (key == u'x') key = 0;  // swallowed
  }
  void EditKeyDown(TObject*, Word& key, TShiftState) { KeysDown.push_back(key); }
};

// The method table lets a definition name a handler as text, in the same way that the field table
// serves components. A handler or field missing from its table cannot be bound by name.
TK_IMPLEMENT_CLASS(TAllControlsForm, TForm)
TK_METHODS(TAllControlsForm, TK_METHOD(FormCreate), TK_METHOD(FormShow), TK_METHOD(FormActivate),
           TK_METHOD(FormCloseQuery), TK_METHOD(FormClose), TK_METHOD(LabelClick), TK_METHOD(ButtonClick),
           TK_METHOD(CheckClick), TK_METHOD(RadioClick), TK_METHOD(ComboSelect), TK_METHOD(ScrollChange),
           TK_METHOD(EditKeyPress), TK_METHOD(EditKeyDown))
TK_FIELDS(TAllControlsForm, TK_FIELD(pnlTop), TK_FIELD(bvlLine), TK_FIELD(lblName), TK_FIELD(edtName),
          TK_FIELD(cmbLang), TK_FIELD(memNotes), TK_FIELD(lstItems), TK_FIELD(grpOptions), TK_FIELD(chkAuto),
          TK_FIELD(rbFirst), TK_FIELD(rbSecond), TK_FIELD(imgLogo), TK_FIELD(sbZoom), TK_FIELD(pnlBottom),
          TK_FIELD(btnOK), TK_FIELD(btnCancel))

std::string ReadText(const std::string& name) {
  // Binary mode keeps the line ends of the file as they are. A file that cannot be opened gives an
  // empty string and no error here.
  std::ifstream in(testsupport::DataPath("controls/" + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the test form the way a program does, as a form of the application.
class FormTest : public testing::Test {
 protected:
  // The definition has to be registered before CreateForm, which reads it while constructing the
  // form. A failed ASSERT here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    definitions_.Add("TAllControlsForm", ReadText("AllControlsForm.txt"));
    // Takes the pointer variable itself and fills it, which is why form_ is null before and is
    // checked after.
    Application->CreateForm(form_);
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    // Messages left in the queue are served after the form has gone, so they do not run into the
    // next test.
    Free(form_);
    Application->ProcessMessages();
  }

  // Shows the form and waits until it has painted.
  void ShowAndPaint() {
    form_->Show();
    // Update paints a window at once instead of waiting for its paint message. The two panels have
    // windows of their own, so each needs its own call.
    form_->Update();
    form_->pnlTop->Update();
    form_->pnlBottom->Update();
    controlstest::Pump(50);
  }

  // A member and not a local of SetUp, so that it stays in place for the whole test.
  controlstest::TDefinitions definitions_;
  TAllControlsForm* form_ = nullptr;
};

TEST_F(FormTest, EveryControlComesFromTheDefinition) {
  const struct {
    const char* name;
    TComponent* field;
    TClass cls;
  } rows[] = {
      {"pnlTop", form_->pnlTop, &TPanel::ClassInfo},
      {"bvlLine", form_->bvlLine, &TBevel::ClassInfo},
      {"lblName", form_->lblName, &TLabel::ClassInfo},
      {"edtName", form_->edtName, &TEdit::ClassInfo},
      {"cmbLang", form_->cmbLang, &TComboBox::ClassInfo},
      {"memNotes", form_->memNotes, &TMemo::ClassInfo},
      {"lstItems", form_->lstItems, &TListBox::ClassInfo},
      {"grpOptions", form_->grpOptions, &TGroupBox::ClassInfo},
      {"chkAuto", form_->chkAuto, &TCheckBox::ClassInfo},
      {"rbFirst", form_->rbFirst, &TRadioButton::ClassInfo},
      {"imgLogo", form_->imgLogo, &TImage::ClassInfo},
      {"sbZoom", form_->sbZoom, &TScrollBar::ClassInfo},
      {"btnOK", form_->btnOK, &TButton::ClassInfo},
  };
  // Inside the lambda a failed ASSERT leaves only the current row, so the other rows are still
  // checked.
  testsupport::ForEachRow(rows, [&](const auto& row) {
    ASSERT_NE(row.field, nullptr);
    // The field and the lookup by name must lead to the same object; a field set to some other
    // component would fail here.
    EXPECT_EQ(row.field, form_->FindComponent(row.name));
    // Compares the exact class, so a descendant of the expected class would not do.
    EXPECT_EQ(row.field->ClassType(), row.cls);
  });
  EXPECT_EQ(form_->Caption(), u"All controls");
  EXPECT_EQ(form_->ClientWidth(), 480);
  EXPECT_EQ(form_->ClientHeight(), 360);
  EXPECT_EQ(form_->Font()->Name(), "Tahoma");
  // The panel has a colour and a bold font of its own, which the form's font must not overwrite.
  EXPECT_EQ(form_->pnlTop->Color(), clNavy);
  EXPECT_TRUE(form_->pnlTop->Font()->Style().Contains(fsBold));
  // Children of the form follow its font; the panel has its own.
  EXPECT_TRUE(form_->edtName->ParentFont());
  EXPECT_EQ(form_->edtName->Font()->Height(), -11);
  EXPECT_EQ(form_->edtName->Text(), u"Zelmo");
  EXPECT_EQ(form_->memNotes->Lines()->Count(), 2);
  EXPECT_EQ(form_->memNotes->Lines()->Strings(1), "second line");
  EXPECT_EQ(form_->cmbLang->Items()->Count(), 3);
  EXPECT_EQ(form_->cmbLang->ItemIndex(), 1);
  EXPECT_EQ(form_->lstItems->Items()->Strings(2), "three");
  EXPECT_EQ(form_->chkAuto->Parent(), form_->grpOptions);
  EXPECT_TRUE(form_->rbFirst->Checked());
  EXPECT_EQ(form_->sbZoom->Position(), 10);
  // The definition can only give the name of the edit; by now it has to be a pointer to the real
  // control.
  EXPECT_EQ(form_->lblName->FocusControl(), form_->edtName);
  EXPECT_TRUE(form_->btnOK->Default());
  EXPECT_EQ(form_->btnCancel->ModalResult(), mrCancel);
  // The label sized itself to its caption.
  EXPECT_GT(form_->lblName->Width(), 20);
  // A range and not an exact width, as the measured text may differ by a few pixels between
  // systems.
  EXPECT_LT(form_->lblName->Width(), 60);
}

// The font a window draws with, as the window reports it.
std::pair<std::wstring, LONG> WindowFont(TWinControl* control) {
  // WM_GETFONT answers null when a window uses the system font, which is handled below.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  // GetObjectW returns the number of bytes it copied, so any other size means there is no usable
  // font. The "(none)" result matches no expected face name and makes the comparison fail
  // readably.
  if (!font || GetObjectW(font, sizeof(lf), &lf) != sizeof(lf)) return {L"(none)", 0};
  return {lf.lfFaceName, lf.lfHeight};
}

TEST_F(FormTest, WindowsDrawWithTheirControlsFontsAlsoAfterAChange) {
  // Only controls with a window of their own can be asked for a font; a label, for example, has no
  // handle.
  TWinControl* controls[] = {form_->edtName, form_->memNotes, form_->lstItems, form_->cmbLang, form_->btnOK};
  for (TWinControl* c : controls) {
    SCOPED_TRACE(c->Name());
    EXPECT_EQ(WindowFont(c), std::make_pair(std::wstring(L"Tahoma"), LONG{-11}));
  }
  // A new font of the form reaches the windows of the controls that follow it.
  form_->Font()->SetHeight(-15);
  for (TWinControl* c : controls) {
    SCOPED_TRACE(c->Name());
    // The handles may have stayed the same: what counts is that the windows were told of the new
    // font.
    EXPECT_EQ(WindowFont(c).second, -15);
  }
  // The panel does not follow the form, so its height stays at -11 while the others go to -15.
  EXPECT_EQ(form_->pnlTop->Font()->Height(), -11);
}

TEST_F(FormTest, MainFormIsSetOnlyOnceTheFirstFormIsComplete) {
  // Other tests' forms may have been first; this form's own OnCreate saw no main form of its own.
  EXPECT_NE(form_->MainFormAtCreate, form_);
  // Only "create" so far: making the form neither shows nor activates it. The check is fatal
  // because the next line reads the first entry.
  ASSERT_EQ(form_->Events.size(), 1u);
  EXPECT_EQ(form_->Events[0], "create");
}

TEST_F(FormTest, ShowsWithTheLayoutAndPixelsOfItsDefinition) {
  ShowAndPaint();
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_TRUE(form_->edtName->Showing());
  // Aligned panels take the width of the client area; the bottom one sits at the bottom.
  EXPECT_EQ(form_->pnlTop->BoundsRect(), Rect(0, 0, 480, 40));
  // The client area is 360 high and the panel 40, so it starts at 360 - 40 = 320.
  EXPECT_EQ(form_->pnlBottom->BoundsRect(), Rect(0, 320, 480, 360));
  // The top panel covers rows 0 to 39, so the bevel begins at row 40, and its two lines are looked
  // for at rows 40 and 41.
  EXPECT_EQ(form_->bvlLine->Top(), 40);
  HWND wnd = form_->Handle();
  // clNavy is a plain RGB value and can be compared as it is; system colours such as clBtnFace
  // below must first go through ColorToRGB.
  EXPECT_EQ(controlstest::ClientPixel(form_->pnlTop->Handle(), 2, 2), clNavy);
  EXPECT_EQ(controlstest::ClientPixel(wnd, 470, 300), ColorToRGB(clBtnFace));
  // The bevel's two-pixel line: shadow above highlight.
  EXPECT_EQ(controlstest::ClientPixel(wnd, 100, 40), ColorToRGB(clBtnShadow));
  EXPECT_EQ(controlstest::ClientPixel(wnd, 100, 41), ColorToRGB(clBtnHighlight));
  // The edit's face is the window colour; the text starts near its left edge.
  EXPECT_EQ(controlstest::ClientPixel(form_->edtName->Handle(), 140, 2), ColorToRGB(clWindow));
}

TEST_F(FormTest, EventsComeInTheirOrder) {
  ShowAndPaint();
  // Activation may arrive through the message loop, so the test waits for the third event before
  // it reads the entries.
  ASSERT_TRUE(PumpUntil([&] { return form_->Events.size() >= 3; }));
  EXPECT_EQ(form_->Events[0], "create");
  EXPECT_EQ(form_->Events[1], "show");
  EXPECT_EQ(form_->Events[2], "activate");
  // OnShow again every time the form becomes visible.
  form_->Hide();
  form_->Show();
  // Counts one kind of event only, since hiding and showing again may also log others, such as a
  // second activation.
  EXPECT_EQ(std::count(form_->Events.begin(), form_->Events.end(), "show"), 2);
}

TEST_F(FormTest, TabMovesTheFocusInTabOrder) {
  ShowAndPaint();
  // Starts from a known control, so the expected order does not depend on which one had the focus
  // when the form was shown.
  form_->cmbLang->SetFocus();
  EXPECT_TRUE(form_->cmbLang->Focused());
  EXPECT_EQ(form_->ActiveControl(), form_->cmbLang);
  // GetFocus is asked again for each key, because the previous Tab moved the focus to another
  // window.
  controlstest::PressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), form_->edtName);
  EXPECT_TRUE(form_->edtName->Focused());
  controlstest::PressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), form_->memNotes);
  // Shift+Tab goes back.
  BYTE keys[256];
  // Reads the whole table first, so that only the entry for Shift changes when it is written back.
  GetKeyboardState(keys);
  // The high bit, 0x80, marks a key as held down.
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  controlstest::PressKey(GetFocus(), VK_TAB);
  // Shift is released before the checks, so it does not stay down for the keys of later tests.
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(form_->ActiveControl(), form_->edtName);
  EXPECT_EQ(Screen->ActiveForm(), form_);
  EXPECT_EQ(Screen->ActiveControl(), form_->edtName);
}

TEST_F(FormTest, KeysReachTheFocusedControlsHandlers) {
  ShowAndPaint();
  form_->edtName->SetFocus();
  // With everything selected the first character replaces the old text. Otherwise "Zelmo" would
  // still be part of the result.
  form_->edtName->SelectAll();
  controlstest::PressKey(GetFocus(), 'A');
  controlstest::PressKey(GetFocus(), 'X');
  controlstest::PressKey(GetFocus(), 'B');
  EXPECT_EQ(form_->Typed, u"axb");
  // Key-down events carry key codes, which are the capital letters, while Typed gets the
  // characters in lower case. The X is here too, as it is swallowed only later, at the key press.
  EXPECT_EQ(form_->KeysDown, (std::vector<Word>{'A', 'X', 'B'}));
  // The swallowed x never reached the edit.
  EXPECT_EQ(form_->edtName->Text(), u"ab");
}

TEST_F(FormTest, AcceleratorsEnterAndEscapeReachTheirControls) {
  ShowAndPaint();
  // Starts in the memo, away from the controls the accelerators lead to, so each focus check below
  // sees a real move.
  form_->memNotes->SetFocus();
  // Alt+A toggles the check box (focusing it), Alt+C checks the second radio button's focus.
  controlstest::PressKey(GetFocus(), 'A', true);
  EXPECT_TRUE(form_->chkAuto->Checked());
  EXPECT_TRUE(form_->chkAuto->Focused());
  controlstest::PressKey(GetFocus(), 'C', true);
  EXPECT_TRUE(form_->rbSecond->Focused());
  // Alt+N on the label focuses the edit it names.
  controlstest::PressKey(GetFocus(), 'N', true);
  EXPECT_TRUE(form_->edtName->Focused());
  // Enter clicks the default button while no other button has the focus.
  form_->Events.clear();
  controlstest::PressKey(GetFocus(), VK_RETURN);
  EXPECT_EQ(form_->Events, (std::vector<std::string>{"ok"}));
  // The button stores its result in the form even though the form is not modal; a modal loop would
  // end on it.
  EXPECT_EQ(form_->ModalResult(), mrOk);
  // Cleared so that the result after Escape can only come from that key.
  form_->SetModalResult(mrNone);
  controlstest::PressKey(GetFocus(), VK_ESCAPE);
  EXPECT_EQ(form_->ModalResult(), mrCancel);
}

TEST_F(FormTest, MouseClicksReachWindowedAndGraphicControls) {
  ShowAndPaint();
  form_->Events.clear();
  controlstest::Click(form_->btnOK->Handle(), 10, 10);
  // The label has no window: the form's window hands it the click.
  const TPoint labelPoint = form_->lblName->ClientToParent({3, 3});
  // The position inside the label is converted to the form's coordinates first, as the message
  // goes to the form's window.
  controlstest::Click(form_->Handle(), labelPoint.X, labelPoint.Y);
  controlstest::Click(form_->chkAuto->Handle(), 5, 8);
  // One list compares the number, the kind and the order of the clicks at once: a lost or doubled
  // click fails too.
  EXPECT_EQ(form_->Events, (std::vector<std::string>{"ok", "label", "check on"}));
}

TEST_F(FormTest, CheckBoxAndRadioButtonsClickOnEveryChangeAlsoFromCode) {
  form_->Events.clear();
  form_->chkAuto->SetChecked(true);
  // Setting the same value again must raise nothing: three calls, but only two changes and two
  // events.
  form_->chkAuto->SetChecked(true);
  form_->chkAuto->SetChecked(false);
  EXPECT_EQ(form_->Events, (std::vector<std::string>{"check on", "check off"}));
  form_->rbSecond->SetChecked(true);
  EXPECT_FALSE(form_->rbFirst->Checked());
  EXPECT_TRUE(form_->rbSecond->Checked());
  // Checking the second button also unchecks the first, yet only one event is added: 2 + 1 = 3.
  EXPECT_EQ(form_->Events.size(), 3u);
  form_->rbFirst->SetChecked(true);
  EXPECT_FALSE(form_->rbSecond->Checked());
}

TEST_F(FormTest, ComboBoxSelectionFromTheUser) {
  ShowAndPaint();
  form_->Events.clear();
  form_->cmbLang->SetFocus();
  // The letter selects the entry that starts with it. The definition left index 1 selected, so
  // index 2 shows that the key worked.
  controlstest::PressKey(GetFocus(), 'G');
  EXPECT_EQ(form_->cmbLang->ItemIndex(), 2);
  EXPECT_EQ(form_->Events, (std::vector<std::string>{"select 2"}));
}

TEST_F(FormTest, ShowModalEndsWithTheButtonsModalResult) {
  // Posted before ShowModal because that call returns only when the form closes. The click waits
  // in the queue until the modal loop fetches it.
  PostMessageW(form_->btnOK->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form_->ShowModal(), mrOk);
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(form_->Events.back(), "close");
  // The close box takes the cancel path through the same close query.
  PostMessageW(form_->Handle(), WM_CLOSE, 0, 0);
  // The same form is shown modally a second time, so the result of the first run must not end this
  // loop.
  EXPECT_EQ(form_->ShowModal(), mrCancel);
}

TEST_F(FormTest, CloseQueryRefusalKeepsTheFormOpen) {
  ShowAndPaint();
  form_->AllowClose = false;
  form_->Close();
  EXPECT_TRUE(form_->Visible());
  // A modal form stays in its loop until the query allows the close; caNone keeps it too.
  struct TState {
    TAllControlsForm* form;
    int step = 0;
  } state{form_};
  form_->Hide();
  // From here the query agrees and OnClose refuses, so the second way of keeping a form open is
  // tested on its own.
  form_->CloseAction = caNone;
  form_->AllowClose = true;
  // A timer without a window posts WM_TIMER to the thread's queue, where the modal loop fetches it
  // and passes it to OnMessage.
  UINT_PTR timer = SetTimer(nullptr, 0, 30, nullptr);
  struct Driver {
    TState* s;
    void OnMessage(MSG& msg, bool&) {
      if (msg.message != WM_TIMER) return;
      // Each tick is one step. The first asks to close and is refused, the second only lets time
      // pass, the third allows the close and clicks OK. Without the third step the loop would not
      // end.
      switch (s->step++) {
        case 0:
          PostMessageW(s->form->Handle(), WM_CLOSE, 0, 0);
          break;  // refused by OnClose's caNone
        case 2:
          s->form->CloseAction = caHide;
          PostMessageW(s->form->btnOK->Handle(), BM_CLICK, 0, 0);
          break;
        default:
          break;
      }
    }
  } driver{&state};
  Application->OnMessage = TMessageEvent(&driver, &Driver::OnMessage);
  const int result = form_->ShowModal();
  // The handler points to a local object, and the timer belongs to the thread and not to the form,
  // so both are taken back here.
  Application->OnMessage = nullptr;
  KillTimer(nullptr, timer);
  EXPECT_EQ(result, mrOk);
  // Three steps mean that the loop was still running after the refused close.
  EXPECT_GE(state.step, 3);
  // One "close" comes from the refused attempt and one from the click on OK.
  EXPECT_GE(std::count(form_->Events.begin(), form_->Events.end(), "close"), 2);
}

TEST_F(FormTest, OtherWindowsAreDisabledWhileModal) {
  auto* other = Create<TForm>(nullptr, CreateNew);
  other->SetBounds(10, 10, 100, 100);
  other->Show();
  // Starts as true, so the check fails if the probe did not run while the form was modal.
  bool otherEnabled = true;
  struct Probe {
    TForm* other;
    TAllControlsForm* form;
    bool* enabled;
    void OnIdle(TObject*, bool& done) {
      *enabled = IsWindowEnabled(other->Handle()) != FALSE;
      form->SetModalResult(mrOk);
      done = false;  // no waiting for a message: the loop looks at the result at once
    }
  } probe{other, form_, &otherEnabled};
  Application->OnIdle = TIdleEvent(&probe, &Probe::OnIdle);
  form_->ShowModal();
  Application->OnIdle = nullptr;
  EXPECT_FALSE(otherEnabled);
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
  // The form was created without an owner, so the test has to free it.
  Free(other);
}

TEST_F(FormTest, ProcessMessagesFromAHandlerServesWaitingMessages) {
  ShowAndPaint();
  bool seenInside = false;
  struct Handler {
    TAllControlsForm* form;
    bool* seen;
    void Click(TObject*) {
      PostMessageW(form->sbZoom->Handle(), SBM_SETPOS, 0, 0);
      form->sbZoom->SetPosition(20);
      // Only posted, so the selection changes when the message is fetched. ItemIndex can be 1
      // inside the handler only if ProcessMessages delivered it there.
      PostMessageW(form->lstItems->Handle(), LB_SETCURSEL, 1, 0);
      Application->ProcessMessages();
      *seen = form->lstItems->ItemIndex() == 1;
    }
  } handler{form_, &seenInside};
  // Replaces the handler the definition set, so this click logs no "ok".
  form_->btnOK->OnClick = TNotifyEvent(&handler, &Handler::Click);
  controlstest::Click(form_->btnOK->Handle(), 10, 10);
  EXPECT_TRUE(seenInside);
}

TEST_F(FormTest, RecreatingWindowsKeepsTextItemsAndSelection) {
  ShowAndPaint();
  form_->cmbLang->SetItemIndex(2);
  // The form serves only as a recognisable pointer, to show that the objects attached to the items
  // survive too.
  form_->cmbLang->Items()->SetObjects(0, form_);
  form_->lstItems->SetItemIndex(1);
  // The last letter is Cyrillic, so a detour through a code page without it would lose it.
  form_->edtName->SetText(u"Kept \u0416");
  HWND oldCombo = form_->cmbLang->Handle();
  // Changing this property makes a new window for the combo box, as the handle comparison below
  // proves. The items and selection of the old window have to be carried over.
  form_->cmbLang->SetSorted(true);
  form_->lstItems->RecreateWnd();
  form_->edtName->RecreateWnd();
  EXPECT_NE(form_->cmbLang->Handle(), oldCombo);
  EXPECT_EQ(form_->cmbLang->Items()->Count(), 3);
  EXPECT_EQ(form_->cmbLang->ItemIndex(), 2);
  EXPECT_EQ(form_->cmbLang->Items()->Objects(0), form_);
  EXPECT_EQ(form_->lstItems->ItemIndex(), 1);
  EXPECT_EQ(form_->edtName->Text(), u"Kept \u0416");
  // The same value again recreates nothing.
  HWND combo = form_->cmbLang->Handle();
  form_->cmbLang->SetSorted(true);
  EXPECT_EQ(form_->cmbLang->Handle(), combo);
}

TEST_F(FormTest, ResizingKeepsAnchoredControlsAtTheRightEdge) {
  ShowAndPaint();
  // Measured before the resize, so the check does not need to know where the definition places the
  // button.
  const int rightGap = form_->pnlBottom->ClientWidth() - form_->btnCancel->Left();
  form_->SetClientWidth(600);
  EXPECT_EQ(form_->pnlBottom->Width(), 600);
  // The client area grows from 480 to 600, so the button has to move 120 pixels to the right to
  // keep the gap.
  EXPECT_EQ(form_->pnlBottom->ClientWidth() - form_->btnCancel->Left(), rightGap);
  EXPECT_EQ(form_->pnlTop->Width(), 600);
  // Growing a top panel moves what is below it.
  form_->pnlTop->SetClientHeight(form_->pnlTop->ClientHeight() + 1);
  // The bevel stood at 40 and is pushed down by the one pixel the panel grew.
  EXPECT_EQ(form_->bvlLine->Top(), 41);
}

TEST_F(FormTest, ImagePaintsItsPictureStretched) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetWidth(4);
  bitmap->SetHeight(4);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(Rect(0, 0, 4, 4));
  form_->imgLogo->Picture()->SetGraphic(bitmap.get());
  ShowAndPaint();
  // The bitmap is only 4 by 4, so the point (60, 60) can be red only if the picture was stretched
  // over the control.
  const TPoint p = form_->imgLogo->ClientToParent({60, 60});
  EXPECT_EQ(controlstest::ClientPixel(form_->Handle(), p.X, p.Y), clRed);
}

// The icon a window shows: its own, else its class's.
HICON ShownIconOf(HWND wnd) {
  // WM_GETICON gives null when the window has no icon of its own; the class is asked only then.
  if (auto own = reinterpret_cast<HICON>(SendMessageW(wnd, WM_GETICON, ICON_BIG, 0))) return own;
  return reinterpret_cast<HICON>(GetClassLongPtrW(wnd, GCLP_HICON));
}

TEST(FormIcons, AFormShowsItsOwnIconElseTheApplicationsAlsoAfterAChange) {
  HICON appIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));    // IDI_APPLICATION
  HICON ownIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32515));    // IDI_WARNING
  HICON laterIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32516));  // IDI_INFORMATION
  // The application object outlives this test, so its icon is kept here and put back at the end.
  HICON before = Application->Icon();
  Application->SetIcon(appIcon);
  TOwned<TForm> plain(Create<TForm>(nullptr, CreateNew));
  TOwned<TForm> own(Create<TForm>(nullptr, CreateNew));
  own->SetIconHandle(ownIcon);
  EXPECT_EQ(ShownIconOf(own->Handle()), ownIcon);
  EXPECT_EQ(ShownIconOf(plain->Handle()), appIcon);
  // The window already exists now, so the new icon has to be sent to it and not only remembered
  // for its creation.
  own->SetIconHandle(laterIcon);
  EXPECT_EQ(ShownIconOf(own->Handle()), laterIcon);
  // A null handle takes the form's own icon away, and the application's shows again.
  own->SetIconHandle(nullptr);
  EXPECT_EQ(ShownIconOf(own->Handle()), appIcon);
  Application->SetIcon(before);
}

}  // namespace
}  // namespace tk
