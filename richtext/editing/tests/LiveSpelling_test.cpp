// Live spelling over an editing document: the words the walk asks about, the marks it puts on the words a
// test checker calls misspelt (every word with a "q"), how marks follow edits, a document freed while the
// walk runs, a removed style sheet, and random edits during a running walk (run under the sanitizers).
#include "richtext/layout/LiveSpelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "richtext/editing/tests/SpellingFixture.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "toolkit/classes/Thread.h"

namespace tk::test {
namespace {

using namespace std::chrono_literals;

// "start:length" of each mark of the item.
std::string Marks(TCustomRPItemInfo* item) {
  std::string r;
  for (const auto& p : item->WordPaintList)
    r += (r.empty() ? "" : " ") + std::to_string(p->StartOffs) + ":" + std::to_string(p->Length);
  return r;
}

TEST(LiveSpelling, WordsAskedAndMarked) {
  struct Case {
    const char* Name;
    const char* Text;
    Longint StyleNo;
    std::vector<std::string> Asked;
    const char* Marks;
  };
  const Case cases[] = {
      {"words between delimiters", "aqa bb, qq.", 0, {"aqa", "bb", "qq"}, "1:3 9:2"},
      {"an apostrophe inside a word belongs to it", "don't", 0, {"don't"}, ""},
      {"an apostrophe before a word separates", "'tis", 0, {"tis"}, ""},
      {"apostrophes that end a word are dropped", "dogs'' qa'", 0, {"dogs", "qa"}, "8:2"},
      {"an address in a link is not asked", "www.qexample.com", 1, {}, ""},
      {"an e-mail address in a link is not asked", "q@example.com", 1, {}, ""},
      {"a link that is no address is asked", "quick", 1, {"quick"}, "1:5"},
      {"the same address as plain text is asked", "www.qexample.com", 0, {"www", "qexample", "com"}, "5:8"},
      {"symbol text is never asked", "qq", 2, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SpellFixture f;
    f.Add(c.Text, c.StyleNo);
    f.Format();
    f.Doc->GetItem(0)->AddMisspelling(1, 1);  // a stale mark: every start clears them
    f.Live->Start();
    ASSERT_TRUE(f.WaitWalk());
    EXPECT_EQ(f.Host.TakeAsked(), c.Asked);
    EXPECT_EQ(Marks(f.Doc->GetItem(0)), c.Marks);
    EXPECT_TRUE(f.Doc->GetItem(0)->ItemState & 1);
  }
}

TEST(LiveSpelling, CheckedItemsAreNotAskedAgain) {
  SpellFixture f;
  f.Add("one qone");
  f.Add("two", 0, -1);
  f.Format();
  f.Live->Start();
  ASSERT_TRUE(f.WaitWalk());
  f.Host.TakeAsked();
  // An edit in the second item rechecks it alone, once the caret leaves the typed word.
  f.Doc->SetCaretPosition(1, 4);
  f.Doc->TypeText("q", 'q');
  f.Live->CheckModified(f.Doc.get(), 1);
  ASSERT_TRUE(f.WaitWalk());
  EXPECT_EQ(f.Host.TakeAsked(), (std::vector<std::string>{"twoq"}));
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "5:4");
  EXPECT_EQ(Marks(f.Doc->GetItem(1)), "1:4");
}

TEST(LiveSpelling, MarksMoveWithEdits) {
  SpellFixture f;
  f.Add("abc qqq def");
  f.Format();
  f.Live->Start();
  ASSERT_TRUE(f.WaitWalk());
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "5:3");
  f.Host.TakeAsked();

  // Typing a letter before the marked word moves its mark and leaves the typed word unasked...
  f.Host.Typing = true;
  f.Doc->SetCaretPosition(0, 1);
  f.Doc->TypeText("x", 'x');
  f.Host.Typing = false;
  ASSERT_TRUE(f.WaitWalk());
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "6:3");
  EXPECT_TRUE(f.Host.TakeAsked().empty());
  // ...until the caret leaves it: then the words without a mark are asked, the marked one keeps its mark.
  f.Live->CheckModified(f.Doc.get(), 0);
  ASSERT_TRUE(f.WaitWalk());
  EXPECT_EQ(f.Host.TakeAsked(), (std::vector<std::string>{"xabc", "def"}));
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "6:3");

  // Correcting the marked word drops its mark; the item is walked again for its unmarked words.
  f.Host.Typing = true;
  f.Doc->SetCaretPosition(0, 9);  // after "xabc qqq"
  f.Doc->PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false);
  f.Host.Typing = false;
  ASSERT_TRUE(f.WaitWalk());
  EXPECT_EQ(f.Host.TakeAsked(), (std::vector<std::string>{"xabc", "qq", "def"}));
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "6:2");
}

TEST(LiveSpelling, RemovedStyleSheetIsNeverUsed) {
  SpellFixture f;
  f.Add("qa qb");
  f.Format();
  f.Live->Start();
  ASSERT_TRUE(f.WaitWalk());
  // The control stops the walk before its style sheet goes, and answers nil afterwards.
  f.Live->BeforeUndo();
  f.Host.SpellStyle = nullptr;
  f.Doc->GetItem(0)->ClearMisspellings();
  f.Live->Continue();
  f.Live->RecheckFrom(f.Doc.get(), 0, 0);
  f.Live->Continue();
  ASSERT_TRUE(f.WaitWalk());
  f.Host.TakeAsked();
  EXPECT_EQ(Marks(f.Doc->GetItem(0)), "");
}

TEST(LiveSpelling, StopsCleanlyWhenTheControlGoesMidWalk) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    auto f = std::make_unique<SpellFixture>();
    for (int i = 0; i < 300; ++i) f->Add("alpha qbeta gamma delta", 0, i == 0 ? 0 : -1);
    f->Format();
    f->Host.CheckTime = 50us;
    f->Live->Start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (f->Host.AskedCount() < 20u * (round + 1) && std::chrono::steady_clock::now() < deadline)
      CheckSynchronize(1);
    ASSERT_FALSE(f->Live->Thread()->Suspended());  // still walking
    f.reset();  // the control, its live spelling and its document go while the worker walks
  }
  // Nothing of the freed fixtures is reached afterwards (the sanitizers watch for it).
  std::this_thread::sleep_for(100ms);
  CheckSynchronize(0);
}

// Random edits while the walk runs; at the end every word with a "q" is marked and nothing else.
TEST(LiveSpelling, RandomEditsDuringARunningWalk) {
  SpellFixture f;
  for (int i = 0; i < 40; ++i) f.Add("lorem qipsum dolor sit amet", 0, i == 0 ? 0 : -1);
  f.Format();
  f.Live->Start();
  std::mt19937 rng(20261213);
  const char letters[] = "abcdq ,.'";
  for (int step = 0; step < 400; ++step) {
    const int count = f.Doc->GetItemCount();
    const int itemNo = std::uniform_int_distribution<int>(0, count - 1)(rng);
    const Longint len = static_cast<Longint>(f.Doc->GetItemText(itemNo).size());
    const Longint offs = std::uniform_int_distribution<Longint>(1, len + 1)(rng);
    f.Doc->SetCaretPosition(itemNo, offs);
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
      case 0:
      case 1: {
        const char ch = letters[std::uniform_int_distribution<int>(0, sizeof letters - 2)(rng)];
        f.Host.Typing = true;
        f.Doc->TypeText(AnsiString(1, ch), static_cast<WideChar>(static_cast<unsigned char>(ch)));
        f.Host.Typing = false;
        break;
      }
      case 2:
        f.Doc->PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false);
        break;
      case 3:
        f.Doc->PressDelete(false, false);
        break;
      case 4:
        // As the editor inserts: one undo group, the change allowed first.
        f.Host.CanChange();
        f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
        f.Doc->InsertText("quit now\r\nnext", false, false);
        break;
      case 5:
        if (f.Doc->UndoList->Count() > 0) {
          f.Live->BeforeUndo();
          f.Doc->UndoList->Undo(f.Doc.get());
          f.Host.NotifyChanged(false);
        }
        break;
    }
    // Now and then the editor rests long enough for the walk to go on.
    f.ServeFor(std::chrono::milliseconds(step % 25 == 0 ? 70 : step % 3));
  }
  // The caret's item may hold a typed word left unasked until the caret leaves it.
  f.Live->CheckModified(f.Doc.get(), f.Doc->GetCaretItemNo());
  f.Live->RecheckFrom(f.Doc.get(), 0, 0);
  f.Live->Continue();
  ASSERT_TRUE(f.WaitWalk());
  f.Host.TakeAsked();
  // What the marks say against the checker's verdict on every word.
  for (int i = 0; i < f.Doc->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = f.Doc->GetItem(i);
    if (item->StyleNo < 0) continue;
    const AnsiString text = f.Doc->GetItemTextA(i);
    // The expected marks: runs between delimiters less their leading and trailing apostrophes.
    std::vector<bool> expected(text.size(), false);
    auto delimiter = [](char c) { return c == ' ' || c == ',' || c == '.'; };
    for (size_t s = 0; s < text.size();) {
      if (delimiter(text[s])) {
        ++s;
        continue;
      }
      size_t e = s;
      while (e < text.size() && !delimiter(text[e])) ++e;
      size_t ws = s, we = e;
      while (ws < we && text[ws] == '\'') ++ws;
      while (we > ws && text[we - 1] == '\'') --we;
      if (text.substr(ws, we - ws).find('q') != AnsiString::npos)
        for (size_t k = ws; k < we; ++k) expected[k] = true;
      s = e;
    }
    for (size_t p = 0; p < text.size(); ++p)
      EXPECT_EQ(item->IsMisspelledAt(static_cast<Longint>(p + 1)), expected[p])
          << "item " << i << " \"" << text << "\" at " << p + 1;
  }
}

}  // namespace
}  // namespace tk::test
