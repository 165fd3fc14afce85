// List views and tree views: the items and nodes the control keeps show in its window, survive a new
// window, and selections by the user reach the events.
#include <gtest/gtest.h>

#include "toolkit/controls/ListView.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Drives list views and tree views on a form, comparing what the toolkit objects report with what
// the native control answers to its LVM_ and TVM_ messages. Two tests fill a control, keep its
// first window handle, change a property that calls for another window, and expect contents and
// selection under the new handle. The other two connect a local sink to the selection events and
// show the form before they change the selection.
class ItemViews : public controlstest::TFormTest {
 protected:
  ItemViews() : TFormTest(tk::Rect(150, 150, 550, 450)) {}
};

// The row travels in wParam and only the column, buffer and size in the structure, as
// LVM_GETITEMTEXTW expects. The zeroed buffer makes a call that writes nothing come back as an
// empty string; longer text is cut at 127 characters.
std::u16string ListItemText(HWND wnd, int item, int subItem) {
  wchar_t buffer[128] = {};
  LVITEMW info{};
  info.iSubItem = subItem;
  info.pszText = buffer;
  info.cchTextMax = 128;
  SendMessageW(wnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info));
  return reinterpret_cast<const char16_t*>(buffer);
}

TEST_F(ItemViews, ListViewShowsItsItemsAndColumnsAndKeepsThemInANewWindow) {
  auto* view = Add<TListView>(Rect(0, 0, 300, 200));
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption("Name");
  view->Columns()->Add()->SetCaption("Code");
  for (const char* name : {"English", "French"}) {
    TListItem* item = view->Items()->Add();
    item->SetCaption(name);
    // The first subitem fills the second column, so row 1 shows "French" and then "Fr".
    item->SubItems()->Add(std::string(name).substr(0, 2));
  }
  view->Items()->Item(1)->SetSelected(true);
  HWND wnd = view->Handle();
  EXPECT_EQ(SendMessageW(wnd, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(ListItemText(wnd, 1, 0), u"French");
  EXPECT_EQ(ListItemText(wnd, 1, 1), u"Fr");
  EXPECT_EQ(view->ItemIndex(), 1);
  view->Items()->Item(0)->SetCaption("German");
  EXPECT_EQ(ListItemText(wnd, 0, 0), u"German");
  // The handle must differ afterwards, so wnd is stale from here on and the later checks ask for
  // Handle() again.
  view->SetMultiSelect(true);
  EXPECT_NE(view->Handle(), wnd);
  EXPECT_EQ(ListItemText(view->Handle(), 0, 0), u"German");
  EXPECT_EQ(view->Selected(), view->Items()->Item(1));
  // With row 0 gone, "French" moves from index 1 to 0 and its Index has to follow.
  view->Items()->Delete(0);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(view->Items()->Item(0)->Index(), 0);
}

TEST_F(ItemViews, ListViewSelectionByTheUserReachesTheEvents) {
  auto* view = Add<TListView>(Rect(0, 0, 300, 200));
  view->SetViewStyle(vsList);
  for (const char* name : {"one", "two", "three"}) view->Items()->Add()->SetCaption(name);
  std::vector<std::pair<TListItem*, bool>> selections;
  struct TSink {
    std::vector<std::pair<TListItem*, bool>>* log;
    void Select(TObject*, TListItem* item, bool selected) { log->emplace_back(item, selected); }
  } sink{&selections};
  view->OnSelectItem = TLVSelectItemEvent(&sink, &TSink::Select);
  form_->Show();
  view->SetFocus();
  view->SetItemIndex(0);
  controlstest::PressKey(view->Handle(), VK_DOWN);
  EXPECT_EQ(view->ItemIndex(), 1);
  // Three entries are the least possible: row 0 selected, then the arrow key deselects row 0 and
  // selects row 1. Further notifications are tolerated, and only the last one is compared.
  ASSERT_GE(selections.size(), 3u);
  EXPECT_EQ(selections.back(), std::make_pair(view->Items()->Item(1), true));
}

TEST_F(ItemViews, TreeViewShowsItsNodesAndKeepsThemInANewWindow) {
  auto* tree = Add<TTreeView>(Rect(0, 0, 200, 200));
  TTreeNode* fruit = tree->Items()->AddChild(nullptr, "Fruit");
  TTreeNode* apple = tree->Items()->AddChild(fruit, "Apple");
  tree->Items()->AddChild(fruit, "Pear");
  // Add makes a sibling of fruit, where AddChild nests. Depth-first, the nodes are Fruit, Apple,
  // Pear, Vegetables, which puts apple at index 1.
  tree->Items()->Add(fruit, "Vegetables");
  EXPECT_EQ(tree->Items()->Count(), 4);
  EXPECT_EQ(tree->Items()->Item(1), apple);
  EXPECT_EQ(apple->Level(), 1);
  EXPECT_EQ(apple->Parent(), fruit);
  HWND wnd = tree->Handle();
  EXPECT_EQ(SendMessageW(wnd, TVM_GETCOUNT, 0, 0), 4);
  fruit->SetExpanded(true);
  tree->SetSelected(apple);
  EXPECT_TRUE(apple->Selected());
  tree->SetShowLines(false);
  EXPECT_NE(tree->Handle(), wnd);
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(tree->Selected(), apple);
  EXPECT_TRUE(fruit->Expanded());
  apple->SetText("Green apple");
  wchar_t buffer[64] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  // An item handle belongs to one window, so it is read only after the new window exists.
  item.hItem = apple->ItemId();
  item.pszText = buffer;
  item.cchTextMax = 64;
  SendMessageW(tree->Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(buffer, L"Green apple");
  // Apple and Pear go with their parent: 4 - 3 leaves Vegetables alone.
  fruit->Delete();
  EXPECT_EQ(tree->Items()->Count(), 1);
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 1);
}

TEST_F(ItemViews, TreeViewChangesCanBeRefused) {
  auto* tree = Add<TTreeView>(Rect(0, 0, 200, 200));
  TTreeNode* first = tree->Items()->AddChild(nullptr, "First");
  TTreeNode* second = tree->Items()->AddChild(nullptr, "Second");
  std::vector<TTreeNode*> changed;
  bool allow = true;
  struct TSink {
    std::vector<TTreeNode*>* changed;
    // A pointer, so the test can change the answer after the events are connected.
    bool* allow;
    void Change(TObject*, TTreeNode* node) { changed->push_back(node); }
    void Changing(TObject*, TTreeNode*, bool& allowChange) { allowChange = *allow; }
  } sink{&changed, &allow};
  tree->OnChange = TTVChangedEvent(&sink, &TSink::Change);
  tree->OnChanging = TTVChangingEvent(&sink, &TSink::Changing);
  form_->Show();
  tree->SetSelected(first);
  allow = false;
  tree->SetSelected(second);
  EXPECT_EQ(tree->Selected(), first);
  // A refused change must raise no OnChange, so second is absent from the log.
  EXPECT_EQ(changed, (std::vector<TTreeNode*>{first}));
}

}  // namespace
}  // namespace tk
