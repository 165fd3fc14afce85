// Live spelling over a table whose row goes while the walk stands in one of its cells: the cell is freed at
// once (undo off) or parked in an undo record that is then dropped (undo on). The walk reads nothing of the
// freed cell (the sanitizers watch), starts again and marks what is left. Run under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "richtext/editing/tests/SpellingFixture.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk::test {
namespace {

using namespace std::chrono_literals;

// "intro", a table of three rows of two cells, "outro". Cell (1, 0) holds enough words for the walk to
// stand in it a while; the last row's first word is misspelt.
struct SpellingTable : SpellFixture {
  TRPTableItemInfo* Table;

  SpellingTable() {
    Add("intro");
    Table = TRPTableItemInfo::CreateWithSize(3, 2, Doc.get());
    const char* texts[] = {"one", "two", "", "x", "qthree", "four"};
    std::string many;
    for (int i = 0; i < 60; ++i) many += "w" + std::to_string(i) + " ";
    texts[2] = many.c_str();
    int n = 0;
    Table->Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { cell->SetItemText(0, texts[n++]); });
    Doc->AddItem(AnsiString(), Table);
    Add("outro");
    Format();
  }
  bool Asked(const std::string& word) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      CheckSynchronize(1);
      if (std::ranges::count(Host.TakeAsked(), word)) return true;
    }
    return false;
  }
};

TEST(LiveSpellingCells, ARowGoesWhileTheWalkStandsInItsCell) {
  const struct {
    const char* Name;
    Longint UndoLimit;
    bool DropRecord;
  } cases[] = {
      {"undo off: the cell is freed at once", 0, false},
      {"undo on: the cell is parked, then its record dropped", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SpellingTable f;
    f.Doc->UndoList->Limit = c.UndoLimit;
    f.Host.CheckTime = 2ms;
    f.Live->Start();
    ASSERT_TRUE(f.Asked("w3")) << "the walk reached the cell";
    // As the editor deletes a row: the change allowed first (the walk stops), its end notified.
    f.Host.CanChange();
    f.Table->DeleteRows(1, 1, /*decreaseHeight=*/false);
    if (c.DropRecord) f.Host.ClearUndo();
    f.Format();
    f.Host.NotifyChanged(/*clearRedo=*/true);
    f.Host.CheckTime = 0us;
    ASSERT_TRUE(f.WaitWalk());
    ASSERT_EQ(f.Table->Rows->Count(), 2);
    EXPECT_TRUE(f.Table->GetCell(1, 0)->GetItem(0)->IsMisspelledAt(1)) << "the walk went on past the table";
  }
}

}  // namespace
}  // namespace tk::test
