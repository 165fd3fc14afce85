// The title's geometry and hit test on real toolkit forms under Wine, skinned by the generated test skin:
// every title element answers its own code at its centre, each sizing edge its edge, in the normal and
// the maximized state, with and without a menu line, and the window image shows there the colour the
// generator gave that element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skins/core/SkinData.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleButtons.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using formtests::CentreOf;
using testsupport::ForEachRow;

constexpr Cardinal kAnyPixel = 0xFFFFFFFF;  // a spot whose painted colour is not checked

// Where each title element, zone and sizing edge lies, as the layout left them and the window measures,
// and the colour painted there.
struct TTitleSpot {
  const char* name;
  TPoint at;
  Longint code;
  Cardinal pixel = kAnyPixel;
};

// The colours the generator drew: a section's own colour, and an item's state image (its middle, in the
// master bitmap), as the cache's pixels read.
class TGeneratedColours {
 public:
  explicit TGeneratedColours(TsSkinManager* manager)
      : FModel(manager->Model()), FMaster(manager->MasterBitmap()) {}
  Cardinal Section(const char* name, int state) const {
    return Swapped(FModel.GeneralData().at(size_t(FModel.GetSectionIndex(name))).Props[state].Color);
  }
  Cardinal Item(int mask, int state) const {
    const TsMaskData* item = FModel.MaskOrNil(mask);
    if (!item) return 0x1000000;  // a colour no pixel has
    const int w = MaskStateWidth(*item), h = MaskStateHeight(*item);
    return Swapped(GetPixel(FMaster->Canvas()->Handle(), item->SrcRect.Left + state * w + w / 2,
                            item->SrcRect.Top + h / 2));
  }
  Cardinal Item(const char* section, const char* name, int state) const {
    return Item(FModel.GetMaskIndex(section, name), state);
  }

 private:
  static Cardinal Swapped(Longint c) { return Cardinal((c & 0xFF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF)); }
  const TsSkinModel& FModel;
  TBitmap* FMaster;
};

// The form is drawn active: its sections in their second state, the buttons' glyphs in their first.
std::vector<TTitleSpot> TitleSpots(TsSkinProvider* p, TForm* form, bool sizing, const TGeneratedColours& c) {
  const int w = form->Width(), h = form->Height();
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const TRect& leftmost = IsRectEmpty(p->HelpBtn.Rect) ? p->MinBtn.Rect : p->HelpBtn.Rect;
  const int captionMiddle = (p->IconRect.Right + leftmost.Left) / 2;
  // Inside the client area, under the size grip's glyph where one shows.
  const TPoint nearCorner = Point(w - frame - 3, h - frame - 3);
  const Cardinal client = c.Section("FORM", 1), frameColour = c.Item("FORM", "BORDERSMASK", 1);
  std::vector<TTitleSpot> spots = {
      {"close", CentreOf(p->CloseBtn.Rect), HTCLOSE, c.Item(p->CloseBtn.GlyphMaskIndex, 0)},
      {"maximize", CentreOf(p->MaxBtn.Rect), HTMAXBUTTON, c.Item(p->MaxBtn.GlyphMaskIndex, 0)},
      {"minimize", CentreOf(p->MinBtn.Rect), HTMINBUTTON, c.Item(p->MinBtn.GlyphMaskIndex, 0)},
      {"icon", CentreOf(p->IconRect), HTSYSMENU},
      {"caption", Point(captionMiddle, p->TitleVCenter), HTCAPTION, c.Section("FORMTITLE", 1)},
      {"client", Point(w / 2, h / 2), HTCLIENT, client},
  };
  if (!IsRectEmpty(p->HelpBtn.Rect))
    spots.push_back({"help", CentreOf(p->HelpBtn.Rect), HTHELP, c.Item(p->HelpBtn.GlyphMaskIndex, 0)});
  if (p->GripShown())
    spots.push_back(
        {"size grip", nearCorner, HTBOTTOMRIGHT, c.Item(p->Manager()->Model().ConstIndexes.GripImage, 0)});
  else
    spots.push_back({"near the corner", nearCorner, HTCLIENT, client});
  if (p->MenuLineHeight() > 0)
    spots.push_back({"menu line", Point(w / 2, p->TitleAreaHeight() - p->MenuLineHeight() / 2), HTMENU,
                     c.Section("MENULINE", 1)});
  if (!sizing) {
    // A maximized form is not sized: its top edge belongs to the caption.
    spots.push_back({"top edge of a maximized form", Point(captionMiddle, frame + 1), HTCAPTION});
    return spots;
  }
  // The corners are holes in the region: their pixels are not checked.
  const TTitleSpot edges[] = {
      {"top edge", Point(captionMiddle, 0), HTTOP, c.Item("FORMTITLE", "BORDERSMASK", 1)},
      {"bottom edge", Point(w / 2, h - 1), HTBOTTOM, frameColour},
      {"left edge", Point(0, h / 2), HTLEFT, frameColour},
      {"right edge", Point(w - 1, h / 2), HTRIGHT, frameColour},
      {"top-left corner", Point(0, 0), HTTOPLEFT},
      {"top-right corner", Point(w - 1, 0), HTTOPRIGHT},
      {"bottom-left corner", Point(0, h - 1), HTBOTTOMLEFT},
      {"bottom-right corner", Point(w - 1, h - 1), HTBOTTOMRIGHT},
  };
  spots.insert(spots.end(), std::begin(edges), std::end(edges));
  return spots;
}

using TitleGeometry = formtests::ComposedForms;

TEST_P(TitleGeometry, EveryTitleElementAndEdgeAnswersItsOwnCode) {
  struct Row {
    const char* name;
    TWindowState state;
    bool menu;
    bool extras;  // a help button and a size grip
  };
  const Row rows[] = {
      {"normal", wsNormal, false, false},
      {"normal with a menu line", wsNormal, true, false},
      {"normal with a help button and a size grip", wsNormal, false, true},
      {"maximized", wsMaximized, false, false},
      {"maximized with a menu line", wsMaximized, true, false},
      {"maximized with a help button and a size grip", wsMaximized, true, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    TBorderIcons icons{biSystemMenu, biMinimize, biMaximize};
    if (r.extras) icons.Include(biHelp);
    TsSkinProvider* p = MakeForm({.icons = icons, .menu = r.menu, .state = r.state});
    p->SetGripMode(r.extras ? gmRightBottom : gmNone);
    EXPECT_EQ(p->GripShown(), r.extras && r.state == wsNormal) << "no grip on a maximized form";
    ASSERT_EQ(IsZoomed(form_->Handle()) != 0, r.state == wsMaximized);
    ASSERT_FALSE(IsRectEmpty(p->CloseBtn.Rect));
    EXPECT_EQ(p->MenuLineHeight() > 0, r.menu);
    p->SkinData()->BackgroundChanged = true;
    ASSERT_TRUE(p->PaintFormCache());
    GdiFlush();
    TBitmap* image = p->SkinData()->CacheBitmap.get();
    for (const TTitleSpot& spot :
         TitleSpots(p, form_.get(), r.state == wsNormal, TGeneratedColours(manager_.get()))) {
      SCOPED_TRACE(spot.name);
      EXPECT_EQ(HitAt(spot.at), spot.code) << "at " << spot.at.X << ", " << spot.at.Y;
      if (spot.pixel != kAnyPixel) {
        EXPECT_EQ(ReadPixel32(image, spot.at.X, spot.at.Y) & 0xFFFFFF, spot.pixel);
      }
    }
  });
}

// The caption's height follows the window's style: none without WS_CAPTION (unless iconic), the small
// caption for tool windows.
TEST_P(TitleGeometry, CaptionHeightFollowsTheStyle) {
  struct Row {
    const char* name;
    TFormBorderStyle style;
    bool dropCaption;  // WS_CAPTION taken off the window
    int height;
  };
  const Row rows[] = {
      {"sizeable", bsSizeable, false, GetSystemMetrics(SM_CYCAPTION)},
      {"tool window", bsToolWindow, false, GetSystemMetrics(SM_CYSMCAPTION)},
      {"no border", bsNone, false, 0},
      {"WS_CAPTION taken off", bsSizeable, true, 0},
  };
  ForEachRow(rows, [&](const Row& r) {
    TsSkinProvider* p = MakeForm({.style = r.style});
    if (r.dropCaption) {
      HWND wnd = form_->Handle();
      SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_CAPTION);
    }
    EXPECT_EQ(p->CaptionHeight(false), r.height);
    EXPECT_EQ(p->CaptionHeight(true), r.height) << "no border window: nothing extended";
  });
}

// The menu line follows a new menu height once the system announces its settings changed, as it does to
// every top-level window: its last row stays just above the client area, in the menu line's colour.
TEST_P(TitleGeometry, TheMenuLineFollowsAnAnnouncedMenuHeight) {
  NONCLIENTMETRICSW saved{};
  saved.cbSize = sizeof saved;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, saved.cbSize, &saved, 0));
  TsSkinProvider* p = MakeForm({.menu = true});
  const int before = p->MenuLineHeight();
  ASSERT_GT(before, 0);
  const auto announce = [&] { SendMessageW(form_->Handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0); };
  ScopeGuard restore([&] {
    SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, saved.cbSize, &saved, 0);
    announce();
  });
  NONCLIENTMETRICSW taller = saved;
  taller.iMenuHeight += 9;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, taller.cbSize, &taller, 0));
  if (GetSystemMetrics(SM_CYMENU) - 1 == before) GTEST_SKIP() << "the system kept its menu height";
  announce();
  // The system lays its frame out anew with the new height, as a settings change makes it.
  SetWindowPos(form_->Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Relayout();
  EXPECT_EQ(p->MenuLineHeight(), GetSystemMetrics(SM_CYMENU) - 1);
  p->SkinData()->BackgroundChanged = true;
  ASSERT_TRUE(p->PaintFormCache());
  GdiFlush();
  RECT window{};
  POINT client{0, 0};
  GetWindowRect(form_->Handle(), &window);
  ClientToScreen(form_->Handle(), &client);
  const int lastMenuRow = client.y - window.top - 1;
  const TGeneratedColours colours(manager_.get());
  EXPECT_EQ(ReadPixel32(p->SkinData()->CacheBitmap.get(), form_->Width() / 2, lastMenuRow) & 0xFFFFFF,
            colours.Section("MENULINE", 1))
      << "row " << lastMenuRow;
}

// "MAXHEIGHT", once set, is the skin's title height in every window state.
TEST_P(TitleGeometry, MaxHeightIsTheTitleHeightInEveryState) {
  struct Row {
    const char* name;
    TWindowState state;
    int titleHeight, maxHeight, expected;
  };
  const Row rows[] = {
      {"normal with MAXHEIGHT", wsNormal, 30, 40, 40},
      {"maximized with MAXHEIGHT", wsMaximized, 30, 40, 40},
      {"minimized with MAXHEIGHT", wsMinimized, 30, 40, 40},
      {"MAXHEIGHT lower than TITLEHEIGHT", wsNormal, 30, 24, 24},
      {"no MAXHEIGHT", wsMaximized, 30, 0, 30},
  };
  ForEachRow(rows, [&](const Row& r) {
    TsSkinProvider* p = MakeForm({.state = r.state});
    manager_->CommonSkinData().TitleHeight = std::int16_t(r.titleHeight);
    manager_->CommonSkinData().MaxHeight = std::int16_t(r.maxHeight);
    EXPECT_EQ(SkinTitleHeight(manager_.get()), r.expected);
    EXPECT_EQ(p->TitleOverflow(), std::max(0, r.expected - p->SysCaptionHeight() - 4));
  });
}

// A maximize button that cannot maximize still restores a form that is not iconic; otherwise it is part of
// the caption. A minimize button that cannot minimize answers only while the form is iconic.
TEST_P(TitleGeometry, DisabledTitleButtonsAnswerAsTheCaption) {
  struct Row {
    const char* name;
    TBorderIcons icons;
    TWindowState state;
    Longint max, min;
  };
  const Row rows[] = {
      {"iconic without maximize", {biSystemMenu, biMinimize}, wsMinimized, HTCAPTION, HTMINBUTTON},
      {"iconic with maximize", {biSystemMenu, biMinimize, biMaximize}, wsMinimized, HTMAXBUTTON, HTMINBUTTON},
      {"maximized", {biSystemMenu, biMinimize, biMaximize}, wsMaximized, HTMAXBUTTON, HTMINBUTTON},
      {"normal", {biSystemMenu, biMinimize, biMaximize}, wsNormal, HTMAXBUTTON, HTMINBUTTON},
  };
  ForEachRow(rows, [&](const Row& r) {
    TsSkinProvider* p = MakeForm({.icons = r.icons, .state = r.state});
    ASSERT_FALSE(IsRectEmpty(p->MaxBtn.Rect));
    EXPECT_EQ(HitAt(CentreOf(p->MaxBtn.Rect)), r.max);
    EXPECT_EQ(HitAt(CentreOf(p->MinBtn.Rect)), r.min);
  });
}

// User title buttons are numbered by their place in the collection, hidden ones included; a disabled one
// is part of the caption.
TEST_P(TitleGeometry, UserButtonsKeepTheirOrdinal) {
  TsSkinProvider* p = MakeForm({});
  TsTitleButtons* buttons = p->TitleButtons();
  for (int i = 0; i < 4; ++i) buttons->Add();
  buttons->Items(1)->SetVisible(false);
  buttons->Items(3)->SetEnabled(false);
  Relayout();
  EXPECT_EQ(HitAt(CentreOf(buttons->Items(0)->BtnData.Rect)), UserButtonElement(0));
  EXPECT_EQ(HitAt(CentreOf(buttons->Items(2)->BtnData.Rect)), UserButtonElement(2));
  EXPECT_EQ(HitAt(CentreOf(buttons->Items(3)->BtnData.Rect)), HTCAPTION);
  EXPECT_TRUE(IsRectEmpty(buttons->Items(1)->BtnData.Rect)) << "a hidden button takes no place";
  EXPECT_EQ(buttons->Items(2)->BtnData.Rect.Right, buttons->Items(0)->BtnData.Rect.Left - 1)
      << "the next visible button follows, BISPACE 1 apart";
}

INSTANTIATE_TEST_SUITE_P(Composition, TitleGeometry, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
