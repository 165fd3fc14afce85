// The item resizer: its drag arithmetic, handles and cursors, and the editing document's side (a click
// selects a resizable item and shows the handles; a drag resizes it as one undo step; Escape cancels).
#include "richtext/editing/ItemResizer.h"

#include <gtest/gtest.h>

#include <functional>

#include "richtext/editing/tests/EditCases.h"
#include "richtext/layout/DrawLines.h"

namespace tk::test {
namespace {

// A picture of W × H pixels whose size is its "width" and "height" properties, as a picture's is.
class TSizedPicture : public TRPRectItemInfo {
 public:
  explicit TSizedPicture(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnPicture; }
  Longint W = 100, H = 50;
  bool Resizable = true;
  // The size in the layout includes the spacing on both sides, while the properties below give the
  // bare picture: with W = 100 and a spacing of 5 this is 110.
  Longint GetWidth() const override { return W + 2 * Spacing; }
  Longint GetHeight() const override { return H + 2 * Spacing; }
  bool GetBoolProperty(TRPItemBoolProperty p) const override {
    // The tests switch this off to get a picture that must not show handles.
    if (p == TRPItemBoolProperty::ibpResizable) return Resizable;
    return TRPRectItemInfo::GetBoolProperty(p);
  }
  bool GetIntProperty(int id, Longint& v) const override {
    if (id == 3 || id == 4) {
      v = id == 3 ? W : H;
      return true;
    }
    return TRPRectItemInfo::GetIntProperty(id, v);
  }
  // Writes the same two fields that GetIntProperty reads, so a resize made through the properties
  // can be read from W and H. Other identifiers go to the base class.
  bool SetIntProperty(int id, Longint v) override {
    if (id == 3 || id == 4) {
      (id == 3 ? W : H) = v;
      return true;
    }
    return TRPRectItemInfo::SetIntProperty(id, v);
  }
};

// Presses handle h where it is drawn and moves it so that its base point (the corner or side middle it
// stands for) lands on (bx, by) of the item.
TRect Drag(TRPItemResizer& r, int h, Longint bx, Longint by, Word shift) {
  // Base points in halves of the width and height: 0 is left or top, 1 the middle, 2 right or
  // bottom. Handles 0 to 3 are the corners clockwise from the top left, 4 to 7 the sides clockwise
  // from the top.
  static constexpr int kBaseX[] = {0, 2, 2, 0, 1, 2, 1, 0}, kBaseY[] = {0, 0, 2, 2, 0, 1, 2, 1};
  const TRect& d = r.Place();
  const TPoint p = r.GetHandlePoint(h);
  EXPECT_TRUE(r.StartDrag(d.Left + p.X, d.Top + p.Y, 0, 0));
  EXPECT_EQ(r.DraggedHandle(), h);
  // A handle is not drawn exactly on its base point. For handle 2 of a 100 × 50 item the point is
  // (97, 47) and the base (100, 50), so gx and gy are -3. Adding them to the target keeps the grip
  // under the mouse; without them the results would be 3 pixels off.
  const Longint gx = p.X - kBaseX[h] * r.Width() / 2, gy = p.Y - kBaseY[h] * r.Height() / 2;
  r.DragTo(shift, d.Left + bx + gx, d.Top + by + gy, 0, 0);
  // The drag is still running on return, so the caller can choose between EndDrag and CancelDrag.
  return r.DragRect();
}

TEST(ItemResizer, DragTable) {
  struct Case {
    const char* Name;
    Longint Spacing;
    int Handle;
    Longint BX, BY;  // where the handle's base point is dragged to, relative to the item
    // Traced for Ctrl on the right side: moving it from 100 to 150 moves the left side from 0 to
    // -50. With the left side dragged to 80 the right one goes to 20, past it, so the right stays
    // at 20 and the left stops at 18.
    Word Shift;
    // Relative to the item's old top-left corner, so growing to the left or upwards gives negative
    // numbers.
    TRect Expected;
  };
  // For a corner, both scales are worked out and the larger is used: (200, 60) gives 2 and 1.2, so
  // 100 × 50 becomes 200 × 100. Handle 0 holds the bottom-right corner at (100, 50), so the same
  // scale puts the top at -50, though the mouse is at 25. With a spacing of 5 the item is 110 ×
  // 60, and dragging to 210 leaves 200 for the picture, scale 2, hence 210 × 110.
  const Case cases[] = {
      {"the corner keeps the ratio", 0, 2, 200, 60, 0, {0, 0, 200, 100}},
      {"the corner follows the larger scale", 0, 2, 120, 100, 0, {0, 0, 200, 100}},
      {"the top-left corner moves the top", 0, 0, -100, 25, 0, {-100, -50, 100, 50}},
      {"a side handle keeps the other side", 0, 5, 150, 25, 0, {0, 0, 150, 50}},
      {"Shift makes a side handle keep the ratio", 0, 5, 150, 25, rpmsShift, {0, 0, 150, 75}},
      {"Ctrl widens both sides alike", 0, 5, 150, 25, rpmsCtrl, {-50, 0, 150, 50}},
      {"Ctrl with the corner grows about the centre", 0, 2, 150, 50, rpmsCtrl, {-50, -25, 150, 75}},
      {"the left side past the right stops at 2", 0, 7, 300, 25, 0, {98, 0, 100, 50}},
      {"the bottom past the top stops at 2", 0, 6, 50, -40, 0, {0, 0, 100, 2}},
      {"Ctrl past the centre stays 2 wide", 0, 7, 80, 25, rpmsCtrl, {18, 0, 20, 50}},
      {"the ratio is the picture's, not its border's", 5, 2, 210, 60, 0, {0, 0, 210, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TSizedPicture item(nullptr);
    item.Spacing = c.Spacing;
    // The place is not at the origin, so mixing up document and item coordinates would show in the
    // results.
    TRPDrawLineInfo d(40, 30, item.GetWidth(), item.GetHeight(), 0, true);
    TRPItemResizer r(d, 0, item);
    EXPECT_EQ(Drag(r, c.Handle, c.BX, c.BY, c.Shift), c.Expected);
    r.EndDrag();
    EXPECT_EQ(r.Width(), c.Expected.Right - c.Expected.Left);
    EXPECT_EQ(r.Height(), c.Expected.Bottom - c.Expected.Top);
    EXPECT_FALSE(r.Dragging());
  }
}

TEST(ItemResizer, CancelledDragKeepsTheSize) {
  TSizedPicture item(nullptr);
  TRPDrawLineInfo d(0, 0, 100, 50, 0, true);
  TRPItemResizer r(d, 0, item);
  Drag(r, 2, 300, 300, 0);
  // Must come before EndDrag, which would otherwise take over the dragged rectangle as the new
  // size.
  r.CancelDrag();
  EXPECT_TRUE(r.Cancelled());
  r.EndDrag();
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
}

// A handle's point lies 3 pixels from its base point, towards the inside or the outside of the
// item according to HandlesOutside. The item is 100 × 50, so the right handles are at 97 or 103
// and the bottom ones at 47 or 53.
TEST(ItemResizer, HandlesAndCursors) {
  TSizedPicture item(nullptr);
  TRPDrawLineInfo d(40, 30, 100, 50, 0, true);
  TRPItemResizer r(d, 0, item);
  struct Case {
    int Handle;
    TPoint Inside, Outside;
    TCursor Cursor;
  };
  const Case cases[] = {
      {0, {3, 3}, {-3, -3}, rpcrSizeNWSE},    {1, {97, 3}, {103, -3}, rpcrSizeNESW},
      {2, {97, 47}, {103, 53}, rpcrSizeNWSE}, {3, {3, 47}, {-3, 53}, rpcrSizeNESW},
      {4, {50, 3}, {50, -3}, rpcrSizeNS},     {5, {97, 25}, {103, 25}, rpcrSizeWE},
      {6, {50, 47}, {50, 53}, rpcrSizeNS},    {7, {3, 25}, {-3, 25}, rpcrSizeWE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Handle);
    r.HandlesOutside = false;
    EXPECT_EQ(r.GetHandlePoint(c.Handle), c.Inside);
    EXPECT_EQ(TRPItemResizer::GetHandleCursor(c.Handle), c.Cursor);
    // Handle numbers start at 0, so -1 shows whether HitTest has set the number. The call tests a
    // point 3 pixels off the handle's centre each way, which must still hit, and passes the
    // vertical scroll before the horizontal one.
    int h = -1;
    // Scrolled by (10, 20): the client point is the document point less the scroll.
    EXPECT_TRUE(r.HitTest(40 + c.Inside.X - 10 + 3, 30 + c.Inside.Y - 20 - 3, h, 20, 10));
    EXPECT_EQ(h, c.Handle);
    r.HandlesOutside = true;
    EXPECT_EQ(r.GetHandlePoint(c.Handle), c.Outside);
  }
  int h;
  EXPECT_FALSE(r.HitTest(40 + 20, 30 + 20, h, 0, 0));  // inside the picture, off the handles
  // An item 10 pixels wide draws its handles outside whatever the mode.
  TRPDrawLineInfo narrow(0, 0, 10, 50, 0, true);
  TRPItemResizer n(narrow, 0, item);
  // HandlesOutside is not set on this resizer. Inside, the left and right handles would be at 3
  // and 7, just 4 pixels apart.
  EXPECT_EQ(n.GetHandlePoint(0), (TPoint{-3, -3}));
}

// An editing document with "ab", a 100 × 50 picture and "cd" in one paragraph.
struct ResizeFixture : TActionFixture {
  TSizedPicture* Picture;
  ResizeFixture(Longint spacing = 0) {
    Style->SelectionMode = rpsmChar;
    Host.Options = TRPOptions{rpoAllowSelection};
    Doc->AddText("ab", 0, 0);
    Picture = Create<TSizedPicture>(Doc.get());
    Picture->Spacing = spacing;
    // -1 continues the paragraph of the item before, so the document has one paragraph with "ab"
    // as item 0, the picture as 1 and "cd" as 2.
    Picture->ParaNo = -1;
    Doc->AddItem("", Picture);
    Doc->AddText("cd", 0, -1);
    Format();
  }
  // Looked up on every call, because a resize lays the document out again and an earlier reference
  // should not be used after it.
  const TRPDrawLineInfo& PictureDrawItem() { return *Doc->DrawItems[Doc->GetItemFirstDrawItem(1)]; }
  void Click(Longint x, Longint y) {
    Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, x, y);
    Doc->MouseUp(TRPMouseButton::mbLeft, 0, x, y);
  }
  void ClickPicture() {
    const TRPDrawLineInfo& d = PictureDrawItem();
    // This point is well away from the eight handles, so the click selects the picture and can't
    // start a drag.
    Click(d.Left + 30, d.Top + 20);
  }
  // Drags the bottom-right handle by (dx, dy).
  void DragCorner(Longint dx, Longint dy, bool escape = false) {
    const TRPDrawLineInfo& d = PictureDrawItem();
    // The centre of handle 2 when the handles are drawn inside. A picture must have been clicked
    // first, or there is no handle here to press.
    const Longint x = d.Right() - 3, y = d.Bottom() - 3;
    Doc->MouseDown(TRPMouseButton::mbLeft, rpmsLeft, x, y);
    Doc->MouseMove(rpmsLeft, x + dx, y + dy);
    if (escape) {
      // The cancel comes while the button is still down. The release that follows must then not
      // resize anything.
      EXPECT_TRUE(Doc->CancelResize());
    }
    Doc->MouseUp(TRPMouseButton::mbLeft, 0, x + dx, y + dy);
  }
};

TEST(EditResizer, ClickShowsHandlesAndDragResizesInOneUndoStep) {
  ResizeFixture f;
  EXPECT_EQ(f.Doc->ItemResizer, nullptr);
  f.ClickPicture();
  EXPECT_EQ(f.Doc->GetSelectedWholeItem(), 1);
  ASSERT_NE(f.Doc->ItemResizer, nullptr);
  EXPECT_EQ(f.Doc->ItemResizer->ItemNo(), 1);
  int h;
  const TRPDrawLineInfo& d = f.PictureDrawItem();
  ASSERT_TRUE(f.Doc->HitTestResizer(d.Right() - 3, d.Bottom() - 3, h));
  EXPECT_EQ(h, 2);
  // No button is down: hovering over the handle is enough to change the cursor.
  f.Doc->MouseMove(0, d.Right() - 3, d.Bottom() - 3);
  EXPECT_EQ(f.Host.Cursor, rpcrSizeNWSE);

  const std::string before = Dump(*f.Doc);
  const int changes = f.Host.Changes;
  // The corner goes to (200, 60). The horizontal scale 2 is the larger, so the height becomes 100
  // and not 60.
  f.DragCorner(100, 10);
  EXPECT_EQ(f.Picture->W, 200);
  EXPECT_EQ(f.Picture->H, 100);
  // The draw item is fetched again to see that the new width has reached the layout and not just
  // the picture's property.
  EXPECT_EQ(f.PictureDrawItem().Width, 200);
  EXPECT_EQ(f.Host.Changes, changes + 1);
  EXPECT_EQ(f.Host.Cursor, 0);  // the cursor before the handle's
  EXPECT_EQ(f.Doc->UndoList->Count(), 1);
  f.Doc->UndoList->Undo(f.Doc.get());
  EXPECT_EQ(Dump(*f.Doc), before);
  EXPECT_EQ(f.Picture->W, 100);
  EXPECT_EQ(f.Picture->H, 50);
}

TEST(EditResizer, EscapeCancelsTheDrag) {
  ResizeFixture f;
  f.ClickPicture();
  ASSERT_NE(f.Doc->ItemResizer, nullptr);
  EXPECT_FALSE(f.Doc->CancelResize());  // no drag runs
  f.DragCorner(100, 10, true);
  EXPECT_EQ(f.Picture->W, 100);
  EXPECT_EQ(f.Picture->H, 50);
  EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  EXPECT_FALSE(f.Doc->XorVisible);
}

TEST(EditResizer, SpacingIsTakenOffAndTheSizeIsAtLeastOne) {
  {
    ResizeFixture f(5);
    f.ClickPicture();
    ASSERT_NE(f.Doc->ItemResizer, nullptr);
    // The spacing is taken off both sides again before the size is stored: 210 - 10 = 200 and 110
    // - 10 = 100.
    f.DragCorner(100, 0);  // 110 × 60 to 210 × 110
    EXPECT_EQ(f.Picture->W, 200);
    EXPECT_EQ(f.Picture->H, 100);
  }
  {
    ResizeFixture f(5);
    f.ClickPicture();
    // 2 - 10 would be -8, so the stored size is raised to 1.
    f.DragCorner(-200, -200);  // the rectangle stops at 2 × 2, less the spacing
    EXPECT_EQ(f.Picture->W, 1);
    EXPECT_EQ(f.Picture->H, 1);
  }
}

TEST(EditResizer, NoHandlesWhereResizingIsNotAllowed) {
  struct Case {
    const char* Name;
    std::function<void(ResizeFixture&)> Set;
  };
  const Case cases[] = {
      {"the editor's rpoNoImageResize", [](ResizeFixture& f) { f.Host.NoResize = true; }},
      {"a read-only editor", [](ResizeFixture& f) { f.Host.ReadOnly = true; }},
      {"an item that is not resizable", [](ResizeFixture& f) { f.Picture->Resizable = false; }},
      {"a read-only paragraph",
       [](ResizeFixture& f) {
         // The three items form one paragraph, so all of them are given the read-only style.
         for (int i = 0; i < 3; ++i) f.Doc->GetItem(i)->ParaNo = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResizeFixture f;
    // The condition has to be set before the selection is made, since selecting the picture is
    // what creates the resizer. The picture is still selected in each case; just the handles are
    // missing.
    c.Set(f);
    f.Doc->SetSelectionBounds(1, 0, 1, 1);
    EXPECT_EQ(f.Doc->GetSelectedWholeItem(), 1);
    EXPECT_EQ(f.Doc->ItemResizer, nullptr);
  }
  // A read-only editor whose root document allows resizing shows them.
  ResizeFixture f;
  f.Host.ReadOnly = true;
  f.Host.Flags |= 0x0200;
  f.Doc->SetSelectionBounds(1, 0, 1, 1);
  EXPECT_NE(f.Doc->ItemResizer, nullptr);
}

TEST(EditResizer, WholeItemSelections) {
  ResizeFixture f;
  struct Case {
    const char* Name;
    int S;
    Longint SO;
    int E;
    Longint EO;
    int Expected;
  };
  // In the second case the bounds touch the texts at their edges without covering a character, so
  // the picture alone counts. In the third the "b" of "ab" is covered too, which gives -1.
  const Case cases[] = {
      {"the picture", 1, 0, 1, 1, 1},
      {"from the end of the text before to the start of the text after", 0, 3, 2, 1, 1},
      {"with a character", 0, 2, 1, 1, -1},
      {"a whole text item, which shows no handles", 0, 1, 0, 3, 0},
      {"a collapsed selection", 1, 0, 1, 0, -1},
  };
  for (const Case& c : cases) {
    // The cases share one document, so the handles shown for the second must be gone again once
    // the third is selected.
    f.Doc->SetSelectionBounds(c.S, c.SO, c.E, c.EO);
    EXPECT_EQ(f.Doc->GetSelectedWholeItem(), c.Expected) << c.Name;
    EXPECT_EQ(f.Doc->ItemResizer != nullptr, c.Expected == 1) << c.Name;
  }
}

}  // namespace
}  // namespace tk::test
