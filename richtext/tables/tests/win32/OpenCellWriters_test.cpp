// A table written while a cell's editor is open, under Wine: the editor holds the cell's items then, and
// every writer (the stored "Data", RPF, RTF, HTML and plain text) writes what the user sees in the cell.
#include <gtest/gtest.h>

#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/tests/PropertyStreams.h"
#include "richtext/tables/tests/win32/EditorFormFixture.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

std::string Bytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

class OpenCellWriters : public test::TEditorFormTest<> {
 public:
  // The writers' table of cases reaches the editor from outside the fixture.
  using TEditorFormTest::main_;

  void SetUp() override {
    TEditorFormTest::SetUp();
    table_ = TRPTableItemInfo::CreateWithSize(2, 2, main_->RPData());
    PlaceBetweenParagraphs(table_);
    // The user opens cell (1, 0) and types into it; the editor stays open.
    TRPTableItemInfo::TCellEditorOpening opening;
    table_->OpenCellEditor(-1, 1, 0, opening);
    ASSERT_NE(table_->InplaceEditor, nullptr);
    for (const wchar_t ch : std::wstring(L"typed"))
      SendMessageW(table_->InplaceEditor->Handle(), WM_CHAR, ch, 0);
    ASSERT_EQ(table_->InplaceEditor->RPData()->GetItemText(0), "typed");
  }
  TRPTableItemInfo* table_ = nullptr;
};

TEST_F(OpenCellWriters, EveryWriterWritesTheTextTypedIntoTheOpenCell) {
  const struct {
    const char* Writer;
    std::string (*Write)(OpenCellWriters& t);
  } cases[] = {
      {"the cell's Data",
       [](OpenCellWriters& t) { return test::WrittenProperties(t.table_->GetCell(1, 0)); }},
      {"RPF",
       [](OpenCellWriters& t) {
         TMemoryStream s;
         EXPECT_TRUE(t.main_->SaveRPFToStream(&s, /*selectionOnly=*/false));
         return Bytes(s);
       }},
      {"RTF",
       [](OpenCellWriters& t) {
         TMemoryStream s;
         EXPECT_TRUE(t.main_->SaveRTFToStream(&s, /*selectionOnly=*/false));
         return Bytes(s);
       }},
      {"HTML",
       [](OpenCellWriters& t) {
         TMemoryStream s;
         EXPECT_TRUE(WriteHTML(t.main_->RPData(), &s, "C:\\out\\", "page", 0, clNone, TRect()));
         return Bytes(s);
       }},
      {"plain text",
       [](OpenCellWriters& t) {
         TMemoryStream s;
         EXPECT_TRUE(t.main_->SaveTextToStream(u"", &s, 80, /*selectionOnly=*/false, /*textOnly=*/false));
         return Bytes(s);
       }},
  };
  for (const auto& c : cases) EXPECT_NE(c.Write(*this).find("typed"), std::string::npos) << c.Writer;
  // Writing leaves the editor open on what was typed.
  ASSERT_NE(table_->InplaceEditor, nullptr);
  EXPECT_EQ(table_->InplaceEditor->RPData()->GetItemText(0), "typed");
}

TEST_F(OpenCellWriters, TheRPFReadsBackWithTheTypedTextInItsCell) {
  TMemoryStream s;
  ASSERT_TRUE(main_->SaveRPFToStream(&s, /*selectionOnly=*/false));
  auto* reread = Add<TRichPaneEdit>({10, 380, 460, 60});
  reread->SetStyle(style_.get());
  s.SetPosition(0);
  TColor color = clNone;
  ASSERT_TRUE(LoadRPFFromStream(reread->RPData(), &s, color, nullptr, nullptr));
  ASSERT_EQ(reread->RPData()->GetItemCount(), 3);
  auto* table = dynamic_cast<TRPTableItemInfo*>(reread->RPData()->GetItem(1));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetCell(1, 0)->GetItemText(0), "typed");
  EXPECT_EQ(table->GetCell(0, 0)->GetItemText(0), "");
}

}  // namespace
}  // namespace tk
