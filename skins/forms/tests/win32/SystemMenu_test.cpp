// The skinned system menus over real forms and windows: what a provider's menu takes from the form's
// system menu, which items each border style shows and offers, the user sub-menu, the skin list over a
// directory of real skin folders, and the fixed menu of a skinned system dialog. The entries are read
// back from the Windows menus the items make.
#include "skins/forms/win32/SystemMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/StoredSkins.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/DialogSystemMenu.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// One entry of a Windows menu as the user sees it.
struct TEntry {
  std::u16string Text;  // with the shortcut after a TAB
  bool Separator = false, Grayed = false, Checked = false, Break = false;
};

std::vector<TEntry> Entries(HMENU menu) {
  std::vector<TEntry> entries;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    entries.push_back({reinterpret_cast<const char16_t*>(text), (info.fType & MFT_SEPARATOR) != 0,
                       (info.fState & MFS_GRAYED) != 0, (info.fState & MFS_CHECKED) != 0,
                       (info.fType & MFT_MENUBREAK) != 0});
  }
  return entries;
}

std::vector<std::u16string> Texts(HMENU menu) {
  std::vector<std::u16string> texts;
  for (const TEntry& e : Entries(menu)) texts.push_back(e.Separator ? u"-" : e.Text);
  return texts;
}

// The entries' texts with "~" before a greyed one.
std::vector<std::u16string> Look(HMENU menu) {
  std::vector<std::u16string> look;
  for (const TEntry& e : Entries(menu)) look.push_back(e.Separator ? u"-" : (e.Grayed ? u"~" : u"") + e.Text);
  return look;
}

// A shown form with a provider, and the provider's menu made for it.
class SystemMenu : public testing::Test, public formtests::CompositionOnAndOff {
 protected:
  void SetUp() override { MakeForm(bsSizeable); }
  void TearDown() override { form_.reset(); }

  void MakeForm(TFormBorderStyle style) {
    form_.reset();
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBorderStyle(style);
    form_->SetBounds(40, 40, 320, 240);
    form_->SetCaption(u"system menu");
    provider_ = Create<TsSkinProvider>(form_.get());
    form_->Show();
  }
  TsSystemMenu* NewMenu() { return Create<TsSystemMenu>(provider_); }
  HMENU FormSystemMenu() { return GetSystemMenu(form_->Handle(), FALSE); }

  TOwned<TForm> form_;
  TsSkinProvider* provider_ = nullptr;  // owned by the form
};

// The form's own commands come between Maximize and Close, each with its shortcut, fenced by lines; a
// sub-menu of the system menu has no command and is left out. Choosing one posts its command.
TEST_P(SystemMenu, TheFormsOwnCommandsComeBetweenMaximizeAndCloseWithTheirShortcuts) {
  HMENU sys = FormSystemMenu();
  ASSERT_NE(sys, nullptr);
  int closeAt = 0;
  while (closeAt < GetMenuItemCount(sys) && GetMenuItemID(sys, closeAt) != SC_CLOSE) ++closeAt;
  InsertMenuW(sys, closeAt, MF_BYPOSITION | MF_STRING, 0x0100, L"&About...\tCtrl+F1");
  InsertMenuW(sys, closeAt + 1, MF_BYPOSITION | MF_STRING, 0x0110, L"Always on top");
  InsertMenuW(sys, closeAt + 2, MF_BYPOSITION | MF_POPUP, UINT_PTR(CreatePopupMenu()), L"More");
  InsertMenuW(sys, closeAt + 3, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);

  TsSystemMenu* menu = NewMenu();
  menu->UpdateItems(false);
  EXPECT_EQ(menu->ExtraCount, 2);
  const std::vector<std::u16string> expected = {
      u"&Restore",           u"&Move",         u"&Size", u"Mi&nimize",     u"Ma&ximize", u"-",
      u"&About...\tCtrl+F1", u"Always on top", u"-",     u"&Close\tAlt+F4"};
  EXPECT_EQ(Texts(menu->Handle()), expected);
  EXPECT_EQ(ShortCutToText(menu->Items()->Items(6)->ShortCut()), "Ctrl+F1");
  EXPECT_EQ(ShortCutToText(menu->ItemClose->ShortCut()), "Alt+F4");

  MSG msg{};
  while (PeekMessageW(&msg, form_->Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
  }
  menu->Items()->Items(7)->Click();
  ASSERT_TRUE(PeekMessageW(&msg, form_->Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0x0110u);
}

// Without commands of its own the form's menu has one line, after Maximize.
TEST_P(SystemMenu, AFormWithoutCommandsOfItsOwnHasOneLine) {
  TsSystemMenu* menu = NewMenu();
  menu->UpdateItems(false);
  EXPECT_EQ(menu->ExtraCount, 0);
  const std::vector<std::u16string> expected = {u"&Restore",  u"&Move", u"&Size",         u"Mi&nimize",
                                                u"Ma&ximize", u"-",     u"&Close\tAlt+F4"};
  EXPECT_EQ(Texts(menu->Handle()), expected);
}

// Which standard items each border style shows, and which of them it offers (a hidden item has no
// entry; "~" marks a greyed one).
TEST_P(SystemMenu, EachBorderStyleShowsAndOffersItsItems) {
  struct TRow {
    const char* name;
    TFormBorderStyle style;
    std::vector<std::u16string> entries;
  } const rows[] = {
      {"a sizeable form offers all but Restore",
       bsSizeable,
       {u"~&Restore", u"&Move", u"&Size", u"Mi&nimize", u"Ma&ximize", u"-", u"&Close\tAlt+F4"}},
      {"a bsSingle form shows Size disabled",
       bsSingle,
       {u"~&Restore", u"&Move", u"~&Size", u"Mi&nimize", u"Ma&ximize", u"-", u"&Close\tAlt+F4"}},
      {"a bsSizeToolWin form shows Size", bsSizeToolWin, {u"&Move", u"&Size", u"-", u"&Close\tAlt+F4"}},
      {"a tool window cannot be sized", bsToolWindow, {u"&Move", u"-", u"&Close\tAlt+F4"}},
      {"a dialog cannot be sized", bsDialog, {u"&Move", u"-", u"&Close\tAlt+F4"}},
  };
  ForEachRow(rows, [&](const TRow& row) {
    MakeForm(row.style);
    TsSystemMenu* menu = NewMenu();
    menu->UpdateItems(false);
    EXPECT_EQ(Look(menu->Handle()), row.entries);
  });
}

// Maximize sends its command and the menu follows the new state: Restore is offered, Move and Maximize
// are not; Restore brings it all back.
TEST_P(SystemMenu, MaximizeAndRestoreChangeWhatTheMenuOffers) {
  TsSystemMenu* menu = NewMenu();
  menu->UpdateItems(false);
  menu->ItemMaximize->Click();
  EXPECT_TRUE(IsZoomed(form_->Handle()));
  EXPECT_TRUE(menu->ItemRestore->Enabled());
  EXPECT_FALSE(menu->ItemMove->Enabled());
  EXPECT_TRUE(menu->ItemMaximize->Enabled()) << "the border icon still offers it";

  menu->ItemRestore->Click();
  EXPECT_FALSE(IsZoomed(form_->Handle()));
  EXPECT_FALSE(menu->ItemRestore->Enabled());
  EXPECT_TRUE(menu->ItemMove->Enabled());
}

// Minimize runs without the provider's show animation (only while the command runs), and the menu
// follows: an iconic form that is not the main form offers no Minimize.
TsSkinProvider* resizedProvider = nullptr;
std::vector<bool> animationOffWhenResized;
void RecordAnimationOff(TObject*) { animationOffWhenResized.push_back(resizedProvider->NoShowAnimation); }

TEST_P(SystemMenu, MinimizeRunsWithoutTheShowAnimation) {
  TsSystemMenu* menu = NewMenu();
  provider_->SysMenu = menu;
  menu->UpdateItems(false);
  resizedProvider = provider_;
  animationOffWhenResized.clear();
  form_->OnResize = TNotifyEvent(&RecordAnimationOff);
  menu->ItemMinimize->Click();
  form_->OnResize = nullptr;
  provider_->SysMenu = nullptr;
  EXPECT_TRUE(IsIconic(form_->Handle()));
  ASSERT_FALSE(animationOffWhenResized.empty());
  EXPECT_EQ(animationOffWhenResized, std::vector<bool>(animationOffWhenResized.size(), true));
  EXPECT_FALSE(provider_->NoShowAnimation);
  EXPECT_FALSE(menu->ItemMinimize->Enabled());
  EXPECT_TRUE(menu->ItemRestore->Enabled());
  EXPECT_FALSE(menu->ItemSize->Enabled());
}

// Without biMaximize Maximize is gone, without biMinimize Minimize.
TEST_P(SystemMenu, TheBorderIconsDecideWhatShows) {
  struct TRow {
    const char* name;
    TBorderIcons icons;
    bool minimize, maximize;
  } const rows[] = {
      {"all icons", {biSystemMenu, biMinimize, biMaximize}, true, true},
      {"no maximize icon", {biSystemMenu, biMinimize}, true, false},
      {"no minimize icon", {biSystemMenu, biMaximize}, false, true},
  };
  ForEachRow(rows, [&](const TRow& row) {
    MakeForm(bsSizeable);
    form_->SetBorderIcons(row.icons);
    TsSystemMenu* menu = NewMenu();
    menu->UpdateItems(false);
    ASSERT_NE(menu->ItemClose, nullptr);
    EXPECT_TRUE(menu->ItemRestore->Visible());
    EXPECT_TRUE(menu->ItemMove->Visible());
    EXPECT_EQ(menu->ItemMinimize->Visible(), row.minimize);
    EXPECT_EQ(menu->ItemMaximize->Visible(), row.maximize);
    EXPECT_TRUE(menu->ItemClose->Visible());
  });
}

// A form without a system menu gets an empty menu; once the form has one, the next update builds it.
TEST_P(SystemMenu, AFormWithoutSystemMenuGetsAnEmptyMenuUntilItHasOne) {
  form_->SetBorderIcons({biMinimize, biMaximize});
  TsSystemMenu* menu = NewMenu();
  menu->UpdateItems(false);
  EXPECT_EQ(menu->Items()->Count(), 0);
  EXPECT_FALSE(menu->VisibleClose() || menu->VisibleMax() || menu->VisibleMin());

  form_->SetBorderIcons({biSystemMenu, biMinimize, biMaximize});
  menu->UpdateItems(false);
  ASSERT_NE(menu->ItemClose, nullptr);
  EXPECT_TRUE(menu->ItemClose->Visible());
  EXPECT_TRUE(menu->VisibleClose());
}

int clicks = 0;
void CountClick(TObject*) { ++clicks; }

// The user sub-menu: where its Position puts it, with lines named for their place, holding copies of
// the popup menu's items all the way down; not shown without caption or menu, nor after the menu went.
TEST_P(SystemMenu, TheUserSubMenuStandsWhereItsPositionPutsIt) {
  TOwned<TPopupMenu> tools(Create<TPopupMenu>(nullptr));
  auto* find = Create<TMenuItem>(tools.get());
  tools->Items()->Add(find);
  find->SetName("FindItem");
  find->SetCaption("&Find");
  find->SetShortCut(TextToShortCut("Ctrl+F"));
  find->SetChecked(true);
  find->SetHelpContext(17);
  find->SetImageIndex(3);
  auto* nested = Create<TMenuItem>(tools.get());
  find->Add(nested);
  nested->SetCaption("In files");
  nested->SetEnabled(false);
  nested->OnClick = TNotifyEvent(&CountClick);

  struct TRow {
    const char* name;
    TskMenuItemPos position;
    std::vector<AnsiString> names;  // of the menu's items, in order
  } const rows[] = {
      {"at the top", ipTop, {"sk_SubMenu", "sk_TopDiv", "skIR", "skIM", "skIS", "skIN", "skIX", "", "skIC"}},
      {"before Close",
       ipBeforeClose,
       {"skIR", "skIM", "skIS", "skIN", "skIX", "", "sk_SubMenu", "sk_TopDiv", "skIC"}},
      {"at the bottom",
       ipBottom,
       {"skIR", "skIM", "skIS", "skIN", "skIX", "", "skIC", "sk_BtmDiv", "sk_SubMenu"}},
  };
  ForEachRow(rows, [&](const TRow& row) {
    provider_->SysSubMenu()->SetCaption(u"Tools");
    provider_->SysSubMenu()->SetPopupMenu(tools.get());
    provider_->SysSubMenu()->SetPosition(row.position);
    TsSystemMenu* menu = NewMenu();
    std::vector<AnsiString> names;
    for (int i = 0; i < menu->Items()->Count(); ++i) names.push_back(menu->Items()->Items(i)->Name());
    EXPECT_EQ(names, row.names);

    ASSERT_NE(menu->SubMenuItem, nullptr);
    EXPECT_EQ(menu->SubMenuItem->Caption(), "Tools");
    ASSERT_EQ(menu->SubMenuItem->Count(), 1);
    TMenuItem* copy = menu->SubMenuItem->Items(0);
    EXPECT_EQ(copy->Name(), "FindItemCopy");
    EXPECT_EQ(copy->Caption(), "&Find");
    EXPECT_EQ(ShortCutToText(copy->ShortCut()), "Ctrl+F");
    EXPECT_TRUE(copy->Checked());
    EXPECT_EQ(copy->HelpContext(), 17);
    EXPECT_EQ(copy->ImageIndex(), 3);
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_EQ(copy->Items(0)->Name(), "") << "an unnamed item's copy stays unnamed";
    EXPECT_FALSE(copy->Items(0)->Enabled());
    copy->Items(0)->SetEnabled(true);
    clicks = 0;
    copy->Items(0)->Click();
    EXPECT_EQ(clicks, 1) << "the copy runs the original's handler";
  });

  provider_->SysSubMenu()->SetCaption(u"");
  EXPECT_EQ(NewMenu()->SubMenuItem, nullptr) << "no caption, no sub-menu";
  provider_->SysSubMenu()->SetCaption(u"Tools");
  tools.reset();
  EXPECT_EQ(provider_->SysSubMenu()->PopupMenu(), nullptr) << "the menu that went is forgotten";
  EXPECT_EQ(NewMenu()->SubMenuItem, nullptr);
}

// A directory of 45 skin folders, each a copy of the generated skin, and a manager that lists them.
class SkinList : public SystemMenu {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    SystemMenu::SetUp();
    namespace fs = std::filesystem;
    const fs::path generated = skintests::GeneratedSkins() + "skins\\TestSkin";
    for (int i = 1; i <= 45; ++i) {
      const fs::path folder = skins_.Dir() / ("Skin" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      fs::create_directory(folder);
      for (const auto& file : fs::directory_iterator(generated))
        fs::copy_file(file, folder / file.path().filename());
    }
    manager_ = Own(Create<TsSkinManager>(nullptr));
    manager_->SetSkinDirectory(skins_.Dir().u16string() + u"\\");
    provider_->SkinData()->SetSkinManager(manager_.get());
  }
  void TearDown() override {
    SystemMenu::TearDown();
    manager_.reset();
  }

  testsupport::TempFolder skins_;
  TOwned<TsSkinManager> manager_;
};

// 45 skins make three columns: breaks before the 21st and the 41st name; the current skin is checked,
// and choosing another applies it.
TEST_P(SkinList, FortyFiveSkinsMakeThreeColumns) {
  manager_->SetSkinName(u"Skin07");
  ASSERT_EQ(manager_->SkinName(), u"Skin07");
  TsSystemMenu* menu = NewMenu();
  menu->AddSkinSelectItems();

  const std::vector<TEntry> top = Entries(menu->Handle());
  ASSERT_GE(top.size(), 2u);
  EXPECT_EQ(top[0].Text, u"Available skins");
  EXPECT_TRUE(top[1].Separator);
  EXPECT_EQ(top[2].Text, u"&Restore") << "the standard items follow";

  TMenuItem* list = menu->Items()->Items(0);
  EXPECT_EQ(list->Name(), "SkinSelectItem");
  const std::vector<TEntry> skins = Entries(list->Handle());
  ASSERT_EQ(skins.size(), 45u);
  std::vector<int> breaks, checked;
  for (int i = 0; i < 45; ++i) {
    if (skins[i].Break) breaks.push_back(i);
    if (skins[i].Checked) checked.push_back(i);
  }
  EXPECT_EQ(breaks, (std::vector<int>{20, 40}));
  EXPECT_EQ(checked, (std::vector<int>{6}));
  EXPECT_EQ(skins[44].Text, u"Skin45");
  EXPECT_EQ(list->Items(44)->Name(), "SkinSelectItem44");
  EXPECT_TRUE(list->Items(44)->RadioItem());

  list->Items(21)->Click();
  EXPECT_EQ(manager_->SkinName(), u"Skin22");

  menu->AddSkinSelectItems();
  EXPECT_EQ(Texts(menu->Handle())[2], u"&Restore") << "a second list replaces the first";
}

// A name that carries the library's "(internal)" mark ends with the mark when chosen.
std::vector<WideString> loadedStored;
void RecordStoredLoad(TsSkinManager*, const TSkinSource& source) {
  loadedStored.push_back(source.Stored ? source.Stored->Name() : u"");
}

TEST_P(SkinList, AChosenNameEndsWithTheInternalMark) {
  for (const char16_t* name : {u"Blue (internal)", u"Blue (internal) v2"})
    manager_->InternalSkins()->Add()->SetName(name);
  const TSkinManagerServices saved = SkinManagerServices();
  ScopeGuard restore([&] { SkinManagerServices() = saved; });
  SkinManagerServices().LoadSkin = &RecordStoredLoad;
  loadedStored.clear();

  TsSystemMenu* menu = NewMenu();
  menu->AddSkinSelectItems();
  TMenuItem* list = menu->Items()->Items(0);
  ASSERT_EQ(list->Count(), 47);
  ASSERT_EQ(list->Items(1)->Caption(), "Blue (internal) v2");
  list->Items(1)->Click();
  EXPECT_EQ(manager_->SkinName(), u"Blue (internal)");
  EXPECT_EQ(loadedStored, std::vector<WideString>{u"Blue (internal)"});
}

// Preparing for a skin, the provider makes its menu from the form's system menu, before the window's
// system-menu style goes with the system's caption buttons.
TEST_P(SkinList, TheProviderMakesItsMenuAsItPreparesForASkin) {
  manager_->SetSkinName(u"Skin07");
  ASSERT_TRUE(manager_->Active());
  provider_->PrepareSkinning();
  ASSERT_NE(provider_->SysMenu, nullptr);
  EXPECT_EQ(provider_->SysMenu->Name().rfind("skSysMenu", 0), 0u);
  EXPECT_EQ(provider_->SysMenu->Owner(), provider_);
  EXPECT_EQ(GetWindowLongPtrW(form_->Handle(), GWL_STYLE) & WS_SYSMENU, 0);
  ASSERT_NE(provider_->SysMenu->ItemClose, nullptr);
  EXPECT_TRUE(provider_->SysMenu->ItemClose->Visible());
  EXPECT_FALSE(provider_->SysMenu->ItemRestore->Enabled());

  TsSystemMenu* made = provider_->SysMenu;
  provider_->PrepareSkinning();
  EXPECT_EQ(provider_->SysMenu, made) << "made once";
}

// Without a manager or without skins there is no list.
TEST_P(SkinList, NoSkinsNoList) {
  TOwned<TsSkinManager> empty(Create<TsSkinManager>(nullptr));
  testsupport::TempFolder nothing;
  empty->SetSkinDirectory(nothing.Dir().u16string() + u"\\");
  provider_->SkinData()->SetSkinManager(empty.get());
  TsSystemMenu* menu = NewMenu();
  menu->AddSkinSelectItems();
  EXPECT_EQ(Texts(menu->Handle())[0], u"&Restore");
  provider_->SkinData()->SetSkinManager(nullptr);
}

// ---- the dialog's menu

// A real window whose styles answer the dialog's questions as a skinned dialog's handler does.
class TStyledDialog : public ISysMenuDialog {
 public:
  TStyledDialog(DWORD style, DialogBorderKind kind) : kind_(kind) {
    wnd_ = CreateWindowExW(0, L"#32770", L"dialog", style, 60, 60, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  ~TStyledDialog() { DestroyWindow(wnd_); }
  TStyledDialog(const TStyledDialog&) = delete;
  TStyledDialog& operator=(const TStyledDialog&) = delete;

  HWND DialogHandle() const override { return wnd_; }
  DialogBorderKind BorderKind() const override { return kind_; }
  bool HasSysMenu() const override { return Style() & WS_SYSMENU; }
  bool HasMinButton() const override { return Style() & WS_MINIMIZEBOX; }
  bool HasMaxButton() const override { return Style() & WS_MAXIMIZEBOX; }
  bool MinEnabled() const override { return HasMinButton() && !IsIconic(wnd_); }
  bool MaxEnabled() const override { return HasMaxButton() && !IsZoomed(wnd_); }
  bool RestoreEnabled() const override { return HasMaxButton() && (IsIconic(wnd_) || IsZoomed(wnd_)); }
  bool RestoreVisible() const override {
    return (kind_ == DialogBorderKind::dbkSingle || kind_ == DialogBorderKind::dbkSizeable) && HasSysMenu();
  }

 private:
  LONG_PTR Style() const { return GetWindowLongPtrW(wnd_, GWL_STYLE); }
  HWND wnd_;
  DialogBorderKind kind_;
};

// The dialog's Close always reads Alt+F4; Size shows for sizing kinds only; Maximize sends its command
// and the menu follows. The title-button questions answer no but for Close.
TEST(DialogSystemMenu, CloseReadsAltF4AndTheItemsFollowTheDialog) {
  struct TRow {
    const char* name;
    DWORD style;
    DialogBorderKind kind;
    std::vector<std::u16string> entries;
  } const rows[] = {
      {"a modal frame",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       DialogBorderKind::dbkDialog,
       {u"Move", u"-", u"Close\tAlt+F4"}},
      {"a sizing frame with both boxes",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
       DialogBorderKind::dbkSizeable,
       {u"~Restore", u"Move", u"Size", u"Minimize", u"Maximize", u"-", u"Close\tAlt+F4"}},
      {"a fixed frame shows Size greyed and Restore",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
       DialogBorderKind::dbkSingle,
       {u"~Restore", u"Move", u"~Size", u"Maximize", u"-", u"Close\tAlt+F4"}},
  };
  ForEachRow(rows, [&](const TRow& row) {
    TStyledDialog dialog(row.style, row.kind);
    TOwned<TskSystemMenu> menu(Create<TskSystemMenu>(nullptr));
    menu->DialogWnd = &dialog;
    menu->UpdateItems();
    EXPECT_EQ(Look(menu->Handle()), row.entries);
    EXPECT_EQ(ShortCutToText(menu->miClose->ShortCut()), "Alt+F4");
    EXPECT_TRUE(menu->VisibleClose());
    EXPECT_FALSE(menu->VisibleMax() || menu->VisibleMin() || menu->EnabledMax() || menu->EnabledMin() ||
                 menu->EnabledRestore());
  });

  TStyledDialog dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE,
                       DialogBorderKind::dbkSingle);
  TOwned<TskSystemMenu> menu(Create<TskSystemMenu>(nullptr));
  menu->DialogWnd = &dialog;
  menu->UpdateItems();
  menu->miMaximize->Click();
  EXPECT_TRUE(IsZoomed(dialog.DialogHandle()));
  EXPECT_TRUE(menu->miRestore->Enabled());
  EXPECT_FALSE(menu->miMove->Enabled());
  EXPECT_FALSE(menu->miMaximize->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Composition, SystemMenu, testing::Bool(), formtests::CompositionName);

INSTANTIATE_TEST_SUITE_P(Composition, SkinList, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
