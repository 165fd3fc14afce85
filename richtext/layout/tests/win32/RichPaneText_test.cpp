// The viewer's window text and edit-control selection messages under Wine: the document's text and
// length as one string of linear positions, copies cut to the caller's buffer, selections set and read in
// positions, ranges of the text, and the text set through the window; and the same messages from a second
// process with the values it likes, which neither crash the pane nor change it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/tests/win32/sender/RunSender.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "tests/support/Table.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

class RichPaneTextTest : public controlstest::TFormTest {
 protected:
  RichPaneTextTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->TextStyles()->GetItem(0)->Unicode = true;
    pane_ = Add<TRichPane>({10, 10, 300, 200});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    // Two paragraphs: "ab" and "cd".
    pane_->AddTextWTag(u"ab", 0, 0, TRPTag());
    pane_->AddTextWTag(u"cd", 0, 0, TRPTag());
    pane_->Format();
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(pane_->Handle(), message, wParam, lParam);
  }

  std::u16string WindowText(int bufferSize, LRESULT* result = nullptr) {
    std::u16string buffer(static_cast<std::size_t>(std::max(bufferSize, 1)), u'#');
    const LRESULT r =
        Send(WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer.data()));
    if (result) *result = r;
    return buffer.substr(0, buffer.find(u'\0'));
  }

  std::pair<int, int> Selection() {
    DWORD start = 99, end = 99;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
};

TEST_F(RichPaneTextTest, WindowTextIsTheLinearTextCutToTheBuffer) {
  EXPECT_EQ(Send(WM_GETTEXTLENGTH, 0, 0), 5);
  LRESULT copied = 0;
  EXPECT_EQ(WindowText(100, &copied), u"ab\rcd");
  EXPECT_EQ(copied, 5);
  EXPECT_EQ(WindowText(5, &copied), u"ab\rc");
  EXPECT_EQ(copied, 4);
  std::u16string untouched(u"#");
  EXPECT_EQ(Send(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched.data())), 0);
  EXPECT_EQ(untouched, u"#");
}

TEST_F(RichPaneTextTest, SelectionsInLinearPositions) {
  Send(EM_SETSEL, 1, 4);
  EXPECT_EQ(Selection(), std::make_pair(1, 4));
  // Nil pointers still get the packed answer.
  EXPECT_EQ(Send(EM_GETSEL, 0, 0), MAKELONG(1, 4));
  int itemNo1, itemNo2;
  Longint offs1, offs2;
  pane_->RPData()->GetSelectionBounds(itemNo1, itemNo2, offs1, offs2, true);
  EXPECT_EQ(std::make_tuple(itemNo1, offs1, itemNo2, offs2), std::make_tuple(0, Longint{2}, 1, Longint{2}));

  // A backward selection reads back ordered; (0, -1) is no "select all": a caret at the start.
  Send(EM_SETSEL, 4, 1);
  EXPECT_EQ(Selection(), std::make_pair(1, 4));
  Send(EM_SETSEL, 0, static_cast<LPARAM>(-1));
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  // A position past the end changes nothing.
  Send(EM_SETSEL, 1, 2);
  Send(EM_SETSEL, 1, 40);
  EXPECT_EQ(Selection(), std::make_pair(1, 2));
}

TEST_F(RichPaneTextTest, TextRanges) {
  std::u16string buffer(16, u'#');
  TRPTextRangeW range{1, 4, buffer.data()};
  EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range)), 3);
  EXPECT_EQ(buffer.substr(0, 4), std::u16string(u"b\rc\0", 4));
  range = {2, -1, buffer.data()};
  EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range)), 3);
  EXPECT_EQ(buffer.substr(0, 3), u"\rcd");
  range = {0, 2, nullptr};
  EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range)), 0);
  // An end past the text is cut there; a range that starts outside it, or ends before it starts, copies
  // nothing, and no more than the range and its terminator is written.
  buffer.assign(16, u'#');
  range = {3, 90, buffer.data()};
  EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range)), 2);
  EXPECT_EQ(buffer.substr(0, 4), std::u16string(u"cd\0#", 4));
  buffer.assign(16, u'#');
  for (TRPTextRangeW bad : {TRPTextRangeW{4, 1, buffer.data()}, TRPTextRangeW{-3, 2, buffer.data()},
                            TRPTextRangeW{9, -1, buffer.data()}}) {
    EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&bad)), 0);
    EXPECT_EQ(buffer, std::u16string(16, u'#'));
  }
  buffer.assign(16, u'#');
  range = {1, 1, buffer.data()};
  EXPECT_EQ(Send(kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(buffer.substr(0, 2), std::u16string(u"\0#", 2));
}

TEST_F(RichPaneTextTest, SettingTheTextTakesItsLengthFromWParam) {
  const std::u16string text = u"Язык\r\n语言";
  EXPECT_EQ(Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())), 0);  // no length: unchanged
  EXPECT_EQ(WindowText(100), u"ab\rcd");
  Send(WM_SETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.c_str()));
  EXPECT_EQ(WindowText(100), u"Язык\r语言");
  EXPECT_EQ(pane_->GetItemCount(), 2);
  // A length past the terminator stops at the terminator; one short of it cuts the text.
  Send(WM_SETTEXT, 1000000, reinterpret_cast<LPARAM>(u"short"));
  EXPECT_EQ(WindowText(100), u"short");
  EXPECT_EQ(Send(WM_GETTEXTLENGTH, 0, 0), 5);
  Send(WM_SETTEXT, 3, reinterpret_cast<LPARAM>(u"short"));
  EXPECT_EQ(WindowText(100), u"sh");
}

TEST_F(RichPaneTextTest, AnotherProcessCanNeitherCrashNorChangeThePane) {
  Send(EM_SETSEL, 1, 4);
  struct TCase {
    const char* name;
    const char* what;      // the sender's case
    DWORD answer;          // its exit code: the message's result, 1000 when the pane wrote to its memory
    const char16_t* text;  // the pane's text after it
  };
  const std::vector<TCase> cases = {
      {"the selection is not answered", "getsel-own-pointers", 0, u"ab\rcd"},
      {"a range record of its own is not read", "gettextrange-own-pointer", 0, u"ab\rcd"},
      {"nor an inverted one", "gettextrange-inverted", 0, u"ab\rcd"},
      {"posted ranges never arrive", "gettextrange-posted", 0, u"ab\rcd"},
      {"a huge length stops at the text's terminator", "settext-huge-length", 1, u"short"},
      {"no length is no text", "settext-no-length", 0, u"short"},
      // Pointers into the pane's own process, placed there by the sender, through the two sends that leave
      // ISMEX_SEND clear; the system refuses some of these itself.
      {"a notified range request writes nothing", "notify-gettextrange", 0, u"short"},
      {"nor a range request with a callback", "callback-gettextrange", 0, u"short"},
      {"a notified selection request writes nothing", "notify-getsel", 0, u"short"},
      {"nor one with a callback", "callback-getsel", 0, u"short"},
      {"a notified text request writes nothing", "notify-gettext", 0, u"short"},
      {"nor one with a callback", "callback-gettext", 0, u"short"},
      {"a notified text is not set", "notify-settext", 0, u"short"},
      {"nor one with a callback", "callback-settext", 0, u"short"},
  };

  testsupport::ForEachRow(cases, [&](const TCase& c) {
    EXPECT_EQ(hostilesender::Run(pane_->Handle(), c.what), c.answer);
    EXPECT_EQ(WindowText(100), c.text);
  });
  // The pane still answers its own thread.
  Send(EM_SETSEL, 1, 3);
  EXPECT_EQ(Selection(), std::make_pair(1, 3));
}

TEST_F(RichPaneTextTest, WithoutTheWindowTextFlagTheWindowKeepsItsOwnText) {
  pane_->SetDocFlags(pane_->GetDocFlags() & ~rpdfWindowText);
  SetWindowTextW(pane_->Handle(), L"caption");
  EXPECT_EQ(WindowText(100), u"caption");
}

// A viewer the main thread makes during the program's start: the thread's loops drop posted copies of a
// range request from its first window on, so a send of the thread is answered during the start as after
// it, and a posted copy never. Whether the loops drop them is settled once per thread, so the case runs in
// a process of its own (a death test that ends with the number of its failed checks).
int startFailures = 0;
void StartCheck(bool ok, const char* what) {
  if (ok) return;
  ++startFailures;
  std::fprintf(stderr, "failed: %s\n", what);
}

void RangeRequestsDuringAStart() {
  Application->Initialize();
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  style->TextStyles()->GetItem(0)->Unicode = true;
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(100, 100, 300, 200);
  auto* pane = Create<TRichPane>(form.get());
  pane->SetParent(form.get());
  pane->SetStyle(style.get());
  pane->AddTextWTag(u"ab", 0, 0, TRPTag());
  pane->Format();
  form->Show();
  const std::u16string untouched(8, u'#');
  std::u16string buffer = untouched;
  TRPTextRangeW range{0, 2, buffer.data()};
  const auto send = [&] {
    return SendMessageW(pane->Handle(), kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range));
  };
  // A record in this process, so that an answer shows in the buffer rather than as a crash.
  const auto postAndHandle = [&] {
    PostMessageW(pane->Handle(), kRPGetTextRangeMessage, 0, reinterpret_cast<LPARAM>(&range));
    Application->ProcessMessages();  // handling messages is not idling: the start is not over
  };
  postAndHandle();
  StartCheck(buffer == untouched, "a posted copy is not answered during the start");
  StartCheck(send() == 2 && buffer.substr(0, 3) == std::u16string(u"ab\0", 3), "a send is");
  buffer = untouched;
  // Work after the start runs in the order it was handed over: this comes after the viewer's.
  bool over = false;
  Application->AfterStartup(nullptr, [&] { over = true; });
  controlstest::TurnTheLoopUntil([&] { return over; });
  StartCheck(over, "the start is over");
  postAndHandle();
  StartCheck(buffer == untouched, "a posted copy is dropped after the start");
  StartCheck(send() == 2 && buffer.substr(0, 3) == std::u16string(u"ab\0", 3), "a send is answered");
  form.reset();
  std::fflush(stderr);
  std::_Exit(startFailures);
}

TEST(RichPaneTextDuringAStart, PostedCopiesAreDroppedFromTheFirstWindowOn) {
  EXPECT_EXIT(RangeRequestsDuringAStart(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tk
