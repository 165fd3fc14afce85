// Merging main menus: the entries of a merged menu take the place of the host's entries of the same
// GroupIndex in the host's Windows menu, the host finds and runs the merged items, and the host's bar
// follows changes of the merged menu, its unmerging, its freeing and its move to another host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

struct TEntry {
  const char* caption;
  Byte group;
};

TOwned<TMainMenu> MakeMenu(const std::vector<TEntry>& entries) {
  TOwned<TMainMenu> menu(Create<TMainMenu>(nullptr));
  for (const TEntry& e : entries) {
    auto* item = new TMenuItem(menu.get());
    item->SetCaption(e.caption);
    item->SetGroupIndex(e.group);
    menu->Items()->Add(item);
  }
  return menu;
}

std::vector<std::string> Captions(HMENU menu) {
  std::vector<std::string> captions;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
    captions.push_back(text);
  }
  return captions;
}

using TCaptions = std::vector<std::string>;

struct TChangeCounter {
  int Count = 0;
  void Changed(TObject*, TMenuItem*, bool) { ++Count; }
};

TEST(MenuMerge, MergedGroupsReplaceTheHostsGroupsInGroupIndexOrder) {
  const struct {
    const char* name;
    std::vector<TEntry> host, merged;
    TCaptions shown;
  } rows[] = {
      {"a group replaces the same group",
       {{"File", 0}, {"Edit", 1}, {"Help", 9}},
       {{"Text", 1}},
       {"File", "Text", "Help"}},
      {"new groups go between by their index",
       {{"File", 0}, {"Help", 9}},
       {{"Text", 1}, {"Tools", 5}},
       {"File", "Text", "Tools", "Help"}},
      {"a whole run of a group is replaced",
       {{"File", 0}, {"Edit", 1}, {"View", 1}, {"Help", 9}},
       {{"Text", 1}},
       {"File", "Text", "Help"}},
      {"a run of the merged menu comes whole",
       {{"File", 0}, {"Help", 9}},
       {{"Text", 1}, {"Format", 1}},
       {"File", "Text", "Format", "Help"}},
      {"merged groups may come first and last",
       {{"Edit", 3}},
       {{"First", 0}, {"Last", 200}},
       {"First", "Edit", "Last"}},
      {"an empty merged menu changes nothing", {{"File", 0}, {"Help", 9}}, {}, {"File", "Help"}},
  };
  testsupport::ForEachRow(rows, [](const auto& row) {
    auto host = MakeMenu(row.host);
    auto merged = MakeMenu(row.merged);
    TCaptions own;
    for (const TEntry& e : row.host) own.push_back(e.caption);
    // The host's Windows menu exists before the merge and is rebuilt by it.
    EXPECT_EQ(Captions(host->Handle()), own);
    host->Merge(merged.get());
    EXPECT_EQ(host->Items()->Merged(), merged->Items());
    EXPECT_EQ(merged->Items()->MergedWith(), host->Items());
    EXPECT_EQ(Captions(host->Handle()), row.shown);
    host->Unmerge(merged.get());
    EXPECT_EQ(Captions(host->Handle()), own);
    EXPECT_EQ(merged->Items()->MergedWith(), nullptr);
  });
}

TEST(MenuMerge, TheHostFindsAndRunsTheMergedItems) {
  auto host = MakeMenu({{"File", 0}});
  auto merged = MakeMenu({{"Text", 1}});
  TMenuItem* text = merged->Items()->Items(0);
  auto* copy = new TMenuItem(merged.get());
  copy->SetCaption("Copy");
  copy->SetShortCut(TextToShortCut("Ctrl+C"));
  text->Add(copy);
  TEventCounter copied;
  copy->OnClick = TNotifyEvent(&copied, &TEventCounter::Notify);
  host->Merge(merged.get());

  EXPECT_EQ(host->FindItem(copy->Command(), fkCommand), copy);
  EXPECT_EQ(host->FindItem(reinterpret_cast<UINT_PTR>(text->Handle()), fkHandle), text);
  EXPECT_TRUE(host->DispatchCommand(copy->Command()));
  EXPECT_TRUE(host->IsShortCut(TextToShortCut("Ctrl+C")));
  EXPECT_EQ(copied.Count, 2);
  // The merged submenu is the entry's popup in the host's bar.
  EXPECT_EQ(GetSubMenu(host->Handle(), 1), text->Handle());

  host->Unmerge(merged.get());
  EXPECT_EQ(host->FindItem(copy->Command(), fkCommand), nullptr);
  EXPECT_FALSE(host->DispatchCommand(copy->Command()));
}

TEST(MenuMerge, TheHostsBarFollowsTheMergedMenu) {
  auto host = MakeMenu({{"File", 0}, {"Edit", 1}});
  auto merged = MakeMenu({{"Text", 1}});
  TChangeCounter changes;
  host->OnChange = TMenuChangeEvent(&changes, &TChangeCounter::Changed);
  host->Merge(merged.get());
  EXPECT_GE(changes.Count, 1);

  const int before = changes.Count;
  merged->Items()->Items(0)->SetCaption("Words");
  EXPECT_EQ(Captions(host->Handle()), (TCaptions{"File", "Words"}));
  EXPECT_GT(changes.Count, before);
  auto* tools = new TMenuItem(merged.get());
  tools->SetCaption("Tools");
  tools->SetGroupIndex(5);
  merged->Items()->Add(tools);
  EXPECT_EQ(Captions(host->Handle()), (TCaptions{"File", "Words", "Tools"}));
  tools->SetVisible(false);
  EXPECT_EQ(Captions(host->Handle()), (TCaptions{"File", "Words"}));

  // Unmerging another menu leaves the merged one.
  auto other = MakeMenu({{"Other", 1}});
  host->Unmerge(other.get());
  EXPECT_EQ(host->Items()->Merged(), merged->Items());

  // A freed merged menu leaves the bar before its submenus go.
  merged.reset();
  EXPECT_EQ(host->Items()->Merged(), nullptr);
  EXPECT_EQ(Captions(host->Handle()), (TCaptions{"File", "Edit"}));
}

TEST(MenuMerge, AMenuMergesIntoOneHostAtATime) {
  auto first = MakeMenu({{"File", 0}});
  auto second = MakeMenu({{"Start", 0}});
  auto merged = MakeMenu({{"Text", 1}});
  first->Merge(merged.get());
  second->Merge(merged.get());
  EXPECT_EQ(Captions(first->Handle()), (TCaptions{"File"}));
  EXPECT_EQ(Captions(second->Handle()), (TCaptions{"Start", "Text"}));
  EXPECT_EQ(first->Items()->Merged(), nullptr);

  // A freed host lets go of the menu merged into it.
  second.reset();
  EXPECT_EQ(merged->Items()->MergedWith(), nullptr);
  first->Merge(merged.get());
  EXPECT_EQ(Captions(first->Handle()), (TCaptions{"File", "Text"}));
  // Merging nil takes the merged menu out.
  first->Merge(nullptr);
  EXPECT_EQ(Captions(first->Handle()), (TCaptions{"File"}));
}

}  // namespace
}  // namespace tk
