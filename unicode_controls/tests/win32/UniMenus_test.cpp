// Unicode menus: shortcut texts, the wide text of the Windows entries through the toolkit's rebuilds,
// the hot key the toolkit moves, owner drawing with wide text (a real popup, saved as a picture when
// ZELMO_SCREENSHOTS names a folder), the wide hint of a selected popup item, and actions that give menu
// items their wide texts, also through a definition written and read again.
#include "unicode_controls/win32/UniMenus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/Table.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/tests/win32/MixedText.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniForms.h"
#include "unicode_controls/win32/WideShortCuts.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

WideString EntryText(HMENU menu, UINT command) {
  wchar_t text[256] = {};
  const int n = GetMenuStringW(menu, command, text, 256, MF_BYCOMMAND);
  return WideString(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(std::max(n, 0)));
}

TEST(UniMenus, ShortCutTexts) {
  struct Row {
    const char* name;
    TShortCut shortCut;
    const char16_t* text;
  };
  const Row rows[] = {
      {"letter", scCtrl | 'A', u"Ctrl+A"},
      {"digit", scAlt | '1', u"Alt+1"},
      {"all modifiers in order", scAlt | scShift | scCtrl | VK_F5, u"Shift+Ctrl+Alt+F5"},
      {"fixed names: Enter", scCtrl | VK_RETURN, u"Ctrl+Enter"},
      {"fixed names: Del", VK_DELETE, u"Del"},
      {"fixed names: F24", VK_F24, u"F24"},
      {"key without a name gives nothing, modifiers and all", scCtrl | 0x07, u""},
      {"no key at all", scCtrl, u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(ShortCutToWideText(r.shortCut), r.text); });
  // Keys named by the layout: the layout's name, after the modifiers; a keypad digit the layout types
  // nothing with keeps its name.
  for (Word key : {Word(VK_OEM_COMMA), Word(VK_NUMPAD3)}) {
    const WideString text = ShortCutToWideText(scCtrl | key);
    EXPECT_EQ(text.substr(0, 5), u"Ctrl+") << key;
    EXPECT_GT(text.size(), 5u) << key;
  }
  // Without the wide calls: the toolkit's text.
  TemporaryChange<bool> narrow(UnicodePlatform, false);
  EXPECT_EQ(ShortCutToWideText(scCtrl | VK_NUMPAD3), u"Ctrl+Num 3");
}

class UniMenusTest : public testing::Test {
 protected:
  void SetUp() override {
    root_.reset(new TComponent(nullptr));
    menu_ = new TUniPopupMenu(root_.get());
  }
  void TearDown() override { root_.reset(); }

  TUniMenuItem* Item(const WideString& caption, TMenuItem* parent = nullptr) {
    auto* item = new TUniMenuItem(root_.get());
    item->SetCaption(caption);
    (parent ? parent : menu_->Items())->Add(item);
    return item;
  }

  std::unique_ptr<TComponent> root_;
  TUniPopupMenu* menu_ = nullptr;
};

TEST_F(UniMenusTest, EntriesShowTheWideCaptionsThroughEveryRebuild) {
  TUniMenuItem* open = Item(kMixed);
  open->SetShortCut(scCtrl | 'O');
  TUniMenuItem* sub = Item(u"\u30D5\u30A1\u30A4\u30EB");
  TUniMenuItem* inner = Item(u"\u05E2\u05D1\u05E8\u05D9\u05EA", sub);
  HMENU handle = menu_->Handle();
  EXPECT_EQ(EntryText(handle, open->Command()), kMixed + u"\tCtrl+O");
  EXPECT_EQ(EntryText(handle, sub->Command()), u"\u30D5\u30A1\u30A4\u30EB");
  EXPECT_EQ(EntryText(sub->Handle(), inner->Command()), u"\u05E2\u05D1\u05E8\u05D9\u05EA");
  // The toolkit refills the whole menu for a new entry and for 8-bit changes of a sibling.
  TMenuItem* plain = new TMenuItem(root_.get());
  plain->TMenuItem::SetCaption("Plain");
  menu_->Items()->Add(plain);
  sub->SetEnabled(false);
  handle = menu_->Handle();
  EXPECT_EQ(EntryText(handle, open->Command()), kMixed + u"\tCtrl+O");
  EXPECT_EQ(EntryText(handle, sub->Command()), u"\u30D5\u30A1\u30A4\u30EB");
  EXPECT_EQ(EntryText(handle, plain->Command()), u"Plain");
  // A new wide caption reaches the entry.
  open->SetCaption(u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C");
  EXPECT_EQ(EntryText(menu_->Handle(), open->Command()),
            u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C\tCtrl+O");
}

TEST_F(UniMenusTest, AMenuBarShowsNoShortCutsOnItsOwnEntries) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* bar = new TMainMenu(form.get());
  auto* top = new TUniMenuItem(form.get());
  top->SetCaption(kMixed);
  top->SetShortCut(scCtrl | 'B');
  bar->Items()->Add(top);
  auto* below = new TUniMenuItem(form.get());
  below->SetCaption(u"\u4E0B");
  below->SetShortCut(scCtrl | 'D');
  top->Add(below);
  form->SetMenu(bar);
  form->HandleNeeded();
  EXPECT_EQ(EntryText(GetMenu(form->Handle()), top->Command()), kMixed);
  EXPECT_EQ(EntryText(top->Handle(), below->Command()), u"\u4E0B\tCtrl+D");
}

TEST_F(UniMenusTest, TheWideCaptionFollowsTheHotKeyTheToolkitMoved) {
  TUniMenuItem* item = Item(u"Da&tei \u263A");
  EXPECT_EQ(item->TMenuItem::Caption(), "Da&tei ?");
  // The toolkit moves the hot key in its 8-bit copy.
  item->TMenuItem::SetCaption("&Datei ?");
  EXPECT_EQ(item->Caption(), u"&Datei \u263A");
  EXPECT_EQ(EntryText(menu_->Handle(), item->Command()), u"&Datei \u263A");
  // Any other 8-bit change wins over the wide text.
  item->TMenuItem::SetCaption("Other");
  EXPECT_EQ(item->Caption(), u"Other");
}

TEST_F(UniMenusTest, SelectingAPopupItemPutsItsWideLongHintIntoTheApplication) {
  TUniMenuItem* item = Item(u"One");
  item->SetHint(u"\u77ED|\u0414\u043B\u0438\u043D\u043D\u0430\u044F " + kMixed);
  TUniMenuItem* sub = Item(u"Sub");
  sub->SetHint(u"\u4E2D\u6587");
  Item(u"Inner", sub);
  HMENU handle = menu_->Handle();
  HWND window = UniPopupList()->Window();
  SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(item->Command(), 0), reinterpret_cast<LPARAM>(handle));
  ASSERT_NE(UniApplication(), nullptr);
  EXPECT_EQ(UniApplication()->Hint(), u"\u0414\u043B\u0438\u043D\u043D\u0430\u044F " + kMixed);
  // A submenu is found by its handle in the menu that holds it.
  SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP), reinterpret_cast<LPARAM>(handle));
  EXPECT_EQ(UniApplication()->Hint(), u"\u4E2D\u6587");
  // The menu closing clears it; so does a submenu without its menu.
  SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(UniApplication()->Hint(), u"");
  SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(item->Command(), 0), reinterpret_cast<LPARAM>(handle));
  SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP), 0);
  EXPECT_EQ(UniApplication()->Hint(), u"");
}

// ---- owner drawing

TOwned<TBitmap> NewBitmap(int width, int height, TColor color) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
  return bitmap;
}

// Draws `item` of `menu` through the menu's WM_DRAWITEM handling onto a new bitmap.
TOwned<TBitmap> DrawItem(TMenu* menu, TMenuItem* item, unsigned state) {
  TOwned<TBitmap> bitmap = NewBitmap(160, 22, clFuchsia);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_MENU;
  draw.itemID = item->Command();
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  draw.hDC = bitmap->Canvas()->Handle();
  draw.rcItem = {0, 0, 160, 22};
  draw.itemData = reinterpret_cast<ULONG_PTR>(item);
  bitmap->Canvas()->Changing();
  EXPECT_TRUE(menu->DispatchDrawItem(draw));
  bitmap->Canvas()->Changed();
  return bitmap;
}

bool SameBitmaps(TBitmap* a, TBitmap* b) {
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x)
      if (a->Canvas()->Pixel(x, y) != b->Canvas()->Pixel(x, y)) return false;
  return true;
}

TEST_F(UniMenusTest, OwnerDrawnItemsDrawTheirWideCaptionWhereTheToolkitDrawsText) {
  TOwned<TImageList> images(Create<TImageList>());
  TOwned<TBitmap> red = NewBitmap(16, 16, clRed);
  images->Add(red.get(), nullptr);
  menu_->SetImages(images.get());
  TUniMenuItem* wide = Item(u"\u4E2D\u6587\u4E2D\u6587");
  wide->SetImageIndex(0);
  // A toolkit item with the same 8-bit caption ("????") and a wide item whose caption is that text.
  auto* plain = new TMenuItem(root_.get());
  plain->TMenuItem::SetCaption(wide->TMenuItem::Caption());
  plain->SetImageIndex(0);
  menu_->Items()->Add(plain);
  TUniMenuItem* same = Item(u"????");
  same->SetImageIndex(0);
  for (unsigned state : {0u, unsigned(ODS_SELECTED), unsigned(ODS_GRAYED)}) {
    SCOPED_TRACE(state);
    if (state == ODS_GRAYED) {
      wide->SetEnabled(false);
      plain->SetEnabled(false);
      same->SetEnabled(false);
    }
    TOwned<TBitmap> a = DrawItem(menu_, wide, state);
    TOwned<TBitmap> b = DrawItem(menu_, plain, state);
    TOwned<TBitmap> c = DrawItem(menu_, same, state);
    EXPECT_FALSE(SameBitmaps(a.get(), b.get()));
    // Where the wide text has an 8-bit form, both draw the same picture.
    EXPECT_TRUE(SameBitmaps(b.get(), c.get()));
    // The glyph is the toolkit's.
    if (state != ODS_GRAYED) {
      EXPECT_EQ(a->Canvas()->Pixel(8, 8), ColorToRGB(clRed));
    }
  }
  // The texts survive the drawing.
  EXPECT_EQ(wide->Caption(), u"\u4E2D\u6587\u4E2D\u6587");
  // Measured with the wide caption: the ideographs take more room than the question marks.
  auto measure = [&](TMenuItem* item) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemID = item->Command();
    m.itemData = reinterpret_cast<ULONG_PTR>(item);
    EXPECT_TRUE(menu_->DispatchMeasureItem(m));
    return static_cast<int>(m.itemWidth);
  };
  EXPECT_GT(measure(wide), measure(plain));
  EXPECT_EQ(measure(same), measure(plain));
}

// Drives a real popup: once it shows and has been painted (on a loaded machine that can take a while),
// saves it as a picture (when asked), then closes it.
struct TPopupShot {
  int ticks = 0;
  bool seen = false;
  int inkPixels = 0;
  static inline TPopupShot* current = nullptr;

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TPopupShot* self = current;
    if (!self || self->seen) return;
    ++self->ticks;
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) {
      if (self->ticks > 200) EndMenu();
      return;
    }
    if (self->ticks < 5) return;
    RECT r;
    GetClientRect(menu, &r);
    TOwned<TBitmap> shot = NewBitmap(r.right, r.bottom, clWhite);
    HDC dc = GetDC(menu);
    shot->Canvas()->Changing();
    BitBlt(shot->Canvas()->Handle(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    shot->Canvas()->Changed();
    ReleaseDC(menu, dc);
    const TColor back = shot->Canvas()->Pixel(r.right - 3, 3);
    self->inkPixels = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 24; x < r.right; ++x) self->inkPixels += shot->Canvas()->Pixel(x, y) != back;
    if (self->inkPixels == 0 && self->ticks <= 200) return;  // not painted yet: look again next tick
    self->seen = true;
    if (const char* folder = std::getenv("ZELMO_SCREENSHOTS"))
      shot->SaveToFile(AnsiString(folder) + "\\uni_popup_menu.bmp");
    EndMenu();
  }
};

TEST_F(UniMenusTest, AnOwnerDrawnPopupWithImagesShowsTheWideCaptions) {
  TOwned<TImageList> images(Create<TImageList>());
  TOwned<TBitmap> red = NewBitmap(16, 16, clRed);
  TOwned<TBitmap> blue = NewBitmap(16, 16, clBlue);
  images->Add(red.get(), nullptr);
  images->Add(blue.get(), nullptr);
  menu_->SetImages(images.get());
  TUniMenuItem* first = Item(kMixed);
  first->SetImageIndex(0);
  first->SetShortCut(scCtrl | 'J');
  TUniMenuItem* second = Item(u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 &\u0442\u0435\u043A\u0441\u0442");
  second->SetImageIndex(1);
  second->SetDefault(true);
  TUniMenuItem* third = Item(u"\u65E5\u672C\u8A9E");
  third->SetEnabled(false);

  TPopupShot shot;
  TPopupShot::current = &shot;
  const UINT_PTR timer = tk::SetThreadTimer(20, &TPopupShot::Tick);
  menu_->Popup(60, 60);
  tk::KillThreadTimer(timer);
  TPopupShot::current = nullptr;
  ASSERT_TRUE(shot.seen);
  EXPECT_GT(shot.inkPixels, 100);
}

// ---- actions

TEST_F(UniMenusTest, AnActionGivesItsWideTextsToTheLinkedItem) {
  auto* action = new TUniAction(root_.get());
  action->SetCaption(kMixed);
  action->SetHint(u"\u63D0\u793A|\u9577\u3044\u63D0\u793A");
  auto* item = new TUniMenuItem(root_.get());
  menu_->Items()->Add(item);
  item->SetAction(action);
  EXPECT_EQ(item->Caption(), kMixed);
  EXPECT_EQ(item->Hint(), u"\u63D0\u793A|\u9577\u3044\u63D0\u793A");
  EXPECT_EQ(EntryText(menu_->Handle(), item->Command()), kMixed);
  EXPECT_FALSE(item->IsCaptionStored());
  // A new caption with the same 8-bit form ("?..."), and one with another.
  action->SetCaption(u"\u0416\u4E2D\u20AC \U0001D11F");
  EXPECT_EQ(item->Caption(), u"\u0416\u4E2D\u20AC \U0001D11F");
  action->SetCaption(u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C");
  EXPECT_EQ(item->Caption(), u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C");
  EXPECT_EQ(EntryText(menu_->Handle(), item->Command()), u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C");
  // The same caption again tells nobody.
  int changes = 0;
  struct Counter {
    int* count;
    void Changed(TObject*, TMenuItem*, bool) { ++*count; }
  } counter{&changes};
  menu_->OnChange = TMenuChangeEvent(&counter, &Counter::Changed);
  action->SetCaption(u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C");
  EXPECT_EQ(changes, 0);
  // An item whose caption the user changed is not linked any more.
  item->SetCaption(u"\u81EA\u5DF1");
  action->SetCaption(u"\u65B0");
  EXPECT_EQ(item->Caption(), u"\u81EA\u5DF1");
  EXPECT_TRUE(item->IsCaptionStored());
}

TEST_F(UniMenusTest, APlainActionGivesItsTextsWidened) {
  auto* action = new TAction(root_.get());
  action->SetCaption("Caf\xE9");
  auto* item = new TUniMenuItem(root_.get());
  menu_->Items()->Add(item);
  item->SetAction(action);
  EXPECT_EQ(item->Caption(), u"Caf\u00E9");
}

class TUniMenusForm : public TForm {
  TK_CLASS(TUniMenusForm)
  TK_PUBLISHED_FIELDS
  using TForm::TForm;
  TUniAction* actOpen = nullptr;
  TUniPopupMenu* pmMain = nullptr;
  TUniMenuItem* miOpen = nullptr;
  TUniMenuItem* miOwn = nullptr;
};
TK_IMPLEMENT_CLASS(TUniMenusForm, TForm)
TK_FIELDS(TUniMenusForm, TK_FIELD(actOpen), TK_FIELD(pmMain), TK_FIELD(miOpen), TK_FIELD(miOwn))

const char kMenusForm[] =
    "object UniMenusForm: TUniMenusForm\r\n"
    "  Caption = 'Menus'\r\n"
    "  object actOpen: TUniAction\r\n"
    "    Caption = #1046#20013#8364' '#55348#56606\r\n"
    "    Hint = #30701'|'#38263#12356\r\n"
    "  end\r\n"
    "  object pmMain: TUniPopupMenu\r\n"
    "    object miOpen: TUniMenuItem\r\n"
    "      Action = actOpen\r\n"
    "    end\r\n"
    "    object miOwn: TUniMenuItem\r\n"
    "      Caption = #26085#26412#35486\r\n"
    "      Hint = #1058#1077#1082#1089#1090\r\n"
    "      ShortCut = 16449\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

TEST(UniMenuDefinitions, WideTextsOfActionsAndItemsSurviveADefinitionRoundTrip) {
  RegisterClass(&TUniMenusForm::ClassInfo);
  TDefinitions definitions;
  definitions.Add("TUniMenusForm", kMenusForm);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    TOwned<TUniMenusForm> form(Create<TUniMenusForm>(nullptr));
    ASSERT_NE(form->miOpen, nullptr);
    EXPECT_EQ(form->actOpen->Caption(), kMixed);
    EXPECT_EQ(form->miOpen->Caption(), kMixed);
    EXPECT_EQ(form->miOpen->Hint(), u"\u77ED|\u9577\u3044");
    EXPECT_EQ(form->miOwn->Caption(), u"\u65E5\u672C\u8A9E");
    EXPECT_EQ(form->miOwn->Hint(), u"\u0422\u0435\u043A\u0441\u0442");
    HMENU handle = form->pmMain->Handle();
    EXPECT_EQ(EntryText(handle, form->miOpen->Command()), kMixed);
    EXPECT_EQ(EntryText(handle, form->miOwn->Command()), u"\u65E5\u672C\u8A9E\tCtrl+A");
    const AnsiString written = WrittenText(form.get());
    // The linked item leaves its texts to the action.
    EXPECT_NE(written.find("Action = actOpen\r\n    end"), AnsiString::npos) << written;
    definitions.Add("TUniMenusForm", written);
  }
}

}  // namespace
}  // namespace tk
