// List view items and tree view nodes in definitions: read from a text definition into the controls and
// their windows, written and read back the same, written by inherited forms only when changed, and
// refused when the data has the wrong shape.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::WrittenText;

// Follows list view items and tree nodes from a text definition into the controls and their
// windows, and back out as text. Creating a TItemViewsForm reads the definition registered under
// its class name, which the fixture takes from a data file and one test replaces with text it has
// just written. The written text is compared against an ancestor form to see what is left out.
// Malformed data is tried separately on a plain TForm, without the fixture.
class TItemViewsForm : public TForm {
  TK_CLASS(TItemViewsForm)
  TK_PUBLISHED_FIELDS

  explicit TItemViewsForm(TComponent* owner) : TForm(owner) {}

  // Nothing here assigns these two. They are listed in the field table below, and reading the
  // definition points them at the components of the same names.
  TListView* lvwFiles = nullptr;
  TTreeView* tvwTree = nullptr;
};
TK_IMPLEMENT_CLASS(TItemViewsForm, TForm)
TK_FIELDS(TItemViewsForm, TK_FIELD(lvwFiles), TK_FIELD(tvwTree))

std::string ReadText(const std::string& name) {
  // Binary mode keeps the line ends as they are in the file.
  std::ifstream in(testsupport::DataPath("controls/" + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::u16string ListItemText(HWND wnd, int item, int subItem) {
  // Texts of up to 127 characters fit beside the terminator. The cast on return relies on wchar_t
  // being 16 bits wide on Windows.
  wchar_t buffer[128] = {};
  LVITEMW info{};
  info.iSubItem = subItem;
  info.pszText = buffer;
  info.cchTextMax = 128;
  SendMessageW(wnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info));
  return reinterpret_cast<const char16_t*>(buffer);
}

// "text/level" for every node, depth first.
std::vector<std::string> NodeOutline(TTreeView* view) {
  std::vector<std::string> outline;
  // The index runs over nodes of all levels, not just the roots.
  for (int i = 0; i < view->Items()->Count(); ++i) {
    TTreeNode* node = view->Items()->Item(i);
    outline.push_back(node->Text() + "/" + std::to_string(node->Level()));
  }
  return outline;
}

class ItemViewsDefinitions : public testing::Test {
 protected:
  // Both steps must come before any Create of the form: the class has to be known by name and its
  // definition available.
  void SetUp() override {
    RegisterClass(&TItemViewsForm::ClassInfo);
    definitions_.Add("TItemViewsForm", ReadText("ItemViewsForm.txt"));
  }

  controlstest::TDefinitions definitions_;
};

TEST_F(ItemViewsDefinitions, ItemsAndNodesComeFromTheDefinition) {
  TOwned<TItemViewsForm> form(Create<TItemViewsForm>(nullptr));
  TListItems* items = form->lvwFiles->Items();
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Item(0)->Caption(), "readme.txt");
  // Each sub-item is followed by a line end, so this is two strings, "12" and "Text".
  EXPECT_EQ(items->Item(0)->SubItems()->Text(), "12\r\nText\r\n");
  EXPECT_EQ(items->Item(1)->Caption(), "caf\xE9.png");
  EXPECT_EQ(items->Item(1)->ImageIndex(), 2);
  EXPECT_EQ(items->Item(2)->ImageIndex(), -1);
  EXPECT_EQ(items->Item(2)->SubItems()->Count(), 0);

  TTreeNodes* nodes = form->tvwTree->Items();
  EXPECT_EQ(NodeOutline(form->tvwTree), (std::vector<std::string>{"Languages/0", "European/1", "French/2",
                                                                  "German/2", "Asian/1", "Notes/0"}));
  // Counting depth first, node 2 is French and node 1 is its parent European.
  TTreeNode* french = nodes->Item(2);
  EXPECT_EQ(french->Parent(), nodes->Item(1));
  EXPECT_EQ(french->ImageIndex(), 4);
  EXPECT_EQ(nodes->Item(1)->SelectedIndex(), 3);

  // The windows show them; the definition's #233 is a byte of the ANSI code page.
  HWND list = form->lvwFiles->Handle();
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ListItemText(list, 1, 0), AnsiToWide("caf\xE9.png"));
  // Column 0 is the caption, so window column 2 is the second sub-item, SubItems index 1.
  EXPECT_EQ(ListItemText(list, 0, 2), u"Text");
  EXPECT_EQ(SendMessageW(form->tvwTree->Handle(), TVM_GETCOUNT, 0, 0), 6);
}

TEST_F(ItemViewsDefinitions, WrittenItemsReadBackTheSame) {
  TOwned<TItemViewsForm> original(Create<TItemViewsForm>(nullptr));
  TOwned<TItemViewsForm> form(Create<TItemViewsForm>(nullptr));
  // Node 5 is Notes, the last root, so the new child is the last node of the outline at level 1.
  form->tvwTree->Items()->AddChild(form->tvwTree->Items()->Item(5), "added");
  const AnsiString text = WrittenText(form.get());
  EXPECT_NE(text.find("Items.Data = ("), AnsiString::npos);
  // Later forms are created from the written text; original and form already exist and keep what
  // they read.
  definitions_.Add("TItemViewsForm", text);
  TOwned<TItemViewsForm> back(Create<TItemViewsForm>(nullptr));
  EXPECT_TRUE(back->lvwFiles->Items()->Equals(form->lvwFiles->Items()));
  EXPECT_TRUE(back->tvwTree->Items()->Equals(form->tvwTree->Items()));
  // The untouched original must differ, which shows that Equals notices the added node and that
  // the new definition was the one read.
  EXPECT_FALSE(back->tvwTree->Items()->Equals(original->tvwTree->Items()));
  EXPECT_EQ(NodeOutline(back->tvwTree).back(), "added/1");
}

TEST_F(ItemViewsDefinitions, InheritedFormsWriteOnlyChangedItems) {
  TOwned<TItemViewsForm> ancestor(Create<TItemViewsForm>(nullptr));
  TOwned<TItemViewsForm> form(Create<TItemViewsForm>(nullptr));
  // Items equal to the ancestor's are left out completely.
  EXPECT_EQ(WrittenText(form.get(), ancestor.get()).find("Items.Data"), AnsiString::npos);

  form->lvwFiles->Items()->Item(0)->SubItems()->SetStrings(1, "Document");
  const AnsiString text = WrittenText(form.get(), ancestor.get());
  const size_t data = text.find("Items.Data");
  ASSERT_NE(data, AnsiString::npos);
  EXPECT_EQ(text.find("Items.Data", data + 1), AnsiString::npos);  // the tree is as it was

  TOwned<TItemViewsForm> changed(Create<TItemViewsForm>(nullptr));
  // The form already holds the full definition when the difference is read over it. The count
  // stays at 3, so Items.Data replaces the old items instead of adding to them, and the tree, not
  // mentioned in the text, keeps its 6 nodes.
  ReadComponentDefinition(text, changed.get());
  EXPECT_EQ(changed->lvwFiles->Items()->Count(), 3);
  EXPECT_EQ(changed->lvwFiles->Items()->Item(0)->SubItems()->Strings(1), "Document");
  EXPECT_EQ(changed->tvwTree->Items()->Count(), 6);
}

TEST(ItemViewsData, DataOfTheWrongShapeIsRefused) {
  struct Row {
    const char* name;
    const char* cls;
    std::string data;
  };
  // One node wrapped 40 times makes 41 levels, which the reader must refuse.
  std::string deep = "('a' 0 0)";
  for (int i = 0; i < 40; ++i) deep = "('a' 0 0 " + deep + ")";
  // The data is a list of entries in brackets. A list item has a caption, an image and then its
  // sub-item strings; a node has a text, an image, a selected image and then its child nodes. Each
  // row breaks one of these rules.
  const Row rows[] = {
      {"an item without its image", "TListView", "(('a'))"},
      {"a number for a caption", "TListView", "((1 2))"},
      {"a sub-item that is no string", "TListView", "(('a' 0 3))"},
      {"no list of items", "TListView", "'a'"},
      {"a node without its selected image", "TTreeView", "(('a' 0))"},
      {"a child that is no node", "TTreeView", "(('a' 0 0 'b'))"},
      {"nodes nested too deep", "TTreeView", "(" + deep + ")"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    const std::string text = std::string("object Host: TForm\r\n  object view: ") + r.cls +
                             "\r\n    Items.Data = " + r.data + "\r\n  end\r\nend\r\n";
    // CreateNew makes the host without looking for a definition of its own.
    TOwned<TForm> host(Create<TForm>(nullptr, CreateNew));
    EXPECT_THROW(ReadComponentDefinition(text, host.get()), EReadError);
    // The view whose data failed must not stay behind in the host half read.
    EXPECT_EQ(host->ComponentCount(), 0);
  });
}

}  // namespace
}  // namespace tk
