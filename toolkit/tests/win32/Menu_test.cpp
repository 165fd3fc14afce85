// Menus and menu items: the Windows menus built from the item tree and rebuilt on changes (hidden
// items leave it), states and types of the entries, radio groups and default items, lookups and
// dispatching, change notifications, ownership, and menus read from a text definition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/controls/Action.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {

// A form stand-in for definitions: it streams its components that have no parent, and its methods are
// the handlers definitions name.
class TMenuTestForm : public TComponent {
  TK_CLASS(TMenuTestForm)
  TK_PUBLISHED_METHODS

  explicit TMenuTestForm(TComponent* owner) : TComponent(owner) {}
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) proc(Components(i));
  }
  // The text definition names these two handlers by their method names; each just counts its
  // calls, so a test can tell that the event was bound to this very form.
  void OpenExecute(TObject*) { ++opened; }
  void ExitClick(TObject*) { ++exited; }
  int opened = 0;
  int exited = 0;
};
TK_IMPLEMENT_CLASS(TMenuTestForm, TComponent)
TK_METHODS(TMenuTestForm, TK_METHOD(OpenExecute), TK_METHOD(ExitClick))

namespace {

using namespace controlstest;

// The Windows menu's entries as text: "caption" with "[x]" checked, "[-]" grayed, "[d]" default,
// "[o]" owner-drawn, "[>]" with a submenu; separators are "---".
std::vector<std::string> Entries(HMENU menu) {
  // Reads the menu back from Windows, not from the item tree, so the tests compare what the
  // toolkit really put there. The suffixes are appended in a fixed order, so a disabled default
  // item reads "Close[-][d]", never "Close[d][-]".
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    MENUITEMINFOA info{};
    // Windows checks the size to tell which version of the structure it was given, and the call
    // fails without it.
    info.cbSize = sizeof(info);
    // Type and text are asked for by separate flags, so an owner-drawn entry still yields its
    // caption, as "Copy[o]" expects further down.
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    // The count is in characters including the closing zero. With char it equals the byte size, so
    // captions up to 127 characters come back whole.
    info.cch = sizeof(text);
    // TRUE makes the number a position instead of a command id, which also reaches separators and
    // submenus.
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    std::string entry = (info.fType & MFT_SEPARATOR) ? "---" : text;
    if (info.fState & MFS_CHECKED) entry += "[x]";
    if (info.fState & MFS_GRAYED) entry += "[-]";
    if (info.fState & MFS_DEFAULT) entry += "[d]";
    if (info.fType & MFT_OWNERDRAW) entry += "[o]";
    if (info.hSubMenu) entry += "[>]";
    out.push_back(entry);
  }
  return out;
}

class MenuTest : public ::testing::Test {
 public:
  void SetUp() override { root_.reset(new TComponent(nullptr)); }
  // Frees the menus while the rest of the fixture still lives. changes_ is declared after root_
  // and would be destroyed before it, whereas Changed, bound as a menu's OnChange, writes to
  // changes_.
  void TearDown() override { root_.reset(); }

  // Owner and place in the tree are two things here: root_ owns the item, while parent only takes
  // it into its list. The caption is set before Add, so the parent receives the item already
  // named.
  TMenuItem* Item(TMenuItem* parent, const AnsiString& caption) {
    auto* item = new TMenuItem(root_.get());
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  }
  // Records the caption as it is when the event arrives, so a renamed item appears under its new
  // name. A null source is written as "(menu)".
  void Changed(TObject*, TMenuItem* source, bool rebuild) {
    changes_.push_back((source ? source->Caption() : AnsiString("(menu)")) + (rebuild ? " rebuild" : ""));
  }

  std::unique_ptr<TComponent> root_;
  std::vector<std::string> changes_;
};

TEST_F(MenuTest, TheWindowsMenuMirrorsTheItems) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* open = Item(menu->Items(), "&Open");
  open->SetShortCut(TextToShortCut("Ctrl+O"));
  // A caption of a single dash makes the item a separator.
  Item(menu->Items(), "-");
  TMenuItem* recent = Item(menu->Items(), "Recent");
  Item(recent, "one.txt");
  TMenuItem* wrap = Item(menu->Items(), "Wrap");
  wrap->SetChecked(true);
  TMenuItem* close = Item(menu->Items(), "Close");
  close->SetEnabled(false);
  close->SetDefault(true);

  // The first call for the handle comes after the items are set up, so this checks the initial
  // build. The shortcut follows the caption after a tab, which Windows uses to align it in its own
  // column.
  EXPECT_EQ(Entries(menu->Handle()),
            (std::vector<std::string>{"&Open\tCtrl+O", "---", "Recent[>]", "Wrap[x]", "Close[-][d]"}));
  EXPECT_EQ(Entries(recent->Handle()), std::vector<std::string>{"one.txt"});
  EXPECT_EQ(GetSubMenu(menu->Handle(), 2), recent->Handle());
  // The id in the Windows menu must be the item's own Command, since that is the number a
  // WM_COMMAND message brings back.
  EXPECT_EQ(GetMenuItemID(menu->Handle(), 0), open->Command());
}

TEST_F(MenuTest, ChangesRebuildTheWindowsMenuAndHiddenItemsLeaveIt) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* a = Item(menu->Items(), "A");
  TMenuItem* b = Item(menu->Items(), "B");
  TMenuItem* c = Item(menu->Items(), "C");
  // Taken once, before the changes. The checks below read through this same value, so they hold
  // only if the menu is rebuilt in place.
  HMENU handle = menu->Handle();
  b->SetVisible(false);
  c->SetVisible(false);
  EXPECT_EQ(Entries(handle), std::vector<std::string>{"A"});
  // The two come back in the opposite order to their places in the tree. When B returns, it has to
  // land between A and C, not at the end, so its position must follow from the tree.
  c->SetVisible(true);
  b->SetVisible(true);
  EXPECT_EQ(Entries(handle), (std::vector<std::string>{"A", "B", "C"}));
  a->SetCaption("A2");
  // Moving C to index 0 shifts the others back: A2, B, C becomes C, A2, B.
  c->SetMenuIndex(0);
  EXPECT_EQ(Entries(handle), (std::vector<std::string>{"C", "A2", "B"}));
  // A sub-item turns an entry into a submenu; removing the last one turns it back.
  TMenuItem* sub = Item(b, "sub");
  EXPECT_EQ(Entries(handle), (std::vector<std::string>{"C", "A2", "B[>]"}));
  // Remove only takes the item out of the tree. It still belongs to root_, so it is freed
  // separately.
  b->Remove(sub);
  Free(sub);
  EXPECT_EQ(Entries(handle), (std::vector<std::string>{"C", "A2", "B"}));
  // Someone holding the handle may go on using it, as no change above replaced it.
  EXPECT_EQ(menu->Handle(), handle);
}

TEST_F(MenuTest, RadioItemsOfAGroupCheckOneAndDefaultItemsAreUnique) {
  auto* menu = new TPopupMenu(root_.get());
  std::vector<TMenuItem*> radios;
  for (const char* caption : {"Small", "Medium", "Large"}) {
    TMenuItem* item = Item(menu->Items(), caption);
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    radios.push_back(item);
  }
  TMenuItem* other = Item(menu->Items(), "Other group");
  other->SetRadioItem(true);
  other->SetGroupIndex(2);
  // Checked first, so that the checks in group 1 below have a chance to clear it wrongly.
  other->SetChecked(true);
  radios[0]->SetChecked(true);
  // Checking Large clears Small, because both are radio items of group 1; the item in group 2
  // keeps its check.
  radios[2]->SetChecked(true);
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_TRUE(other->Checked());

  radios[0]->SetDefault(true);
  // Making Medium the default takes the mark from Small, with no explicit call to clear it.
  radios[1]->SetDefault(true);
  EXPECT_FALSE(radios[0]->Default());
  EXPECT_TRUE(radios[1]->Default());
}

TEST_F(MenuTest, ItemsAreFoundByCommandHandleAndShortCutAndDispatched) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* file = Item(menu->Items(), "File");
  TMenuItem* save = Item(file, "Save");
  save->SetShortCut(TextToShortCut("Ctrl+S"));
  TEventCounter clicks, opened;
  save->OnClick = TNotifyEvent(&clicks, &TEventCounter::Notify);
  file->OnClick = TNotifyEvent(&opened, &TEventCounter::Notify);
  // The result is dropped; the call is there to build the Windows menu before the lookups.
  menu->Handle();

  // One search serves three kinds of key, and the second argument says how to read the number: as
  // a command id, a menu handle or a shortcut. The item found may lie below the top level, as Save
  // does.
  EXPECT_EQ(menu->FindItem(save->Command(), fkCommand), save);
  EXPECT_EQ(menu->FindItem(reinterpret_cast<UINT_PTR>(file->Handle()), fkHandle), file);
  EXPECT_EQ(menu->FindItem(TextToShortCut("Ctrl+S"), fkShortCut), save);
  // No item here has this id, so the search ends with null, and DispatchCommand reports false for
  // it below.
  EXPECT_EQ(menu->FindItem(0xFFFF, fkCommand), nullptr);

  EXPECT_TRUE(menu->DispatchCommand(save->Command()));
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_FALSE(menu->DispatchCommand(0xFFFF));
  // Opening a submenu clicks its item (a handler may fill it then).
  EXPECT_TRUE(menu->DispatchPopup(file->Handle()));
  EXPECT_EQ(opened.Count, 1);

  // Despite its name this does more than ask: a match also clicks the item, which takes the count
  // from 1 to 2.
  EXPECT_TRUE(menu->IsShortCut(TextToShortCut("Ctrl+S")));
  EXPECT_EQ(clicks.Count, 2);
  // A disabled menu on the way blocks the shortcut; so does a disabled item.
  file->SetEnabled(false);
  // Save itself is still enabled here, so the refusal can come only from its parent.
  EXPECT_FALSE(menu->IsShortCut(TextToShortCut("Ctrl+S")));
  file->SetEnabled(true);
  save->SetEnabled(false);
  EXPECT_FALSE(menu->IsShortCut(TextToShortCut("Ctrl+S")));
  // The refused shortcuts clicked nothing, so the count is still 2.
  EXPECT_EQ(clicks.Count, 2);
}

TEST_F(MenuTest, CommandIdsAreUniqueAndReusedAfterTheItemGoes) {
  std::vector<TMenuItem*> items;
  // These items are in no menu: an id belongs to the item from the start, not to its place in a
  // tree.
  for (int i = 0; i < 50; ++i) items.push_back(new TMenuItem(root_.get()));
  std::vector<Word> ids;
  for (TMenuItem* item : items) {
    EXPECT_NE(item->Command(), 0);
    ids.push_back(item->Command());
  }
  // Sorting brings equal ids next to each other, so a single pass over neighbours finds a
  // duplicate.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  // Read before the item is freed, as the pointer must not be followed afterwards.
  const Word freed = items[10]->Command();
  Free(items[10]);
  auto* again = new TMenuItem(root_.get());
  EXPECT_EQ(again->Command(), freed);
}

TEST_F(MenuTest, AClickTogglesAutoCheckAndSkipsDisabledItems) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* wrap = Item(menu->Items(), "Wrap");
  wrap->SetAutoCheck(true);
  TEventCounter clicks;
  wrap->OnClick = TNotifyEvent(&clicks, &TEventCounter::Notify);
  wrap->Click();
  EXPECT_TRUE(wrap->Checked());
  wrap->SetEnabled(false);
  // A click on a disabled item does neither of its two jobs: a toggle would have cleared the
  // check, and the event would have raised the count to 2.
  wrap->Click();
  EXPECT_TRUE(wrap->Checked());
  EXPECT_EQ(clicks.Count, 1);
}

TEST_F(MenuTest, ChangesReachTheMenusOnChangeWithTheirSource) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* file = Item(menu->Items(), "File");
  TMenuItem* save = Item(file, "Save");
  // Attached after the items are added, so their insertion is not recorded.
  menu->OnChange = TMenuChangeEvent(this, &MenuTest::Changed);
  save->SetCaption("Save all");
  file->SetVisible(false);
  // A new caption is reported without a rebuild, while hiding an item changes the set of entries
  // and asks for one. Save lies two levels down, and its change still reaches the menu.
  EXPECT_EQ(changes_, (std::vector<std::string>{"Save all", "File rebuild"}));
}

TEST_F(MenuTest, MisuseOfTheTreeRaisesMenuErrors) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* a = Item(menu->Items(), "A");
  struct Row {
    const char* name;
    std::function<void()> action;
    const char* message;
  };
  // Owned by root_ but in no menu, so it serves both as an item to insert and as a stranger to
  // remove. The menu holds one item, which puts the indexes 5 and 7 below out of range.
  auto* loose = new TMenuItem(root_.get());
  const Row rows[] = {
      {"inserted twice", [&] { menu->Items()->Add(a); }, "Menu inserted twice"},
      {"index out of range", [&] { menu->Items()->Items(5); }, "Menu index out of range"},
      {"insert beyond the end", [&] { menu->Items()->Insert(7, loose); }, "Menu index out of range"},
      {"removing a stranger", [&] { menu->Items()->Remove(loose); }, "Sub-menu is not in menu"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.action();
      // Reached only when the action returned normally, so a missing exception fails the row.
      ADD_FAILURE() << "no exception";
    } catch (const EMenuError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

TEST_F(MenuTest, FreeingAnItemTakesItOutAndFreeingTheMenuFreesItsItems) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* a = Item(menu->Items(), "A");
  TMenuItem* b = Item(menu->Items(), "B");
  Item(b, "B1");
  HMENU handle = menu->Handle();
  Free(a);
  EXPECT_EQ(Entries(handle), std::vector<std::string>{"B[>]"});
  // Counted after A is gone: the menu, B and B1 make 3, and freeing the menu must bring that to 0.
  // B1 is freed with its parent B.
  const int owned = root_->ComponentCount();
  Free(menu);
  // The menu and its two remaining items are gone from the form.
  EXPECT_EQ(root_->ComponentCount(), owned - 3);
}

TEST_F(MenuTest, ImagesOrOwnerDrawMakeItemsOwnerDrawnButNotAMenuBarsOwn) {
  TOwned<TImageList> images(Create<TImageList>());
  auto* bar = new TMainMenu(root_.get());
  TMenuItem* file = Item(bar->Items(), "File");
  Item(file, "Open");
  auto* popup = new TPopupMenu(root_.get());
  Item(popup->Items(), "Copy");
  // Both handles exist before the images are set, so the change has to reach Windows menus already
  // built.
  HMENU barHandle = bar->Handle();
  HMENU popupHandle = popup->Handle();
  EXPECT_EQ(Entries(popupHandle), std::vector<std::string>{"Copy"});

  popup->SetImages(images.get());
  bar->SetImages(images.get());
  EXPECT_EQ(Entries(popupHandle), std::vector<std::string>{"Copy[o]"});
  // With images alone the bar's own entry stays drawn by Windows, while the entry in its drop-down
  // is owner-drawn. Only SetOwnerDraw below turns the bar's entry too.
  EXPECT_EQ(Entries(barHandle), std::vector<std::string>{"File[>]"});
  EXPECT_EQ(Entries(file->Handle()), std::vector<std::string>{"Open[o]"});
  bar->SetOwnerDraw(true);
  EXPECT_EQ(Entries(barHandle), std::vector<std::string>{"File[o][>]"});

  // The list going away leaves the menus without images.
  images.reset();
  EXPECT_EQ(popup->Images(), nullptr);
}

TEST_F(MenuTest, APopupListWindowIsAHiddenUtilityWindowKnowingEveryPopupMenu) {
  auto* menu = new TPopupMenu(root_.get());
  HWND wnd = PopupList()->Window();
  EXPECT_EQ(ClassNameOf(wnd), L"TPUtilWindow");
  EXPECT_FALSE(IsWindowVisible(wnd));
  bool listed = false;
  for (int i = 0; i < PopupList()->Count(); ++i) listed = listed || PopupList()->Items(i) == menu;
  EXPECT_TRUE(listed);
  Free(menu);
  // The freed menu's pointer is used here just as an address to compare and is not followed.
  for (int i = 0; i < PopupList()->Count(); ++i) EXPECT_NE(PopupList()->Items(i), menu);
}

TEST_F(MenuTest, TheMenuSelectionSetsTheApplicationsHintToTheLongHint) {
  auto* menu = new TPopupMenu(root_.get());
  TMenuItem* save = Item(menu->Items(), "Save");
  save->SetHint("Save|Writes the file");
  TMenuItem* more = Item(menu->Items(), "More");
  more->SetHint("Further commands");
  Item(more, "inner");
  std::vector<std::string> hints;
  HWND wnd = PopupList()->Window();
  HMENU handle = menu->Handle();
  // The message is sent by hand, so no menu has to open. For a plain entry the low word is the
  // command id. The long hint is the part after the bar, "Writes the file".
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(save->Command(), MF_STRING), reinterpret_cast<LPARAM>(handle));
  hints.push_back(Application->Hint());
  // For an entry with a submenu the low word is its position instead, so 1 means More. Its hint
  // has no bar and is taken whole.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP), reinterpret_cast<LPARAM>(handle));
  hints.push_back(Application->Hint());
  // Flags of 0xFFFF with a null menu are how Windows says that the menu has closed, and the hint
  // is emptied.
  SendMessageW(wnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  hints.push_back(Application->Hint());
  EXPECT_EQ(hints, (std::vector<std::string>{"Writes the file", "Further commands", ""}));
}

// Menus and actions read from a text definition: the item tree, the values, events bound to the form's
// methods, actions in their list and items linked to them.
TEST(MenuDefinition, AFormDefinitionBuildsMenusAndLinksTheirActions) {
  for (TClass cls : {&TMenuTestForm::ClassInfo}) RegisterClass(cls);
  const char* text =
      "object MenuForm: TMenuTestForm\n"
      "  object ActionList1: TActionList\n"
      "    object actOpen: TAction\n"
      "      Caption = '&Open...'\n"
      "      ShortCut = 16463\n"
      "      OnExecute = OpenExecute\n"
      "    end\n"
      "  end\n"
      "  object MainMenu1: TMainMenu\n"
      "    object miFile: TMenuItem\n"
      "      Caption = '&File'\n"
      "      object miOpen: TMenuItem\n"
      "        Action = actOpen\n"
      "      end\n"
      "      object N1: TMenuItem\n"
      "        Caption = '-'\n"
      "      end\n"
      "      object miExit: TMenuItem\n"
      "        Caption = 'E&xit'\n"
      "        ShortCut = 32883\n"
      "        OnClick = ExitClick\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object pmHelp: TPopupMenu\n"
      "    Alignment = paRight\n"
      "    object miAbout: TMenuItem\n"
      "      Caption = 'About'\n"
      "      Hint = 'About|Shows the version'\n"
      "      Visible = False\n"
      "    end\n"
      "  end\n"
      "end\n";
  TStringStream source{AnsiString(text)};
  TMemoryStream binary;
  ObjectTextToBinary(&source, &binary);
  // Writing left the position at the end of the stream, so reading has to start over from 0.
  binary.SetPosition(0);
  TOwned<TMenuTestForm> form(Create<TMenuTestForm>(nullptr));
  // Fills the form made above, so the events are bound to this instance, whose counters are
  // checked below.
  ReadComponent(&binary, form.get());

  auto* bar = As<TMainMenu>(form->FindComponent("MainMenu1"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Items()->Count(), 1);
  TMenuItem* file = bar->Items()->Items(0);
  EXPECT_EQ(file->Name(), "miFile");
  ASSERT_EQ(file->Count(), 3);
  TMenuItem* open = file->Items(0);
  // The definition gives miOpen nothing but its action, so the caption and the shortcut both come
  // from actOpen.
  EXPECT_EQ(open->Caption(), "&Open...");
  // 16463 is 16384 for Ctrl plus 79, the key code of O.
  EXPECT_EQ(open->ShortCut(), TextToShortCut("Ctrl+O"));
  EXPECT_TRUE(file->Items(1)->IsLine());
  // 32883 is 32768 for Alt plus 115, the key code of F4.
  EXPECT_EQ(file->Items(2)->ShortCut(), TextToShortCut("Alt+F4"));
  EXPECT_EQ(Entries(file->Handle()), (std::vector<std::string>{"&Open...\tCtrl+O", "---", "E&xit\tAlt+F4"}));

  auto* list = As<TActionList>(form->FindComponent("ActionList1"));
  ASSERT_EQ(list->ActionCount(), 1);
  auto* action = As<TAction>(list->Actions(0));
  EXPECT_EQ(open->Action(), action);
  // This click runs through the linked action to OpenExecute, while the next one calls the item's
  // own OnClick.
  open->Click();
  file->Items(2)->Click();
  EXPECT_EQ(form->opened, 1);
  EXPECT_EQ(form->exited, 1);
  action->SetCaption("&Open a file...");
  // The link lasts after loading: a later change of the action is carried over to the item.
  EXPECT_EQ(open->Caption(), "&Open a file...");

  auto* popup = As<TPopupMenu>(form->FindComponent("pmHelp"));
  EXPECT_EQ(popup->Alignment(), paRight);
  ASSERT_EQ(popup->Items()->Count(), 1);
  EXPECT_FALSE(popup->Items()->Items(0)->Visible());
  // The item is in the tree, but as it is hidden the Windows menu has no entry for it.
  EXPECT_EQ(GetMenuItemCount(popup->Handle()), 0);
  UnregisterClass(&TMenuTestForm::ClassInfo);
}

}  // namespace
}  // namespace tk
