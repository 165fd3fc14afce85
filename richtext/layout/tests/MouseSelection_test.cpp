// Mouse selection in a viewer document laid out with fixed-width fonts (10 pixels a character, lines of
// 16 pixels, margins of 5): characters, words, paragraphs and lines, forwards and backwards, the selected
// text, and the selection over items that are not text.
#include <gtest/gtest.h>

#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk {
namespace {

using test::ViewerFixture;

// The client x of the caret boundary before character `offs` (1-based) of a line's first run.
Longint X(Longint offs) { return 5 + 10 * (offs - 1); }
constexpr Longint kLine1 = 10;  // a y inside the first line (5..21)
constexpr Longint kLine2 = 25;  // inside the second (21..37)

// One step of the mouse: a press (with or without Shift), a move with the button held, a release.
struct Step {
  char Kind;  // 'P' press, 'S' press with Shift, 'M' move, 'R' release
  Longint X, Y;
};

// Feeds the steps to the document in order, using the left button throughout. A list may end
// without 'R', which leaves the button held, so a test can look at the selection in the middle of
// a drag. The document keeps its mouse state between calls, so a second call goes on from where
// the first one stopped.
void Drive(ViewerFixture& f, const std::vector<Step>& steps) {
  for (const Step& s : steps) switch (s.Kind) {
      case 'P':
        f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, s.X, s.Y);
        break;
      case 'S':
        f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft | rpmsShift, s.X, s.Y);
        break;
      case 'M':
        f.Doc->MouseMove(rpmsLeft, s.X, s.Y);
        break;
      case 'R':
        // The shift state is 0 because the button is already up when a release is reported.
        f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, s.X, s.Y);
        break;
    }
}

AnsiString SelText(TCustomRPFormattedData& doc) {
  AnsiString text;
  doc.GetSelText(false, text);
  return text;
}

// "hello world" and "second line", one paragraph each, one line each.
struct TwoParagraphs : ViewerFixture {
  // Options and selection mode are set before Format, so the document is ready for the mouse once
  // constructed. Both texts have 11 characters, so their caret offsets run from 1 to 12, and item
  // 1 lies on the second line.
  explicit TwoParagraphs(TRPSelectionMode mode) {
    Host.Options = TRPOptions{rpoAllowSelection};
    Style->SelectionMode = mode;
    Doc->AddText("hello world", 0, 0);
    Doc->AddText("second line", 0, 0);
    Format();
  }
};

TEST(MouseSelection, SelectsByCharactersWordsParagraphsAndLines) {
  struct Case {
    const char* Name;
    TRPSelectionMode Mode;
    std::vector<Step> Steps;
    const char* Text;
    bool Backward;  // the stored end lies before the anchor
  };
  // The texts follow from the caret boundaries. X(2) = 15 and X(5) = 45 enclose characters 2 to 4
  // of "hello world", "ell". In word mode a press at X(3) lies in "hello" and a move to X(9) in
  // "world", so both words are taken whole; going back to X(2) leaves the one character between
  // offsets 2 and 3, "e". In the backward word case the anchor moves to the end of "second", so
  // that the word pressed on stays selected. The margin cases press at x = 1, left of the text's
  // start at 5.
  const Case cases[] = {
      {"characters forwards", rpsmChar, {{'P', X(2), kLine1}, {'M', X(5), kLine1}}, "ell", false},
      {"characters backwards", rpsmChar, {{'P', X(5), kLine1}, {'M', X(2), kLine1}}, "ell", true},
      {"across paragraphs: CR LF between them",
       rpsmChar,
       {{'P', X(7), kLine1}, {'M', X(3), kLine2}, {'R', X(3), kLine2}},
       "world\r\nse",
       false},
      {"the pointer outside the area is clamped to it",
       rpsmChar,
       {{'P', X(8), kLine2}, {'M', 900, kLine2}},
       "line",
       false},
      {"words: from the start of the first to the end of the word under the pointer",
       rpsmWord,
       {{'P', X(3), kLine1}, {'M', X(9), kLine1}},
       "hello world",
       false},
      {"words: back inside the first word selects characters from the press",
       rpsmWord,
       {{'P', X(3), kLine1}, {'M', X(9), kLine1}, {'M', X(2), kLine1}},
       "e",
       true},
      {"words: a press on a delimiter selects characters",
       rpsmWord,
       {{'P', X(6), kLine1}, {'M', X(9), kLine1}},
       " wo",
       false},
      {"words backwards into the paragraph before",
       rpsmWord,
       {{'P', X(3), kLine2}, {'M', X(9), kLine1}, {'R', X(9), kLine1}},
       "world\r\nsecond",
       true},
      {"paragraphs: inside one paragraph by characters",
       rpsmParagraph,
       {{'P', X(2), kLine1}, {'M', X(5), kLine1}},
       "ell",
       false},
      {"paragraphs: spanning two takes both whole",
       rpsmParagraph,
       {{'P', X(3), kLine1}, {'M', X(3), kLine2}},
       "hello world\r\nsecond line",
       false},
      {"a press left of the margin selects the line",
       rpsmChar,
       {{'P', 1, kLine1}, {'R', 1, kLine1}},
       "hello world",
       false},
      {"dragging down from the margin adds whole lines",
       rpsmChar,
       {{'P', 1, kLine1}, {'M', 50, kLine2}},
       "hello world\r\nsecond line",
       false},
      {"Shift extends a selection from its anchor",
       rpsmChar,
       {{'P', X(2), kLine1},
        {'M', X(3), kLine1},
        {'R', X(3), kLine1},
        {'S', X(5), kLine1},
        {'R', X(5), kLine1}},
       "ell",
       false},
      {"Shift after a click starts afresh: a viewer keeps no caret",
       rpsmChar,
       {{'P', X(2), kLine1}, {'R', X(2), kLine1}, {'S', X(5), kLine1}, {'R', X(5), kLine1}},
       "",
       false},
      {"a click selects nothing", rpsmWord, {{'P', X(3), kLine1}, {'R', X(3), kLine1}}, "", false},
  };
  for (const Case& c : cases) {
    // A new document for each case keeps the selection and button state of one from reaching the
    // next; several cases end with the button still held.
    TwoParagraphs f(c.Mode);
    Drive(f, c.Steps);
    EXPECT_EQ(SelText(*f.Doc), c.Text) << c.Name;
    // An empty expected text also means that no selection may be reported, so a collapsed one must
    // count as none.
    EXPECT_EQ(f.Doc->SelectionExists(false, false), *c.Text != 0) << c.Name;
    if (*c.Text) {
      int s, e;
      Longint so, eo;
      // The last argument false asks for the bounds as stored, anchor first, without sorting them;
      // otherwise the direction would be lost.
      f.Doc->GetDrawSelectionBounds(s, e, so, eo, false);
      // Compares the draw item first and the offset within it second. For "characters backwards"
      // both ends are in draw item 0 with so = 5 and eo = 2, so the end lies before the anchor.
      EXPECT_EQ(e < s || (e == s && eo < so), c.Backward) << c.Name;
    }
  }
}

TEST(MouseSelection, WordsAcrossWrappedLines) {
  ViewerFixture f;
  f.Host.Options = TRPOptions{rpoAllowSelection};
  // The space at the wrap belongs to neither line's draw item, yet it must still appear in the
  // selected text between "bbb" and "ccc".
  f.Host.Flags = rpdfTrimSpaces;
  f.Host.ClientWidth = 85;  // 75 pixels of text: "aaa bbb" and "ccc ddd"
  f.Doc->AddText("aaa bbb ccc ddd", 0, 0);
  f.Format();
  ASSERT_EQ(f.Doc->DrawItems.Count(), 2);
  // Offset 6 is inside "bbb" on the first line and inside "ddd" on the second, so word mode must
  // widen the selection at both ends.
  Drive(f, {{'P', X(6), kLine1}, {'M', X(6), kLine2}, {'R', X(6), kLine2}});
  EXPECT_EQ(SelText(*f.Doc), "bbb ccc ddd");
  int s, e;
  Longint so, eo;
  f.Doc->GetSelBounds(s, so, e, eo, true);
  // These are offsets in the whole item, not in a draw item: "bbb" begins at character 5 of the
  // 15, and the end is 16 although the second line holds seven characters.
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{0, 5, 0, 16}));
  EXPECT_EQ(f.Host.Selects, 1);  // once, at the release
}

// A picture-like item: 20 × 10 pixels, with a picture of its own.
class TPictureLike : public TRPRectItemInfo {
 public:
  explicit TPictureLike(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnPicture; }
  Longint GetWidth() const override { return 20; }
  Longint GetHeight() const override { return 10; }
  // Only compared, never drawn.
  TPicture* GetPicture() const override {
    // The item's own address is non-null and unique to it, which is enough to tell it from nullptr
    // or another item. No TPicture lies behind the pointer, so it must not be dereferenced.
    return reinterpret_cast<TPicture*>(const_cast<TPictureLike*>(this));
  }
};

TEST(MouseSelection, OverItemsThatAreNotText) {
  ViewerFixture f;
  f.Host.Options = TRPOptions{rpoAllowSelection};
  f.Style->SelectionMode = rpsmChar;
  f.Doc->AddText("ab", 0, 0);
  auto* picture = Create<TPictureLike>(f.Doc.get());
  // As with the -1 passed to AddText, the item continues the paragraph, so all three items share
  // one line.
  picture->ParaNo = -1;
  f.Doc->AddItem("", picture);
  f.Doc->AddText("cd", 0, -1);
  f.Format();
  // "ab" at 5..25, the picture at 25..45, "cd" at 45..65.
  Drive(f, {{'P', X(1), kLine1}, {'M', 65, kLine1}});
  // The picture lies inside the selection but adds no characters to its text.
  EXPECT_EQ(SelText(*f.Doc), "abcd");
  struct Case {
    const char* Name;
    int S;
    Longint SO;
    int E;
    Longint EO;
    bool Picture;
  };
  // An item that is not text has offset 0 before it and 1 after it, while text offsets run from 1
  // to length + 1. So (0, 3) is the end of "ab" and (2, 1) the start of "cd": a selection from one
  // to the other holds the picture alone. Moving an end by one, to (0, 2) or (2, 2), adds a
  // character and the picture is no longer the sole content.
  const Case cases[] = {
      {"the picture alone", 1, 0, 1, 1, true},
      {"with the empty ends of its neighbours", 0, 3, 2, 1, true},
      {"backwards", 1, 1, 1, 0, true},
      {"the picture and one character", 0, 3, 2, 2, false},
      {"one character and the picture", 0, 2, 1, 1, false},
      {"nothing of the next item", 0, 1, 1, 0, false},
      {"text only", 0, 1, 0, 3, false},
  };
  for (const Case& c : cases) {
    f.Doc->SetSelectionBounds(c.S, c.SO, c.E, c.EO);
    EXPECT_EQ(f.Doc->GetSelectedImage(), c.Picture ? picture->GetPicture() : nullptr) << c.Name;
  }
}

// The first argument of SelectionExists decides whether asking changes anything. With false a
// collapsed selection is reported as none but stays stored; with true it is dropped, the start
// becomes -1 and the host is notified once.
TEST(MouseSelection, CollapsedSelectionsAreDroppedOnlyWhenNormalizing) {
  TwoParagraphs f(rpsmChar);
  f.Doc->SetSelectionBounds(0, 3, 0, 3);
  // Taken after SetSelectionBounds, so that the checks below count just the notifications made by
  // SelectionExists.
  const int selects = f.Host.Selects;
  EXPECT_FALSE(f.Doc->SelectionExists(false, false));
  EXPECT_EQ(f.Doc->SelStartDrawItem, 0);
  EXPECT_EQ(f.Host.Selects, selects);
  EXPECT_FALSE(f.Doc->SelectionExists(true, false));
  EXPECT_EQ(f.Doc->SelStartDrawItem, -1);
  EXPECT_EQ(f.Host.Selects, selects + 1);
  // Offsets outside the items are clamped into them; item numbers past the end mean the last item.
  f.Doc->SetSelectionBounds(0, -4, 7, 99);
  int s, e;
  Longint so, eo;
  f.Doc->GetSelBounds(s, so, e, eo, true);
  // Offset -4 becomes 1, item 7 becomes the last item, 1, and offset 99 becomes 12, the end of its
  // 11 characters.
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{0, 1, 1, 12}));
  EXPECT_TRUE(f.Doc->IsInSelection(1, 12));
  // A query is not clamped as the bounds are: item 5 does not exist and is outside, while the end
  // offset 12 itself counts as inside.
  EXPECT_FALSE(f.Doc->IsInSelection(5, 1));
}

TEST(MouseSelection, RightClickKeepsOrCollapsesTheSelection) {
  TwoParagraphs f(rpsmChar);
  // Replaces the whole option set made by the constructor, so rpoAllowSelection has to be
  // repeated.
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoRClickDeselects};
  Drive(f, {{'P', X(2), kLine1}, {'M', X(6), kLine1}, {'R', X(6), kLine1}});
  // X(4) lies within the selected range 2 to 6, so the selection is kept. The next release is on
  // the second line, outside it.
  f.Doc->MouseUp(TRPMouseButton::mbRight, 0, X(4), kLine1);
  EXPECT_EQ(SelText(*f.Doc), "ello");
  f.Doc->MouseUp(TRPMouseButton::mbRight, 0, X(3), kLine2);
  EXPECT_FALSE(f.Doc->SelectionExists(false, false));
  int s, e;
  Longint so, eo;
  f.Doc->GetSelBounds(s, so, e, eo, false);
  // The selection collapses to the clicked point, item 1 offset 3, rather than being cleared to
  // -1.
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{1, 3, 1, 3}));
}

TEST(MouseSelection, DoubleClickSelectsTheWord) {
  struct Case {
    const char* Name;
    Longint X;
    const char* Selected;
    const char* Reported;
  };
  // The space is character 6 and covers x from 55 to 65. The 2 added pixels put the click at 57,
  // within the space instead of on its boundary with "hello".
  const Case cases[] = {
      {"inside a word", X(8), "world", "world/0"},
      {"on a delimiter: an empty word", X(6) + 2, "", "/0"},
  };
  for (const Case& c : cases) {
    TwoParagraphs f(rpsmWord);
    f.Host.Options = TRPOptions{rpoAllowSelection, rpoDblClickSelectsWord};
    f.Host.OnRPDblClick = true;
    // DblClick takes no coordinates and relies on the host's cursor position, so this must be the
    // same point as the client coordinates of the presses, shifted by the screen origin.
    f.Host.MouseScreenPos = {f.Host.ScreenOrigin.X + c.X, f.Host.ScreenOrigin.Y + kLine1};
    // A double click arrives as a full single click, a second press marked rpmsDouble, DblClick,
    // and then the last release. The calls keep that order, and the word must still be selected
    // after the final release.
    Drive(f, {{'P', c.X, kLine1}, {'R', c.X, kLine1}});
    f.Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft | rpmsDouble, c.X, kLine1);
    f.Doc->DblClick();
    f.Doc->MouseUp(TRPMouseButton::mbLeft, 0, c.X, kLine1);
    EXPECT_EQ(SelText(*f.Doc), c.Selected) << c.Name;
    EXPECT_EQ(f.Host.DblClicks, std::vector<std::string>{c.Reported}) << c.Name;
  }
}

TEST(MouseSelection, PressInsideTheSelectionStartsADragOrCollapsesIt) {
  TwoParagraphs f(rpsmChar);
  Drive(f, {{'P', X(2), kLine1}, {'M', X(8), kLine1}, {'R', X(8), kLine1}});
  // Offset 4 is inside the selected range 2 to 8, so the press asks the host for a drag instead of
  // starting a new selection.
  Drive(f, {{'P', X(4), kLine1}});
  EXPECT_EQ(f.Host.DragStarts, 1);
  EXPECT_TRUE(f.Doc->State & rpstDragPending);
  EXPECT_EQ(SelText(*f.Doc), "ello w");  // untouched until the posted message runs
  // Without a drop source nothing is dragged: the press was a click, released at the cursor.
  f.Host.MouseScreenPos = {f.Host.ScreenOrigin.X + X(5), f.Host.ScreenOrigin.Y + kLine1};
  f.Doc->DoDragDrop();
  EXPECT_FALSE(f.Doc->State & (rpstDragPending | rpstDragMayDelete | rpstDragButtonNotSeen));
  EXPECT_FALSE(f.Doc->SelectionExists(false, false));
  // The caret lands at the cursor's offset, 5, and not at the 4 where the button was pressed.
  EXPECT_EQ(f.Doc->SelEndOffs, 5);
  // A message that no press posted does nothing.
  f.Doc->SetSelectionBounds(0, 2, 0, 8);
  f.Doc->DoDragDrop();
  EXPECT_EQ(SelText(*f.Doc), "ello w");
  // With dragging forbidden, the press selects.
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoDisallowDrag};
  Drive(f, {{'P', X(4), kLine1}, {'R', X(4), kLine1}});
  // Still 1 from the first press: this one started no drag.
  EXPECT_EQ(f.Host.DragStarts, 1);
  EXPECT_FALSE(f.Doc->SelectionExists(false, false));
}

TEST(MouseSelection, DrawItemPredicates) {
  ViewerFixture f;
  f.Host.Flags = rpdfTrimSpaces;
  f.Host.ClientWidth = 85;
  f.Doc->AddText("aaa bbb ccc", 0, 0);  // wraps after "aaa bbb"
  f.Doc->AddText("x", 0, -1);           // continues the line of "ccc"
  f.Doc->AddText("yy", 0, 0);
  f.Format();
  // The table below indexes draw items 0 to 3, so a different count must stop the test here.
  ASSERT_EQ(f.Doc->DrawItems.Count(), 4);
  struct Case {
    int N;
    bool StartsParagraph, StartsItem, StartsNewLine, EndsParagraph, StartsLine, EndsWrappedLine, SkipsChars;
  };
  // The draw items are "aaa bbb", "ccc", "x" and "yy". Draw item 1 tells the two line predicates
  // apart: it starts a line, but by wrapping, so DrawItemStartsNewLine is false. Draw item 0 skips
  // characters because the space at the wrap is trimmed.
  const Case cases[] = {
      {0, true, true, true, false, true, true, true},
      {1, false, false, false, false, true, false, false},
      {2, false, true, false, true, false, false, false},
      {3, true, true, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Doc->DrawItemStartsParagraph(c.N), c.StartsParagraph) << c.N;
    EXPECT_EQ(f.Doc->DrawItemStartsItem(c.N), c.StartsItem) << c.N;
    EXPECT_EQ(f.Doc->DrawItemStartsNewLine(c.N), c.StartsNewLine) << c.N;
    EXPECT_EQ(f.Doc->DrawItemEndsParagraph(c.N), c.EndsParagraph) << c.N;
    EXPECT_EQ(f.Doc->DrawItemStartsLine(c.N), c.StartsLine) << c.N;
    EXPECT_EQ(f.Doc->DrawItemEndsWrappedLine(c.N), c.EndsWrappedLine) << c.N;
    EXPECT_EQ(f.Doc->DrawItemSkipsChars(c.N), c.SkipsChars) << c.N;
  }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(SelectionQueries, PointsSearchStartsAndSelectingInOneItem) {
  TwoParagraphs f(rpsmChar);
  // Offset 7 and length 5 cover 7 to 12. Made backwards, the stored start is 12 and the stored end
  // 7, as the unsorted bounds below show.
  f.Doc->SelectInItem(0, 7, 5, true);  // "world", made backwards
  EXPECT_EQ(SelText(*f.Doc), "world");
  int s, e;
  Longint so, eo;
  f.Doc->GetSelBounds(s, so, e, eo, false);
  EXPECT_EQ((std::vector<Longint>{s, so, e, eo}), (std::vector<Longint>{0, 12, 0, 7}));
  struct Case {
    Longint DrawOffs;
    bool Inside;
  };
  // Both ends count as inside: 7 and 12 belong to the selection, 6 does not.
  for (const Case& c : {Case{6, false}, {7, true}, {12, true}, {9, true}})
    EXPECT_EQ(f.Doc->IsPointInSelection(0, c.DrawOffs), c.Inside) << c.DrawOffs;
  EXPECT_FALSE(f.Doc->SelectionSpansParagraphs());
  // The search goes on from the stored end, which is not the later bound here.
  int item;
  Longint offs;
  f.Doc->GetSearchStart(true, item, offs);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(offs, 7);
  f.Doc->Deselect(nullptr, false);
  f.Doc->GetSearchStart(true, item, offs);
  // With no selection, a forward search begins at the first character of the first item.
  EXPECT_EQ((std::vector<Longint>{item, offs}), (std::vector<Longint>{0, 1}));
  f.Doc->GetSearchStart(false, item, offs);
  // A backward search begins in the last item at 13, one more than the caret offset 12 after its
  // 11 characters.
  EXPECT_EQ((std::vector<Longint>{item, offs}), (std::vector<Longint>{1, 13}));
}

}  // namespace
}  // namespace tk
