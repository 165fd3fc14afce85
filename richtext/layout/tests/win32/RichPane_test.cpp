// The viewer control under Wine: the application's call sequence (Clear, AddTextWTag, SetItemTextW, Format,
// Reformat) and the texts read back, scroll ranges that follow the content, resizing, and painting checked
// on the window's pixels: text over the background colour, the off-screen painting that leaves no old text,
// a partly selected run, a failing drawing event, a background picture, and a screenshot to look at.
#include "richtext/layout/win32/RichPane.h"

#include <gtest/gtest.h>

#include <functional>

#include "codecs/png/win32/PNGObject.h"
#include "richtext/layout/ControlData.h"
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

using controlstest::ClientPixel;
using controlstest::Pump;

// TColor keeps its bytes as 0x00BBGGRR, so this value is red 255, green 255, blue 224. Their sum
// of 734 lies far above the limit of 200 in IsDark, so bare background does not count as text.
constexpr TColor kPaper = 0x00E0FFFF;      // light yellow, the style sheet's background colour
constexpr TColor kSelection = 0x00FF0000;  // pure blue
constexpr TColor kSelectedText = 0x00FFFFFF;

// Red sits in the lowest byte. The limits leave room for glyph edges blended with the background,
// while kPaper fails on its green and blue parts.
bool IsReddish(TColor c) {
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r > 180 && g < 100 && b < 100;
}

// Tells black glyphs from everything else the tests paint: kSelection and pure red both sum to
// 255, above the limit, so selected background and red text are not counted as dark.
bool IsDark(TColor c) {
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r + g + b < 200;
}

// Gives a test a visible form with one pane that uses a style sheet of three known text styles.
// The helpers fill the pane, force it to paint and read pixels back from its window.
class RichPaneTest : public controlstest::TFormTest {
 protected:
  RichPaneTest() : TFormTest({100, 100, 700, 560}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = kPaper;
    // The active and inactive selection get the same colours, so the pixel checks do not depend on
    // whether the pane holds the focus.
    style_->SelColor = style_->InactiveSelColor = kSelection;
    style_->SelTextColor = style_->InactiveSelTextColor = kSelectedText;
    // The loop after this only tops the list up to three entries, so GetItem(0) to GetItem(2) are
    // valid whatever number a new style sheet starts with. The tests pass these indexes as style
    // numbers.
    TFontInfos* fonts = style_->TextStyles();
    while (fonts->Count() < 3) fonts->Add();
    // Style 0 as the application has it: Unicode text.
    TFontInfo* plain = fonts->GetItem(0);
    plain->Unicode = true;
    plain->FontName = "Arial";
    plain->Size = 14;
    plain->Color = clBlack;
    TFontInfo* bold = fonts->GetItem(1);
    bold->Unicode = true;
    bold->FontName = "Arial";
    bold->Size = 20;
    bold->Style = TFontStyles{fsBold};
    bold->Color = clRed;
    TFontInfo* link = fonts->GetItem(2);
    link->Unicode = true;
    link->FontName = "Times New Roman";
    link->Size = 16;
    link->Style = TFontStyles{fsItalic, fsUnderline};
    link->Color = clBlue;
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 400, 300});
    pane_->SetStyle(style_.get());
    // Creates the window now, because the tests ask Windows directly about its scroll bars, timers
    // and pixels.
    pane_->HandleNeeded();
  }

  void TearDown() override {
    // The form goes before the style sheet because the pane on it still refers to that sheet. Left
    // to the destructors the order would be the reverse: style_ belongs to this derived class and
    // would be destroyed before the base's form_.
    form_.reset();
    style_.reset();
  }

  // The application's way of filling the pane: one empty item per line, then its wide text.
  void FillAsTheApplication(const std::vector<std::u16string>& lines, Longint styleNo = 0) {
    pane_->Clear();
    for (const std::u16string& line : lines) {
      // Paragraph number 0 begins a new paragraph; the tests that continue a line pass -1 instead.
      // The item is added empty because its text follows through SetItemTextW.
      pane_->AddTextWTag(u"", styleNo, 0, TRPTag(Longint{0}));
      // The item just added is the last one, so its index is the count less one.
      pane_->SetItemTextW(pane_->GetItemCount() - 1, line);
    }
    // Formatting once after the loop lays out the whole document; the draw items that the tests
    // inspect come from this step.
    pane_->Format();
  }

  void Paint() {
    // Update paints what is already invalid. Pumping then delivers waiting messages, and the
    // second Update paints whatever those messages invalidated, so pixels are read from a finished
    // picture.
    pane_->Update();
    Pump(30);
    pane_->Update();
  }

  // Asks the pane anew on each call, so a window that was created again is found under its new
  // handle.
  HWND Wnd() { return pane_->Handle(); }

  // Dark pixels in a client rectangle.
  int DarkPixels(const TRect& r) {
    // Right and Bottom are exclusive, and each hit adds 1. An empty or inverted rectangle gives 0,
    // so a check for 0 dark pixels means something only if the rectangle has an area.
    int dark = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) dark += IsDark(ClientPixel(Wnd(), x, y));
    return dark;
  }
  // Counts exact matches only: a pixel blended at a glyph's edge belongs to neither the text
  // colour nor the background.
  int PixelsOf(TColor color, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += ClientPixel(Wnd(), x, y) == color;
    return n;
  }
  // The client rectangle of draw item n.
  TRect DrawItemRect(int n) {
    // Draw items are kept in document coordinates, so the scroll offsets are subtracted to reach
    // the window's. An item at Top 120 in a view scrolled by 100 pixels gives y = 20. The item
    // must exist, so format before calling this.
    const TRPDrawLineInfo* d = pane_->RPData()->DrawItems[n];
    const Longint v = pane_->RPData()->GetVOffs(), h = pane_->RPData()->GetHOffs();
    return {d->Left - h, d->Top - v, d->Right() - h, d->Bottom() - v};
  }

  TOwned<TRPStyle> style_;
  // Borrowed: the fixture does not free it, and it is not to be used once TearDown has dropped the
  // form.
  TRichPane* pane_ = nullptr;
};

TEST_F(RichPaneTest, ANewPaneHasTheDocumentedDefaults) {
  TOwned<TRichPane> fresh(Create<TRichPane>(nullptr));
  // The option sets are compared as raw bits, so moving a value within its enumeration fails here
  // as well as changing a default.
  EXPECT_EQ(fresh->Options().Bits(), 0x4FD25u);
  EXPECT_EQ(fresh->RTFOptions().Bits(), 0xEu);
  EXPECT_EQ(fresh->RPFOptions().Bits(), 0xC043u);
  EXPECT_EQ(fresh->LeftMargin(), 5);
  EXPECT_EQ(fresh->BottomMargin(), 5);
  EXPECT_EQ(fresh->Color(), clNone);
  EXPECT_EQ(fresh->BorderStyle(), bsSingle);
  EXPECT_EQ(fresh->Width(), 100);
  EXPECT_EQ(fresh->Height(), 40);
  EXPECT_EQ(fresh->GetDocFlags(), 0x0D03);
  EXPECT_EQ(fresh->BackgroundStyle(), bsNoBitmap);
  EXPECT_EQ(fresh->Delimiters(), AnsiString(" .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=\xA0"));
  EXPECT_EQ(fresh->GetEffectiveColor(), clWindow) << "no colour and no style sheet";
  // The pane's own colour is still clNone here. The effective colour therefore falls through to
  // the style sheet, and without a sheet to clWindow, as the check before this shows.
  fresh->SetStyle(style_.get());
  EXPECT_EQ(fresh->GetEffectiveColor(), kPaper) << "the style sheet's colour";
}

TEST_F(RichPaneTest, PublishedPropertiesSurviveStreaming) {
  TOwned<TRichPane> source(Create<TRichPane>(nullptr));
  // One option is added and another taken out, so the stream has to carry both a set bit and a
  // cleared one.
  TRPOptions options = source->Options();
  options.Include(rpoShowSpecialCharacters);
  options.Exclude(rpoAutoCopyRTF);
  source->SetOptions(options);
  source->SetLeftMargin(12);
  source->SetMaxTextWidth(300);
  source->SetDelimiters(" ,");
  source->SetBackgroundStyle(bsCentered);
  source->SetFirstJumpNo(10);
  source->SetRTFOptions(TRPRTFOptions{rprtfSaveStyleSheet});
  source->SetRPFOptions(TRPFOptions{rpfoUseStyleNames, rpfoSaveLayout});
  TMemoryStream stream;
  WriteComponent(&stream, source.get());
  // Writing leaves the position at the end of the stream; without going back the reader would find
  // nothing.
  stream.SetPosition(0);
  TOwned<TRichPane> copy(Create<TRichPane>(nullptr));
  ReadComponent(&stream, copy.get());
  EXPECT_EQ(copy->Options().Bits(), options.Bits());
  EXPECT_EQ(copy->LeftMargin(), 12);
  // The right margin was not touched on the source, so this checks that a property left alone
  // still has its default of 5 after reading.
  EXPECT_EQ(copy->RightMargin(), 5);
  EXPECT_EQ(copy->MaxTextWidth(), 300);
  EXPECT_EQ(copy->Delimiters(), AnsiString(" ,"));
  EXPECT_EQ(copy->BackgroundStyle(), bsCentered);
  EXPECT_EQ(copy->GetFirstJumpNo(), 10);
  EXPECT_EQ(copy->RTFOptions().Bits(), TRPRTFOptions{rprtfSaveStyleSheet}.Bits());
  EXPECT_EQ(copy->RPFOptions().Bits(), (TRPFOptions{rpfoUseStyleNames, rpfoSaveLayout}.Bits()));
  EXPECT_TRUE(copy->AllowSelection());
}

TEST_F(RichPaneTest, TheApplicationsCallSequenceRoundTripsItsTexts) {
  const std::vector<std::u16string> lines = {
      u"Plain ASCII text of the first line",
      u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3068\u4E2D\u6587",  // CJK
      u"A surrogate pair: \U0001F600 and on",
      u"",
  };
  FillAsTheApplication(lines);
  ASSERT_EQ(pane_->GetItemCount(), static_cast<int>(lines.size()));
  for (int i = 0; i < pane_->GetItemCount(); ++i) {
    EXPECT_EQ(pane_->GetItemTextW(i), WideString(lines[i])) << i;
    // size() of a UTF-16 string counts code units, so the emoji counts as two and takes four
    // bytes. The empty line must give 0 bytes.
    EXPECT_EQ(pane_->GetItemText(i).size(), 2 * lines[i].size()) << "Unicode items keep UTF-16 bytes: " << i;
    EXPECT_TRUE(pane_->GetItem(i)->StartsParagraph()) << "one paragraph per line: " << i;
  }
  EXPECT_GT(pane_->RPData()->DrawItems.Count(), 0);

  // A new text for an item shows after Reformat, the other items unchanged.
  pane_->SetItemTextW(0, u"Changed");
  // Setting the text changes the item, but the draw items still describe the old layout until the
  // document is formatted again.
  pane_->Reformat();
  EXPECT_EQ(pane_->GetItemTextW(0), WideString(u"Changed"));
  // The length is in characters: "Changed" gives 7, although the item holds 14 bytes.
  EXPECT_EQ(pane_->RPData()->DrawItems[0]->Length, 7);
  EXPECT_EQ(pane_->GetItemTextW(1), WideString(lines[1]));

  // Tags travel with their items; Clear empties the document down to its margins.
  pane_->AddTextWTag(u"tagged", 0, 0, TRPTag(Longint{42}));
  // std::get throws if the tag holds another type, so this checks the tag's kind along with its
  // value.
  EXPECT_EQ(std::get<Longint>(pane_->GetItem(pane_->GetItemCount() - 1)->Tag), 42);
  pane_->Clear();
  EXPECT_EQ(pane_->GetItemCount(), 0);
  EXPECT_EQ(pane_->GetDocumentHeight(), pane_->TopMargin() + pane_->BottomMargin());
}

TEST_F(RichPaneTest, ClearStopsTheAutoScrollTimer) {
  FillAsTheApplication({u"text"});
  // The timer is looked for from outside, by killing the one with number 1 on the pane's window:
  // KillTimer returns true only if it was there. The second start shows that Clear leaves the
  // control able to set its timer again.
  pane_->StartAutoScrollTimer(false);
  pane_->Clear();
  // Killing a timer that no longer runs fails.
  EXPECT_FALSE(KillTimer(pane_->Handle(), 1));
  // It starts again afterwards.
  pane_->StartAutoScrollTimer(false);
  EXPECT_TRUE(KillTimer(pane_->Handle(), 1));
}

TEST_F(RichPaneTest, AnsiStylesConvertWideTextWithTheirCodePage) {
  // Must come before the pane is filled, so that the text is stored as ANSI bytes: "plain words"
  // then takes 11 bytes and not 22. The style sheet is made anew for each test, so nothing has to
  // be put back.
  style_->TextStyles()->GetItem(0)->Unicode = false;
  FillAsTheApplication({u"plain words"});
  EXPECT_EQ(pane_->GetItemText(0), AnsiString("plain words")) << "ANSI bytes, one per character";
  EXPECT_EQ(pane_->GetItemTextW(0), WideString(u"plain words"));
}

TEST_F(RichPaneTest, ScrollRangeFollowsTheContent) {
  std::vector<std::u16string> many(80,
                                   u"A line of text that is long enough to wrap once in the pane, or nearly");
  FillAsTheApplication(many);
  SCROLLINFO info{};
  // GetScrollInfo needs the structure's size and the mask filled in beforehand. Both stay valid
  // for the second call further down.
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(Wnd(), SB_VERT, &info);
  const int step = pane_->VSmallStep();
  const Longint height = pane_->GetDocumentHeight();
  EXPECT_GT(height, pane_->ClientHeight() * 3);
  // nMax is the last position and not a count, hence the 1. The division rounds up so that a
  // partly filled last unit can still be reached: a height of 1234 with a step of 10 gives 1243 /
  // 10 = 124 units.
  EXPECT_EQ(info.nMax + 1, (height + step - 1) / step) << "the bar's range is the document in units";
  // The page is rounded down, so a unit that is only partly visible does not count as shown.
  EXPECT_EQ(static_cast<int>(info.nPage), pane_->ClientHeight() / step);

  FillAsTheApplication({u"short"});
  GetScrollInfo(Wnd(), SB_VERT, &info);
  EXPECT_LT(pane_->GetDocumentHeight(), pane_->ClientHeight());
  EXPECT_EQ(info.nMax + 1, (pane_->GetDocumentHeight() + step - 1) / step);
  // The long document before was not scrolled, so this says that filling the pane again leaves the
  // view at the top.
  EXPECT_EQ(pane_->VScrollPos(), 0);
}

TEST_F(RichPaneTest, ResizingFormatsOnlyWhenTheWidthChanges) {
  std::vector<std::u16string> many(60, u"Words that wrap when the pane gets narrower than they are");
  FillAsTheApplication(many);
  // Scrolls well into the document first; at position 0 the later check that the view stays in
  // place would say little.
  pane_->SetVScrollPos(20, true);
  const int firstVisible = pane_->RPData()->GetFirstVisibleItemNo();
  // A mark on a draw item survives as long as nothing formats again.
  pane_->RPData()->DrawItems[0]->JustifyExtra = 12345;
  // Only the height grows here. The mark put on the first draw item must survive, since formatting
  // builds the draw items afresh and would lose it.
  pane_->SetBounds(pane_->Left(), pane_->Top(), pane_->Width(), pane_->Height() + 40);
  EXPECT_EQ(pane_->RPData()->DrawItems[0]->JustifyExtra, 12345) << "same width: no formatting";
  // Taken after the change of height and before the change of width, so the comparison below
  // measures the narrowing alone.
  const int before = pane_->RPData()->DrawItems.Count();
  pane_->SetBounds(pane_->Left(), pane_->Top(), pane_->Width() - 150, pane_->Height());
  EXPECT_NE(pane_->RPData()->DrawItems[0]->JustifyExtra, 12345) << "a new width formats";
  EXPECT_GT(pane_->RPData()->DrawItems.Count(), before) << "narrower: more lines";
  // Compares item numbers and not pixel offsets, because the extra wrapped lines move the items
  // further down the document. A difference of one item is allowed.
  EXPECT_NEAR(pane_->RPData()->GetFirstVisibleItemNo(), firstVisible, 1) << "the view stays where it was";
}

TEST_F(RichPaneTest, TextIsPaintedOverTheBackgroundAndOldTextDoesNotStay) {
  FillAsTheApplication({u"WWWWWWWW MMMMMMMM", u"Second line"});
  Paint();
  // Kept from the first layout: after the text is shortened, this rectangle still tells where the
  // old glyphs stood.
  const TRect text = DrawItemRect(0);
  EXPECT_GT(DarkPixels(text), 40) << "the first line's glyphs";
  // Below the document only the style sheet's colour shows.
  const TRect below{0, pane_->ClientHeight() - 20, pane_->ClientWidth(), pane_->ClientHeight()};
  EXPECT_EQ(PixelsOf(kPaper, below), (below.Right - below.Left) * 20);

  // The same place painted again with other text keeps nothing of the old glyphs.
  pane_->SetItemTextW(0, u"...");
  pane_->Reformat();
  Paint();
  // Runs from 2 pixels past the new, short text to the old text's right end, over the old line's
  // height. That is just the area the old glyphs covered and the new ones do not.
  const TRect gone{DrawItemRect(0).Right + 2, text.Top, text.Right, text.Bottom};
  EXPECT_EQ(DarkPixels(gone), 0);
  // Stricter than the count of dark pixels: a leftover in any other shade would also lower the
  // number of exact background pixels.
  EXPECT_EQ(PixelsOf(kPaper, gone), (gone.Right - gone.Left) * (gone.Bottom - gone.Top));
}

TEST_F(RichPaneTest, PartlySelectedRunIsRepaintedOnlyOverTheSelection) {
  FillAsTheApplication({u"MMMMMMMMMMMMMMMMMMMM"});
  TRichPaneRPData* data = pane_->RPData();
  // The positions below are worked out from a single unwrapped run, so a second draw item would
  // make them meaningless.
  ASSERT_EQ(data->DrawItems.Count(), 1);
  // Characters 6..15 of the run.
  data->SelStartDrawItem = data->SelEndDrawItem = 0;
  // Offsets count from 1 and the end is exclusive: 6 and 16 select characters 6 to 15. In widths
  // from the run's left edge, that is the stretch from 5 to 15.
  data->SelStartOffs = 6;
  data->SelEndOffs = 16;
  pane_->Invalidate();
  Paint();
  const TRect run = DrawItemRect(0);
  // Twenty equal letters make a character's place a plain multiple of this width. With 12 pixels
  // per letter the selection spans 60 to 180 from the run's left edge.
  const int charWidth = (run.Right - run.Left) / 20;
  const int mid = (run.Top + run.Bottom) / 2;
  // Looks at a band six rows high around the middle of the line; the upper and lower edges of the
  // run are left out.
  auto rowCount = [&](int from, int to, TColor c) { return PixelsOf(c, {from, mid - 3, to, mid + 3}); };
  EXPECT_GT(rowCount(run.Left + 6 * charWidth, run.Left + 14 * charWidth, kSelection), 0)
      << "the selected characters on the selection colour";
  EXPECT_EQ(rowCount(run.Left, run.Left + 5 * charWidth - 1, kSelection), 0) << "before the selection";
  EXPECT_EQ(rowCount(run.Left + 15 * charWidth + 1, run.Right, kSelection), 0) << "after the selection";
  EXPECT_GT(DarkPixels({run.Left, run.Top, run.Left + 5 * charWidth - 1, run.Bottom}), 20)
      << "the unselected characters in their own colour";
}

TEST_F(RichPaneTest, LineSelectionFillsTheLineWithItsParagraphSpacing) {
  TParaInfo* spaced = style_->ParaStyles()->Add();
  // With 8 pixels of space before the paragraph, the point 4 pixels above the run lies in the
  // middle of that space, clear of the line above.
  spaced->SpaceBefore = 8;
  const int paraNo = style_->ParaStyles()->Count() - 1;
  pane_->Clear();
  pane_->AddTextWTag(u"first", 0, 0, TRPTag(Longint{0}));
  pane_->AddTextWTag(u"spaced out", 0, paraNo, TRPTag(Longint{0}));
  pane_->Format();
  TRichPaneRPData* data = pane_->RPData();
  ASSERT_EQ(data->DrawItems.Count(), 2);
  data->SelStartDrawItem = data->SelEndDrawItem = 1;
  data->SelStartOffs = 1;
  // "spaced out" has 10 characters, so offsets 1 to 11 select the whole run. The two modes then
  // differ only in what they fill around it.
  data->SelEndOffs = 11;
  const TRect run = DrawItemRect(1);
  const int x = (run.Left + run.Right) / 2;
  pane_->Invalidate();
  Paint();
  EXPECT_NE(ClientPixel(Wnd(), x, run.Top - 4), kSelection) << "items mode: the spacing stays unselected";
  style_->SelectionStyle = rpssLines;
  pane_->Invalidate();
  Paint();
  style_->SelectionStyle = rpssItems;
  EXPECT_EQ(ClientPixel(Wnd(), x, run.Top - 4), kSelection) << "lines mode: the band covers the space before";
  EXPECT_EQ(ClientPixel(Wnd(), run.Right, (run.Top + run.Bottom) / 2), kSelection)
      << "one pixel past the run";
}

TEST_F(RichPaneTest, SpecialCharactersShowAMarkAfterEachParagraph) {
  FillAsTheApplication({u"ab", u"cd"});
  Paint();
  // Measured once, from the layout without marks, so both counts look at the same 20 columns to
  // the right of "ab".
  const TRect after{DrawItemRect(0).Right, DrawItemRect(0).Top, DrawItemRect(0).Right + 20,
                    DrawItemRect(0).Bottom};
  EXPECT_EQ(DarkPixels(after), 0) << "no mark without the option";
  pane_->SetOptions(pane_->Options() + TRPOptions{rpoShowSpecialCharacters});
  // The pane is formatted again after the option changes, and then painted, before the mark is
  // looked for.
  pane_->Format();
  Paint();
  EXPECT_GT(DarkPixels(after), 5) << "the paragraph mark";
  pane_->SetOptions(pane_->Options() - TRPOptions{rpoShowSpecialCharacters});
}

TEST_F(RichPaneTest, AFailingDrawingEventShowsTheErrorText) {
  struct Thrower {
    void Draw(TRPStyle*, const AnsiString&, TCanvas*, Longint, Longint, Longint, Longint, Longint, Longint,
              TRPTextDrawStates, bool&) {
      throw Exception("drawing failed");
    }
  } thrower;
  FillAsTheApplication({u"Some text"});
  // The event belongs to the style sheet, so the exception is thrown from inside the pane's own
  // painting and has to be dealt with there.
  style_->OnDrawStyleText = TRPDrawStyleTextEvent(&thrower, &Thrower::Draw);
  pane_->Invalidate();
  Paint();
  // The handler is a local object while the style sheet lives until TearDown, so the event is
  // cleared before a later paint could call it.
  style_->OnDrawStyleText = {};
  // "Error:drawing failed" in red at the top-left corner, over the background that was painted.
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 150; ++x) red += IsReddish(ClientPixel(Wnd(), x, y));
  EXPECT_GT(red, 10);
  // The far corner lies outside the error text. Finding the background colour there shows that the
  // failure did not leave the rest of the pane unpainted.
  EXPECT_EQ(ClientPixel(Wnd(), pane_->ClientWidth() - 2, pane_->ClientHeight() - 2), kPaper);
}

TEST_F(RichPaneTest, WithoutAStyleSheetThePaneSaysSo) {
  FillAsTheApplication({u"invisible"});
  // The items stay in the document when the sheet is removed; only the means to draw them is gone,
  // so the pane has to paint something else.
  pane_->SetStyle(nullptr);
  pane_->Invalidate();
  Paint();
  EXPECT_GT(DarkPixels({0, 0, pane_->ClientWidth(), 30}), 20) << "the warning text";
  // clWindow names a system colour, while the screen gives back plain RGB, so the constant is
  // converted before comparing.
  EXPECT_EQ(ClientPixel(Wnd(), pane_->ClientWidth() - 2, pane_->ClientHeight() - 2),
            static_cast<TColor>(ColorToRGB(clWindow)));
}

TEST_F(RichPaneTest, TiledBackgroundPictureShowsBehindTheText) {
  TOwned<TBitmap> tile(Create<TBitmap>());
  tile->SetPixelFormat(pf24bit);
  tile->SetSize(8, 8);
  tile->Canvas()->Brush()->SetColor(clLime);
  tile->Canvas()->FillRect({0, 0, 8, 8});
  // One odd pixel in the tile's corner makes the tiling's origin and period visible; a plain lime
  // tile would look the same at any offset.
  tile->Canvas()->SetPixel(0, 0, clFuchsia);
  pane_->SetBackgroundBitmap(tile.get());
  pane_->SetBackgroundStyle(bsTiled);
  FillAsTheApplication({u"On a tiled background"});
  Paint();
  // Tiles start at the client area's corner, every 8 pixels.
  EXPECT_EQ(ClientPixel(Wnd(), 200, 200), clFuchsia);
  // 200 is 25 * 8, so column 200 begins a tile and shows the odd pixel, while column 201 is the
  // tile's second and shows lime. 208 is 26 * 8 and begins the next one. The points lie far below
  // the single line of text.
  EXPECT_EQ(ClientPixel(Wnd(), 201, 200), clLime);
  EXPECT_EQ(ClientPixel(Wnd(), 208, 208), clFuchsia);
  EXPECT_TRUE(pane_->FullRedraw()) << "a picture fixed to the window is repainted on scrolling";
}

TEST_F(RichPaneTest, ScreenshotOfAStyledDocument) {
  pane_->Clear();
  pane_->AddTextWTag(u"Styled paragraphs in the result pane", 1, 0, TRPTag(Longint{0}));
  pane_->AddTextWTag(
      u"Plain text that is long enough to wrap over more than one line of the pane, "
      u"with CJK \u65E5\u672C\u8A9E and an emoji \U0001F600 inside.",
      0, 0, TRPTag(Longint{0}));
  pane_->AddTextWTag(u"An italic underlined run", 2, 0, TRPTag(Longint{0}));
  // Paragraph number -1 appends the run to the line begun by the item before it.
  pane_->AddTextWTag(u" continues the paragraph in the plain style.", 0, -1, TRPTag(Longint{0}));
  for (int i = 0; i < 12; ++i) pane_->AddTextWTag(u"Another line to scroll with", 0, 0, TRPTag(Longint{i}));
  pane_->Format();
  TRichPaneRPData* data = pane_->RPData();
  // An item that wraps has several draw items; DrawItemNo leads from the item to its place in that
  // list, so the selection is set on the long plain paragraph.
  data->SelStartDrawItem = data->SelEndDrawItem = data->GetItem(1)->DrawItemNo;
  // Counted from 1 with an exclusive end, 7 to 12 covers characters 7 to 11 of "Plain text that",
  // which is the word "text" and the space after it.
  data->SelStartOffs = 7;
  data->SelEndOffs = 12;
  pane_->Invalidate();
  Paint();
  RECT r;
  GetWindowRect(Wnd(), &r);
  TOwned<TBitmap> shot(Create<TBitmap>());
  shot->SetPixelFormat(pf24bit);
  shot->SetSize(r.right - r.left, r.bottom - r.top);
  // The window's DC starts at the outer corner, matching the size from GetWindowRect, so the
  // picture includes the border and scroll bars. A client DC would shift it and leave them out.
  HDC dc = GetWindowDC(Wnd());
  BitBlt(shot->Canvas()->Handle(), 0, 0, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
  ReleaseDC(Wnd(), dc);
  TOwned<TPNGObject> png(Create<TPNGObject>());
  png->Assign(shot.get());
  std::string path = graphicstest::OutputPath("RichPane.png");
  // Without a configured output place the picture goes to the test's temporary directory, so
  // saving is exercised either way.
  if (path.empty()) path = ::testing::TempDir() + "RichPane.png";
  png->SaveToFile(AnsiString(path));
  // The blue italic run drew its glyphs over the paper.
  const TRect link = DrawItemRect(data->GetItem(2)->DrawItemNo);
  // More than 20 pixels of the run's rectangle must differ from the background. Any colour counts,
  // so blended edges help here.
  EXPECT_LT(PixelsOf(kPaper, link), (link.Right - link.Left) * (link.Bottom - link.Top) - 20);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Mouse messages posted to the window, as the system would send them: the control passes them to its
// document, which selects, and fires jumps through the control's events.
class RichPaneMouseTest : public RichPaneTest {
 protected:
  void Send(UINT message, WPARAM keys, int x, int y) {
    // SendMessageW returns after the pane has handled the message, so its direct effects can be
    // checked at once. The position is in client pixels, x in the low word and y in the high one.
    // Pumping then delivers what the handler posted.
    SendMessageW(Wnd(), message, keys, MAKELPARAM(x, y));
    Pump(5);
  }
  void MovePointer(int x, int y) {
    POINT p{x, y};
    ClientToScreen(Wnd(), &p);
    // SetCursorPos takes screen coordinates, hence the conversion. The move message is still sent
    // by hand in client coordinates, so the test does not wait for the system to make one.
    SetCursorPos(p.x, p.y);
    Send(WM_MOUSEMOVE, 0, x, y);
  }
  void Drag(int x1, int y1, int x2, int y2) {
    Send(WM_MOUSEMOVE, 0, x1, y1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x1, y1);
    // A stop halfway gives the document a move between press and release points, as a real drag
    // does. With equal points all the moves stay in place and the call amounts to a click.
    Send(WM_MOUSEMOVE, MK_LBUTTON, (x1 + x2) / 2, (y1 + y2) / 2);
    Send(WM_MOUSEMOVE, MK_LBUTTON, x2, y2);
    Send(WM_LBUTTONUP, 0, x2, y2);
  }
  AnsiString SelectedText() {
    AnsiString text;
    pane_->RPData()->GetSelText(false, text);
    return text;
  }
};

TEST_F(RichPaneMouseTest, DraggingSelectsAndTheCopyMessagePutsTheSelectionOnTheClipboard) {
  FillAsTheApplication({u"alpha beta", u"gamma delta"});
  ASSERT_EQ(pane_->RPData()->DrawItems.Count(), 2);
  const TRect first = DrawItemRect(0), second = DrawItemRect(1);
  // From the start of the first line to the middle of the second's first word.
  Drag(first.Left + 1, (first.Top + first.Bottom) / 2, second.Left + (second.Right - second.Left) / 4,
       (second.Top + second.Bottom) / 2);
  EXPECT_TRUE(pane_->SelectionExists());
  const AnsiString selected = SelectedText();
  // rfind with position 0 asks whether the text begins with this prefix. The drag ends a quarter
  // of the way across "gamma delta", about 2.75 of its 11 characters, so only the first two
  // letters are required and glyph widths may vary a little.
  EXPECT_EQ(selected.rfind("alpha beta\r\nga", 0), 0u) << selected;

  pane_->SetOptions(pane_->Options() + TRPOptions{rpoAutoCopyUnicodeText});
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptied first, so that text found afterwards must come from the copy message and not from an
  // earlier owner of the clipboard.
  EmptyClipboard();
  CloseClipboard();
  SendMessageW(Wnd(), WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  // The string is copied while the memory is locked and the clipboard open; the pointer is not to
  // be used after that. Missing data gives an empty string, which fails the check below instead of
  // crashing.
  std::u16string copied = data ? std::u16string(static_cast<const char16_t*>(GlobalLock(data))) : u"";
  if (data) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied.rfind(u"alpha beta\r\nga", 0), 0u);

  // A click without moving collapses the selection.
  Drag(first.Left + 3, (first.Top + first.Bottom) / 2, first.Left + 3, (first.Top + first.Bottom) / 2);
  EXPECT_FALSE(pane_->SelectionExists());
}

TEST_F(RichPaneMouseTest, ClickingALinkFiresOnJumpWithItsItem) {
  // This flag turns the runs of style 2 into links; it has to be set before the document is
  // formatted and clicked.
  style_->TextStyles()->GetItem(2)->Jump = true;
  struct Log : TObject {
    std::vector<Longint> jumps, hovers;
    void Jump(TObject*, Longint id) { jumps.push_back(id); }
    void Hover(TObject*, Longint id) { hovers.push_back(id); }
  } log;
  pane_->OnJump = TRPJumpEvent(&log, &Log::Jump);
  pane_->OnRPMouseMove = TRPJumpEvent(&log, &Log::Hover);
  pane_->Clear();
  pane_->AddTextWTag(u"see ", 0, 0, TRPTag(Longint{0}));
  pane_->AddTextWTag(u"the link", 2, -1, TRPTag(Longint{0}));
  pane_->Format();
  Paint();
  ASSERT_EQ(pane_->RPData()->DrawItems.Count(), 2);
  const TRect link = DrawItemRect(1);
  const int x = (link.Left + link.Right) / 2, y = (link.Top + link.Bottom) / 2;
  Send(WM_MOUSEMOVE, 0, x, y);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Send(WM_LBUTTONUP, 0, x, y);
  ASSERT_EQ(log.jumps.size(), 1u);
  EXPECT_EQ(log.jumps[0], 0);
  // Jump numbers count links and not items: "see " is item 0 and no link, so "the link" is item 1
  // but jump 0. GetJumpItemNo leads back from the one to the other.
  EXPECT_EQ(pane_->GetJumpItemNo(log.jumps[0]), 1);
  ASSERT_FALSE(log.hovers.empty());
  EXPECT_EQ(log.hovers.front(), 0);
  // Moving off the link reports that no jump is under the pointer.
  Send(WM_MOUSEMOVE, 0, DrawItemRect(0).Left + 2, y);
  EXPECT_EQ(log.hovers.back(), -1);

  // The pointer leaving the window drops the hover; that message, timers other than auto-scroll's and
  // WM_DESTROY go on to the toolkit's handling (and only once).
  Send(WM_MOUSEMOVE, 0, x, y);
  ASSERT_EQ(pane_->RPData()->HoveredJump, 0);
  pane_->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(pane_));
  EXPECT_EQ(pane_->RPData()->HoveredJump, -1);
  // Timer 7 is not the auto-scroll timer, which has number 1. Nothing is checked after it and
  // WM_DESTROY: the test passes if handling them comes back without a failure.
  SendMessageW(Wnd(), WM_TIMER, 7, 0);
  pane_->Perform(WM_DESTROY, 0, 0);
}

// A document shorter than the view is painted lower when centred or bottom-aligned: a click where the link
// is painted (found by its blue pixels, not by the document's own arithmetic) fires it once.
TEST_F(RichPaneMouseTest, ALinkIsClickedWherePaintedWithEachVerticalAlignment) {
  style_->TextStyles()->GetItem(2)->Jump = true;
  // Keeps the link blue under the pointer too, so the search by colour does not depend on where
  // the pointer stands.
  style_->TextStyles()->GetItem(2)->HoverColor = clBlue;
  struct Log : TObject {
    std::vector<Longint> jumps;
    void Jump(TObject*, Longint id) { jumps.push_back(id); }
  } log;
  pane_->OnJump = TRPJumpEvent(&log, &Log::Jump);
  const auto bluish = [](TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Accepts blended edges of blue glyphs; black text fails on blue and the light yellow
    // background on red and green.
    return b > 150 && r < 110 && g < 110;
  };
  for (const TRPVAlign align : {TRPVAlign::Top, TRPVAlign::Center, TRPVAlign::Bottom}) {
    log.jumps.clear();
    pane_->SetVAlign(align);
    pane_->Clear();
    pane_->AddTextWTag(u"see ", 0, 0, TRPTag(Longint{0}));
    pane_->AddTextWTag(u"the link", 2, -1, TRPTag(Longint{0}));
    pane_->Format();
    Paint();
    // The painted link's extent.
    TRect found{1 << 20, 1 << 20, -1, -1};
    // The extent begins inverted, with Left far right and Right at -1, and the first hit pulls
    // both to itself. If no pixel matches, Right stays below Left and the assertion after the loop
    // stops the test. Testing every second row and column quarters the pixel reads.
    for (int y = 0; y < pane_->ClientHeight(); y += 2)
      for (int x = 0; x < pane_->ClientWidth(); x += 2)
        if (bluish(ClientPixel(Wnd(), x, y))) {
          found.Left = std::min(found.Left, x);
          found.Top = std::min(found.Top, y);
          found.Right = std::max(found.Right, x);
          found.Bottom = std::max(found.Bottom, y);
        }
    ASSERT_GE(found.Right, found.Left) << "no link painted, alignment " << static_cast<int>(align);
    if (align != TRPVAlign::Top) {
      EXPECT_GT(found.Top, 60) << "painted lower, alignment " << static_cast<int>(align);
    }
    const int x = (found.Left + found.Right) / 2, y = (found.Top + found.Bottom) / 2;
    Send(WM_MOUSEMOVE, 0, x, y);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Send(WM_LBUTTONUP, 0, x, y);
    EXPECT_EQ(log.jumps, std::vector<Longint>{0}) << "alignment " << static_cast<int>(align);
    // Where the link would stand at the top, a centred or bottom-aligned pane has nothing to click.
    if (align != TRPVAlign::Top) {
      const TRPDrawLineInfo* d = pane_->RPData()->DrawItems[1];
      // The middle of the link in document coordinates, which would be its place in the window if
      // the short document stood at the top.
      const int topY = d->Top + d->Height / 2;
      Send(WM_MOUSEMOVE, 0, x, topY);
      Send(WM_LBUTTONDOWN, MK_LBUTTON, x, topY);
      Send(WM_LBUTTONUP, 0, x, topY);
      // The count still stands at the 1 from the click on the painted link, so the click at the
      // top must not have added a jump.
      EXPECT_EQ(log.jumps.size(), 1u) << "alignment " << static_cast<int>(align);
    }
    // Takes the pointer off the link before the next alignment is laid out, so a hover does not
    // carry over.
    Send(WM_MOUSEMOVE, 0, 1, 1);
  }
}

// Image-list links show their hot image while the pointer is over them and their own image again when it
// moves to the next link or away; an item that holds the selection inside it (a table's selected cells)
// is framed in the style sheet's current-item colour.
TEST_F(RichPaneMouseTest, ImageListLinksShowTheirHotImageUnderThePointer) {
  constexpr TColor kFrame = 0x0000FFFF;  // yellow
  style_->CurrentItemColor = kFrame;
  auto images = Own(Create<TCustomImageList>(16, 16));
  // The order fixes the indexes used below: green becomes image 0, the link's own, and red image
  // 1, the hot one.
  for (const TColor color : {clGreen, clRed}) {
    auto square = Own(Create<TBitmap>());
    square->SetPixelFormat(pf24bit);
    square->SetSize(16, 16);
    square->Canvas()->Brush()->SetColor(color);
    square->Canvas()->FillRect(TRect{0, 0, 16, 16});
    // White is the transparent colour; neither square contains it, so both are drawn in full.
    images->AddMasked(square.get(), clWhite);
  }
  pane_->Clear();
  pane_->AddTextWTag(u"see ", 0, 0, TRPTag(Longint{0}));
  TRPHotspotItemInfo* links[2];
  // The loop variable is a reference to the array's pointer, so assigning to it fills links for
  // the checks further down.
  for (TRPHotspotItemInfo*& link : links) {
    link = Create<TRPHotspotItemInfo>(pane_->RPData());
    link->ImageList = images.get();
    link->ImageIndex = 0;
    link->HotImageIndex = 1;
    link->Spacing = 2;
    // Keeps both links on the line begun by "see ", side by side.
    link->ParaNo = -1;
    pane_->RPData()->AddItem("", link);
  }
  pane_->Format();
  Paint();
  // The middle of each link's image, and the corner of the first one's frame.
  TPoint at[2];
  for (int i = 0; i < 2; ++i) {
    const TRect r = DrawItemRect(links[i]->DrawItemNo);
    // Ten pixels in from the item's corner falls inside a picture 16 pixels wide, even with the
    // spacing of 2 around it.
    at[i] = {r.Left + 10, r.Top + 10};
  }
  const TRect first = DrawItemRect(links[0]->DrawItemNo);
  // Reads the screen anew on each call, so a Paint has to come between moving the pointer and
  // asking.
  const auto shown = [&](int i) { return ClientPixel(Wnd(), at[i].X, at[i].Y); };
  ASSERT_EQ(shown(0), clGreen) << "its own image before the pointer comes";
  EXPECT_EQ(ClientPixel(Wnd(), first.Left, first.Top), kPaper) << "no frame";

  // The system's pointer goes there too: a pointer elsewhere would end the hover while the pane repaints.
  MovePointer(at[0].X, at[0].Y);
  Paint();
  EXPECT_EQ(shown(0), clRed) << "the hot image under the pointer";
  MovePointer(at[1].X, at[1].Y);
  Paint();
  EXPECT_EQ(shown(0), clGreen) << "the first link after the pointer went on to the second";
  EXPECT_EQ(shown(1), clRed);
  // 60 pixels to the right and 20 below the line is clear of both links, so neither may stay hot.
  MovePointer(at[1].X + 60, first.Bottom + 20);
  Paint();
  EXPECT_EQ(shown(1), clGreen) << "its own image after the pointer left";

  // Sets the state directly on the document, which spares the test a real table with selected
  // cells.
  pane_->RPData()->SetPartialSelectedItem(links[0]);
  pane_->Invalidate();
  Paint();
  EXPECT_EQ(ClientPixel(Wnd(), first.Left, first.Top), kFrame) << "the current-item frame";
  EXPECT_EQ(shown(0), clGreen);
}

}  // namespace
}  // namespace tk
