// A title bar's items in a skinned form's title: where the provider lays them out, what its hit test
// answers over them, how it paints them into the window image, the mouse on them (hot, pressed, clicked,
// a drop-down menu) and their hover fade in a layer of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleItemAnimation.h"
#include "tests/support/Table.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using formtests::CentreOf;
using testsupport::ForEachRow;

// What the items' events saw, in order.
std::string events;
// Each handler appends its own word and a trailing space, so comparing the whole string checks the
// order of the events as well as their number: a release over an item reads "up click ".
void Entered(TObject*) { events += "enter "; }
void Left(TObject*) { events += "leave "; }
void Clicked(TObject*) { events += "click "; }
void Down(TObject*, TMouseButton, TShiftState, int, int) { events += "down "; }
void Up(TObject*, TMouseButton, TShiftState, int, int) { events += "up "; }

// Takes the place of AnimateWindow and reports success at once, so no test waits for a window
// animation.
BOOL WINAPI NoFade(HWND, DWORD, DWORD) { return TRUE; }

// A skinned form with a title bar of a button, a menu button, two tabs, a spacer and a disabled button.
class TitleBarItems : public formtests::SkinnedForms {
 protected:
  // The values double as indexes into the bar's collection, so their order has to match the styles
  // array in SetUp; kCount gives that array its size.
  enum { kButton, kMenu, kTab, kOtherTab, kSpacer, kDisabled, kCount };

  // The bindings are saved before the early return because TearDown puts them back in either case.
  // Without a skin no form or bar is made, and bar_ stays null.
  void SetUp() override {
    SkinnedForms::SetUp();
    saved_ = InteractionBindings();
    InteractionBindings().AnimateWindow = &NoFade;
    events.clear();
    if (!SkinApplied()) return;
    MakeForm({});
    bar_ = new TsTitleBar(form_.get());
    const TskBtnStyle styles[kCount] = {bsButton, bsMenu, bsTab, bsTab, bsSpacing, bsButton};
    for (TskBtnStyle style : styles) {
      auto* item = static_cast<TskTitleBarItem*>(bar_->Items()->Add());
      item->SetStyle(style);
      // Automatic sizing is off so that the fixed width holds. Every item is 24 pixels wide, which
      // lets the tests work out positions: item 5 starts 120 pixels after item 0.
      item->SetAutoSize(false);
      item->SetWidth(24);
      item->OnMouseEnter = TNotifyEvent(&Entered);
      item->OnMouseLeave = TNotifyEvent(&Left);
      item->OnClick = TNotifyEvent(&Clicked);
      item->OnMouseDown = TMouseEvent(&Down);
      item->OnMouseUp = TMouseEvent(&Up);
    }
    // A named section gives the item a colour that SectionColour can look up in the skin, so the
    // paint tests can compare exact pixels.
    Item(kButton)->SetSkinSection("CAPTION");
    // One tab down and one up covers both hit-test answers for tabs, and gives the tab-click test
    // a tab to release.
    Item(kTab)->SetDown(true);
    Item(kDisabled)->SetEnabled(false);
    Item(kDisabled)->SetSkinSection("CAPTION");
    // The bar is handed over once its items are set up, then laid out, as the tests read the
    // items' Bounds straight away.
    provider_->SetTitleBar(bar_);
    Relayout();
  }
  // CaptionBtnPressed is a global, so it is reset here: a test may end with a button still held
  // down, and the next one must not start that way.
  void TearDown() override {
    InteractionBindings() = saved_;
    CaptionBtnPressed = false;
    SkinnedForms::TearDown();
  }
  TskTitleBarItem* Item(int index) const { return bar_->Items()->Items(index); }
  // Image points count from the window's top-left corner, title included, so the window rectangle
  // is the base rather than the client area.
  TPoint OnScreen(TPoint p) const {
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    return Point(r.left + p.X, r.top + p.Y);
  }
  // Non-client mouse messages carry the hit-test code in wParam and screen coordinates in lParam.
  // The caller picks the code, so it has to fit the point. SendMessageW returns only after the
  // form has handled the message, so results can be checked on the next line.
  void Send(UINT msg, WPARAM code, TPoint imagePoint) {
    const TPoint at = OnScreen(imagePoint);
    SendMessageW(form_->Handle(), msg, code, MAKELPARAM(at.X, at.Y));
  }
  // The top byte is masked off, so only the colour is compared and not the alpha.
  Cardinal CachePixel(TPoint p) {
    return ReadPixel32(provider_->SkinData()->CacheBitmap.get(), p.X, p.Y) & 0xFFFFFF;
  }
  // A section's colour as the cache holds it (blue low).
  Cardinal SectionColour(const char* name, bool hot) {
    // The index is used unchecked, so the name has to be a section the loaded skin contains.
    // Props[0] holds the normal look and Props[1] the hot one.
    const TsSkinModel& model = manager_->Model();
    const TsGeneralData& section = model.GeneralData()[size_t(model.GetSectionIndex(name))];
    // The skin's colour has red in the low byte while the cache has blue there, so the two are
    // swapped: 0x332211 becomes 0x112233.
    return tk::SwapRB(Cardinal(section.Props[hot ? 1 : 0].Color)) & 0xFFFFFF;
  }

  TInteractionBindings saved_;
  TsTitleBar* bar_ = nullptr;  // owned by the form
};

TEST_F(TitleBarItems, TheProviderGivesTheBarTheTitleBetweenIconAndButtonsAndTheItemsLineUpInIt) {
  const TRect& area = bar_->ItemsArea;
  // The 6 pixel gap is added only when an icon is shown; otherwise the items start right at
  // IconRect.Right.
  EXPECT_EQ(area.Left, provider_->IconRect.Right + (provider_->TitleIconShown() ? 6 : 0));
  EXPECT_EQ(area.Top, provider_->TitleTop());
  EXPECT_EQ(area.Bottom, provider_->TitleBottom);
  // Left of the minimize button, past the skin's button spacing and the gap to the buttons.
  EXPECT_EQ(area.Right, provider_->MinBtn.Rect.Left - manager_->CommonSkinData().BISpace - 6);
  EXPECT_EQ(bar_->AreaCenterY, provider_->TitleVCenter);
  EXPECT_GT(bar_->CaptionRight, provider_->CloseBtn.Rect.Left);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(Item(i)->Bounds.Left, area.Left + 24 * i) << i;
}

// Items that don't take the mouse answer HTCAPTION, which lets the system drag the form by them;
// the others answer an element code derived from their index.
TEST_F(TitleBarItems, TheHitTestNamesItemsThatTakeTheMouseOnly) {
  struct Row {
    const char* name;
    int item;
    Longint code;
  } const rows[] = {
      {"a button", kButton, TitleBarItemElement(kButton)},
      {"a menu button", kMenu, TitleBarItemElement(kMenu)},
      {"a tab that is down moves the form", kTab, HTCAPTION},
      {"a tab that is up", kOtherTab, TitleBarItemElement(kOtherTab)},
      {"a spacer is caption", kSpacer, HTCAPTION},
      {"a disabled button is caption", kDisabled, HTCAPTION},
  };
  ForEachRow(rows, [&](const Row& row) { EXPECT_EQ(HitAt(CentreOf(Item(row.item)->Bounds)), row.code); });
}

TEST_F(TitleBarItems, ItemsArePaintedIntoTheImageByTheirSectionOrTheBarsPlate) {
  // The point is taken once and used for both paintings, so the two colours read there differ only
  // by the item being hidden or shown.
  const TPoint disabledCorner = Point(Item(kDisabled)->Bounds.Left + 1, Item(kDisabled)->Bounds.Top + 1);
  Item(kDisabled)->SetVisible(false);
  // The image is marked as out of date before each painting, so that PaintFormCache draws the
  // title with the item's new visibility or state.
  provider_->SkinData()->BackgroundChanged = true;
  ASSERT_TRUE(provider_->PaintFormCache());
  const Cardinal behind = CachePixel(disabledCorner);
  Item(kDisabled)->SetVisible(true);
  provider_->SkinData()->BackgroundChanged = true;
  ASSERT_TRUE(provider_->PaintFormCache());
  // Top-left, inside the item: no content reaches there.
  const TRect button = Item(kButton)->Bounds;
  EXPECT_EQ(CachePixel(Point(button.Left + 1, button.Top + 1)), SectionColour("CAPTION", false));
  // The menu button takes the title bar's own menu-button section ("TB_MENUBTN"), not the plate's face.
  const TRect menu = Item(kMenu)->Bounds;
  EXPECT_NE(CachePixel(Point(menu.Left + 4, menu.Top + RectHeight(menu) / 2)),
            ReadPixel32(bar_->MenuGlyph.get(), 4, 10) & 0xFFFFFF);
  // Disabled: half way between its section and the title behind it.
  const Cardinal mixed = CachePixel(disabledCorner);
  const Cardinal own = SectionColour("CAPTION", false);
  // If the two colours were equal, their mix would equal both and the check below would prove
  // nothing.
  ASSERT_NE(behind, own);
  // Each 8-bit channel is compared by itself: 200 over 100 should give 150, and a difference of 2
  // is allowed for rounding.
  for (int shift : {0, 8, 16}) {
    const int expected = (int(own >> shift & 0xFF) + int(behind >> shift & 0xFF)) / 2;
    EXPECT_NEAR(int(mixed >> shift & 0xFF), expected, 2) << shift;
  }
  // A hot button shows its section's hot look when the title is painted again.
  Item(kButton)->SetState(1);
  provider_->SkinData()->BackgroundChanged = true;
  ASSERT_TRUE(provider_->PaintFormCache());
  EXPECT_EQ(CachePixel(Point(button.Left + 1, button.Top + 1)), SectionColour("CAPTION", true));
}

TEST_F(TitleBarItems, TheCaptionRunsAfterTheLeftItemsOnlyWhenTheBarShowsIt) {
  form_->SetCaption(u"Translator");
  // Either look of the section counts as the plate, so the test doesn't depend on which of them
  // the title is drawn with.
  const Cardinal plates[] = {SectionColour("CAPTION", false), SectionColour("CAPTION", true)};
  auto isPlate = [&](Cardinal p) { return p == plates[0] || p == plates[1]; };
  // The caption's plate reaches 4 pixels before its text, which starts 8 after the left items.
  const int plateLeft = bar_->ItemsArea.Left + bar_->AlignWidths[tbaLeft] + 8 - 4;
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    bar_->SetShowCaption(shown);
    provider_->SkinData()->BackgroundChanged = true;
    ASSERT_TRUE(provider_->PaintFormCache());
    EXPECT_EQ(isPlate(CachePixel(Point(plateLeft, bar_->AreaCenterY))), shown);
    EXPECT_FALSE(isPlate(CachePixel(Point(plateLeft - 1, bar_->AreaCenterY))));
  }
}

TEST_F(TitleBarItems, TheMouseMakesAnItemHotPressedAndClickedAndLeavesItNormal) {
  const TPoint on = CentreOf(Item(kButton)->Bounds);
  const WPARAM code = WPARAM(TitleBarItemElement(kButton));
  struct Step {
    const char* name;
    UINT msg;
    bool onItem;
    int state;
    const char* events;
  } const steps[] = {
      {"the mouse comes", WM_NCMOUSEMOVE, true, 1, "enter "},
      {"the button goes down", WM_NCLBUTTONDOWN, true, 2, "down "},
      {"released over it", WM_NCLBUTTONUP, true, 1, "up click "},
      {"the mouse leaves for the caption", WM_NCMOUSEMOVE, false, 0, "leave "},
  };
  // The rows build on each other: the item's state carries over from one to the next, so their
  // order matters. Only the event log is cleared, so each row lists just its own events.
  ForEachRow(steps, [&](const Step& step) {
    events.clear();
    // The point off the item lies 4 pixels inside the right end of the items' area, past the six
    // 24 pixel items, on bare title.
    const TPoint at = step.onItem ? on : Point(bar_->ItemsArea.Right - 4, provider_->TitleVCenter);
    Send(step.msg, step.onItem ? code : HTCAPTION, at);
    EXPECT_EQ(Item(kButton)->GetState(), step.state);
    EXPECT_EQ(events, step.events);
  });
  EXPECT_FALSE(Item(kButton)->Pressed);
  EXPECT_FALSE(CaptionBtnPressed);
}

TEST_F(TitleBarItems, AnItemPressedAndReleasedElsewhereIsNoClickAndTakesTheNextPress) {
  Send(WM_NCLBUTTONDOWN, WPARAM(TitleBarItemElement(kButton)), CentreOf(Item(kButton)->Bounds));
  events.clear();
  // The release arrives with the caption's code, so the item gets neither an up nor a click event,
  // yet its Pressed flag must still be cleared.
  Send(WM_NCLBUTTONUP, HTCAPTION, Point(bar_->ItemsArea.Right - 4, provider_->TitleVCenter));
  EXPECT_EQ(events, "");
  EXPECT_FALSE(Item(kButton)->Pressed);
  // A second press shows that the abandoned one left nothing behind that would block the item.
  Send(WM_NCLBUTTONDOWN, WPARAM(TitleBarItemElement(kButton)), CentreOf(Item(kButton)->Bounds));
  EXPECT_EQ(events, "down ");
}

TEST_F(TitleBarItems, ClickingATabPutsItDownAndReleasesTheOtherOfItsGroup) {
  // A tab acts on the press itself: its click follows the down event with no release sent.
  Send(WM_NCLBUTTONDOWN, WPARAM(TitleBarItemElement(kOtherTab)), CentreOf(Item(kOtherTab)->Bounds));
  EXPECT_TRUE(Item(kOtherTab)->Down());
  EXPECT_FALSE(Item(kTab)->Down());
  EXPECT_EQ(events, "down click ");
  EXPECT_EQ(provider_->HotElement, teNoneUntilMoved) << "a tab is never the pressed element";
  // After the click the two tabs have swapped roles, so their hit-test answers swap too: the one
  // now down moves the form, the released one takes the mouse.
  Relayout();
  EXPECT_EQ(HitAt(CentreOf(Item(kOtherTab)->Bounds)), HTCAPTION);
  EXPECT_EQ(HitAt(CentreOf(Item(kTab)->Bounds)), TitleBarItemElement(kTab));
}

// Ends the open menu from its own loop, noting what the item showed meanwhile.
struct TMenuWatch {
  // The timer callback has no parameter for user data, so the item to look at and the findings are
  // kept in a global. The defaults remain if the callback never runs, which then fails the test.
  TskTitleBarItem* item = nullptr;
  bool sawShown = false;
  int stateShown = -1;
} watch;
void CALLBACK EndOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first so that it fires only once. The item is read before EndMenu, while
  // the menu is still open.
  tk::KillThreadTimer(id);
  watch.sawShown = watch.item->MenuShown;
  watch.stateShown = watch.item->GetState();
  EndMenu();
}

TEST_F(TitleBarItems, AMenuButtonOpensItsMenuUnderItselfAndClicksWhenItCloses) {
  auto* menu = new TPopupMenu(form_.get());
  auto* entry = new TMenuItem(menu);
  entry->SetCaption("Entry");
  menu->Items()->Add(entry);
  TskTitleBarItem* item = Item(kMenu);
  item->SetDropdownMenu(menu);
  Relayout();
  watch = TMenuWatch{item};
  // The timer has to be running before the press is sent: that call returns only after the menu
  // has closed, and the menu's own message loop is what delivers the timer.
  const UINT_PTR timer = tk::SetThreadTimer(30, &EndOpenMenu);
  ASSERT_NE(timer, 0u);
  Send(WM_NCLBUTTONDOWN, WPARAM(TitleBarItemElement(kMenu)), CentreOf(item->Bounds));
  EXPECT_TRUE(watch.sawShown);
  EXPECT_EQ(watch.stateShown, 2);
  EXPECT_FALSE(item->MenuShown);
  EXPECT_EQ(item->State, 0);
  EXPECT_EQ(events, "down click ");
  EXPECT_FALSE(CaptionBtnPressed) << "the menu took the release";
  // The menu opens at the item's bottom-left corner in screen coordinates: an item with left 54
  // and bottom 30 in a form at (60, 60) gives (114, 90).
  EXPECT_EQ(menu->PopupPoint(), Point(item->Bounds.Left + form_->Left(), item->Bounds.Bottom + form_->Top()));
  EXPECT_EQ(menu->WindowHandle(), nullptr);
  // The bar forgets a menu that goes.
  delete menu;
  EXPECT_EQ(item->DropdownMenu(), nullptr);
}

TEST_F(TitleBarItems, TheHoverFadesInALayerAndOutAgainDrivenStepByStep) {
  Send(WM_NCMOUSEMOVE, WPARAM(TitleBarItemElement(kButton)), CentreOf(Item(kButton)->Bounds));
  TskItemAnimation* fade = Item(kButton)->Animation;
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->Owner(), form_.get());
  ASSERT_NE(fade->LayerForm, nullptr);
  HWND layer = fade->LayerForm->Handle();
  EXPECT_TRUE(IsWindowVisible(layer));
  EXPECT_TRUE(GetWindowLongPtrW(layer, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(GetWindowLongPtrW(layer, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "the mouse goes through it";
  RECT placed{};
  GetWindowRect(layer, &placed);
  const TPoint corner = OnScreen(Point(Item(kButton)->Bounds.Left, Item(kButton)->Bounds.Top));
  EXPECT_EQ(placed.left, corner.X);
  EXPECT_EQ(placed.top, corner.Y);
  // The layer's picture: the item in its hot look, opaque.
  ASSERT_NE(fade->Image, nullptr);
  EXPECT_EQ(ReadPixel32(fade->Image.get(), 1, 1), 0xFF000000u | SectionColour("CAPTION", true));
  // Fading in until whole; the cursor stays on the item.
  const TPoint cursor = OnScreen(CentreOf(Item(kButton)->Bounds));
  // The fade looks at the real cursor, which the sent messages don't move; left elsewhere, it
  // would make the fade report that the mouse has gone.
  SetCursorPos(cursor.X, cursor.Y);
  // Ticks are called by hand instead of waiting for the timer, and the limit of 20 keeps a fade
  // that never ends from hanging the test.
  for (int i = 0; i < 20 && fade->StepTotal != -1; ++i) fade->Tick(nullptr);
  EXPECT_EQ(fade->StepTotal, -1) << "faded in";
  EXPECT_TRUE(fade->Enabled()) << "watching for the mouse to leave";

  Send(WM_NCMOUSEMOVE, HTCAPTION, Point(bar_->ItemsArea.Right - 4, provider_->TitleVCenter));
  // The same object turns round and fades out, so the pointer taken earlier is still good for the
  // steps below.
  ASSERT_EQ(Item(kButton)->Animation, fade);
  EXPECT_FALSE(fade->FadingIn);
  for (int i = 0; i < 20 && fade->TargetState != -1; ++i) fade->Tick(nullptr);
  EXPECT_EQ(fade->TargetState, -1);
  EXPECT_EQ(fade->LayerForm, nullptr);
  EXPECT_FALSE(fade->Enabled());
}

TEST_F(TitleBarItems, AFadedItemTheMouseLeftTellsTheForm) {
  Send(WM_NCMOUSEMOVE, WPARAM(TitleBarItemElement(kButton)), CentreOf(Item(kButton)->Bounds));
  TskItemAnimation* fade = Item(kButton)->Animation;
  ASSERT_NE(fade, nullptr);
  // Only the cursor moves and no message is sent, so the leave event can come only from the fade
  // noticing it during its ticks.
  SetCursorPos(0, 0);
  events.clear();
  for (int i = 0; i < 20 && fade->Enabled(); ++i) fade->Tick(nullptr);
  EXPECT_FALSE(fade->Enabled());
  EXPECT_EQ(events, "leave ") << "WM_MOUSELEAVE reached the provider";
  EXPECT_EQ(Item(kButton)->GetState(), 0);
}

TEST_F(TitleBarItems, ABarThatOutlivesItsProviderKeepsNoPainterOfIt) {
  Send(WM_NCMOUSEMOVE, WPARAM(TitleBarItemElement(kButton)), CentreOf(Item(kButton)->Bounds));
  // Makes sure there is a painter to begin with, as the checks after the deletion would otherwise
  // pass without testing anything.
  ASSERT_TRUE(bool(Item(kButton)->PaintProc));
  delete provider_;
  // The fixture's pointer is cleared so that nothing reaches the deleted provider through it.
  provider_ = nullptr;
  for (int i = 0; i < kCount; ++i) {
    EXPECT_FALSE(bool(Item(i)->PaintProc)) << i;
    EXPECT_EQ(Item(i)->SkinInfo, nullptr) << i;
  }
  // The fade makes its picture without a painter.
  TskItemAnimation* fade = Item(kButton)->Animation;
  ASSERT_NE(fade, nullptr);
  // The picture made while the provider existed is dropped first, so that ShowLayer has to make a
  // new one with no painter set.
  fade->DropPicture();
  fade->ShowLayer(128);
  ASSERT_NE(fade->Image, nullptr);
  EXPECT_EQ(ReadPixel32(fade->Image.get(), 1, 1) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(TitleBarItems, TheBorderWindowNamesTheItemsAsTheFormDoes) {
  // The layout is run again after the switch, before the border form is fetched and the items'
  // bounds are read.
  manager_->SetExtendedBorders(true);
  Relayout();
  TskBorderForm* border = provider_->ExtBorderForm.get();
  ASSERT_NE(border, nullptr);
  RECT r{};
  // The points are offset from the border window's own corner, not the form's, since that is the
  // window being asked.
  GetWindowRect(border->BorderWnd->Handle(), &r);
  struct Row {
    const char* name;
    int item;
    int code;
  } const rows[] = {
      {"a button", kButton, TitleBarItemElement(kButton)},
      {"a tab that is up", kOtherTab, TitleBarItemElement(kOtherTab)},
      {"a tab that is down is the caption", kTab, HTCAPTION},
      {"a spacer is the caption", kSpacer, HTCAPTION},
      {"a disabled button is the caption", kDisabled, HTCAPTION},
  };
  ForEachRow(rows, [&](const Row& row) {
    const TPoint at = CentreOf(Item(row.item)->Bounds);
    // The message is built by hand and passed straight to HitTest. WM_NCHITTEST carries screen
    // coordinates in LParam, hence the window's corner added to the item's centre.
    TMessage message{};
    message.Msg = WM_NCHITTEST;
    message.LParam = MAKELPARAM(r.left + at.X, r.top + at.Y);
    EXPECT_EQ(border->HitTest(message), row.code);
  });
}

}  // namespace
}  // namespace tk
