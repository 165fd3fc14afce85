// The RTF import's seam for tables: the import sits below the tables, so the table library registers the
// builder that turns the reader's table events into its table items, and the builder works on the import
// through TRPRTFImportHost.
//
//   RegisterRTFTableBuilder(&MakeMyBuilder);   // once, at the tables' start-up
//   // every import (unless IgnoreTables) then makes one builder and hands it the reader's table events
#pragma once

#include <memory>

#include "richtext/formats/RTFReader.h"

namespace tk {

class TCustomRPData;
class TCustomRPItemInfo;
class TRPRTFReaderProperties;

// What a table builder asks of the import it serves.
class TRPRTFImportHost {
 public:
  virtual ~TRPRTFImportHost() = default;

  virtual TRPRTFReader& Reader() = 0;
  virtual const TRPRTFReaderProperties& Settings() const = 0;
  // The document the import inserts into, and the one the text, pictures and list markers go to now (the
  // first, or a cell being filled). A cell made current receives its items at its end.
  virtual TCustomRPData* TargetDocument() const = 0;
  virtual TCustomRPData* CurrentDocument() const = 0;
  virtual void SetCurrentDocument(TCustomRPData* document) = 0;
  // Pixels per twip of the import.
  virtual double PixelsPerTwip() const = 0;
  // Whether a page break waits for the next item; TakePageBreak also clears it.
  virtual bool TakePageBreak() = 0;
  virtual void RequestPageBreak() = 0;
  // An empty paragraph in the current document, styled as the import styles text at this point.
  virtual void AddEmptyParagraph() = 0;
  // An empty paragraph in the document in the default text style and the default left-aligned paragraph
  // style, for cells that get no content of their own.
  virtual void AddDefaultEmptyParagraph(TCustomRPData* document) = 0;
  // The paragraph style a table aligned left (0), right (1) or centred (2) takes.
  virtual Longint TableParaStyle(Byte alignment) = 0;
  // Places an item in the current document as the import places every item (the first one at the
  // caret); keepFlags keeps the item's own paragraph and line flags and applies no list numbering. The
  // host owns the item from the call on.
  virtual void PlaceItem(TCustomRPItemInfo* item, AnsiString text, bool keepFlags) = 0;
};

// The builder of one import's tables.
class TRPRTFTableBuilder {
 public:
  virtual ~TRPRTFTableBuilder() = default;
  virtual void HandleTableEvent(TRPRTFTableEventKind kind) = 0;
  // After a parse that stopped with tables open: they end as the end of the stream would end them.
  virtual void Finish() = 0;
};

using TRPRTFTableBuilderFactory = std::unique_ptr<TRPRTFTableBuilder> (*)(TRPRTFImportHost& host);

// The factory every import asks for its builder; nil (no tables known) leaves the table text to come in
// as paragraphs.
void RegisterRTFTableBuilder(TRPRTFTableBuilderFactory factory);
TRPRTFTableBuilderFactory RegisteredRTFTableBuilder();

}  // namespace tk
