// The key actions Enter, Backspace, Delete and typing: each applied (the document's shape and the caret
// afterwards), undone (the document dump equals the one before) and redone (equals the one after); list
// items, paragraph boundaries, surrogate pairs, and the refusals, which beep and change nothing.
#include <gtest/gtest.h>

#include "richtext/editing/tests/EditCases.h"

namespace tk {
namespace {

using test::Dump;
using test::EditCase;
using test::RunEditCases;
using test::Shape;
using test::TActionFixture;
using test::Text;

// Each string becomes two items, a marker and its text, so caretItem counts both: the text of the
// second string is item 3. Offsets are 1-based and name the place before a character, so 3 in "ab"
// is its end.
void List(TActionFixture& f, std::initializer_list<const char*> items, int caretItem, Longint caretOffs) {
  for (const char* s : items) f.AddListParagraph(s);
  f.Format();
  f.Caret(caretItem, caretOffs);
}

// Offsets count UTF-16 units, not characters: "a" with an emoji after it is three units long, so
// its end is offset 4. The current text style is set to 2 to match the item, because typed text in
// another style starts an item of its own.
void Unicode(TActionFixture& f, std::u16string_view text, int caretItem, Longint caretOffs) {
  f.Doc->AddTextWTag(text, 2, 0, TRPTag());
  f.Format();
  f.Caret(caretItem, caretOffs);
  f.Doc->CurTextStyleNo = 2;
}

TEST(KeyActions, Enter) {
  // How to read a row: the name, the steps that build the document and place the caret, the key,
  // the expected shape, then the caret's item and offset afterwards. In a shape, | separates
  // paragraphs, / marks a line break, a blank separates items of one line, '' is an item without
  // characters and {n} is a text style other than 0.
  const std::vector<EditCase> cases = {
      {"inside a text item: two paragraphs", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.PressEnter(false, false); }, "ab | cd", 1, 1},
      {"Shift+Enter inside a text item: a line break", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.PressEnter(true, false); }, "ab / cd", 1, 1},
      {"at the end of a paragraph: an empty paragraph after it",
       [](auto& f) {
         Text(f, {"ab", "cd"}, 0, 3);
       },
       [](auto& d) { d.PressEnter(false, false); }, "ab | '' | cd", 1, 1},
      {"at the start of a paragraph: an empty paragraph before it", [](auto& f) { Text(f, {"ab"}, 0, 1); },
       [](auto& d) { d.PressEnter(false, false); }, "'' | ab", 1, 1},
      {"between two items of a line",
       [](auto& f) {
         // The -1 makes "cd" continue the line of "ab". The caret at item 1, offset 1 is already
         // on an item border, so no text is split: the two items stay and "cd" just starts a
         // paragraph.
         f.Doc->AddText("ab", 0, 0);
         f.Doc->AddText("cd", 1, -1);
         f.Format();
         f.Caret(1, 1);
       },
       [](auto& d) { d.PressEnter(false, false); }, "ab | cd{1}", 1, 1},
      {"at the end of a list item: a new list item", [](auto& f) { List(f, {"ab"}, 1, 3); },
       [](auto& d) { d.PressEnter(false, false); }, "<marker> ab | <marker> ''", 3, 1},
      {"inside a list item: the tail in a new list item", [](auto& f) { List(f, {"abcd"}, 1, 3); },
       [](auto& d) { d.PressEnter(false, false); }, "<marker> ab | <marker> cd", 3, 1},
      {"at the start of a list item: an empty list item above", [](auto& f) { List(f, {"ab"}, 1, 1); },
       [](auto& d) { d.PressEnter(false, false); }, "<marker> '' | <marker> ab", 3, 1},
      {"in an empty list item: the marker goes, then a paragraph below",
       [](auto& f) {
         // Items are marker 0, "ab" 1, marker 2 and the empty text 3. Once marker 2 is gone the
         // empty text is item 2, and the paragraph added below it is item 3, so the caret has the
         // same numbers as before though it is in another item.
         List(f, {"ab", ""}, 3, 1);
       },
       [](auto& d) { d.PressEnter(false, false); }, "<marker> ab | '' | ''", 3, 1, 2},
  };
  RunEditCases(cases, TRPUndoType::rputEnter, false);
}

TEST(KeyActions, EnterTakesTheNextStylesAndCopiesTheTag) {
  TActionFixture f;
  f.Style->ParaStyles()->GetItem(1)->NextParaNo = 0;
  f.Style->TextStyles()->GetItem(1)->NextStyleNo = 0;
  f.Doc->AddTextATag("ab", 1, 1, TRPTag(5));
  f.Format();
  f.Caret(0, 3);
  f.Doc->CurTextStyleNo = 1;
  f.Doc->CurParaStyleNo = 1;
  f.Doc->PressEnter(false, false);
  EXPECT_EQ(Shape(*f.Doc), "ab{1} | ''");
  EXPECT_EQ(f.Doc->GetItemPara(1), 0);

  // A split copies the tag into the second part.
  TActionFixture g;
  g.Doc->AddTextATag("abcd", 0, 0, TRPTag(5));
  g.Format();
  g.Caret(0, 3);
  g.Doc->PressEnter(false, false);
  EXPECT_EQ(g.Doc->GetItem(1)->Tag, TRPTag(5));
}

TEST(KeyActions, Backspace) {
  const std::vector<EditCase> cases = {
      {"a character", [](auto& f) { Text(f, {"abc"}, 0, 3); },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ac", 0,
       2},
      {"at a paragraph start: the two paragraphs merge into one item",
       [](auto& f) {
         Text(f, {"ab", "cd"}, 1, 1);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "abcd", 0,
       3},
      {"at a paragraph start after another style: the paragraphs join",
       [](auto& f) {
         f.Doc->AddText("ab", 0, 0);
         f.Doc->AddText("cd", 1, 1);
         f.Format();
         f.Caret(1, 1);
       },
       // The caret at the start of "cd", which is the end of "ab" now.
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab cd{1}",
       0, 3},
      {"at a paragraph start with a page break: only the break goes",
       [](auto& f) {
         // A merge would give "abcd" with the caret at item 0, offset 3, as in the plain case
         // above. Staying at "ab | cd" with the caret at 1, 1 shows that Backspace took the break
         // and no more.
         Text(f, {"ab", "cd"}, 1, 1);
         f.Doc->GetItem(1)->SetPageBreakBefore(true);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab | cd",
       1, 1},
      {"the only character of a line: an empty item keeps the line",
       [](auto& f) {
         // Removing the item with its last character would lose the line as well, so it stays with
         // no text, where 1 is the only offset left.
         Text(f, {"ab", "c"}, 1, 2);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab | ''",
       1, 1},
      {"in an empty paragraph: the paragraph goes",
       [](auto& f) {
         Text(f, {"ab", ""}, 1, 1);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab", 0,
       3},
      {"before an empty paragraph's successor: the empty one goes",
       [](auto& f) {
         Text(f, {"ab", "", "cd"}, 2, 1);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab | cd",
       1, 1},
      {"Ctrl: the word before the caret", [](auto& f) { Text(f, {"word, word"}, 0, 11); },
       [](auto& d) { d.PressBackspace(/*word=*/true, /*wholeChar=*/false, /*repeated=*/false); }, "word, ", 0,
       7},
      {"Ctrl after the blank: the comma and the blank", [](auto& f) { Text(f, {"word, "}, 0, 7); },
       [](auto& d) { d.PressBackspace(/*word=*/true, /*wholeChar=*/false, /*repeated=*/false); }, "word", 0,
       5},
      {"after a list marker: the marker goes", [](auto& f) { List(f, {"ab"}, 1, 1); },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab", 0,
       1},
      {"a surrogate pair goes whole", [](auto& f) { Unicode(f, u"a\U0001F600", 0, 4); },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "a{2}", 0,
       2},
      {"a picture",
       [](auto& f) {
         // The picture is added as an item without text and then joined to the line of "ab" before
         // formatting. For a picture, offset 1 is the side behind it, not the start as in text, so
         // Backspace there takes the picture and not "b".
         f.Doc->AddText("ab", 0, 0);
         f.Doc->AddItem("", test::NewPicture(*f.Doc));
         f.Doc->GetItem(1)->SetJoinsPrevious(true);
         f.Format();
         f.Caret(1, 1);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }, "ab", 0,
       3},
  };
  RunEditCases(cases, TRPUndoType::rputDelete, false);
}

TEST(KeyActions, Delete) {
  const std::vector<EditCase> cases = {
      {"a character", [](auto& f) { Text(f, {"abc"}, 0, 2); }, [](auto& d) { d.PressDelete(false, false); },
       "ac", 0, 2},
      {"Ctrl deletes one character too", [](auto& f) { Text(f, {"ab cd"}, 0, 1); },
       [](auto& d) { d.PressDelete(true, false); }, "b cd", 0, 1},
      {"at a paragraph end: a compatible next paragraph merges",
       [](auto& f) {
         Text(f, {"ab", "cd"}, 0, 3);
       },
       [](auto& d) { d.PressDelete(false, false); }, "abcd", 0, 3},
      {"at a paragraph end before another style: the paragraphs join",
       [](auto& f) {
         f.Doc->AddText("ab", 0, 0);
         f.Doc->AddText("cd", 1, 1);
         f.Format();
         f.Caret(0, 3);
       },
       [](auto& d) { d.PressDelete(false, false); }, "ab cd{1}", 0, 3},
      {"at a paragraph end before an empty one",
       [](auto& f) {
         Text(f, {"ab", "", "cd"}, 0, 3);
       },
       [](auto& d) { d.PressDelete(false, false); }, "ab | cd", 0, 3},
      {"in an empty paragraph before another",
       [](auto& f) {
         // The caret's own paragraph goes here. Its numbers stay 1, 1 but now mean the start of
         // "cd", which moved from item 2 to item 1.
         Text(f, {"ab", "", "cd"}, 1, 1);
       },
       [](auto& d) { d.PressDelete(false, false); }, "ab | cd", 1, 1},
      {"at a paragraph end before a list item: its marker goes",
       [](auto& f) {
         f.Doc->AddText("ab", 0, 0);
         f.AddListParagraph("cd");
         f.Format();
         f.Caret(0, 3);
       },
       [](auto& d) { d.PressDelete(false, false); }, "abcd", 0, 3},
      {"a surrogate pair goes whole", [](auto& f) { Unicode(f, u"\U0001F600b", 0, 1); },
       [](auto& d) { d.PressDelete(false, false); }, "b{2}", 0, 1},
  };
  RunEditCases(cases, TRPUndoType::rputDelete, false);

  // At the end of the document there is nothing to delete.
  TActionFixture f;
  Text(f, {"ab"}, 0, 3);
  const std::string before = Dump(*f.Doc);
  f.Doc->PressDelete(false, false);
  EXPECT_EQ(Dump(*f.Doc), before);
  // The dump does not include the undo list, so a group opened for a key that did nothing would
  // show only here.
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
}

TEST(KeyActions, Typing) {
  const std::vector<EditCase> cases = {
      {"into the caret's item", [](auto& f) { Text(f, {"ab"}, 0, 2); }, [](auto& d) { d.TypeCharW(u"x"); },
       "axb", 0, 3},
      {"a surrogate pair into a Unicode item", [](auto& f) { Unicode(f, u"ab", 0, 2); },
       [](auto& d) { d.TypeCharW(u"\U0001F600"); },
       "a\xF0\x9F\x98\x80"
       "b{2}",
       0, 4},
      {"a non-ASCII character into an ANSI item", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.TypeCharW(u"\u00E9"); }, "ab\xE9", 0, 4},
      {"in another style: a new item",
       [](auto& f) {
         Text(f, {"ab"}, 0, 3);
         f.Doc->CurTextStyleNo = 1;
       },
       [](auto& d) { d.TypeCharW(u"x"); }, "ab x{1}", 1, 2},
      {"at an item boundary: into the next item of the current style",
       [](auto& f) {
         // The same place on the line is the end of "ab" and the start of "cd". As the current
         // style 1 is that of "cd", "x" goes in front of its text and no third item appears.
         f.Doc->AddText("ab", 0, 0);
         f.Doc->AddText("cd", 1, -1);
         f.Format();
         f.Caret(0, 3);
         f.Doc->CurTextStyleNo = 1;
       },
       [](auto& d) { d.TypeCharW(u"x"); }, "ab xcd{1}", 1, 2},
      {"at the edge of modify-protected text: a new item of that style",
       [](auto& f) {
         // Style 3 protects its text against changes, so "x" may not enter the item even though
         // the styles are equal; {3} appears twice since the two are not merged. Inside the text,
         // between "b" and "c", the same key is refused: see the refusals below.
         f.Doc->AddText("ab", 3, 0);
         f.Format();
         f.Caret(0, 3);
         f.Doc->CurTextStyleNo = 3;
       },
       [](auto& d) { d.TypeCharW(u"x"); }, "ab{3} x{3}", 1, 2},
  };
  RunEditCases(cases, TRPUndoType::rputTyping, false);
}

TEST(KeyActions, TypingInARowIsOneUndoGroupAndMovingTheCaretStartsAnother) {
  TActionFixture f;
  Text(f, {"ab"}, 0, 3);
  const std::string before = Dump(*f.Doc);
  // The literal's array ends with a zero character, so the loop runs four times and the test for
  // zero skips the last.
  for (char16_t c : u"xyz") {
    if (c) f.Doc->TypeCharW(std::u16string_view(&c, 1));
  }
  EXPECT_EQ(Shape(*f.Doc), "abxyz");
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);
  // Offset 2 is between "a" and "b". Without this move the next character would join the group of
  // "xyz" and the count would stay 1.
  f.Caret(0, 2);
  f.Doc->TypeCharW(u"-");
  EXPECT_EQ(Shape(*f.Doc), "a-bxyz");
  EXPECT_EQ(f.Doc->UndoList->Count(), 2);
  // Undo takes typed characters back one at a time.
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Shape(*f.Doc), "abxyz");
  f.Doc->UndoList->Undo(f.Doc.get());
  // One call takes back "z" alone although the three letters are one group, so two more calls are
  // needed for "y" and "x".
  EXPECT_EQ(Shape(*f.Doc), "abxy");
  f.Doc->UndoList->Undo(f.Doc.get());
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  // Redoing gives one typing group back.
  for (int i = 0; i < 3; ++i) f.Doc->RedoList->Redo(f.Doc.get());
  EXPECT_EQ(Shape(*f.Doc), "abxyz");
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);
}

TEST(KeyActions, RefusalsBeepAndChangeNothing) {
  struct Case {
    const char* Name;
    std::function<void(TActionFixture&)> Build;
    std::function<void(TRPEditRPData&)> Apply;
  };
  // Paragraph style 3 is the read-only one; the first paragraph is plain. The caret is in the
  // middle of "cd", so Backspace and Delete both have a character of the protected text to take
  // and no boundary is involved.
  auto readOnly = [](TActionFixture& f) {
    f.Doc->AddText("ab", 0, 0);
    f.Doc->AddText("cd", 0, 3);
    f.Format();
    f.Caret(1, 2);
  };
  const Case cases[] = {
      {"Enter in a read-only paragraph", readOnly, [](auto& d) { d.PressEnter(false, false); }},
      {"Backspace in a read-only paragraph", readOnly,
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }},
      {"Delete in a read-only paragraph", readOnly, [](auto& d) { d.PressDelete(false, false); }},
      {"typing in a read-only paragraph", readOnly, [](auto& d) { d.TypeCharW(u"x"); }},
      {"Enter where returns are not wanted",
       [](auto& f) {
         // The assignment replaces all options of paragraph style 1. It changes only this case,
         // because the loop below builds a new fixture, with its styles, for each one.
         f.Style->ParaStyles()->GetItem(1)->Options = {rppaoDoNotWantReturns};
         f.Doc->AddText("abcd", 0, 1);
         f.Format();
         f.Caret(0, 3);
       },
       [](auto& d) { EXPECT_FALSE(d.PressEnter(false, false)); }},
      {"typing inside modify-protected text",
       [](auto& f) {
         f.Doc->AddText("abcd", 3, 0);
         f.Format();
         f.Caret(0, 3);
         f.Doc->CurTextStyleNo = 3;
       },
       [](auto& d) { d.TypeCharW(u"x"); }},
      {"Backspace inside modify-protected text",
       [](auto& f) {
         f.Doc->AddText("abcd", 3, 0);
         f.Format();
         f.Caret(0, 3);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }},
      {"Backspace after a delete-protected marker",
       [](auto& f) {
         // The marker is item 0, which makes the cast valid. The same key at the same place
         // removes an unprotected marker, as the Backspace cases show.
         f.AddListParagraph("ab");
         static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(0))->DeleteProtect = true;
         f.Format();
         f.Caret(1, 1);
       },
       [](auto& d) { d.PressBackspace(/*word=*/false, /*wholeChar=*/false, /*repeated=*/false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh fixture starts the beep count at zero, so the count of exactly one below rules out
    // both a silent refusal and a second beep.
    TActionFixture f;
    c.Build(f);
    const std::string before = Dump(*f.Doc);
    c.Apply(*f.Doc);
    EXPECT_EQ(Dump(*f.Doc), before);
    EXPECT_EQ(f.Host.Beeps, 1);
  }
}

}  // namespace
}  // namespace tk
