// A table in RPF: its record, the carriers' component stream (one entry per cell of its own, the rows'
// alignments only when they say something, page parts with their heading rows once), the round trip of
// random nested tables in text and binary RPF, and hostile records, each of which fails the read.
#include "richtext/tables/TableRPF.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/model/RPComponentStreams.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPHex.h"
#include "richtext/tables/TablePrinting.h"
#include "richtext/tables/tests/TableRPFFixture.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {
namespace {

// Cuts at each "\r\n" and keeps empty lines between two of them, but a "\r\n" at the very end adds
// no empty last line: "a\r\n\r\nb\r\n" gives "a", "", "b". The record tests count on this when
// they compare the number of lines.
std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < s.size();) {
    const size_t end = s.find("\r\n", pos);
    // Without a further "\r\n", end is npos and the length is far too large; substr cuts it to
    // what is left, so an unterminated last line is kept whole.
    lines.push_back(s.substr(pos, end - pos));
    pos = end == std::string::npos ? s.size() : end + 2;
  }
  return lines;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t CountOf(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t pos = s.find(part); pos != std::string::npos; pos = s.find(part, pos + 1)) ++n;
  return n;
}

// What a table holds, nested tables included: its shape, the properties streamed, the rows' alignments
// and every cell's properties and items.
std::string DumpTable(const TRPTableItemInfo& t);

// Works in mutual recursion with DumpTable: a table item is dumped through its cells, and each
// cell is dumped here as a document of its own. Two documents with equal dumps agree in item
// order, styles, paragraphs and texts at every nesting level.
std::string DumpDocument(const TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    s += "[" + std::to_string(item->StyleNo) + "/" + std::to_string(item->ParaNo) + ":";
    if (const auto* t = dynamic_cast<const TRPTableItemInfo*>(item))
      s += DumpTable(*t);
    else
      s += d.GetItemText(i);
    s += "]";
  }
  return s;
}

// Shape gives the grid with its merged cells, so a lost span shows even when the cell contents
// agree. A property that is to be checked by the random round trip has to be added both here and
// in FillRandomly.
std::string DumpTable(const TRPTableItemInfo& t) {
  std::string s = Shape(*t.Rows) + " bw" + std::to_string(t.BorderWidth) + " pad" +
                  std::to_string(t.CellPadding) + " col" + std::to_string(t.Color) + " best" +
                  std::to_string(t.BestWidth) + " head" + std::to_string(t.HeadingRowCount) + " va";
  for (int r = 0; r < t.Rows->Count(); ++r) s += std::to_string(t.Rows->GetRow(r)->DefaultVAlign);
  t.Rows->ForEachCell([&](TRPTableCellData* c, int r, int col) {
    s += " {" + std::to_string(r) + std::to_string(col) + " " + std::to_string(c->Color) + " " +
         std::to_string(c->BestWidth) + " " + std::to_string(c->BestHeight) + " " +
         std::to_string(c->VAlign) + " " + std::to_string(c->VisibleBorders.Left) +
         std::to_string(c->VisibleBorders.Bottom) + " " + c->Hint + " " + DumpDocument(*c) + "}";
  });
  return s;
}

// Fills a table with random content: merged cells, row alignments, cell properties, texts, and tables
// nested `depth` more levels.
void FillRandomly(TRPTableItemInfo* t, std::mt19937& random, int depth) {
  // Gives 0 to n - 1, so n must be at least 1. Every draw advances the one generator, nested
  // tables included, so adding or removing a draw changes all content that follows it for every
  // seed.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  t->BorderWidth = pick(4);
  t->CellPadding = pick(5);
  // A negative best width is a percentage and a positive one is pixels, so this yields 0 to 99
  // percent or 0 to 599 pixels.
  t->BestWidth = pick(2) ? -pick(100) : pick(600);
  t->HeadingRowCount = pick(2);
  for (int r = 0; r < t->Rows->Count(); ++r)
    t->Rows->GetRow(r)->DefaultVAlign = static_cast<TRPCellVAlign>(pick(4));
  // Up to two merges at positions and spans drawn without looking at what fits; the round trip
  // compares whatever grid comes out. They run before the cells are filled, so the content goes to
  // the cells that remain.
  for (int n = pick(3); n > 0; --n)
    t->Rows->MergeCells(pick(t->Rows->Count()), pick(t->Rows->GetColCount()), 1 + pick(3), 1 + pick(3),
                        /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  t->Rows->ForEachCell([&](TRPTableCellData* c, int r, int col) {
    if (pick(2)) c->Color = static_cast<TColor>(random() & 0xFFFFFF);
    // One time in three the width is 0; otherwise it is a percentage or a pixel width with even
    // chances, as for the table.
    c->BestWidth = pick(3) - 1 == 0 ? 0 : (pick(2) ? -pick(100) : pick(300));
    c->BestHeight = pick(50);
    c->VAlign = static_cast<TRPCellVAlign>(pick(4));
    c->VisibleBorders.SetValues(pick(2), true, pick(2), pick(2));
    if (pick(4) == 0) c->Hint = "hint " + std::to_string(r);
    if (pick(3)) c->SetItemText(0, "cell " + std::to_string(r) + "," + std::to_string(col));
    if (pick(2)) c->AddText("second paragraph", 0, 0);
    // The depth falls by one per level and stops the recursion at 0: a call with depth 2 can give
    // tables two levels below the one passed in.
    if (depth > 0 && pick(2)) {
      auto* inner = TRPTableItemInfo::CreateWithSize(1 + pick(3), 1 + pick(3), c);
      c->AddItem(AnsiString(), inner);
      FillRandomly(inner, random, depth - 1);
    }
  });
}

// Gives the tests the two layers separately: the record as it stands in the file, and the
// component stream inside it, so a test can check that the record wraps exactly that stream.
struct TableRPF : TTableRPFFixture {
  // The table's record alone, as SaveRPF writes it for paragraph 0.
  std::string Record(TRPTableItemInfo* table) {
    // Calls the item's own SaveRPF, so the result lacks the lines a whole document starts with and
    // cannot be given to LoadInto as it is.
    TMemoryStream s;
    table->SaveRPF(&s, Host.get(), 0, 0, AnsiString(), nullptr, false);
    return StreamBytes(s);
  }
  // The carrier's stream of the table, as the record holds it.
  static std::string CarrierStream(TRPTableItemInfo* table) {
    // The carrier is destroyed on return while the tests go on using the table, so its Table
    // pointer must stay a borrowed one.
    TOwned<TRPTableSW> carrier(Create<TRPTableSW>(nullptr));
    carrier->Table = table;
    return ComponentToString(carrier.get());
  }
};

TEST_F(TableRPF, RecordOfADefaultTable) {
  TRPTableItemInfo* table = AddTable(1, 1);
  SetBinary(false);
  const std::vector<std::string> text = SplitLines(Record(table));
  ASSERT_EQ(text.size(), 4u);
  // The second number is how many lines follow the header: 3 here, and 4 further down once a file
  // name adds a line.
  EXPECT_EQ(text[0], "-60 3 0 0 0 0 ");
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[2], "1");
  // In text form the last line is the carrier's stream as hex, so no byte of it can be taken for a
  // line break.
  EXPECT_EQ(HexToString(text[3]), CarrierStream(table));

  SetBinary(true);
  const std::string binary = Record(table);
  // The header differs from the text form only in its fifth number, 2 instead of 0, which tells
  // the two forms apart.
  const std::string head = "-60 3 0 0 2 0 \r\n\r\n1\r\n";
  ASSERT_EQ(binary.substr(0, head.size()), head);
  const std::string block = CarrierStream(table);
  // The binary block is a 4-byte little-endian length and then the raw bytes. Comparing the total
  // size also proves that nothing, not even a line end, follows the block.
  ASSERT_EQ(binary.size(), head.size() + 4 + block.size());
  EXPECT_EQ(LoadU32LE(reinterpret_cast<const Byte*>(binary.data() + head.size())), block.size());
  EXPECT_EQ(binary.substr(head.size() + 4), block);

  // A file name is one more line, and comes back.
  table->BackgroundImageFileName = "back.png";
  // Back to text form before splitting into lines, since the raw bytes of a binary block could
  // contain "\r\n" themselves.
  SetBinary(false);
  const std::vector<std::string> named = SplitLines(Record(table));
  ASSERT_EQ(named.size(), 5u);
  EXPECT_EQ(named[0], "-60 4 0 0 0 0 ");
  EXPECT_EQ(named[2], "filename=back.png");
  TOwned<THostDoc> doc;
  ASSERT_TRUE(LoadInto(doc, Save()));
  auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->BackgroundImageFileName, "back.png");
}

TEST_F(TableRPF, OneEntryPerCellOfItsOwnAndRowAlignmentsOnlyWhenTheySaySomething) {
  TRPTableItemInfo* table = AddTable(2, 3);
  // A class name is streamed with its length in front, so this matches the start of a cell record;
  // the length byte keeps a longer name that merely contains TD from counting.
  const std::string entry = std::string("\x02TD", 3);
  const std::string rowVAlign = "\x09RowVAlign";
  EXPECT_EQ(CountOf(CarrierStream(table), entry), 6u);
  EXPECT_EQ(CountOf(CarrierStream(table), rowVAlign), 0u);
  table->Rows->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/true, /*recalcBestWidth=*/true);
  // Shape writes a merged cell as rows x columns, a plain cell as "c", a covered position as "."
  // and a row end as "|". Merging four of the six positions into one leaves 6 - 4 + 1 = 3 cells.
  ASSERT_EQ(Shape(*table->Rows), "2x2 . c|. . c");
  EXPECT_EQ(CountOf(CarrierStream(table), entry), 3u);
  // One row that differs from the default is enough for the list to be written, and it is written
  // once for the table, not once per row.
  table->Rows->GetRow(1)->DefaultVAlign = rpcMiddle;
  EXPECT_EQ(CountOf(CarrierStream(table), rowVAlign), 1u);
  // An empty table: "C" is the single integer 0.
  table->Rows->Reset(0, 0);
  const std::string empty = CarrierStream(table);
  // The literal is split after \x01 because "C" is a hex digit and would otherwise become part of
  // the escape. The length 5 is given because the string would end at the first zero byte without
  // it.
  EXPECT_NE(empty.find(std::string("\x01"
                                   "C"
                                   "\x02\x00\x00",
                                   5)),
            std::string::npos);
  EXPECT_EQ(CountOf(empty, entry), 0u);
  TOwned<THostDoc> doc;
  ASSERT_TRUE(LoadInto(doc, Save()));
  auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
  ASSERT_NE(read, nullptr);
  // A table without rows must come back as a table item with an empty grid, not vanish from the
  // document.
  EXPECT_EQ(read->Rows->Count(), 0);
}

TEST_F(TableRPF, RandomNestedTablesReadBackAsWritten) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The host document serves all seeds; clearing it keeps the table at index 1, between the two
    // texts, where the check below looks for it.
    Host->Clear();
    Host->AddText("before", 0, 0);
    FillRandomly(AddTable(2 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 4)), random, 2);
    Host->AddText("after", 0, 0);
    for (bool binary : {false, true}) {
      SCOPED_TRACE(binary ? "binary" : "text");
      SetBinary(binary);
      const std::string written = Save();
      TOwned<THostDoc> doc;
      ASSERT_TRUE(LoadInto(doc, written));
      // The two comparisons complete each other: the dumps show content that was lost or changed
      // on the way, and the second save shows a difference in anything written, including
      // properties the dump leaves out.
      EXPECT_EQ(DumpDocument(*doc), DumpDocument(*Host));
      // LoadInto gives the new document the host's options, so both saves use the same form;
      // otherwise the bytes could not be equal.
      EXPECT_EQ(Save(doc.get()), written);
      auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(1));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->Rows->CheckInvariants(), "");
    }
  }
}

// The separators of the table's text form come back as they were written, empty ones included (a
// component stream leaves an empty string out).
TEST_F(TableRPF, TextSeparatorsReadBackAsWritten) {
  // The pairs cover every combination of an empty and a non-empty separator, so a reader that
  // mixes up which of the two was left out fails on one of the last two.
  const struct {
    const char* row;
    const char* col;
  } cases[] = {{"\r\n", "\r\n"}, {"", ""}, {"\n", ""}, {"", " | "}};
  for (const auto& c : cases) {
    Host->Clear();
    TRPTableItemInfo* table = AddTable(2, 2);
    table->TextRowSeparator = c.row;
    table->TextColSeparator = c.col;
    for (bool binary : {false, true}) {
      SCOPED_TRACE(std::string(binary ? "binary, " : "text, ") + "row \"" + c.row + "\" col \"" + c.col +
                   "\"");
      SetBinary(binary);
      const std::string written = Save();
      TOwned<THostDoc> doc;
      ASSERT_TRUE(LoadInto(doc, written));
      auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->TextRowSeparator, c.row);
      EXPECT_EQ(read->TextColSeparator, c.col);
      EXPECT_EQ(Save(doc.get()), written);
    }
  }
}

// A page part holds the heading rows once: before a part that starts below them, and as its own rows in a
// part that starts with them.
TEST_F(TableRPF, PagePartsKeepTheirHeadingRowsOnce) {
  // Each row gets its number as text and row 3 alone a different alignment, so the parts show both
  // which rows were written and whether the alignments moved along with them.
  TRPTableItemInfo* table = AddTable(5, 2);
  for (int r = 0; r < 5; ++r) table->GetCell(r, 0)->SetItemText(0, "row " + std::to_string(r));
  table->HeadingRowCount = 1;
  table->Rows->GetRow(3)->DefaultVAlign = rpcBottom;
  struct Case {
    const char* name;
    int start, count;
    std::string rows, aligns;
  };
  // The part from row 3 with 2 rows starts below the one heading row, so row 0 goes in front: rows
  // 0, 3, 4 with alignments 0, 2, 0. The part from row 0 already has the heading and gets nothing
  // in front. The alignment list must follow the rows written, not the table's row numbers.
  const Case cases[] = {
      {"a part below the heading", 3, 2, "row 0/row 3/row 4", "020"},
      {"the first part", 0, 2, "row 0/row 1", "00"},
      {"a part right after the heading", 1, 3, "row 0/row 1/row 2/row 3", "0002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s;
    // SaveRPF writes only the item's record, so the line that opens a document has to be put in
    // front before LoadInto can read it.
    WriteStreamLine(&s, "-8 1 3");
    TOwned<TRPTablePrintPart> part(Create<TRPTablePrintPart>(c.start, c.count, 0));
    table->SaveRPF(&s, Host.get(), 0, 0, AnsiString(), part.get(), false);
    TOwned<THostDoc> doc;
    ASSERT_TRUE(LoadInto(doc, StreamBytes(s)));
    auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
    ASSERT_NE(read, nullptr);
    std::string rows, aligns;
    for (int r = 0; r < read->Rows->Count(); ++r) {
      rows += (r ? "/" : "") + read->GetCell(r, 0)->GetItemText(0);
      aligns += std::to_string(read->Rows->GetRow(r)->DefaultVAlign);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(aligns, c.aligns);
    // The part keeps the heading count, so its first row is still a heading row after loading.
    EXPECT_EQ(read->HeadingRowCount, 1);
  }
}

TEST_F(TableRPF, LoadedLengthsStayWithin16Bits) {
  TRPTableItemInfo* table = AddTable(1, 2);
  table->BorderWidth = 2147483647;
  // The smallest int is written as a difference because 2147483648 does not fit an int before the
  // minus sign is applied.
  table->CellPadding = -2147483647 - 1;
  table->CellHSpacing = 100000;
  table->BestWidth = -2147483647;
  table->HeadingRowCount = -5;
  table->GetCell(0, 1)->BestWidth = 2147483647;
  table->GetCell(0, 1)->BestHeight = -2147483647;
  TOwned<THostDoc> doc;
  ASSERT_TRUE(LoadInto(doc, Save()));
  auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->BorderWidth, 32767);
  // The range is symmetric, -32767 to 32767, so a length can change its sign and still fit 16
  // bits.
  EXPECT_EQ(read->CellPadding, -32767);
  EXPECT_EQ(read->CellHSpacing, 32767);
  EXPECT_EQ(read->BestWidth, -32767);
  // A row count has no meaning below zero, so -5 becomes 0 instead of being kept as a length would
  // be.
  EXPECT_EQ(read->HeadingRowCount, 0);
  EXPECT_EQ(read->GetCell(0, 1)->BestWidth, 32767);
  EXPECT_EQ(read->GetCell(0, 1)->BestHeight, -32767);
}

// ------------------------------------------------------------------------------------------ hostile records

// A carrier's stream written value by value: the root, the properties `body` writes, the ends.
std::string HandMadeCarrier(const std::function<void(TWriter&)>& body, const char* rootClass = "TRPTableSW") {
  // The defaults give a sound frame, so a test that passes a damaged body knows the damage is in
  // the body alone.
  TMemoryStream s;
  {
    // The writer buffers its output and hands it to the stream at the latest when it is destroyed,
    // so it lives in an inner block that ends before the bytes are taken.
    TWriter w(&s);
    w.WriteSignature();
    w.WriteStr(rootClass);
    w.WriteStr("");
    body(w);
    // The first end closes the root's properties and the second its list of child components; a
    // component needs both even when it has neither.
    w.WriteListEnd();
    w.WriteListEnd();
  }
  return StreamBytes(s);
}

// A TD record: its class, no name, the properties `body` writes.
void WriteCellRecord(TWriter& w, const std::function<void(TWriter&)>& body = {}, const char* cls = "TD") {
  w.WriteStr(cls);
  w.WriteStr("");
  if (body) body(w);
  w.WriteListEnd();
  w.WriteListEnd();
}

// "C" with the counts and the entries (column span, row span) given, each with an empty TD.
void WriteCells(TWriter& w, Longint rowCount, Longint colCount,
                const std::vector<std::pair<int, int>>& entries) {
  // The counts and the entries are written as given, without checking that they agree; the damaged
  // cases rely on this. Entries stand in reading order, each taking the next free position of the
  // grid.
  w.WriteStr("C");
  w.WriteInteger(rowCount);
  w.WriteInteger(colCount);
  w.WriteListBegin();
  for (auto [colSpan, rowSpan] : entries) {
    w.WriteInteger(Longint{colSpan});
    w.WriteInteger(Longint{rowSpan});
    WriteCellRecord(w);
  }
  w.WriteListEnd();
}

// "C" of a 1 x 1 table whose one cell record is of class cls, with the properties `body` writes.
void WriteOneCell(TWriter& w, const std::function<void(TWriter&)>& body, const char* cls = "TD") {
  // The grid around the cell is sound, so when a read fails, the cause is the class or the
  // properties passed in.
  w.WriteStr("C");
  w.WriteInteger(Longint{1});
  w.WriteInteger(Longint{1});
  w.WriteListBegin();
  w.WriteInteger(Longint{1});
  w.WriteInteger(Longint{1});
  WriteCellRecord(w, body, cls);
  w.WriteListEnd();
}

// WriteBinary puts the true length in front, so the value itself is well formed and only its
// content can be damaged. A wrong outer length has to be written by hand.
void WriteBinaryValue(TWriter& w, const std::string& bytes) {
  w.WriteBinary(std::span<const Byte>(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
}

// Counted("TD") is the bytes 02 00 00 00 followed by "TD", the form in which a class name and a
// picture's data stand inside a background value.
std::string Counted(const std::string& bytes) {
  Byte length[4];
  StoreU32LE(length, static_cast<Cardinal>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(length), 4) + bytes;
}

// A document of text "A", the table record holding the carrier's stream (as hex), and text "B".
std::string DocumentWithTable(const std::string& carrier) {
  // The carrier goes in as hex, so its damage cannot disturb the lines around it. The texts on
  // both sides show how far a read came.
  return "-8 1 3\r\n0 1 0 0 0 0\r\nA\r\n-60 3 0 0 0 0 \r\n\r\n1\r\n" + StringToHex(carrier) +
         "\r\n0 1 0 0 0 0\r\nB\r\n";
}

// The counterpart of the damaged cases: it shows that the helpers build streams the reader
// accepts, so those cases fail for their damage and not for their construction.
TEST_F(TableRPF, HandMadeCarrierOfASoundTableIsRead) {
  TOwned<THostDoc> doc;
  ASSERT_TRUE(LoadInto(doc, DocumentWithTable(HandMadeCarrier([](TWriter& w) {
                         // The first entry takes four positions and the other two one each, which
                         // fills the 2 x 3 grid exactly: 4 + 1 + 1 = 6.
                         WriteCells(w, 2, 3, {{2, 2}, {1, 1}, {1, 1}});
                         w.WriteStr("RowVAlign");
                         w.WriteListBegin();
                         w.WriteInteger(Longint{1});
                         w.WriteInteger(Longint{3});
                         w.WriteListEnd();
                       }))));
  ASSERT_EQ(doc->GetItemCount(), 3);
  auto* read = dynamic_cast<TRPTableItemInfo*>(doc->GetItem(1));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Shape(*read->Rows), "2x2 . c|. . c");
  EXPECT_EQ(read->Rows->GetRow(1)->DefaultVAlign, rpcVDefault);
}

TEST_F(TableRPF, HostileRecordsFailTheRead) {
  using W = TWriter&;
  // A complete 2 x 2 grid comes first, so only what `more` adds can make the read fail. The list
  // of alignments must then have exactly two values.
  const auto cellsThen = [](std::function<void(W)> more) {
    return [more](W w) {
      WriteCells(w, 2, 2, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
      more(w);
    };
  };
  const auto rowVAlign = [](std::vector<Longint> values) {
    // The values are captured by copy because the returned function runs later, when the argument
    // no longer exists.
    return [values](W w) {
      w.WriteStr("RowVAlign");
      w.WriteListBegin();
      for (Longint v : values) w.WriteInteger(v);
      w.WriteListEnd();
    };
  };
  const auto background = [](const std::string& property) {
    return [property](W w) {
      w.WriteStr("T.BackgroundImg");
      WriteBinaryValue(w, property);
    };
  };
  const auto cellData = [](const std::string& data) {
    return [data](W w) {
      WriteOneCell(w, [&](W cell) {
        cell.WriteStr("C.Data");
        WriteBinaryValue(cell, data);
      });
    };
  };
  // A complete length and data block to stand after a class name, so that the name is the only
  // thing wrong.
  const std::string picture = Counted(std::string(4, '\0'));
  struct Case {
    const char* name;
    std::function<void(W)> body;
    const char* rootClass = "TRPTableSW";
  };
  const Case cases[] = {
      {"rows and columns claiming millions with one entry",
       [](W w) {
         // The counts claim 1,000,000 x 1,000 = 1,000,000,000 positions, while the data holds one
         // cell for them.
         WriteCells(w, 1000000, 1000, {{1, 1}});
       }},
      {"more columns than a table may have",
       [](W w) {
         // The single entry spans all 1025 columns, so the grid is complete and the column count
         // alone is too large.
         WriteCells(w, 1, 1025, {{1025, 1}});
       }},
      {"a negative row count", [](W w) { WriteCells(w, -1, 2, {}); }},
      {"a negative column count", [](W w) { WriteCells(w, 1, -2, {}); }},
      {"rows without columns", [](W w) { WriteCells(w, 2, 0, {}); }},
      {"overlapping entries",
       [](W w) {
         // The first entry takes (0,0), the second (0,1) and (1,1). The third starts at (1,0) and
         // needs (1,1) as well, which is taken: 1 + 2 + 2 = 5 positions in a grid of 4.
         WriteCells(w, 2, 2, {{1, 1}, {1, 2}, {2, 1}});
       }},
      {"an entry missing",
       [](W w) {
         WriteCells(w, 2, 2, {{1, 1}, {1, 1}, {1, 1}});
       }},
      {"an entry too many",
       [](W w) {
         WriteCells(w, 1, 1, {{1, 1}, {1, 1}});
       }},
      {"a zero span",
       [](W w) {
         WriteCells(w, 1, 2, {{0, 1}, {1, 1}});
       }},
      {"row alignment 7", cellsThen(rowVAlign({0, 7}))},
      {"a short row alignment list", cellsThen(rowVAlign({1}))},
      {"a long row alignment list", cellsThen(rowVAlign({1, 1, 1}))},
      {"a cell's data longer than the stream",
       [](W w) {
         // The type and the length are written separately because WriteBinary would always write
         // the true length. The length claims 1,073,741,824 bytes, and only the closing list ends
         // follow.
         WriteOneCell(w, [](W cell) {
           cell.WriteStr("C.Data");
           cell.WriteValue(vaBinary);
           Byte length[4];
           StoreU32LE(length, 0x40000000);
           cell.Write(length, 4);
         });
       }},
      {"a cell's RPF longer than its data",
       cellData(std::string("\xFF\xFF\x00\x00", 4) + "0 1 0 0 0 0\r\nA")},
      {"a picture class name past the end", background(std::string("\x40\x00\x00\x00TBitmap", 11))},
      {"a picture class name longer than any", background(Counted(std::string(65, 'T')) + picture)},
      {"a picture of the carrier's class", background(Counted("TRPTableSW") + picture)},
      {"a picture of the cell carrier's class", background(Counted("TD") + picture)},
      {"a picture of a form class", background(Counted("TForm") + picture)},
      {"another component in place of the cell carrier", [](W w) { WriteOneCell(w, {}, "TRPTableSW"); }},
      {"a component the stream would create",
       [](W w) {
         w.WriteListEnd();  // the root's properties end; its children follow
         WriteCellRecord(w, {}, "TD");
       }},
      {"another root class",
       [](W w) {
         // The grid is sound and only the root's class, given after the body, is wrong.
         WriteCells(w, 1, 1, {{1, 1}});
       },
       "TD"},
      {"an event named",
       [](W w) {
         w.WriteStr("T.OnCellEditing");
         w.WriteIdent("Free");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string carrier = HandMadeCarrier(c.body, c.rootClass);
    TOwned<THostDoc> doc;
    EXPECT_FALSE(LoadInto(doc, DocumentWithTable(carrier)));
    // What was read before the damaged record stays in the document; neither the table nor the
    // text after it is added.
    EXPECT_EQ(Texts(*doc), "A");
    EXPECT_EQ(doc->Beeps, 0) << "a refused grid is damage, not a refused merge";
  }
}

// A table nests at most rpMaxTableNesting deep, counted from the outermost document.
TEST_F(TableRPF, NestingDeeperThanTheCapFailsTheRead) {
  // In text form a table's stream is hex, two characters per byte, so hex inside hex would double
  // in size at each level. Raw blocks keep the document of 100 levels small.
  SetBinary(true);
  for (int levels : {rpMaxTableNesting, rpMaxTableNesting + 1, 100}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    Host->Clear();
    // The outermost table is level 1, so the loop adds levels - 1 more, each in the only cell of
    // the one before.
    TRPTableItemInfo* inner = AddTable(1, 1);
    for (int level = 1; level < levels; ++level) {
      auto* table = TRPTableItemInfo::CreateWithSize(1, 1, inner->GetCell(0, 0));
      inner->GetCell(0, 0)->AddItem(AnsiString(), table);
      inner = table;
    }
    TOwned<THostDoc> doc;
    // Saving has no such limit: Save expects the write to succeed at every depth, and only the
    // read refuses.
    EXPECT_EQ(LoadInto(doc, Save()), levels <= rpMaxTableNesting);
  }
}

// The positions of one read are counted across its tables, nested ones included.
TEST_F(TableRPF, OneReadMakesAtMostItsBudgetOfPositions) {
  // 100 rows of 1,000 columns, one cell spanning them all: the most one table may have.
  const std::string largest = "-60 3 0 0 0 0 \r\n\r\n1\r\n" + StringToHex(HandMadeCarrier([](TWriter& w) {
                                // A single entry uses up 100 x 1000 = 100,000 positions, so the
                                // data stays short however many it claims. The product has to
                                // match kMaxTablePositions, or the number of tables worked out
                                // below no longer meets the budget exactly.
                                WriteCells(w, 100, 1000, {{1000, 100}});
                              })) +
                              "\r\n";
  // As many full tables as the budget holds: that many must load, and one more must fail although
  // each table on its own is within its limit.
  const int fit = static_cast<int>(kMaxTablePositionsPerRead / kMaxTablePositions);
  for (int tables : {fit, fit + 1}) {
    SCOPED_TRACE(std::to_string(tables) + " tables");
    std::string data = "-8 1 3\r\n";
    for (int i = 0; i < tables; ++i) data += largest;
    TOwned<THostDoc> doc;
    EXPECT_EQ(LoadInto(doc, data), tables == fit);
  }
}

}  // namespace
}  // namespace tk::test
