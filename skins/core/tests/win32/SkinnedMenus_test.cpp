// The manager's skinned menus under the generated test skin: item sizes from measured text widths, every
// item kind drawn over its popup's background (read back from the bitmap the items were drawn on), the
// hooking that leaves the application's own handlers alone, the popup's region from the border's
// fuchsia corners on a real popup, and the background requests posted for popups whose window is unknown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

Cardinal PixelOf(TColor color) { return SwapRB(Cardinal(ColorToRGB(color))) & 0xFFFFFF; }
Cardinal At(TBitmap* bmp, int x, int y) { return ReadPixel32(bmp, x, y) & 0xFFFFFF; }

// The columns of `bmp` inside `r` where it differs from `other`: [first, last], or {-1, -1}.
std::pair<int, int> DifferingColumns(TBitmap* bmp, TBitmap* other, const TRect& r) {
  int first = -1, last = -1;
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = r.Top; y < r.Bottom; ++y)
      if (At(bmp, x, y) != At(other, x, y)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

class SkinnedMenus : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    menus_ = manager_->SkinableMenus();
    popup_ = Own(Create<TPopupMenu>(nullptr));
    scratch_ = CreateBmp32(1, 1);
  }
  void TearDown() override {
    DrainPosts();
    if (menus_) menus_->ClearMenuBackgrounds();
    popup_.reset();
    SkinnedTest::TearDown();
    SkinnedPopupOpen = false;
  }
  void DrainPosts() {
    while (PostedMenuItemCount() > 0) {
      MSG msg;
      if (!PeekMessageW(&msg, nullptr, kMenuItemBackgroundMessage, kMenuItemBackgroundMessage, PM_REMOVE))
        break;
      TakePostedMenuItem(msg.lParam);
    }
  }
  TMenuItem* Add(const char* caption, TMenuItem* parent = nullptr) {
    TMenuItem* item = Create<TMenuItem>(popup_.get());
    item->SetCaption(caption);
    (parent ? parent : popup_->Items())->Add(item);
    return item;
  }
  void Hook() { menus_->HookMenuItems(popup_.get(), true); }
  TCanvas* Canvas() { return scratch_->Canvas(); }
  TSize Measure(TMenuItem* item) {
    int w = 0, h = 0;
    item->MeasureItem(Canvas(), w, h);
    return TSize{w, h};
  }
  // The width of `text` in the menu font, measured the way any text is.
  int MenuTextWidth(const WideString& text) {
    Canvas()->Font()->Assign(Screen->MenuFont());
    return Canvas()->TextExtent(text).cx;
  }
  // The popup's items drawn on one bitmap the way the system lays a one-column popup out; each item's
  // rectangle lands in rects_.
  TOwned<TBitmap> DrawPopup(TOwnerDrawState (*stateOf)(TMenuItem*) = nullptr) {
    TMenuItem* first = popup_->Items()->Items(0);
    const int w = menus_->GetMenuWidth(first, Canvas()), h = menus_->GetMenuHeight(first, Canvas());
    TOwned<TBitmap> bmp = CreateBmp32(w, h);
    rects_.clear();
    int y = 0;
    for (int i = 0; i < popup_->Items()->Count(); ++i) {
      TMenuItem* item = popup_->Items()->Items(i);
      const TSize size = Measure(item);
      rects_.push_back(TRect{0, y, w, y + size.cy});
      item->AdvancedDrawItem(bmp->Canvas(), rects_.back(), stateOf ? stateOf(item) : TOwnerDrawState{},
                             false);
      y += size.cy;
    }
    GdiFlush();
    return bmp;
  }
  Cardinal SectionPixel(const char* section, int state) {
    const int index = manager_->Model().GetSectionIndex(section);
    EXPECT_GE(index, 0) << section;
    return PixelOf(TColor(manager_->Model().Section(index).Props[state].Color));
  }
  // The colour of state `state` of a skin image item, read from the middle of its state image.
  Cardinal MaskPixel(const char* section, const char* item, int state) {
    const TsMaskData* mask = manager_->Model().MaskOrNil(manager_->Model().GetMaskIndex(section, item));
    EXPECT_TRUE(mask) << section << "." << item;
    if (!mask) return 0;
    const int w = MaskStateWidth(*mask), h = MaskStateHeight(*mask);
    return At(manager_->MasterBitmap(), mask->SrcRect.Left + state * w + w / 2, mask->SrcRect.Top + h / 2);
  }

  TsSkinableMenus* menus_ = nullptr;
  TOwned<TPopupMenu> popup_;
  TOwned<TBitmap> scratch_;
  std::vector<TRect> rects_;
};

// With the defaults an item is its text's width + 46 wide (two glyph widths, three margins and the
// spacing) and 22 high for a 16-pixel glyph; a separator is 2 high; the extra line adds its width to
// items of the first column unless the popup's first item is "SkinSelectItem".
TEST_F(SkinnedMenus, ItemSizes) {
  struct Row {
    const char* name;
    const char* first;  // the popup's first item's name
    bool extraLine;
    const char* caption;
    const char* shortCut;
    bool breakColumn;
    int extraWidth;  // beyond text width + 46
  };
  const Row rows[] = {
      {"plain", "", false, "Open", "", false, 0},
      {"with a shortcut", "", false, "Save", "Ctrl+S", false, 0},
      {"with the extra line", "", true, "Open", "", false, 32},
      {"SkinSelectItem has no extra line", "SkinSelectItem", true, "Open", "", false, 0},
      {"a second column has no extra line", "", true, "Open", "", true, 0},
  };
  ForEachRow(rows, [&](const Row& r) {
    popup_ = Own(Create<TPopupMenu>(nullptr));
    manager_->MenuSupport()->UseExtraLine = r.extraLine;
    ScopeGuard extraOff([&] { manager_->MenuSupport()->UseExtraLine = false; });
    TMenuItem* first = Add("First");
    first->SetName(r.first);
    TMenuItem* item = Add(r.caption);
    item->SetShortCut(TextToShortCut(r.shortCut));
    if (r.breakColumn) item->SetBreak(mbBreak);
    Hook();
    const TSize size = Measure(item);
    const WideString text = AnsiToWide(r.caption) + AnsiToWide(r.shortCut);
    EXPECT_EQ(size.cx, MenuTextWidth(text) + 46 + r.extraWidth);
    Canvas()->Font()->Assign(Screen->MenuFont());
    EXPECT_EQ(size.cy, std::max(22, Canvas()->TextExtent(text).cy));
    EXPECT_TRUE(SkinnedPopupOpen);
  });
  popup_ = Own(Create<TPopupMenu>(nullptr));
  TMenuItem* line = Add("-");
  TMenuItem* oneLine = Add("One");
  TMenuItem* twoLines = Add("One\rTwo");
  Hook();
  EXPECT_EQ(Measure(line).cy, 2);
  EXPECT_GT(Measure(twoLines).cy, Measure(oneLine).cy) << "a carriage return wraps";
}

// Columns start at items with Break: each is as wide as its widest item + 12, with 4 pixels between.
TEST_F(SkinnedMenus, ColumnsAddTheirWidthsAndAGap) {
  TMenuItem* a = Add("Short");
  TMenuItem* b = Add("A much longer caption");
  TMenuItem* c = Add("Next");
  c->SetBreak(mbBreak);
  Hook();
  const int column1 = std::max(Measure(a).cx, Measure(b).cx) + 12, column2 = Measure(c).cx + 12;
  EXPECT_EQ(menus_->GetMenuWidth(a, Canvas()), column1 + 4 + column2);
  EXPECT_EQ(menus_->GetMenuHeight(a, Canvas()), Measure(a).cy + Measure(b).cy);
}

// Items over the popup's background: the item's face in "MENUITEM" (hot when selected), a checked radio
// item's "RADIOCHECKED" glyph, a checked item's image on a pressed "SPEEDBUTTON_SMALL" frame, a separator
// as the skin's "DIVIDERV" mask, a caption item in "MENUCAPTION".
TEST_F(SkinnedMenus, ItemKindsOverTheBackground) {
  TOwned<TImageList> images = Own(Create<TImageList>(nullptr));
  TOwned<TBitmap> picture = CreateBmp32(16, 16);
  FillRectSolid(picture->Canvas()->Handle(), TRect{0, 0, 16, 16}, clBlue);
  images->Add(picture.get(), nullptr);
  popup_->SetImages(images.get());
  TMenuItem* plain = Add("Plain");
  TMenuItem* selected = Add("Selected");
  TMenuItem* radio = Add("Radio");
  radio->SetRadioItem(true);
  radio->SetChecked(true);
  TMenuItem* imaged = Add("Imaged");
  imaged->SetImageIndex(0);
  imaged->SetChecked(true);
  TMenuItem* line = Add("-");
  TMenuItem* title = Add("-Title-");
  TMenuItem* disabled = Add("Disabled");
  disabled->SetEnabled(false);
  Hook();
  static TMenuItem* hot;
  hot = selected;
  TOwned<TBitmap> bmp = DrawPopup([](TMenuItem* item) {
    TOwnerDrawState state;
    if (item == hot) state = state.Include(odSelected);
    if (item->Checked()) state = state.Include(odChecked);
    return state;
  });
  const auto rectOf = [&](TMenuItem* item) { return rects_[size_t(popup_->Items()->IndexOf(item))]; };
  const auto mid = [&](TMenuItem* item) { return (rectOf(item).Top + rectOf(item).Bottom) / 2; };
  const int right = rectOf(plain).Right - 3;
  EXPECT_EQ(At(bmp.get(), right, mid(plain)), SectionPixel("MENUITEM", 0));
  EXPECT_EQ(At(bmp.get(), right, mid(selected)), SectionPixel("MENUITEM", 1));
  EXPECT_EQ(At(bmp.get(), 4 + 8, mid(radio)), MaskPixel("GLOBALINFO", "RADIOCHECKED", 0));
  const int imageTop = rectOf(imaged).Top + (RectHeight(rectOf(imaged)) - 16) / 2;
  const int imageLeft = std::min(3, imageTop - rectOf(imaged).Top);
  EXPECT_EQ(At(bmp.get(), imageLeft + 8, imageTop + 8), PixelOf(clBlue));
  EXPECT_EQ(At(bmp.get(), imageLeft - 1, imageTop + 8), MaskPixel("SPEEDBUTTON_SMALL", "BORDERSMASK", 2))
      << "the pressed frame";
  EXPECT_EQ(At(bmp.get(), rectOf(line).Right / 2, rectOf(line).Top), MaskPixel("DIVIDERV", "BORDERSMASK", 0));
  EXPECT_EQ(At(bmp.get(), 3, mid(title)), SectionPixel("MENUCAPTION", 0));
  // A disabled item keeps 60 % of its face over the popup's background.
  const Cardinal face = SectionPixel("MENUITEM", 0), behind = SectionPixel("MAINMENU", 0);
  const Cardinal faded = At(bmp.get(), right, mid(disabled));
  for (int shift : {0, 8, 16}) {
    const int f = int(face >> shift & 0xFF), b = int(behind >> shift & 0xFF),
              got = int(faded >> shift & 0xFF);
    EXPECT_NEAR(got, b + (f - b) * 0.6, 2) << "channel at bit " << shift;
  }
}

// The manager's answer for a popup whose extra line is not to show.
void HideExtraLine(TMenuItem*, WideString&, WideString&, TBitmap*&, bool& visible) { visible = false; }

// A popup's background: the "MAINMENU" face inside its border, the icon column of the section the menu
// options name beside it, and the extra line at the left edge when it shows, the icon column after it.
TEST_F(SkinnedMenus, BackgroundColumns) {
  manager_->Loaded();
  EXPECT_EQ(manager_->MenuSupport()->IcoLineSkin, "ICOLINE") << "the default once loaded";
  TMenuItem* first = Add("First");
  Add("Second");
  Hook();
  struct Row {
    const char* name;
    bool extraLine;
    bool hiddenByTheEvent;
    const char* firstColumn;  // the section at the popup's left, inside the border
  };
  const Row rows[] = {{"icon column", false, false, "ICOLINE"},
                      {"extra line", true, false, "EXTRALINE"},
                      {"extra line hidden by the manager's event", true, true, "ICOLINE"}};
  ForEachRow(rows, [&](const Row& r) {
    manager_->MenuSupport()->UseExtraLine = r.extraLine;
    if (r.hiddenByTheEvent) manager_->OnGetMenuExtraLineData = &HideExtraLine;
    ScopeGuard extraOff([&] {
      manager_->MenuSupport()->UseExtraLine = false;
      manager_->OnGetMenuExtraLineData = nullptr;
    });
    menus_->ClearMenuBackgrounds();
    const TsMenuBackground background = menus_->FindMenuBackground(first, 160, 60, nullptr);
    ASSERT_TRUE(background.Bitmap);
    const int border = menus_->GetSkinBorderWidth();
    TBitmap* bmp = background.Bitmap;
    EXPECT_EQ(At(bmp, border + 1, border + 1), SectionPixel(r.firstColumn, 0));
    const int extra = menus_->ExtraLineWidthOf(background);
    EXPECT_EQ(extra, r.extraLine && !r.hiddenByTheEvent ? 32 : 0);
    EXPECT_EQ(At(bmp, border + extra + 1, 30), SectionPixel("ICOLINE", 0)) << "the icon column";
    EXPECT_EQ(At(bmp, border + extra + menus_->Margin + 16 + menus_->Spacing + 2, 30),
              SectionPixel("MAINMENU", 0));
    EXPECT_EQ(At(bmp, 0, 30), MaskPixel("MAINMENU", "BORDERSMASK", 0)) << "the border";
  });
}

// A caption item is written without its dashes; the part of a caption after a tab is right-aligned
// 8 pixels from the item's right edge. Text is found by its columns, never by its pixels.
TEST_F(SkinnedMenus, CaptionTextPlaces) {
  TMenuItem* title = Add("-Title-");
  TMenuItem* empty = Add("--");
  TMenuItem* tabbed = Add("Ab\tZz");
  TMenuItem* untabbed = Add("Ab");
  (void)empty;
  (void)untabbed;
  Hook();
  TOwned<TBitmap> bmp = DrawPopup();
  // Rows 0/1 and 2/3 differ only by their texts: compare each with its partner moved over it, inside the
  // frame the popup's border gives the top row.
  const auto textColumns = [&](int row, int partner) {
    TOwned<TBitmap> moved = CreateBmp32(bmp->Width(), bmp->Height());
    const TRect r = rects_[size_t(row)], p = rects_[size_t(partner)];
    BitBlt(moved->Canvas()->Handle(), 0, r.Top, RectWidth(p), RectHeight(p), bmp->Canvas()->Handle(), 0,
           p.Top, SRCCOPY);
    return DifferingColumns(bmp.get(), moved.get(), TRect{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4});
  };
  const auto [titleFirst, titleLast] = textColumns(0, 1);
  ASSERT_GE(titleFirst, 0);
  Canvas()->SetFont(menus_->CaptionFont());
  EXPECT_LE(titleLast - titleFirst + 1, Canvas()->TextExtent(WideString(u"Title")).cx + 2);
  EXPECT_LT(titleLast - titleFirst + 1, Canvas()->TextExtent(WideString(u"-Title-")).cx);
  const auto [tabFirst, tabLast] = textColumns(2, 3);
  ASSERT_GE(tabFirst, 0);
  const int right = rects_[2].Right - 8;
  EXPECT_LE(tabLast, right);
  EXPECT_GE(tabFirst, right - MenuTextWidth(u"Zz") - 1);
  (void)title;
  (void)tabbed;
}

int CALLBACK NoteSymbolFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// A system-menu item without image shows its command's glyph from the symbol font, when the system has
// that font.
TEST_F(SkinnedMenus, SystemMenuGlyphs) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy(lf.lfFaceName, L"Webdings");
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &lf, &NoteSymbolFont, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  if (!found) GTEST_SKIP() << "the system has no symbol font for the glyphs";
  popup_->SetName("skSysMenuTest");
  TMenuItem* close = Add("");
  close->SetTag(SC_CLOSE);
  TMenuItem* other = Add("");
  other->SetTag(0x1234);
  Hook();
  TOwned<TBitmap> bmp = DrawPopup();
  const auto glyphColumns = [&](int row) {
    int ink = 0;
    const TRect r = rects_[size_t(row)];
    for (int x = 4; x < 30; ++x)
      for (int y = r.Top; y < r.Bottom; ++y) ink += At(bmp.get(), x, y) != SectionPixel("MENUITEM", 0);
    return ink;
  };
  EXPECT_GT(glyphColumns(0), 0) << "the close glyph";
  EXPECT_EQ(glyphColumns(1), 0) << "no glyph for another command";
}

// Hooking gives items the library's handlers only where they have none, and unhooking takes away only
// those: the application's own stay. The whole application is hooked by the activation.
TEST_F(SkinnedMenus, HookingLeavesTheApplicationsHandlers) {
  struct TOwnDrawing {
    void Draw(TObject*, TCanvas*, const TRect&, TOwnerDrawState) {}
  } own;
  TMenuItem* plain = Add("Plain");
  TMenuItem* custom = Add("Custom");
  TMenuItem* sub = Add("Sub", plain);
  const TAdvancedMenuDrawItemEvent ownDraw(&own, &TOwnDrawing::Draw);
  const TAdvancedMenuDrawItemEvent libraryDraw(menus_, &TsSkinableMenus::DrawMenuItem);
  custom->OnAdvancedDrawItem = ownDraw;
  menus_->HookMenuItems(popup_.get(), true);
  EXPECT_TRUE(popup_->OwnerDraw());
  EXPECT_TRUE(popup_->MenuAnimation().Contains(maNone));
  EXPECT_TRUE(plain->OnAdvancedDrawItem == libraryDraw);
  EXPECT_TRUE(sub->OnAdvancedDrawItem == libraryDraw);
  EXPECT_TRUE(custom->OnAdvancedDrawItem == ownDraw);
  EXPECT_TRUE(custom->OnMeasureItem) << "an empty event still gets the library's";
  menus_->HookMenuItems(popup_.get(), false);
  EXPECT_FALSE(popup_->OwnerDraw());
  EXPECT_FALSE(popup_->MenuAnimation().Contains(maNone));
  EXPECT_FALSE(plain->OnAdvancedDrawItem);
  EXPECT_FALSE(sub->OnMeasureItem);
  EXPECT_TRUE(custom->OnAdvancedDrawItem == ownDraw);

  TOwned<TPopupMenu> owned = Own(Create<TPopupMenu>(Application));
  TMenuItem* item = Create<TMenuItem>(owned.get());
  owned->Items()->Add(item);
  menus_->SetActive(false);
  menus_->SetActive(true);
  EXPECT_TRUE(item->OnAdvancedDrawItem == libraryDraw);
  menus_->SetActive(false);
  EXPECT_FALSE(item->OnAdvancedDrawItem);

  manager_->SetSkinnedPopups(false);
  menus_->UpdateActive(true);
  EXPECT_FALSE(item->OnAdvancedDrawItem) << "popups left to the system";
  manager_->SetSkinnedPopups(true);
  EXPECT_TRUE(item->OnAdvancedDrawItem == libraryDraw)
      << "turned on, the popups hooked before get the handlers";
}

// Drawn where the popup's window is unknown, an item asks the application window for its popup's
// background once: the item is registered before the post, and forgotten when it goes.
TEST_F(SkinnedMenus, BackgroundRequestPostedOncePerPopup) {
  TMenuItem* first = Add("First");
  Add("Second");
  Hook();
  DrawPopup();
  EXPECT_EQ(PostedMenuItemCount(), 1u);
  MSG msg;
  ASSERT_TRUE(
      PeekMessageW(&msg, nullptr, kMenuItemBackgroundMessage, kMenuItemBackgroundMessage, PM_NOREMOVE));
  EXPECT_EQ(msg.lParam, LPARAM(first));
  popup_->Items()->Remove(first);
  Free(first);
  EXPECT_EQ(PostedMenuItemCount(), 0u) << "the item went";
  while (PeekMessageW(&msg, nullptr, kMenuItemBackgroundMessage, kMenuItemBackgroundMessage, PM_REMOVE)) {
  }
}

// A popup window that answers the repaint question.
LRESULT CALLBACK RepaintAnsweringProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SkinCommandMessage && HIWORD(wParam) == CmdSetUpdating)
    return GetWindowLongPtrW(wnd, GWLP_USERDATA);
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// The region cut from the border's fuchsia corners is set on the popup window unless the window still
// has a repaint due.
TEST_F(SkinnedMenus, RegionWaitsForAPendingRepaint) {
  static const ATOM atom = skintests::RegisterTestClass(L"SkinnedMenusPopup", &RepaintAnsweringProc);
  ASSERT_NE(atom, 0);
  TMenuItem* first = Add("First");
  Hook();
  struct Row {
    const char* name;
    LONG_PTR pending;
    bool region;
  };
  const Row rows[] = {{"no repaint due", 0, true}, {"a repaint due", 1, false}};
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"SkinnedMenusPopup", L"", WS_POPUP, 0, 0, 120, 80, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    ScopeGuard destroy([&] { DestroyWindow(wnd); });
    SetWindowLongPtrW(wnd, GWLP_USERDATA, r.pending);
    menus_->ClearMenuBackgrounds();
    const TsMenuBackground background = menus_->FindMenuBackground(first, 120, 80, wnd);
    ASSERT_TRUE(background.Bitmap);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ScopeGuard freeRegion([&] { DeleteObject(region); });
    const int kind = GetWindowRgn(wnd, region);
    EXPECT_EQ(kind != ERROR, r.region);
    if (kind == ERROR) return;
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "a fuchsia corner";
    EXPECT_FALSE(PtInRegion(region, 119, 79)) << "a fuchsia corner";
    EXPECT_TRUE(PtInRegion(region, 3, 0)) << "the border beside the corner";
    EXPECT_TRUE(PtInRegion(region, 60, 40));
  });
}

// The region of the popup menu shown, read from a timer while the menu's loop runs; then the menu ends.
HRGN shownMenuRegion;
int shownMenuRegionKind;
void CALLBACK ReadShownMenusRegion(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  shownMenuRegionKind = GetWindowRgn(menu, shownMenuRegion);
  EndMenu();
}

// A real popup shown by the toolkit is measured and drawn by the skin and gets the border's region.
TEST_F(SkinnedMenus, RealPopupGetsItsRegion) {
  Add("First");
  Add("Second");
  Add("-");
  Add("Third");
  Hook();
  shownMenuRegion = CreateRectRgn(0, 0, 0, 0);
  shownMenuRegionKind = ERROR;
  ScopeGuard freeRegion([&] { DeleteObject(shownMenuRegion); });
  const UINT_PTR timer = tk::SetThreadTimer(30, &ReadShownMenusRegion);
  ScopeGuard kill([&] { tk::KillThreadTimer(timer); });
  popup_->Popup(100, 100);
  ASSERT_NE(shownMenuRegionKind, ERROR) << "the popup got a region";
  EXPECT_FALSE(PtInRegion(shownMenuRegion, 0, 0));
  EXPECT_TRUE(PtInRegion(shownMenuRegion, 20, 20));
}

}  // namespace
}  // namespace tk
