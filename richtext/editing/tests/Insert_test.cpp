// Inserting items and text at the caret and applying styles: each operation applied (the document's shape
// and the caret afterwards), undone (the document dump equals the one before) and redone (equals the one
// after); and the refusals, which beep and change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "richtext/editing/tests/EditCases.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using test::Dump;
using test::EditCase;
using test::NewPicture;
using test::RunEditCases;
using test::Shape;
using test::TActionFixture;
using test::Text;
using test::Utf16;

// The string after the operation is the expected shape: a space parts items on one line, " / " is
// a line break, " | " a paragraph break, '' an empty item, and {n} a text style other than 0. The
// two numbers after it are the caret's item and offset. Offsets in text count from 1, so 3 in
// "abcd" lies between b and c, and inserting "XY" there moves the caret to 5. In the second case
// four items result, and the caret stands after "4", at item 3, offset 2.
TEST(Inserting, TextIsSplitIntoItemsAndParagraphs) {
  const std::vector<EditCase> cases = {
      {"text inside an item joins it", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.InsertText("XY", true, false); }, "abXYcd", 0, 5},
      {"LF, CR LF and a lone CR are three paragraph breaks", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertText("1\n2\r\n3\r4", true, false); }, "ab1 | 2 | 3 | 4", 3, 2},
      {"LF CR is one break", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertText("1\n\r2", true, false); }, "ab1 | 2", 1, 2},
      {"a VT stays in ANSI text", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertText("1\v2", true, false); }, "ab1\v2", 0, 6},
      {"a form feed starts a paragraph with a page break", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertText("1\f2", true, false); }, "ab1 |pb| 2", 1, 2},
      {"a break in the middle splits the item", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.InsertText("X\nY", true, false); }, "abX | Ycd", 1, 2},
      {"a text ending in a break leaves an empty item with the caret", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertText("cd\n", true, false); }, "abcd | ''", 1, 1},
      {"a text ending in a break before more text", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.InsertText("\n", true, false); }, "ab | cd", 1, 1},
      {"the caret stays before the text when asked", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) { d.InsertText("XY", true, true); }, "abXYcd", 0, 3},
      {"into a second paragraph",
       [](auto& f) {
         // The caret is between c and d of item 1. The break cuts that item into "c1" and "2d", so
         // the caret ends in the new item 2 after its first character, while item 0 is untouched.
         Text(f, {"ab", "cd"}, 1, 2);
       },
       [](auto& d) { d.InsertText("1\n2", true, false); }, "ab | c1 | 2d", 2, 2},
      {"UTF-16 text: U+2028 and VT are line breaks, U+2029 a paragraph",
       [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertTextW(Utf16(u"1\u20282\v3\u20294"), true, false); }, "ab1 / 2 / 3 | 4", 3, 2},
      {"UTF-16 text into ANSI items is converted", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) { d.InsertTextW(Utf16(u"\uFEFF\u00E9t\u00E9"), true, false); }, "ab\xE9t\xE9", 0, 6},
      {"ANSI text in a Unicode style is converted",
       [](auto& f) {
         // Style 2 is the Unicode one. It is set again after the caret is placed, so that the
         // insertion runs in it whatever the placement did to the current style. The shape shows
         // Unicode text as UTF-8: the single byte E9 comes out as C3 A9, yet the caret's offset 4
         // counts three characters before it, not bytes.
         f.Doc->CurTextStyleNo = 2;
         f.Doc->AddTextWTag(u"\u03B1", 2, 0, TRPTag());
         f.Format();
         f.Caret(0, 2);
         f.Doc->CurTextStyleNo = 2;
       },
       [](auto& d) { d.InsertText("b\xE9", true, false); },
       "\xCE\xB1"
       "b\xC3\xA9{2}",
       0, 4},
      {"a surrogate pair goes in whole",
       [](auto& f) {
         // Offsets count UTF-16 units, not characters: the pair takes two, so the caret goes from
         // 2 to 4 and never stands between its halves.
         f.Doc->AddTextWTag(u"ab", 2, 0, TRPTag());
         f.Format();
         f.Caret(0, 2);
         f.Doc->CurTextStyleNo = 2;
       },
       [](auto& d) { d.InsertTextW(Utf16(u"\U0001F600"), true, false); },
       "a\xF0\x9F\x98\x80"
       "b{2}",
       0, 4},
      {"text of another style beside an item is an item of its own",
       [](auto& f) {
         // The current style 1 differs from the item's style 0, so "cd" can't join "ab" and
         // becomes item 1. The part after the break is item 2, with the caret behind its two
         // characters.
         Text(f, {"ab"}, 0, 3);
         f.Doc->CurTextStyleNo = 1;
       },
       [](auto& d) { d.InsertText("cd\nef", true, false); }, "ab cd{1} | ef{1}", 2, 3},
  };
  // The type given here is that of the undo group in which the cases are run and undone.
  RunEditCases(cases, TRPUndoType::rputInsert);
}

TEST(Inserting, TabsBecomeItemsOrSpaces) {
  const std::vector<EditCase> cases = {
      {"SpacesInTab 0: a text item, a tab item and a text item on one line",
       [](auto& f) {
         // With 0 the tab can't be written as blanks, so it cuts the text: "a", the tab and "b"
         // become items 0, 1 and 2, and the empty item that held the caret is gone.
         f.Style->SpacesInTab = 0;
         Text(f, {""}, 0, 1);
         f.Doc->CurTextStyleNo = 1;
       },
       [](auto& d) { d.InsertText("a\tb", true, false); }, "a{1} <tab> b{1}", 2, 2},
      {"SpacesInTab 4: four blanks inside the text",
       [](auto& f) {
         // No item is cut off here: one a, four blanks and one b make six characters in a single
         // item, which puts the caret at offset 7.
         f.Style->SpacesInTab = 4;
         Text(f, {""}, 0, 1);
       },
       [](auto& d) { d.InsertText("a\tb", true, false); }, "a    b", 0, 7},
  };
  RunEditCases(cases, TRPUndoType::rputInsert);
  // The shape prints the tab without a style, so the table above can't tell whether the tab took
  // the current one. The same insertion is made once more and item 1, the tab between "a" and "b",
  // is asked directly.
  TActionFixture f;
  f.Style->SpacesInTab = 0;
  Text(f, {""}, 0, 1);
  f.Doc->CurTextStyleNo = 1;
  f.Doc->InsertText("a\tb", true, false);
  EXPECT_EQ(f.Doc->GetItem(1)->GetAssociatedTextStyleNo(), 1);
}

TEST(Inserting, ItemsGoBesideOrIntoTheCaretsItem) {
  const std::vector<EditCase> cases = {
      {"a picture in the middle of a text splits it", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) {
         // An item that is not text has two caret places, 0 before it and 1 after it. The picture
         // becomes item 1 between the halves of the text, and the caret follows it.
         AnsiString text;
         d.InsertItemAtCaret(NewPicture(d), text, false, false);
       },
       "ab <item> cd", 1, 1},
      {"a picture at the start of a paragraph takes its start",
       [](auto& f) {
         // Offset 1 is before the first character, so there is nothing to split off. The picture
         // opens the paragraph and "cd" must now continue it instead of starting one.
         Text(f, {"ab", "cd"}, 1, 1);
       },
       [](auto& d) {
         AnsiString text;
         d.InsertItemAtCaret(NewPicture(d), text, false, false);
       },
       "ab | <item> cd", 1, 1},
      {"a picture replaces an empty item",
       [](auto& f) {
         Text(f, {"ab", ""}, 1, 1);
       },
       [](auto& d) {
         // The third argument is true here, so the caret stays before the new item, at offset 0.
         // The picture takes the number and the paragraph start of the empty item, and no '' is
         // left beside it.
         AnsiString text;
         d.InsertItemAtCaret(NewPicture(d), text, true, false);
       },
       "ab | <item>", 1, 0},
      {"a break item starts a line of its own", [](auto& f) { Text(f, {"abcd"}, 0, 3); },
       [](auto& d) {
         // Unlike the picture, the break item can't share its line, so the "cd" split off behind
         // it has to start a new paragraph as well.
         AnsiString text;
         d.InsertItemAtCaret(Create<TRPBreakItemInfo>(&d), text, false, false);
       },
       "ab | <break> | cd", 1, 1},
      {"a text item of another style at the end", [](auto& f) { Text(f, {"ab"}, 0, 3); },
       [](auto& d) {
         // The text goes in as an item of its own in the style passed to the call, and the caret
         // stands behind its second character.
         AnsiString text = "cd";
         d.InsertTextItemAtCaret(text, 1, false, false);
       },
       "ab cd{1}", 1, 3},
  };
  RunEditCases(cases, TRPUndoType::rputInsert);
}

// The first half leaves PendingTag unset and expects the neighbour's 7. The second gives the
// neighbour no tag of its own, so the 9 found there can only come from PendingTag. "x" stays a
// separate item although "ab" has the same style 1, because this call does not merge.
TEST(Inserting, ATypedItemTakesThePendingTagOrItsNeighboursTag) {
  TActionFixture f;
  f.Doc->AddTextATag("ab", 1, 0, TRPTag(7));
  f.Format();
  f.Caret(0, 3);
  f.Doc->CurTextStyleNo = 1;
  AnsiString text = "x";
  f.Doc->InsertTextItemAtCaret(text, 1, false, true);
  EXPECT_EQ(Shape(*f.Doc), "ab{1} x{1}");
  EXPECT_EQ(f.Doc->GetItem(1)->Tag, TRPTag(7));

  TActionFixture g;
  g.Doc->AddText("ab", 0, 0);
  g.Format();
  g.Caret(0, 3);
  g.Doc->CurTextStyleNo = 1;
  g.Doc->PendingTag = TRPTag(9);
  // The string is assigned anew so that the second insertion does not depend on what the first
  // call left in it.
  text = "x";
  g.Doc->InsertTextItemAtCaret(text, 1, false, true);
  EXPECT_EQ(g.Doc->GetItem(1)->Tag, TRPTag(9));
}

// Paragraph style 3 is the read-only one in these fixtures, and text style 3 the modify-protected
// one. AddText takes the text style first and the paragraph style second, so (0, 3) and (3, 0) set
// up different protections.
TEST(Inserting, RefusalsBeepAndChangeNothing) {
  struct Case {
    const char* Name;
    std::function<void(TActionFixture&)> Build;
    std::function<bool(TRPEditRPData&)> Apply;  // the operation's result
  };
  const Case cases[] = {
      {"text into a read-only paragraph",
       [](auto& f) {
         f.Doc->AddText("ab", 0, 3);
         f.Format();
         f.Caret(0, 2);
       },
       [](auto& d) {
         // InsertText has no result that is used here. The false merely satisfies the common check
         // below, and this case rests on the dump and the beep. The text holds a break, yet the
         // refusal must beep once, not once for each part.
         d.InsertText("x\ny", true, false);
         return false;
       }},
      {"a picture into a read-only paragraph",
       [](auto& f) {
         f.Doc->AddText("ab", 0, 3);
         f.Format();
         f.Caret(0, 2);
       },
       [](auto& d) {
         AnsiString text;
         // No pointer to the picture is kept here, so when the call refuses the item nobody in the
         // test can free it.
         return d.InsertItemAtCaret(NewPicture(d), text, false, false);
       }},
      {"a picture into the middle of modify-protected text",
       [](auto& f) {
         f.Doc->AddText("abcd", 3, 0);
         f.Format();
         // The caret must be inside the text for this case: placing the picture there would mean
         // splitting a protected item.
         f.Caret(0, 3);
       },
       [](auto& d) {
         AnsiString text;
         return d.InsertItemAtCaret(NewPicture(d), text, false, false);
       }},
      {"an item with a partially selected item",
       [](auto& f) {
         Text(f, {"abcd"}, 0, 3);
         // Everything else is as in the case where a picture splits "abcd" and is accepted, so the
         // refusal comes from PartialItemNo alone.
         f.Doc->PartialItemNo = 0;
       },
       [](auto& d) {
         AnsiString text;
         return d.InsertItemAtCaret(NewPicture(d), text, false, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    c.Build(f);
    const std::string before = Dump(*f.Doc);
    // The group is open before the operation, as for an accepted one, so a refusal is not caused
    // by the undo list having nowhere to put a record.
    f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
    EXPECT_FALSE(c.Apply(*f.Doc));
    EXPECT_EQ(Dump(*f.Doc), before);
    EXPECT_EQ(f.Host.Beeps, 1);
  }
}

TEST(Inserting, TextFromAStreamOrAFile) {
  TActionFixture f;
  Text(f, {"ab"}, 0, 3);
  TOwned<TMemoryStream> stream(Create<TMemoryStream>());
  // The length is passed because the data has a zero byte in it, at which a string built from the
  // bare literal would end. The literal is in two pieces because \0 followed by 2 would be read as
  // one octal escape. The six bytes are 1, NUL, 2, CR, LF and 3.
  const std::string data(
      "1\0"
      "2\r\n3",
      6);
  stream->WriteBuffer(data.data(), static_cast<Longint>(data.size()));
  // Writing leaves the position behind the last byte. Without going back to 0 the first insertion
  // would find nothing to read, which is what the second call below relies on.
  stream->SetPosition(0);
  EXPECT_TRUE(f.Doc->InsertTextFromStream(stream.get(), false, false));
  EXPECT_EQ(Shape(*f.Doc), "ab1?2 | 3");
  EXPECT_TRUE(f.Doc->InsertTextFromStream(stream.get(), false, false));  // at its end: nothing
  // A file that can't be opened is reported by the result false, whereas an empty rest of a stream
  // counts as success. Neither may alter the document.
  EXPECT_FALSE(f.Doc->InsertTextFromFile(u"/nonexistent/dir/file.txt", false, false));
  EXPECT_EQ(Shape(*f.Doc), "ab1?2 | 3");
}

TEST(Inserting, ATextFileGoesInAlikeInEveryUnicodeEncoding) {
  // A dropped text file: UTF-8 without a mark (as today's editors write it), with its mark, and UTF-16LE.
  const WideString text = u"Gr\u00FC\u00DFe\r\nx";
  // The first file has nothing but its bytes to tell that it is UTF-8. In the other two the
  // leading mark decides the encoding and must not end up in the text, as the common expected
  // shape shows.
  const std::pair<const char*, AnsiString> files[] = {
      {"UTF-8", UTF8Encode(text)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + UTF8Encode(text)},
      {"UTF-16LE", "\xFF\xFE" + WideToRawUnicode(text)}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    TActionFixture f;
    // The document starts with a Unicode item and the same current style, so the first line of the
    // file joins "a" instead of becoming an item beside it.
    f.Doc->AddTextWTag(u"a", 2, 0, TRPTag());
    f.Format();
    f.Caret(0, 2);
    f.Doc->CurTextStyleNo = 2;
    TOwned<TMemoryStream> stream(Create<TMemoryStream>());
    stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    stream->SetPosition(0);
    EXPECT_TRUE(f.Doc->InsertTextFromStream(stream.get(), false, false));
    // The literal is split before the last "e" because e is a hexadecimal digit and would
    // otherwise be read as part of \x9F.
    EXPECT_EQ(Shape(*f.Doc),
              "aGr\xC3\xBC\xC3\x9F"
              "e{2} | x{2}");
  }
}

TEST(Inserting, TextWithoutAnOpenGroupIsAnUndoStepOfItsOwn) {
  struct Case {
    const char* Name;
    std::function<void(TActionFixture&)> Before;
  } cases[] = {
      {"no group was ever opened", [](TActionFixture&) {}},
      {"after a typing run", [](TActionFixture& f) { f.Doc->TypeCharW(u"t"); }},
      {"after an undo, which left the redo list receiving",
       [](TActionFixture& f) {
         // Undoing "q" restores the text but leaves a group in the redo list. An insertion that
         // opened no group of its own could then send its records there.
         f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
         f.Doc->InsertText("q", true, false);
         f.Doc->UndoList->Undo(f.Doc.get());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    Text(f, {"ab"}, 0, 3);
    c.Before(f);
    const std::string before = Dump(*f.Doc);
    // The three cases begin with different numbers of groups, so the counts are compared with
    // those taken here and not with fixed ones.
    const int groups = f.Doc->UndoList->Count(), redoGroups = f.Doc->RedoList->Count();
    // After the typing run a record added to the current group would raise an exception, as the
    // next test shows. InsertText has to open its own group first.
    ASSERT_NO_THROW(f.Doc->InsertText("X\nY", true, false));
    EXPECT_EQ(f.Doc->UndoList->Count(), groups + 1);
    EXPECT_EQ(f.Doc->UndoList->CurrentUndoType(), TRPUndoType::rputInsert);
    EXPECT_EQ(f.Doc->RedoList->Count(), redoGroups) << "nothing went to the redo list";
    // The text with a break splits and adds items, but a single Undo must take it all back,
    // leaving the typed "t" of the second case in place.
    f.Doc->UndoList->Undo(f.Doc.get());
    EXPECT_EQ(Dump(*f.Doc), before);
  }
}

// InsertItemAtCaret, unlike InsertText, does not open a group itself. Its record goes to the
// current one, which after TypeCharW is a typing run, and adding it there raises an exception. The
// caller therefore has to call BeginUndoGroup before each such insertion.
TEST(Inserting, AnItemTheUndoListRefusesIsFreedAndChangesNothing) {
  TActionFixture f;
  Text(f, {"ab"}, 0, 3);
  f.Doc->BeginUndoGroup(TRPUndoType::rputInsert, false);
  f.Doc->TypeCharW(u"t");
  // The dump is taken after the typing, so the typed "t" belongs to the state that must survive.
  const std::string before = Dump(*f.Doc);
  AnsiString text;
  // A typing run takes no other record: the picture is refused before it is placed (and not leaked).
  try {
    f.Doc->InsertItemAtCaret(NewPicture(*f.Doc), text, false, false);
    ADD_FAILURE() << "the undo list took a record into a typing run";
  } catch (const ERichPaneError& e) {
    // The message is compared too, since the same exception class also reports other errors, such
    // as the odd length in the next test.
    EXPECT_EQ(e.Message, "Incorrect adding into undo list");
  }
  EXPECT_EQ(Dump(*f.Doc), before);
}

// InsertTextW takes UTF-16 as raw bytes, two for each unit. Three bytes are one unit and a half,
// so the text is rejected as a whole by an exception, not by a beep, before the document is
// touched.
TEST(Inserting, UTF16TextOfAnOddLengthIsAnError) {
  TActionFixture f;
  Text(f, {"ab"}, 0, 3);
  const std::string before = Dump(*f.Doc);
  try {
    f.Doc->InsertTextW(AnsiString("abc"), true, false);
    ADD_FAILURE() << "an odd byte count was inserted";
  } catch (const ERichPaneError& e) {
    EXPECT_EQ(e.Message, "Can't perform Unicode operation");
  }
  EXPECT_EQ(Dump(*f.Doc), before);
}

#ifndef _WIN32  // marker fonts measure with fixed widths in the host build only

TEST(Inserting, ListParagraphsGetAMarkerCopyForEveryNewParagraph) {
  const std::vector<EditCase> cases = {
      {"two new paragraphs in a list item",
       [](auto& f) {
         // A list paragraph is two items, the marker 0 and the text 1, hence the caret in item 1.
         // Two breaks add two markers and two texts, so the last text is item 5.
         f.AddListParagraph("ab");
         f.Format();
         f.Caret(1, 3);
       },
       [](auto& d) { d.InsertText("1\n2\n3", true, false); }, "<marker> ab1 | <marker> 2 | <marker> 3", 5, 2},
      {"a line break keeps the list item",
       [](auto& f) {
         // U+2028 starts a new line within the same paragraph, so no marker is added and "2" is
         // item 2, not 3.
         f.AddListParagraph("ab");
         f.Format();
         f.Caret(1, 3);
       },
       [](auto& d) { d.InsertTextW(Utf16(u"1\u20282"), true, false); }, "<marker> ab1 / 2", 2, 2},
  };
  RunEditCases(cases, TRPUndoType::rputInsert);
  // The copies are ordinary items of the list: removable, and not restarting its numbering.
  TActionFixture f;
  f.AddListParagraph("ab");
  auto* first = static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(0));
  // Both flags are set on the original so that finding them false in the copy proves that they
  // were cleared and not just copied from a marker that never had them.
  first->Reset = true;
  first->DeleteProtect = true;
  f.Format();
  f.Caret(1, 3);
  f.Doc->InsertText("\n", true, false);
  // The items are now the marker, "ab", the copy and an empty text, so the copy is item 2. The
  // cast is unchecked and depends on that order.
  auto* copy = static_cast<TRPMarkerItemInfo*>(f.Doc->GetItem(2));
  EXPECT_FALSE(copy->Reset);
  EXPECT_FALSE(copy->DeleteProtect);
  EXPECT_EQ(copy->ListNo, 0);
}

#endif

// ------------------------------------------------------------------------------------ styles

void Select(TActionFixture& f, int s, Longint so, int e, Longint eo) { f.Select(s, so, e, eo); }

TEST(Styles, ATextStyleGoesToExactlyTheSelectedCharacters) {
  const std::vector<EditCase> cases = {
      {"inside one item",
       [](auto& f) {
         // Offsets 2 to 5 cover b, c and d. The item is cut in three, and the caret at the
         // selection's end moves from item 0, offset 5 to item 1, offset 4, the same place in the
         // text.
         Text(f, {"abcdef"}, 0, 1);
         Select(f, 0, 2, 0, 5);
       },
       [](auto& d) { d.ApplyTextStyleConversion(1, 1, false); }, "a bcd{1} ef", 1, 4},
      {"from the middle of one item to the middle of another, merging with a neighbour",
       [](auto& f) {
         // The selection covers "c", all of "def" and "g". Once "c" and "g" have style 1 they
         // merge with "def", which had it already, into one item of five characters with the caret
         // behind it at 6.
         f.Doc->AddText("abc", 0, 0);
         f.Doc->AddText("def", 1, -1);
         f.Doc->AddText("ghi", 0, -1);
         f.Format();
         Select(f, 0, 3, 2, 2);
       },
       [](auto& d) { d.ApplyTextStyleConversion(1, 1, false); }, "ab cdefg{1} hi", 1, 6},
      {"across a paragraph break",
       [](auto& f) {
         // "bc" and "de" get the same style but stay two items, because a merge would remove the
         // paragraph break between them.
         Text(f, {"abc", "def"}, 0, 1);
         Select(f, 0, 2, 1, 3);
       },
       [](auto& d) { d.ApplyTextStyleConversion(1, 1, false); }, "a bc{1} | de{1} f", 2, 3},
      {"a whole item to a Unicode style converts its text",
       [](auto& f) {
         // Here the item's text itself has to change along with its style: the byte E9 becomes a
         // UTF-16 unit. The number of characters stays three, and so the caret stays at 4.
         Text(f, {"ab\xE9"}, 0, 1);
         Select(f, 0, 1, 0, 4);
       },
       [](auto& d) { d.ApplyTextStyleConversion(2, 1, false); }, "ab\xC3\xA9{2}", 0, 4},
      {"selected backwards",
       [](auto& f) {
         Text(f, {"abcdef"}, 0, 1);
         // StoreSelectionBounds takes both items first and then both offsets, so this selection
         // runs from offset 5 back to 2. The caret is set to 2 as well, since it has to be at the
         // selection's end.
         f.Doc->SetCaretPosition(0, 2);
         f.Doc->StoreSelectionBounds(0, 0, 5, 2);
       },
       // The caret at the selection's end, before "bcd": the end of "a" is the same place.
       [](auto& d) { d.ApplyTextStyleConversion(1, 1, false); }, "a bcd{1} ef", 0, 2},
      {"whole paragraphs",
       [](auto& f) {
         // Just "b" is selected, but with the last argument true the style goes to the whole
         // paragraph "abc". Nothing is split, and the next paragraph keeps its style.
         Text(f, {"abc", "def"}, 0, 1);
         Select(f, 0, 2, 0, 3);
       },
       [](auto& d) { d.ApplyTextStyleConversion(1, 1, true); }, "abc{1} | def", 0, 4},
  };
  RunEditCases(cases, TRPUndoType::rputTextStyle, false);
}

// The caret stands inside "abc" without a selection. No item may be split or restyled then, so the
// style is kept in CurTextStyleNo for the text inserted next.
TEST(Styles, WithNothingSelectedOnlyTheNextTextChangesStyle) {
  TActionFixture f;
  Text(f, {"abc"}, 0, 2);
  const std::string before = Dump(*f.Doc);
  f.Doc->ApplyTextStyleConversion(1, 1, false);
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_EQ(f.Doc->CurTextStyleNo, 1);

  // An empty item at the caret takes the style.
  TActionFixture g;
  Text(g, {"abc", ""}, 1, 1);
  g.Doc->ApplyTextStyleConversion(1, 1, false);
  EXPECT_EQ(Shape(*g.Doc), "abc | ''{1}");
  // No group was opened in the test, so the conversion must have made its own undo step for this
  // to work.
  g.Doc->UndoList->Undo(g.Doc.get());
  EXPECT_EQ(Shape(*g.Doc), "abc | ''");
}

// The editor's conversion event: style 0 becomes 1 and 1 becomes 0.
void SwapStyles(TObject*, Longint oldStyleNo, Longint, Longint, bool, Longint& newStyleNo, bool) {
  // Styles other than 0 and 1 are handed back as they are.
  newStyleNo = oldStyleNo == 0 ? 1 : oldStyleNo == 1 ? 0 : oldStyleNo;
}

TEST(Styles, TheEditorsConversionAnswersForEveryItem) {
  TActionFixture f;
  f.Doc->AddText("ab", 0, 0);
  f.Doc->AddText("cd", 1, -1);
  f.Format();
  // The bounds run from the start of "ab" to the end of "cd", so both items are covered whole and
  // none is split.
  Select(f, 0, 1, 1, 3);
  f.Doc->StyleConversion = &SwapStyles;
  // The 0 passed here must not be used as the new style: it would turn both items to style 0 and
  // give "abcd". With the event set, "ab" gets 1 and "cd" gets 0.
  f.Doc->ApplyTextStyleConversion(0, 3, false);
  EXPECT_EQ(Shape(*f.Doc), "ab{1} cd");
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Shape(*f.Doc), "ab cd{1}");
}

// The shape does not print paragraph styles, so the expected strings equal the initial ones. The
// table checks the caret, undo and redo, and the code after it reads the styles themselves.
TEST(Styles, ParagraphStylesGoToEveryTouchedParagraph) {
  const std::vector<EditCase> cases = {
      {"the caret's paragraph",
       [](auto& f) {
         Text(f, {"ab", "cd", "ef"}, 1, 2);
       },
       [](auto& d) { d.ApplyParaStyleConversion(1, 0); }, "ab | cd | ef", 1, 2},
      {"a selection over two paragraphs",
       [](auto& f) {
         Text(f, {"ab", "cd", "ef"}, 0, 1);
         Select(f, 0, 2, 1, 2);
       },
       [](auto& d) { d.ApplyParaStyleConversion(1, 0); }, "ab | cd | ef", 1, 2},
  };
  RunEditCases(cases, TRPUndoType::rputParaStyle);
  TActionFixture f;
  Text(f, {"ab", "cd", "ef"}, 0, 1);
  // The selection begins and ends in the middle of a paragraph. A paragraph style can't apply to
  // part of one, so both get it whole, and the third, which is not touched, keeps 0.
  Select(f, 0, 2, 1, 2);
  f.Doc->BeginUndoGroup(TRPUndoType::rputParaStyle, false);
  f.Doc->ApplyParaStyleConversion(1, 0);
  EXPECT_EQ(f.Doc->GetItemPara(0), 1);
  EXPECT_EQ(f.Doc->GetItemPara(1), 1);
  EXPECT_EQ(f.Doc->GetItemPara(2), 0);
}

}  // namespace
}  // namespace tk
