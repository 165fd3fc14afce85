// Items and the document's item list: appending rules, line ends of text blocks, tags, checkpoints, moving
// items between documents and the item-kind registry.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/model/ItemRegistry.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

using test::TDocFixture;
using test::TTestRPData;

// A stand-in for the list marker kind until markers exist: what AddItem needs is the StyleNo.
class TMarkerLike : public TRPRectItemInfo {
 public:
  explicit TMarkerLike(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnListMarker; }
};

// Records what reaches the extra-property setters.
class TPropertyProbe : public TRPRectItemInfo {
 public:
  using TRPRectItemInfo::TRPRectItemInfo;
  // Starts at -1 so that the 0 stored for an unreadable number can be told from a setter that was
  // never called.
  Longint Width = -1;
  AnsiString CustomName, CustomValue;
  // Takes only id 3, the one that "width" arrives with; for other ids it answers that the property
  // is not its own.
  bool SetIntProperty(int id, Longint v) override {
    if (id != 3) return false;
    Width = v;
    return true;
  }
  // Records the pair and still answers false, so the probe sees unknown names without claiming
  // them.
  bool SetCustomProperty(const AnsiString& n, const AnsiString& v) override {
    CustomName = n, CustomValue = v;
    return false;
  }
};

struct ItemShape {
  Longint StyleNo;
  Longint ParaNo;
  Byte Options;
  AnsiString Text;
};

std::vector<ItemShape> Shape(TCustomRPData& d) {
  std::vector<ItemShape> r;
  // The mask keeps the three bits for joining, line break and page break; other option bits may
  // differ without failing a test.
  for (int i = 0; i < d.GetItemCount(); ++i)
    r.push_back({d.GetItem(i)->StyleNo, d.GetItemPara(i), static_cast<Byte>(d.GetItemOptions(i) & 7),
                 d.GetItemText(i)});
  return r;
}

void ExpectShape(TCustomRPData& d, const std::vector<ItemShape>& want) {
  const auto got = Shape(d);
  // A failed ASSERT leaves only this helper, not the calling test. It has to come before the loop,
  // which indexes both lists by the wanted size.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].StyleNo, want[i].StyleNo);
    EXPECT_EQ(got[i].ParaNo, want[i].ParaNo);
    EXPECT_EQ(got[i].Options, want[i].Options);
    EXPECT_EQ(got[i].Text, want[i].Text);
  }
}

TEST(AddItem, ParagraphRules) {
  TDocFixture f;
  TTestRPData& d = *f.Doc;
  // Empty document: ParaNo -1 becomes 0 and starts a paragraph.
  d.AddText("a", 0, -1);
  // Continues the line.
  d.AddText("b", 0, -1);
  // After a horizontal line, ParaNo -1 starts a new paragraph with ParaNo 0.
  auto* line = Create<TRPBreakItemInfo>(&d);
  // Paragraph 1 on the line shows that "c" does not inherit it: after a full-line item, -1 means a
  // new paragraph in style 0.
  line->ParaNo = 1;
  d.AddItem("", line);
  d.AddText("c", 0, -1);
  // After a marker that starts a paragraph, an empty style-0 item continues the marker's line first.
  auto* marker = Create<TMarkerLike>(&d);
  marker->ParaNo = 1;
  d.AddItem("", marker);
  // One call adds two items here. Since "d" starts a paragraph right after the marker, the
  // marker's line first gets an empty text item with the marker's paragraph number.
  d.AddText("d", 3, 1);
  ExpectShape(d, {{0, 0, 0, "a"},
                  {0, 0, rpioJoinsPrevious, "b"},
                  {rpsnBreak, 1, 0, ""},
                  {0, 0, 0, "c"},
                  {rpsnListMarker, 1, 0, ""},
                  {0, 1, rpioJoinsPrevious, ""},
                  {3, 1, 0, "d"}});
}

// A text that would start a paragraph gets a line break instead and keeps its own ParaNo of 1. A
// horizontal line does not accept the line-break bit, so it still starts a paragraph.
TEST(AddItem, NewParagraphsNotAllowed) {
  TDocFixture f;
  TTestRPData& d = *f.Doc;
  d.AddText("a", 0, 0);
  d.SetAllowNewParagraphs(false);
  d.AddText("b", 0, 1);
  auto* line = Create<TRPBreakItemInfo>(&d);
  d.AddItem("", line);
  ExpectShape(d, {{0, 0, 0, "a"}, {0, 1, rpioLineBreakBefore, "b"}, {rpsnBreak, 0, 0, ""}});
  EXPECT_TRUE(d.IsParaStart(2));
}

struct LineEndCase {
  const char* Name;
  std::string Text;
  Longint SpacesInTab;
  bool PageBreaksAllowed;
  std::vector<ItemShape> Want;
};

TEST(AddTextBlock, LineEndTable) {
  // A pair of different line-end characters counts as one end in either order, so CR LF CR LF
  // makes two ends and three paragraphs. A form feed ends the paragraph even where page breaks are
  // not allowed; only the bit is left out. With SpacesInTab above 0 a tab becomes exactly that
  // many spaces, whatever its column, and with 0 it becomes an item.
  const LineEndCase cases[] = {
      {"CrLfCrLfGivesThreeParagraphs",
       "a\r\n\r\nb",
       4,
       true,
       {{0, 0, 0, "a"}, {0, 0, 0, ""}, {0, 0, 0, "b"}}},
      {"LfCrIsOneLineEnd", "a\n\rb", 4, true, {{0, 0, 0, "a"}, {0, 0, 0, "b"}}},
      {"CrLfIsOneLineEnd", "a\r\nb", 4, true, {{0, 0, 0, "a"}, {0, 0, 0, "b"}}},
      {"LoneCrAndLf", "a\rb\nc", 4, true, {{0, 0, 0, "a"}, {0, 0, 0, "b"}, {0, 0, 0, "c"}}},
      {"FormFeedGivesPageBreak", "a\fb", 4, true, {{0, 0, 0, "a"}, {0, 0, rpioPageBreakBefore, "b"}}},
      {"NoPageBreakInCell", "a\fb", 4, false, {{0, 0, 0, "a"}, {0, 0, 0, "b"}}},
      {"VerticalTabIsText", "a\vb", 4, true, {{0, 0, 0, "a\vb"}}},
      {"TabAsItem",
       "x\ty",
       0,
       true,
       {{0, 0, 0, "x"}, {rpsnTab, 0, rpioJoinsPrevious, ""}, {0, 0, rpioJoinsPrevious, "y"}}},
      {"TabAsSpaces", "x\ty", 4, true, {{0, 0, 0, "x    y"}}},
      {"EmptyTextGivesEmptyItem", "", 4, true, {{0, 0, 0, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocFixture f;
    // Both settings are read while the text is split, so they must be in place before
    // AddTextBlock.
    f.Style->SpacesInTab = c.SpacesInTab;
    f.Doc->PageBreaks = c.PageBreaksAllowed;
    EXPECT_TRUE(f.Doc->AddTextBlock(c.Text, 0, 0, 0, TRPTag()));
    ExpectShape(*f.Doc, c.Want);
  }
}

// Unlike AddTextBlock, AddText makes a single item and cannot put a tab item between two texts, so
// with 0 spaces the tab simply disappears.
TEST(AddText, TabDroppedWithoutSpacesInTab) {
  TDocFixture f;
  f.Style->SpacesInTab = 0;
  f.Doc->AddText("x\ty", 0, 0);
  EXPECT_EQ(f.Doc->GetItemText(0), "xy");
}

TEST(AddTextBlock, SingleParagraphMakesLineBreaks) {
  TDocFixture f;
  // Within a single paragraph the line ends turn into line breaks: "b" carries the line-break bit
  // instead of starting a paragraph.
  f.Doc->AddTextLines("a\r\nb", 0, 0, 0, true, true, TRPTag());
  ExpectShape(*f.Doc, {{0, 0, 0, "a"}, {0, 0, rpioLineBreakBefore, "b"}});
  EXPECT_TRUE(f.Doc->AllowNewParagraphs);  // restored
}

TEST(Tags, StringTagCopiedPerLine) {
  TDocFixture f;
  f.Doc->Options = {rpoTagsArePChars};
  f.Doc->AddTextBlock("one\r\ntwo\r\nthree", 0, 0, 0, StringTag("tag"));
  ASSERT_EQ(f.Doc->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TagText(f.Doc->GetItemTag(i)), "tag");
  // Each line owns its text: changing one leaves the others.
  f.Doc->GetItem(0)->Tag = StringTag("changed");
  EXPECT_EQ(TagText(f.Doc->GetItemTag(1)), "tag");
}

// The last argument says whether tags are text. Text is compared by content and case, numbers by
// value, and two unset tags are equal.
TEST(Tags, Equality) {
  EXPECT_TRUE(TagsEqual(TRPTag(5), TRPTag(5), false));
  EXPECT_FALSE(TagsEqual(TRPTag(5), TRPTag(6), false));
  EXPECT_TRUE(TagsEqual(TRPTag(), TRPTag(), true));
  EXPECT_TRUE(TagsEqual(StringTag("a"), StringTag("a"), true));
  EXPECT_FALSE(TagsEqual(StringTag("a"), StringTag("A"), true));
  EXPECT_FALSE(TagsEqual(StringTag(""), TRPTag(), true));  // an empty string is not nil
}

TEST(MoveItemsFrom, MismatchedTagsRaiseAndChangeNothing) {
  TDocFixture f;
  auto other = Own(TDocFixture::MakeDoc(f.Style.get()));
  // Only the target is switched to text tags. The check has to come before the first item moves,
  // because the documents would otherwise be left half merged.
  f.Doc->Options = {rpoTagsArePChars};
  f.Doc->AddText("mine", 0, 0);
  other->AddText("theirs", 0, 0);
  try {
    f.Doc->MoveItemsFrom(other.get());
    FAIL() << "no exception";
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Can't assign RichPane to RichPane - tags types mismatch");
  }
  EXPECT_EQ(f.Doc->GetItemCount(), 1);
  ASSERT_EQ(other->GetItemCount(), 1);
  EXPECT_EQ(other->GetItemText(0), "theirs");
}

TEST(MoveItemsFrom, MovesItemsAndCheckpoints) {
  TDocFixture f;
  auto other = Own(TDocFixture::MakeDoc(f.Style.get()));
  f.Doc->AddText("a", 0, 0);
  other->AddNamedCheckpoint("cp", true, TRPTag(7));
  other->AddText("b", 0, 0);
  other->AddText("c", 0, -1);
  f.Doc->MoveItemsFrom(other.get());
  // The items are appended with their option bits untouched: "b" still starts a paragraph and "c"
  // still joins it.
  ExpectShape(*f.Doc, {{0, 0, 0, "a"}, {0, 0, 0, "b"}, {0, 0, rpioJoinsPrevious, "c"}});
  EXPECT_EQ(other->GetItemCount(), 0);
  // The source's checkpoint count has to drop as the target's grows, since the checkpoint moves
  // along with its item.
  EXPECT_EQ(other->CPCount, 0);
  ASSERT_NE(f.Doc->GetItemCheckpoint(1), nullptr);
  EXPECT_EQ(f.Doc->GetItemCheckpoint(1)->Name, "cp");
  EXPECT_EQ(f.Doc->CPCount, 1);
}

TEST(Checkpoints, PendingAttachesToNextItem) {
  TDocFixture f;
  TTestRPData& d = *f.Doc;
  EXPECT_EQ(d.AddNamedCheckpoint("one", false, TRPTag()), 0);
  // While one checkpoint is pending, a second call adds nothing and returns the same number, 0;
  // its name is lost.
  EXPECT_EQ(d.AddNamedCheckpoint("ignored", false, TRPTag()), 0);  // one is pending already
  d.AddText("a", 0, 0);
  d.AddNamedCheckpoint("two", false, TRPTag());
  d.AddText("b", 0, 0);
  ASSERT_EQ(d.CPCount, 2);
  EXPECT_EQ(d.FirstCP->Name, "one");
  EXPECT_EQ(d.LastCP->Name, "two");
  EXPECT_EQ(d.FirstCP->Next, d.LastCP);
  // The checkpoint on item 1 itself does not count as lying before it.
  EXPECT_EQ(d.FindCheckpointBefore(1), d.FirstCP);
  // The second argument is a count. Removing "a" takes its checkpoint out of the chain, so "two"
  // becomes both the first and the last.
  d.DeleteItems(0, 1);
  EXPECT_EQ(d.CPCount, 1);
  EXPECT_EQ(d.FirstCP, d.LastCP);
  d.Clear();
  EXPECT_EQ(d.CPCount, 0);
  EXPECT_EQ(d.FirstCP, nullptr);
}

// An item whose freeing reads its document, as a table's does when the cell editor it frees hands the
// focus back to the editor: every item it finds there must still be whole.
class TDocumentReader : public TRPRectItemInfo {
 public:
  TDocumentReader(TCustomRPData* d, std::vector<int>& seen) : TRPRectItemInfo(d), Doc(d), Seen(seen) {
    StyleNo = rpsnPicture;
  }
  // Counts the readers still listed in the document, recognised by their StyleNo. The document
  // reports to each of them while it is being freed, so a listed item that is already gone would
  // be read here.
  ~TDocumentReader() override {
    int whole = 0;
    for (int i = 0; i < Doc->GetItemCount(); ++i) whole += Doc->GetItem(i)->StyleNo == StyleNo;
    Seen.push_back(whole);
  }
  TCustomRPData* Doc;
  // A reference to the test's vector, which therefore has to outlive every reader.
  std::vector<int>& Seen;
};

TEST(Deleting, AnItemBeingFreedFindsNoFreedItemInItsDocument) {
  struct Row {
    const char* Name;
    void (*Delete)(TCustomRPData& d);
    std::vector<int> Seen;  // the readers each freed reader found in the document
  };
  // Items must leave the list before the first of them is freed. Clearing all three therefore
  // shows each one an empty document, and deleting two of three shows both of them the one that
  // stays.
  const Row rows[] = {
      {"Clear", [](TCustomRPData& d) { d.Clear(); }, {0, 0, 0}},
      {"DeleteItems of all", [](TCustomRPData& d) { d.DeleteItems(0, 3); }, {0, 0, 0}},
      {"DeleteItems of the first two", [](TCustomRPData& d) { d.DeleteItems(0, 2); }, {1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TDocFixture f;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) f.Doc->AddItem("", Create<TDocumentReader>(f.Doc.get(), seen));
    row.Delete(*f.Doc);
    EXPECT_EQ(seen, row.Seen);
    // Frees the remaining reader now. The vector is declared after the fixture and so is destroyed
    // before it; a reader left in the document would then write to a vector that no longer exists.
    f.Doc->Clear();
  }
}

TEST(PageBreak, AfterMarkerAnswersMarkersBit) {
  TDocFixture f;
  auto* marker = Create<TMarkerLike>(f.Doc.get());
  f.Doc->AddItem("", marker);
  f.Doc->AddText("x", 0, -1);
  // The text shares the marker's line, so the question about item 1 is answered from item 0. Index
  // 2 equals the item count and is already out of bounds.
  marker->SetPageBreakBefore(true);
  EXPECT_TRUE(f.Doc->GetPageBreakBefore(1));
  try {
    f.Doc->GetPageBreakBefore(2);
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Item index is out of bounds");
  }
}

TEST(OptionBits, Setters) {
  TDocFixture f;
  TRPBreakItemInfo line(f.Doc.get());
  // A horizontal line ignores this bit, as it takes a whole line anyway.
  line.SetLineBreakBefore(true);
  EXPECT_FALSE(line.GetLineBreakBefore());
  TRPTextItemInfo text(f.Doc.get());
  text.SetJoinsPrevious(true);
  // A page break can only come before a paragraph, so setting it withdraws the join set just
  // above.
  text.SetPageBreakBefore(true);
  EXPECT_TRUE(text.StartsParagraph());
  EXPECT_TRUE(text.GetPageBreakBefore());
}

TEST(Registry, Kinds) {
  TDocFixture f;
  // An unregistered negative number gives no item, so callers must be ready for null. Numbers from
  // 0 up are text styles and give a text item with that StyleNo.
  EXPECT_EQ(CreateItemByStyleNo(-2, f.Doc.get()), nullptr);
  auto text = Own(CreateItemByStyleNo(7, f.Doc.get()));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(Is<TRPTextItemInfo>(text.get()));
  EXPECT_EQ(text->StyleNo, 7);
  auto tab = Own(CreateItemByStyleNo(rpsnTab, f.Doc.get()));
  EXPECT_TRUE(Is<TRPTabItemInfo>(tab.get()));
}

TEST(Registry, DuplicateRegistration) {
  const char* const msg = "Can't register RichPane item type - this StyleNo is already registered";
  // The registry is shared by the whole program, so it is emptied before the counts below and
  // again at the end.
  UnregisterItemTypes();
  RegisterItemType(-20, &TRPBreakItemInfo::ClassInfo);
  RegisterItemType(-20, &TRPBreakItemInfo::ClassInfo);  // the same class again: nothing happens
  // -20 was taken by the registration above and -5 is in use without any registration here; both
  // are refused for a different class.
  for (Longint styleNo : {-20, -5}) {
    try {
      RegisterItemType(styleNo, &TRPTabItemInfo::ClassInfo);
      FAIL() << styleNo;
    } catch (const ERichPaneError& e) {
      EXPECT_STREQ(e.what(), msg);
    }
  }
  TDocFixture f;
  auto item = Own(CreateItemByStyleNo(-20, f.Doc.get()));
  EXPECT_TRUE(Is<TRPBreakItemInfo>(item.get()));
  EXPECT_EQ(item->StyleNo, -20);
  // The registry keeps one entry per kind, the refused registrations left out.
  RegisterItemType(-30, &TRPTabItemInfo::ClassInfo);
  const std::vector<TRichPaneItemTypeInfo>& kinds = RegisteredItemTypes();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0].StyleNo, -20);
  EXPECT_EQ(kinds[0].ItemClass, &TRPBreakItemInfo::ClassInfo);
  EXPECT_EQ(kinds[1].StyleNo, -30);
  EXPECT_EQ(kinds[1].ItemClass, &TRPTabItemInfo::ClassInfo);
  UnregisterItemTypes();
  EXPECT_TRUE(RegisteredItemTypes().empty());
}

TEST(Registry, DuplicateItemCopiesTagAndCheckpoint) {
  TDocFixture f;
  f.Doc->Options = {rpoTagsArePChars};
  TRPTabItemInfo source(f.Doc.get());
  source.TextStyleNo = 3;
  source.Hint = "hint";
  source.Tag = StringTag("t");
  TRPCPInfo cp;
  cp.Name = "cp";
  source.Checkpoint = &cp;
  auto copy = Own(DuplicateItem(&source, f.Doc.get(), true));
  // The checkpoint is a local variable that the item only borrows, so it is detached before either
  // of them is destroyed.
  source.Checkpoint = nullptr;
  auto* tab = As<TRPTabItemInfo>(copy.get());
  EXPECT_EQ(tab->TextStyleNo, 3);
  EXPECT_EQ(tab->Hint, "hint");
  EXPECT_EQ(TagText(tab->Tag), "t");
  ASSERT_NE(tab->Checkpoint, nullptr);
  EXPECT_EQ(tab->Checkpoint->Name, "cp");
  // The copy has its own checkpoint, which the test frees; the pointer is then cleared so that the
  // copy's destructor does not find it.
  Free(tab->Checkpoint);
  tab->Checkpoint = nullptr;
}

TEST(ExtraProperties, PropertyLines) {
  TDocFixture f;
  TPropertyProbe item(f.Doc.get());
  // Only the first equals sign separates name and value, so a value may contain more of them.
  item.ReadPropertyLine("hint=a=b");
  EXPECT_EQ(item.Hint, "a=b");
  item.ReadPropertyLine("width=abc");
  EXPECT_EQ(item.Width, 0);
  item.ReadPropertyLine("width=42");
  EXPECT_EQ(item.Width, 42);
  item.ReadPropertyLine("Width=1");  // names are case-sensitive
  EXPECT_EQ(item.CustomName, "Width");
  // A line without an equals sign is skipped altogether, so the probe still holds the name from
  // the line before.
  item.ReadPropertyLine("no equals sign");
  EXPECT_EQ(item.CustomName, "Width");
  EXPECT_EQ(FindItemIntPropertyId("visible"), 14);
  EXPECT_EQ(FindItemStrPropertyId("filename"), 3);
  EXPECT_EQ(FindItemStrPropertyId(""), 0);
}

TEST(WordPainters, InsertAfterMarkedWord) {
  TDocFixture f;
  TRPTextItemInfo item(f.Doc.get());
  item.AddMisspelling(1, 4);  // "abcd" at 1..4
  // Offsets count from 1, so 5 is the place right after "abcd". A letter there makes the word
  // longer, and the old mark no longer fits it.
  EXPECT_TRUE(item.AdjustWordPaintersOnInsert(5, 'x', f.Doc.get()));
  EXPECT_TRUE(item.WordPaintList.empty());  // a letter right after the word removes the mark
  item.AddMisspelling(1, 4);
  item.AdjustWordPaintersOnInsert(5, ' ', f.Doc.get());
  ASSERT_EQ(item.WordPaintList.size(), 1u);  // a space keeps it
  EXPECT_TRUE(item.IsMisspelledAt(4));
  EXPECT_FALSE(item.IsMisspelledAt(5));
  Longint start = 0, len = 0;
  // A caret at 5 touches the end of the word and still finds it, although no marked character
  // stands at 5.
  EXPECT_TRUE(item.GetMisspellingAt(5, start, len));
  EXPECT_EQ(start, 1);
}

TEST(ItemText, WideRoundTripThroughUnicodeStyle) {
  TDocFixture f;
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  const std::u16string text = u"abc \u4E2D\u6587 \U0001F600";
  f.Doc->AddTextWTag(text, 0, 0, TRPTag());
  EXPECT_TRUE(f.Doc->GetItem(0)->IsUnicode());
  EXPECT_EQ(f.Doc->GetItemTextW(0), text);
  // Lengths count UTF-16 units: 4 + 2 + 1 and 2 for the pair make 9.
  EXPECT_EQ(f.Doc->GetItemLength(0), static_cast<int>(text.size()));
  // Stepping treats the surrogate pair as one character.
  const int last = static_cast<int>(text.size()) - 1;
  EXPECT_EQ(f.Doc->NextCharOffset(f.Doc->GetItemText(0), 0, last), last + 2);
  EXPECT_EQ(f.Doc->PrevCharOffset(f.Doc->GetItemText(0), 0, last + 2), last);
}

// Three bytes cannot be split into two-byte units, so the conversion raises instead of dropping
// the last one.
TEST(ItemText, OddUnicodeLengthRaises) {
  try {
    RawUnicodeToAnsi("abc", 0);
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Can't perform Unicode operation");
  }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(ItemText, StyleLocaleAndInsertingNotice) {
  test::TDocFixture f;
  f.Style->TextStyles()->GetItem(1)->Charset = 134;  // GB2312
  EXPECT_EQ(f.Doc->GetTextStyleLocale(1), 3076u);
  // -1 is no index into the text styles, so it must be answered with a fallback and not looked up.
  EXPECT_EQ(f.Doc->GetTextStyleLocale(-1), 1024u);
  f.Doc->AddText("a", 0, 0);
  auto target = Own(test::TDocFixture::MakeDoc(f.Style.get()));
  f.Doc->NotifyItemsInserting(target.get());  // the base items keep their texts
  EXPECT_EQ(f.Doc->GetItemText(0), "a");
}

}  // namespace
}  // namespace tk
