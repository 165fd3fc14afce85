// Owner-drawn menu items: the toolkit's own look drawn through the menu's WM_DRAWITEM dispatch onto a
// bitmap (background, glyph, text, disabled, separator, hot-key line), the handlers and measuring, and a
// real popup menu whose owner-drawn item is on screen and chosen from the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/support/Table.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;
using BitmapPtr = TOwned<TBitmap>;

// Draw gives these two sizes both to the bitmap and to the item's rectangle, so every probe below
// is worked out from them; the corner probe at kItemWidth - 2, for instance, reads column 158 of 0
// to 159.
constexpr int kItemWidth = 160;
constexpr int kItemHeight = 22;

// Returns a bitmap the caller owns, filled edge to edge with one colour. The size is set before
// the fill, which has to cover the final area, and pixels still in that colour later are those
// that no drawing has touched.
BitmapPtr NewBitmap(int width, int height, TColor color) {
  BitmapPtr bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
  return bitmap;
}

// Pixels of `bitmap` inside `r` whose colour is `color`.
int CountColor(TBitmap* bitmap, const TRect& r, TColor color) {
  // System colours such as clMenu are symbolic values, while Pixel gives a real RGB colour, so the
  // argument is resolved before the comparison.
  const TColor rgb = ColorToRGB(color);
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) count += bitmap->Canvas()->Pixel(x, y) == rgb;
  return count;
}

// Pixels of `bitmap` inside `r` that differ from the background colour: text, lines and glyphs (text is
// smoothed, so its colour is seldom met exactly).
int CountInk(TBitmap* bitmap, const TRect& r, TColor background) {
  const TColor rgb = ColorToRGB(background);
  int count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) count += bitmap->Canvas()->Pixel(x, y) != rgb;
  return count;
}

// Weighted brightness from 0 to 255 in whole numbers: pure red gives 255 * 30 / 100 = 76 and white
// gives 255. The division rounds down.
int Luminance(TColor c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; }

// The darkest pixel's luminance inside `r`.
int Darkest(TBitmap* bitmap, const TRect& r) {
  // Starts at the luminance of white, so an empty rectangle gives 255.
  int darkest = 255;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      darkest = std::min(darkest, Luminance(bitmap->Canvas()->Pixel(x, y)));
  return darkest;
}

// Holds a popup menu with a one-image list and draws single items of it without opening a window.
// Tests add entries with Item, set them up, and pass them to Draw, which returns the painted
// bitmap for pixel counts.
class MenuDrawTest : public ::testing::Test {
 public:
  void SetUp() override {
    root_.reset(new TComponent(nullptr));
    images_.reset(Create<TImageList>());
    // A solid red 16 by 16 image makes the glyph countable: drawn whole, it gives exactly 256 red
    // pixels.
    BitmapPtr red = NewBitmap(16, 16, clRed);
    images_->Add(red.get(), nullptr);
    menu_ = new TPopupMenu(root_.get());
    menu_->SetImages(images_.get());
  }
  void TearDown() override {
    // The root goes first and takes the menu and its items with it, so the image list is still
    // there while the menu that refers to it is being destroyed.
    root_.reset();
    images_.reset();
  }

  // The root owns the item and the menu's root entry lists it, so a test must not delete it. Items
  // are appended, which makes the first one added position 0.
  TMenuItem* Item(const AnsiString& caption) {
    auto* item = new TMenuItem(root_.get());
    item->SetCaption(caption);
    menu_->Items()->Add(item);
    return item;
  }

  // Draws `item` in `state` through the menu's WM_DRAWITEM handling onto a new bitmap.
  BitmapPtr Draw(TMenuItem* item, unsigned state) {
    // Fuchsia is the marker for unpainted pixels: whatever is still fuchsia after the dispatch was
    // missed by the item's background.
    BitmapPtr bitmap = NewBitmap(kItemWidth, kItemHeight, clFuchsia);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item->Command();
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hDC = bitmap->Canvas()->Handle();
    // The rectangle starts at the bitmap's origin, so item coordinates and bitmap coordinates are
    // the same in the tests.
    draw.rcItem = {0, 0, kItemWidth, kItemHeight};
    // The item's own address travels with the message, as it would in a menu whose entries carry
    // it as item data.
    draw.itemData = reinterpret_cast<ULONG_PTR>(item);
    // The dispatch is handed the raw device context and not this canvas, so the change is
    // announced by hand before and after the drawing.
    bitmap->Canvas()->Changing();
    EXPECT_TRUE(menu_->DispatchDrawItem(draw));
    bitmap->Canvas()->Changed();
    return bitmap;
  }

  std::unique_ptr<TComponent> root_;
  TOwned<TImageList> images_;
  // Owned by root_, so it dangles once TearDown has run.
  TPopupMenu* menu_ = nullptr;
};

// Right of the glyph column (16 pixels of image and the box around it).
const TRect kTextArea{19, 0, kItemWidth, kItemHeight};
// Right and bottom are exclusive: 1 to 17 covers 16 pixels each way, exactly the image.
const TRect kGlyph{1, 1, 17, 17};

TEST_F(MenuDrawTest, APlainItemFillsTheMenuColourAndWritesItsCaption) {
  TMenuItem* item = Item("Open");
  BitmapPtr drawn = Draw(item, 0);
  // No fuchsia left means the background reached every pixel of the item.
  EXPECT_EQ(CountColor(drawn.get(), Rect(0, 0, kItemWidth, kItemHeight), clFuchsia), 0);
  EXPECT_EQ(drawn->Canvas()->Pixel(kItemWidth - 2, 1), ColorToRGB(clMenu));
  EXPECT_GT(CountInk(drawn.get(), kTextArea, clMenu), 20);
  // Smoothed strokes may not reach the full text colour, hence a margin of 40 on the luminance.
  EXPECT_LT(Darkest(drawn.get(), kTextArea), Luminance(ColorToRGB(clMenuText)) + 40);
}

TEST_F(MenuDrawTest, ASelectedItemIsHighlightedBesideItsGlyph) {
  TMenuItem* item = Item("Open");
  item->SetImageIndex(0);
  BitmapPtr drawn = Draw(item, ODS_SELECTED);
  EXPECT_EQ(drawn->Canvas()->Pixel(kItemWidth - 2, kItemHeight / 2), ColorToRGB(clHighlight));
  EXPECT_GT(CountInk(drawn.get(), kTextArea, clHighlight), 20);
  // The image sits in the glyph box, which is not highlighted.
  EXPECT_EQ(CountColor(drawn.get(), kGlyph, clRed), 16 * 16);
  // Columns 0 to 17 make up the glyph box; the highlight has to start to the right of them.
  EXPECT_EQ(CountColor(drawn.get(), Rect(0, 0, 18, kItemHeight), clHighlight), 0);
}

TEST_F(MenuDrawTest, ADisabledCaptionIsEmbossed) {
  TMenuItem* item = Item("Open");
  item->SetEnabled(false);
  BitmapPtr drawn = Draw(item, ODS_GRAYED | ODS_DISABLED);
  EXPECT_GT(CountInk(drawn.get(), kTextArea, clMenu), 20);
  // In the shadow colour, never as dark as enabled text.
  EXPECT_GE(Darkest(drawn.get(), kTextArea), Luminance(ColorToRGB(clBtnShadow)) - 2);
}

TEST_F(MenuDrawTest, ASeparatorIsAnEtchedLine) {
  TMenuItem* line = Item("-");
  BitmapPtr drawn = Draw(line, 0);
  // The rectangle is one row high, so the count is a number of columns: more than 80 of the 160 in
  // row 4 must have the shadow colour.
  EXPECT_GT(CountColor(drawn.get(), Rect(0, 4, kItemWidth, 5), clBtnShadow), kItemWidth / 2);
  EXPECT_EQ(CountColor(drawn.get(), Rect(0, 8, kItemWidth, kItemHeight), clMenuText), 0);
}

TEST_F(MenuDrawTest, NoAccelHidesTheHotKeyLine) {
  TMenuItem* item = Item("&File");
  BitmapPtr shown = Draw(item, 0);
  // The same item is drawn twice and the state flag is the sole difference, so the extra ink in
  // the first bitmap is the line under the F.
  BitmapPtr hidden = Draw(item, ODS_NOACCEL);
  EXPECT_GT(CountInk(shown.get(), kTextArea, clMenu), CountInk(hidden.get(), kTextArea, clMenu));
}

TEST_F(MenuDrawTest, ACheckedItemWithoutImageGetsACheckMarkInItsGlyphBox) {
  TMenuItem* plain = Item("Wrap");
  TMenuItem* checked = Item("Wrap");
  checked->SetChecked(true);
  BitmapPtr without = Draw(plain, 0);
  BitmapPtr with = Draw(checked, ODS_CHECKED);
  // The unchecked twin proves that this column holds no text-coloured pixels of its own, so those
  // counted in the checked one come from the mark.
  EXPECT_EQ(CountColor(without.get(), Rect(0, 0, 18, kItemHeight), clMenuText), 0);
  EXPECT_GT(CountColor(with.get(), Rect(0, 0, 18, kItemHeight), clMenuText), 10);
}

TEST_F(MenuDrawTest, TheShortCutIsWrittenAtTheRightClearOfTheSubmenuArrow) {
  TMenuItem* item = Item("Go");
  BitmapPtr without = Draw(item, 0);
  item->SetShortCut(TextToShortCut("F5"));
  BitmapPtr with = Draw(item, 0);
  // Columns 120 to 149. The short caption "Go" does not reach that far, which the first count
  // confirms, so ink here belongs to the shortcut. Columns 151 to 159 must stay empty for the
  // arrow.
  const TRect keys{kItemWidth - 40, 0, kItemWidth - 10, kItemHeight};
  EXPECT_EQ(CountInk(without.get(), keys, clMenu), 0);
  EXPECT_GT(CountInk(with.get(), keys, clMenu), 10);
  EXPECT_EQ(CountInk(with.get(), Rect(kItemWidth - 9, 0, kItemWidth, kItemHeight), clMenu), 0);
}

TEST_F(MenuDrawTest, ARightToLeftMenuRunsItsEntriesAndTextsFromTheRight) {
  TMenuItem* item = Item("Open");
  // Set after the item was added, so an entry already in the menu has to take on the new direction
  // too.
  menu_->SetBiDiMode(bdRightToLeft);
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  // TRUE makes the 0 a position and not a command identifier.
  GetMenuItemInfoA(menu_->Handle(), 0, TRUE, &info);
  EXPECT_TRUE(info.fType & MFT_RIGHTORDER);
  BitmapPtr drawn = Draw(item, 0);
  const int half = kItemWidth / 2;
  EXPECT_GT(CountInk(drawn.get(), Rect(half, 0, kItemWidth, kItemHeight), clMenu), 20);
  // Columns 19 to 79: the caption fits into the right half, so ink here would mean that it was
  // still laid out from the left.
  EXPECT_EQ(CountInk(drawn.get(), Rect(kTextArea.Left, 0, half, kItemHeight), clMenu), 0);
  // Following the owner again brings the left-to-right layout back.
  menu_->SetParentBiDiMode(true);
  GetMenuItemInfoA(menu_->Handle(), 0, TRUE, &info);
  EXPECT_FALSE(info.fType & MFT_RIGHTORDER);
}

// Mirrored, the glyph box leads on the right: the image, a check mark and the highlight beside them.
TEST_F(MenuDrawTest, ARightToLeftMenuShowsItsGlyphsOnTheRight) {
  menu_->SetBiDiMode(bdRightToLeft);
  // Mirroring swaps the two edges: the left one becomes 160 - 17 = 143 and the right one 160 - 1 =
  // 159, which is again 16 pixels wide.
  const TRect mirroredGlyph{kItemWidth - kGlyph.Right, kGlyph.Top, kItemWidth - kGlyph.Left, kGlyph.Bottom};
  const TRect glyphColumn{kItemWidth - 18, 0, kItemWidth, kItemHeight};
  TMenuItem* image = Item("Open");
  image->SetImageIndex(0);
  BitmapPtr selected = Draw(image, ODS_SELECTED);
  EXPECT_EQ(CountColor(selected.get(), mirroredGlyph, clRed), 16 * 16);
  EXPECT_EQ(CountColor(selected.get(), Rect(0, 0, kItemWidth - 18, kItemHeight), clRed), 0);
  EXPECT_EQ(selected->Canvas()->Pixel(1, kItemHeight / 2), ColorToRGB(clHighlight));
  EXPECT_EQ(CountColor(selected.get(), glyphColumn, clHighlight), 0);

  TMenuItem* checked = Item("Wrap");
  checked->SetChecked(true);
  BitmapPtr mark = Draw(checked, ODS_CHECKED);
  EXPECT_GT(CountColor(mark.get(), glyphColumn, clMenuText), 10);
  EXPECT_EQ(CountColor(mark.get(), Rect(0, 0, 18, kItemHeight), clMenuText), 0);
}

// Handlers that record what the menu passes them. The events hold a pointer to this object, so it
// has to outlive each drawing or measuring that calls them.
struct DrawLog {
  int plain = 0;
  int advanced = 0;
  bool selected = false;
  TOwnerDrawState state;
  TRect rect;
  void Plain(TObject*, TCanvas*, const TRect&, bool s) {
    ++plain;
    selected = s;
  }
  void Advanced(TObject*, TCanvas* canvas, const TRect& r, TOwnerDrawState s) {
    ++advanced;
    state = s;
    rect = r;
    // Fills the whole rectangle with a colour of its own, so anything the menu painted on top
    // afterwards would show up in the pixel count.
    canvas->Brush()->SetColor(clLime);
    canvas->FillRect(r);
  }
  void Measure(TObject*, TCanvas*, int& width, int& height) {
    width = 123;
    height = 31;
  }
};

TEST_F(MenuDrawTest, AnItemWithHandlersIsDrawnByThemAlone) {
  TMenuItem* item = Item("Own");
  DrawLog log;
  item->OnDrawItem = TMenuDrawItemEvent(&log, &DrawLog::Plain);
  item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&log, &DrawLog::Advanced);
  BitmapPtr drawn = Draw(item, ODS_SELECTED | ODS_DEFAULT);
  EXPECT_EQ(log.plain, 1);
  EXPECT_TRUE(log.selected);
  EXPECT_EQ(log.advanced, 1);
  EXPECT_EQ(log.state, (TOwnerDrawState{odSelected, odDefault}));
  EXPECT_EQ(log.rect, Rect(0, 0, kItemWidth, kItemHeight));
  // 160 * 22 = 3520 lime pixels: neither the standard background nor the caption was drawn over
  // the handler's work.
  EXPECT_EQ(CountColor(drawn.get(), Rect(0, 0, kItemWidth, kItemHeight), clLime), kItemWidth * kItemHeight);
}

TEST_F(MenuDrawTest, MeasuringMakesRoomForGlyphCaptionAndShortCut) {
  TMenuItem* shortItem = Item("Go");
  TMenuItem* longItem = Item("Go somewhere far away");
  TMenuItem* withKey = Item("Go");
  withKey->SetShortCut(TextToShortCut("Ctrl+Shift+G"));
  TMenuItem* line = Item("-");
  // Sends an item through the menu's WM_MEASUREITEM handling and returns width and height. The
  // structure starts zeroed, so the size returned was filled in by the dispatch.
  auto measure = [&](TMenuItem* item) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = item->Command();
    m.itemData = reinterpret_cast<ULONG_PTR>(item);
    EXPECT_TRUE(menu_->DispatchMeasureItem(m));
    return std::pair<int, int>(static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight));
  };
  const auto [shortWidth, shortHeight] = measure(shortItem);
  EXPECT_GE(shortWidth, 16 + 15);
  EXPECT_GE(shortHeight, 16);
  EXPECT_GT(measure(longItem).first, shortWidth + 50);
  EXPECT_GT(measure(withKey).first, shortWidth + 30);
  EXPECT_LT(measure(line).second, shortHeight);

  DrawLog log;
  // Attached after the standard size has been measured; from here on the handler's 123 by 31 must
  // come through unchanged.
  shortItem->OnMeasureItem = TMenuMeasureItemEvent(&log, &DrawLog::Measure);
  EXPECT_EQ(measure(shortItem), std::make_pair(123, 31));
}

TEST_F(MenuDrawTest, MessagesOfOtherMenusAreLeftAlone) {
  auto* other = new TPopupMenu(root_.get());
  auto* stranger = new TMenuItem(root_.get());
  other->Items()->Add(stranger);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_MENU;
  draw.itemID = stranger->Command();
  draw.itemData = reinterpret_cast<ULONG_PTR>(stranger);
  // The item belongs to the other menu, so this one must report the message as not handled.
  EXPECT_FALSE(menu_->DispatchDrawItem(draw));
  // Now the right menu is asked, but for a button: the control type alone has to make it refuse.
  draw.CtlType = ODT_BUTTON;
  EXPECT_FALSE(other->DispatchDrawItem(draw));
}

// ---- a real popup menu

// What the thread timer does while the popup menu's loop runs: look at the menu window, then choose.
struct PopupDriver {
  TColor probe = clNone;
  bool chose = false;
  int ticks = 0;
};
// A timer callback takes no user pointer, so the driver is reached through this global. It is null
// outside the popup test, and the callback then returns at once.
PopupDriver* gDriver = nullptr;

void CALLBACK DrivePopup(HWND, UINT, UINT_PTR, DWORD) {
  if (!gDriver || gDriver->chose) return;
  ++gDriver->ticks;
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) {
    // After more than 200 ticks of 20 ms, about four seconds, the menu loop is ended so that Popup
    // returns; chose stays false and the test fails instead of hanging.
    if (gDriver->ticks > 200) EndMenu();
    return;
  }
  // Give the menu a few ticks to paint, then read the first item's middle.
  if (gDriver->ticks < 5) return;
  HDC dc = GetDC(menu);
  // The point (40, 12) lies within the first item, which its measure handler makes 120 by 30.
  gDriver->probe = static_cast<TColor>(GetPixel(dc, 40, 12));
  ReleaseDC(menu, dc);
  gDriver->chose = true;
  // Posted and not sent, so the menu's own loop takes the keys after this callback returns: Down
  // selects the first item and Return chooses it.
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(MenuDrawTest, APopupMenuShowsItsOwnerDrawnItemAndRunsTheChoiceBeforeReturning) {
  TMenuItem* red = Item("Red");
  TMenuItem* plain = Item("Plain");
  struct Painter {
    void Paint(TObject*, TCanvas* canvas, const TRect& r, TOwnerDrawState) {
      canvas->Brush()->SetColor(clRed);
      canvas->FillRect(r);
    }
    void Measure(TObject*, TCanvas*, int& width, int& height) {
      width = 120;
      height = 30;
    }
  } painter;
  red->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&painter, &Painter::Paint);
  red->OnMeasureItem = TMenuMeasureItemEvent(&painter, &Painter::Measure);
  TEventCounter redClicks, plainClicks, popups;
  red->OnClick = TNotifyEvent(&redClicks, &TEventCounter::Notify);
  plain->OnClick = TNotifyEvent(&plainClicks, &TEventCounter::Notify);
  menu_->OnPopup = TNotifyEvent(&popups, &TEventCounter::Notify);

  PopupDriver driver;
  gDriver = &driver;
  // Started before Popup, which does not return until the menu has closed; the timer is what acts
  // in the meantime.
  const UINT_PTR timer = tk::SetThreadTimer(20, &DrivePopup);
  menu_->Popup(100, 100);
  tk::KillThreadTimer(timer);
  gDriver = nullptr;

  EXPECT_EQ(popups.Count, 1);
  EXPECT_EQ(menu_->PopupPoint(), Point(100, 100));
  ASSERT_TRUE(driver.chose);
  EXPECT_EQ(driver.probe, ColorToRGB(clRed));
  // Checked without pumping messages after Popup, so the click must have run before it returned.
  EXPECT_EQ(redClicks.Count, 1);
  EXPECT_EQ(plainClicks.Count, 0);
}

}  // namespace
}  // namespace tk
