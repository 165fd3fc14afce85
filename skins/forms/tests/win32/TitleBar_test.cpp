// The title bar and its items on a real form: who may own one, its menu-button plate, the items' measured
// sizes and places, tabs of a group, hints, and the changes that make the form paint its title again.
#include "skins/forms/win32/TitleBar.h"

#include <gtest/gtest.h>

#include "skins/core/tests/win32/CommandSpies.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SystemSettings.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/TitleBarPixels.h"
#include "skins/forms/win32/TitleFontData.h"
#include "tests/support/Table.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::TCommandSpy;
using testsupport::ForEachRow;

// `text` as the items measure it: in the system's caption font.
TSize CaptionTextSize(const WideString& text) {
  HFONT font = CreateCaptionFont();
  // The font belongs to this function; the guard deletes it on return, after the text has been
  // measured.
  ScopeGuard free([&] { DeleteObject(font); });
  return GetTextSize(font, text);
}

// The drop-down arrow's width in a font that was never made from the caption font.
int ArrowWidth() {
  TFont font;
  font.SetName("Marlett");
  font.SetCharset(DEFAULT_CHARSET);
  return GetTextSize(font.Handle(), u"u").cx;
}

// The handler is a plain function without state of its own, so its count lives here. SetUp sets it
// back to 0 for each test of the fixture.
int clicks = 0;
void CountClick(TObject*) { ++clicks; }

// A form that records the skin commands it is sent, holding a title bar.
class TitleBarOnForm : public testing::Test {
 protected:
  // There is no matching TearDown: the bar is owned by the form, so it goes when `form_` is
  // released.
  void SetUp() override {
    form_ = Own(new TCommandSpy<TForm>(nullptr, CreateNew));
    form_->HandleNeeded();
    bar_ = new TsTitleBar(form_.get());
    clicks = 0;
  }
  // The collection keeps the item, so the returned pointer must not be used after
  // Items()->Clear(). The style is set before any content, so content added later is measured for
  // that style.
  TskTitleBarItem* Add(TskBtnStyle style) {
    auto* item = static_cast<TskTitleBarItem*>(bar_->Items()->Add());
    item->SetStyle(style);
    return item;
  }
  // A running total that includes the repaints caused by a test's own preparation. Tests therefore
  // take the count before a step and compare the difference.
  int Repaints() const {
    int count = 0;
    for (const skintests::TSeenCommand& seen : form_->Seen)
      count += seen.Command == CmdTitleBarChanged && seen.LParam == 1;
    return count;
  }

  TOwned<TCommandSpy<TForm>> form_;
  TsTitleBar* bar_ = nullptr;  // owned by the form
};

TEST(TitleBarCreation, OnlyAFormMayOwnOne) {
  TComponent owner(nullptr);
  // An owner of the wrong class and no owner at all must be refused with the same message.
  for (TComponent* notAForm : {&owner, static_cast<TComponent*>(nullptr)}) {
    try {
      TsTitleBar bar(notAForm);
      ADD_FAILURE() << "made without a form";
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), "TsTitleBar component may be used with forms only!");
    }
  }
}

TEST_F(TitleBarOnForm, TheMenuPlateHoldsThreeRoundedFramesEachLighterOrDarker) {
  TBitmap* plate = bar_->MenuGlyph.get();
  // The size is asserted, not just expected, because the pixel reads below rely on it: 51 is three
  // frames of 17.
  ASSERT_EQ(plate->Width(), 51);
  ASSERT_EQ(plate->Height(), 20);
  EXPECT_EQ(plate->PixelFormat(), pf32bit);
  // The sum of the three colour bytes, 0 to 765, with alpha left out.
  auto brightness = [&](int x, int y) {
    const Cardinal p = ReadPixel32(plate, x, y);
    return int(p & 0xFF) + int(p >> 8 & 0xFF) + int(p >> 16 & 0xFF);
  };
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const int left = 17 * frame;
    for (const TPoint corner : {Point(0, 0), Point(16, 0), Point(0, 19), Point(16, 19)})
      EXPECT_EQ(ReadPixel32(plate, left + corner.X, corner.Y) & 0xFFFFFF, 0xFF00FFu);
    // The face is opaque and orange (red over green over blue); the rim darker than the face.
    const Cardinal face = ReadPixel32(plate, left + 8, 10);
    EXPECT_EQ(face >> 24, 255u);
    EXPECT_GT(face >> 16 & 0xFF, face >> 8 & 0xFF);
    EXPECT_GT(face >> 8 & 0xFF, face & 0xFF);
    EXPECT_LT(brightness(left + 8, 0), brightness(left + 8, 10));
  }
  // Frame 0 is the measure: at the same spot of the face, frame 1 must be lighter and frame 2
  // darker.
  EXPECT_GT(brightness(17 + 8, 10), brightness(8, 10));
  EXPECT_LT(brightness(34 + 8, 10), brightness(8, 10));
}

TEST_F(TitleBarOnForm, ItemsMeasureTheirContentWithTheBarsMargin) {
  const TSize help = CaptionTextSize(u"Help");
  auto* menu = new TPopupMenu(form_.get());
  menu->Items()->Add(new TMenuItem(menu));
  auto glyph = [](int width, int height) {
    TBitmap* bmp = new TBitmap;
    bmp->SetSize(width, height);
    return bmp;
  };
  // The builders capture nothing, so that they convert to plain function pointers; the menu and
  // the glyph maker reach them as arguments.
  struct Row {
    const char* name;
    void (*build)(TskTitleBarItem* item, TPopupMenu* menu, TBitmap* (*glyph)(int, int));
    // The 6 is a margin of 3 on both sides, and 16 is the least size. For example, a 40 x 14 glyph
    // of two frames counts as 20 x 14 and gives an item of 26 x 20.
    int width, height;
  } const rows[] = {
      {"a caption alone: the caption and the margins", [](auto* i, auto*, auto) { i->SetCaption(u"Help"); },
       std::max(16, 6 + int(help.cx)), std::max(16, 6 + int(help.cy))},
      {"a menu button's arrow without a caption", [](auto* i, auto* m, auto) { i->SetDropdownMenu(m); },
       2 * (3 + 4) + 4 + ArrowWidth(), 16},
      {"a button's arrow sits a pixel after", [](auto* i, auto* m, auto) { i->SetDropdownMenu(m); },
       std::max(16, 6 + 1 + ArrowWidth()), 16},
      {"a tab's caption has 4 pixels and a row more", [](auto* i, auto*, auto) { i->SetCaption(u"Help"); },
       6 + 4 + int(help.cx), std::max(16, 7 + int(help.cy))},
      {"one frame of a glyph of two",
       [](auto* i, auto*, auto g) {
         // This bitmap is destroyed when the builder returns, before the item's size is read.
         TOwned<TBitmap> bmp = Own(g(40, 14));
         i->SetNumGlyphs(2);
         i->SetGlyph(bmp.get());
       },
       26, 20},
      {"a glyph, the spacing and the caption",
       [](auto* i, auto*, auto g) {
         TOwned<TBitmap> bmp = Own(g(16, 16));
         i->SetGlyph(bmp.get());
         i->SetCaption(u"Help");
       },
       6 + 16 + 4 + int(help.cx), 6 + std::max(16, int(help.cy))},
  };
  // Matched to the rows by position: a row added or moved above needs its style added or moved
  // here too.
  const TskBtnStyle styles[] = {bsButton, bsMenu, bsButton, bsTab, bsButton, bsButton};
  int n = 0;
  ForEachRow(rows, [&](const Row& row) {
    TskTitleBarItem* item = Add(styles[n++]);
    // The unary plus turns the lambda into a function pointer. No CalcSize follows, so the setters
    // themselves must have measured the item again.
    row.build(item, menu, +glyph);
    EXPECT_EQ(item->Width(), row.width);
    EXPECT_EQ(item->Height(), row.height);
  });
}

TEST_F(TitleBarOnForm, ItemsThatKeepTheirSizeAndHiddenOnes) {
  // A spacer keeps 40 x 10 even though its caption is longer and CalcSize is called outright.
  TskTitleBarItem* spacer = Add(bsSpacing);
  spacer->SetWidth(40);
  spacer->SetHeight(10);
  spacer->SetCaption(u"A long caption that would widen it");
  spacer->CalcSize(false);
  EXPECT_EQ(spacer->Width(), 40);
  EXPECT_EQ(spacer->Height(), 10);

  TskTitleBarItem* fixed = Add(bsButton);
  // Must come before the caption, which would otherwise resize the item as soon as it is set.
  fixed->SetAutoSize(false);
  fixed->SetCaption(u"A long caption that would widen it");
  EXPECT_EQ(fixed->Width(), 22);

  // AutoSize is left alone here: being hidden is by itself enough to keep the width at 22.
  TskTitleBarItem* hidden = Add(bsButton);
  hidden->SetVisible(false);
  hidden->SetCaption(u"A long caption that would widen it");
  hidden->CalcSize(false);
  EXPECT_EQ(hidden->Width(), 22);

  // The bar's images win over the glyph; an index outside the list leaves the glyph.
  TCustomImageList images(20, 12);
  TBitmap picture;
  picture.SetSize(20, 12);
  images.Add(&picture, nullptr);
  bar_->SetImages(&images);
  TskTitleBarItem* imaged = Add(bsButton);
  imaged->SetImageIndex(TskTitleBarItem::iiNormal, 0);
  EXPECT_EQ(imaged->ContentWidth, 20);
  // The list holds one picture, so index 5 falls back to the glyph. This item has none, hence a
  // content width of 0.
  imaged->SetImageIndex(TskTitleBarItem::iiNormal, 5);
  EXPECT_EQ(imaged->ContentWidth, 0);
  // `images` is a local and dies before the fixture's bar, so the bar has to let go of it first.
  bar_->SetImages(nullptr);
}

TEST_F(TitleBarOnForm, ItemsLineUpByAlignmentAndStandByStyle) {
  // `left` and `top` are not compared for a hidden item, so its row can leave them out.
  struct Spec {
    TskItemAlign align;
    int width;
    TskBtnStyle style = bsButton;
    bool visible = true;
    int left = 0, top = 0;  // expected
  };
  struct Row {
    const char* name;
    std::vector<Spec> items;
  } const rows[] = {
      {"left items run from the area's left",
       {{tbaLeft, 22, bsButton, true, 40, 5}, {tbaLeft, 30, bsButton, true, 62, 5}}},
      {"right items end at the area's right",
       {{tbaRight, 22, bsButton, true, 248, 5}, {tbaRight, 30, bsButton, true, 270, 5}}},
      {"centred up to the caption's right end", {{tbaCenter, 20, bsButton, true, 180, 5}}},
      {"centred in the space the others leave",
       {{tbaLeft, 20, bsButton, true, 40, 5},
        {tbaCenterInSpace, 30, bsButton, true, 160, 5},
        {tbaRight, 10, bsButton, true, 290, 5}}},
      {"hidden items take no room", {{tbaLeft, 22, bsButton, false}, {tbaLeft, 30, bsButton, true, 40, 5}}},
      {"menus hang from the top, tabs stand on the bottom",
       {{tbaLeft, 20, bsMenu, true, 40, 2},
        {tbaLeft, 20, bsTab, true, 60, 8},
        {tbaLeft, 20, bsInfo, true, 80, 5}}},
  };
  // With the area 40 to 300 and the caption's end at 340, a centred item of 20 starts at (40 +
  // 340) / 2 - 10 = 180. In the space between 60 and 290 the middle is 175, so a width of 30
  // starts at 160. Items 18 high stand at 14 - 9 = 5, menus at the area's top, 2, and tabs at 26 -
  // 18 = 8.
  ForEachRow(rows, [&](const Row& row) {
    bar_->Items()->Clear();
    for (const Spec& spec : row.items) {
      TskTitleBarItem* item = Add(spec.style);
      // Keeps the widths and heights of the spec from being replaced by measured ones.
      item->SetAutoSize(false);
      item->SetAlign(spec.align);
      item->SetWidth(spec.width);
      item->SetHeight(18);
      item->SetVisible(spec.visible);
    }
    // The layout's inputs are set by hand, so the expected places don't depend on the form's size
    // or the system's metrics. They must be in place before ArrangeItems.
    bar_->ItemsArea = TRect{40, 2, 300, 26};
    bar_->AreaCenterY = 14;
    bar_->CaptionRight = 340;
    bar_->ArrangeItems();
    for (int i = 0; i < int(row.items.size()); ++i) {
      const Spec& spec = row.items[size_t(i)];
      if (!spec.visible) continue;
      // Hidden items were added too, so `i` is the same place in the spec and in the collection.
      const TRect& r = bar_->Items()->Items(i)->Bounds;
      EXPECT_EQ(r.Left, spec.left) << i;
      EXPECT_EQ(r.Top, spec.top) << i;
      EXPECT_EQ(RectWidth(r), spec.width) << i;
      EXPECT_EQ(RectHeight(r), 18) << i;
    }
  });
}

TEST_F(TitleBarOnForm, ATabThatIsDownStaysSoAndAnotherOfItsGroupReleasesIt) {
  TskTitleBarItem* first = Add(bsTab);
  TskTitleBarItem* second = Add(bsTab);
  TskTitleBarItem* elsewhere = Add(bsTab);
  for (TskTitleBarItem* tab : {first, second}) tab->SetGroup(1);
  elsewhere->SetGroup(2);
  first->SetDown(true);
  elsewhere->SetDown(true);
  for (TskTitleBarItem* tab : {first, second, elsewhere}) tab->OnClick = TNotifyEvent(&CountClick);

  // Taken after the preparation, whose SetDown calls may have caused repaints of their own.
  const int before = Repaints();
  // Pressing the tab that is already down does nothing: it stays down, with no click and no
  // repaint.
  first->MouseDown(mbLeft, {}, 0, 0);
  first->MouseUp(mbLeft, {}, 0, 0);
  EXPECT_TRUE(first->Down());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Repaints(), before);

  second->MouseDown(mbLeft, {}, 0, 0);
  second->MouseUp(mbLeft, {}, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(second->Down());
  // 2 is the state of a tab that is down, 0 that of one released.
  EXPECT_EQ(second->GetState(), 2);
  EXPECT_FALSE(first->Down());
  EXPECT_EQ(first->GetState(), 0);
  // Group 2 is not touched by a press in group 1.
  EXPECT_TRUE(elsewhere->Down());
}

TEST_F(TitleBarOnForm, AButtonClicksOnItsReleaseAndNotWhenDisabled) {
  TskTitleBarItem* button = Add(bsButton);
  button->OnClick = TNotifyEvent(&CountClick);
  // The press only arms the button; OnClick comes with the release.
  button->MouseDown(mbLeft, {}, 0, 0);
  EXPECT_EQ(clicks, 0);
  button->MouseUp(mbLeft, {}, 0, 0);
  EXPECT_EQ(clicks, 1);
  // A release without a press is no click.
  button->MouseUp(mbLeft, {}, 0, 0);
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  button->MouseDown(mbLeft, {}, 0, 0);
  button->MouseUp(mbLeft, {}, 0, 0);
  EXPECT_EQ(clicks, 1);
}

int fades = 0;
// Takes the place of AnimateWindow and only counts. It shows no window, so the visibility checked
// in the test does not come from the animation call.
BOOL WINAPI CountFade(HWND, DWORD, DWORD) {
  ++fades;
  return TRUE;
}
// Answers every query with TRUE, whatever this machine's settings are. It writes a BOOL, so
// `value` must point to room for one.
BOOL WINAPI SettingsOn(UINT, UINT, PVOID value, UINT) {
  *static_cast<BOOL*>(value) = TRUE;
  return TRUE;
}

TEST_F(TitleBarOnForm, AHintShowsOnceAndOnlyWithATextToShow) {
  // The bindings are shared by the whole process. The guard puts them back even when an ASSERT
  // leaves the test early.
  const TInteractionBindings saved = InteractionBindings();
  ScopeGuard restore([&] { InteractionBindings() = saved; });
  InteractionBindings().AnimateWindow = &CountFade;
  InteractionBindings().SystemParametersInfoW = &SettingsOn;
  fades = 0;
  TskTitleBarItem* item = Add(bsButton);

  // The two conditions are tried one at a time: first ShowHint without a text, then a text without
  // ShowHint.
  item->SetShowHint(true);
  item->ShowItemHint();
  EXPECT_EQ(item->HintWindow, nullptr) << "an empty hint";
  item->SetHint(u"Opens the sources");
  item->SetShowHint(false);
  item->ShowItemHint();
  EXPECT_EQ(item->HintWindow, nullptr) << "ShowHint off";

  item->SetShowHint(true);
  item->ShowItemHint();
  ASSERT_NE(item->HintWindow, nullptr);
  THintWindow* shown = item->HintWindow.get();
  EXPECT_TRUE(IsWindowVisible(shown->Handle()));
  EXPECT_EQ(shown->HintText(), u"Opens the sources");
  // A second call while the hint is up keeps the same window and doesn't fade it in again.
  item->ShowItemHint();
  EXPECT_EQ(item->HintWindow.get(), shown);
  EXPECT_EQ(fades, 1);
  item->HideItemHint();
  EXPECT_EQ(item->HintWindow, nullptr);
}

// The rows share one item and build on each other: "glow size 2 again" and "the same caption"
// expect no repaint only because the row before each has already set that value.
TEST_F(TitleBarOnForm, ChangesOfLookTellTheFormOnceEach) {
  TskTitleBarItem* item = Add(bsButton);
  TskFontData* font = item->FontData();
  struct Row {
    const char* name;
    void (*change)(TskTitleBarItem* item, TskFontData* font);
    int repaints;
  } const rows[] = {
      {"glow size 0 to 2", [](auto*, auto* f) { f->SetGlowSize(2); }, 1},
      {"glow size 2 again", [](auto*, auto* f) { f->SetGlowSize(2); }, 0},
      {"the system's font style given up", [](auto*, auto* f) { f->SetUseSysStyle(false); }, 1},
      {"the font itself: measured at the next size", [](auto*, auto* f) { f->SetFont(f->Font()); }, 0},
      {"a caption", [](auto* i, auto*) { i->SetCaption(u"Sources"); }, 1},
      {"the same caption", [](auto* i, auto*) { i->SetCaption(u"Sources"); }, 0},
      {"a section", [](auto* i, auto*) { i->SetSkinSection("CAPTION"); }, 1},
  };
  ForEachRow(rows, [&](const Row& row) {
    const int before = Repaints();
    row.change(item, font);
    EXPECT_EQ(Repaints() - before, row.repaints);
  });
  const int before = Repaints();
  bar_->SetShowCaption(true);
  // Setting the value it already has must add no second repaint.
  bar_->SetShowCaption(true);
  EXPECT_EQ(Repaints() - before, 1);
}

TEST_F(TitleBarOnForm, AnItemCopiesItsSettingsToAnother) {
  // The settings differ from those of a new item, and the copy starts with another style, so a
  // value that Assign leaves out shows up below.
  TskTitleBarItem* source = Add(bsTab);
  source->SetCaption(u"Sources");
  source->SetAlign(tbaRight);
  source->SetGroup(3);
  source->SetHint(u"hint");
  // The bar has no image list here; the index is kept and copied all the same.
  source->SetImageIndex(TskTitleBarItem::iiNormal, 2);
  source->SetName("Sources");
  source->SetEnabled(false);
  source->OnMouseDown = TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) {});
  TskTitleBarItem* copy = Add(bsButton);
  copy->Assign(source);
  EXPECT_EQ(copy->Style(), bsTab);
  EXPECT_EQ(copy->Caption(), u"Sources");
  EXPECT_EQ(copy->Align(), tbaRight);
  EXPECT_EQ(copy->Group(), 3);
  EXPECT_EQ(copy->Hint(), u"hint");
  EXPECT_EQ(copy->ImageIndex(), 2);
  EXPECT_EQ(copy->Name(), "Sources");
  EXPECT_FALSE(copy->Enabled());
  EXPECT_TRUE(bool(copy->OnMouseDown));
  // The name a new item gets by itself, which shows that "Sources" above came from Assign.
  EXPECT_EQ(Add(bsButton)->Name(), "TskTitleBarItem");
}

}  // namespace
}  // namespace tk
