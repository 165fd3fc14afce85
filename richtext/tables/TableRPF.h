// The carriers that stream a table through the toolkit's component streaming inside its RPF record:
// TRPTableSW, the stream's root, whose published T is the table and whose defined properties "C" and
// "RowVAlign" hold the cells and the rows' alignments; TD, which streams one cell at a time as its C.
// Both exist only for one save or one read, owned by the routine that saves or reads.
//
//   TOwned<TRPTableSW> carrier(Create<TRPTableSW>(nullptr));
//   carrier->Table = table;
//   WriteComponentBlock(stream, carrier.get());  // or LoadComponentInto(bytes, carrier.get())
#pragma once

#include "richtext/tables/TableItemInfo.h"
#include "toolkit/classes/Component.h"

namespace tk {

class TD : public TComponent {
  TK_CLASS(TD)
  TK_PUBLISHED_PROPERTIES

  explicit TD(TComponent* owner) : TComponent(owner) {}

  TRPTableCellData* Cell = nullptr;  // the cell being streamed; borrowed
  TRPTableCellData* GetCell() const { return Cell; }
};

class TRPTableSW : public TComponent {
  TK_CLASS(TRPTableSW)
  TK_PUBLISHED_PROPERTIES

  explicit TRPTableSW(TComponent* owner);

  TRPTableItemInfo* Table = nullptr;  // the table being streamed; borrowed
  TOwned<TD> CellCarrier;
  TRPTableItemInfo* GetTable() const { return Table; }

  void DefineProperties(TFiler* filer) override;

 private:
  void WriteCells(TWriter* writer) { Table->WriteCells(writer, CellCarrier.get()); }
  void ReadCells(TReader* reader) { Table->ReadCells(reader, CellCarrier.get()); }
  void WriteRowVAlign(TWriter* writer) { Table->WriteRowVAlign(writer); }
  void ReadRowVAlign(TReader* reader) { Table->ReadRowVAlign(reader); }
};

}  // namespace tk
