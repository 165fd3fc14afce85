// The working state of one RTF import: the reader's handlers, the choice of text and paragraph styles
// (RTFImportStyles.cpp) and the list numbering (RTFImportLists.cpp). Internal to the import.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/RTFTableImport.h"
#include "richtext/model/RPTag.h"

namespace tk {

class TCustomRPItemInfo;
class TGraphic;
class TRPStyle;

class TRPRTFImport : public TObject, private TRPRTFImportHost {
 public:
  TRPRTFImport(const TRPRTFReaderProperties& settings, TCustomRPData* target, int index);
  ~TRPRTFImport() override;

  TRPRTFResult Run(TStream* stream);

  // What the caller reads afterwards.
  int FirstIndex = -1;
  int NonFirstCount = 0;
  bool Aborted = false;
  bool FullReformat = false;

 private:
  // The reader's events.
  void NewText(TRPRTFReader* sender, const AnsiString& text, TRPRTFPosition position);
  void NewUnicodeText(TRPRTFReader* sender, const WideString& text, TRPRTFPosition position);
  void MarkerUpdate(TObject* sender) { FinishMarker(); }
  // The reader's progress, relayed to the document's handler as a loading operation.
  void Progress(TRPRTFReader* sender, TRPRTFProgressStage stage, Byte percentDone);
  void PageBreak(TObject* sender) { FPageBreak = true; }
  void NewPicture(TRPRTFReader* sender, TRPRTFPicture* picture, TGraphic* graphic, TRPRTFPosition position,
                  const AnsiString& fileName, bool& inserted);
  void ImportPicture(TRPRTFReader* sender, const AnsiString& location, TGraphic*& graphic, bool& invalid);

  // Text runs: the item for text already in the chosen style's form, then its place.
  void AddTextRun(AnsiString text, bool unicodeText, bool wish, TRPRTFPosition position);
  // The code page the current run's 8-bit text is in: its font's, else the stream's.
  Cardinal RunCodePage();
  bool IsUnicodeStyle(Longint styleNo) const;
  // Whether 8-bit text of the current run shows the same characters in the style.
  bool ShowsAsWritten(std::string_view text, Longint styleNo);
  // Every item goes this way, into the current document; the import owns the item until the document
  // takes it. keepFlags: the item's own paragraph and line flags, no list numbering.
  void AddItem(TCustomRPItemInfo* item, AnsiString text, TRPRTFPosition position, bool keepFlags = false);
  bool IsHidden();
  TRPRTFPosition EffectivePosition(TRPRTFPosition position) const;

  // Hyperlinks of the current field.
  bool InHyperlink();
  bool IsHyperlinkField();
  AnsiString HyperlinkHint();
  // The target of the current HYPERLINK field (the base path before a relative one) and the rest of its
  // instruction; the document may then change the item's style, tag and text.
  void ReadHyperlink(Longint& styleNo, TRPTag& tag, AnsiString& text);

  // Styles (RTFImportStyles.cpp). The run's text (UTF-16 bytes when unicodeText, else 8-bit in the run's
  // code page) decides which style of the other kind may take a link's run.
  Longint ChooseTextStyle(bool unicode, std::string_view text, bool unicodeText);
  Longint AddOrFindTextStyle(bool unicode);
  Longint ClosestTextStyle(bool unicode, std::string_view text, bool unicodeText);
  Longint ChooseParaStyle(TRPRTFPosition position);
  Longint AddOrFindParaStyle();
  Longint ClosestParaStyle();
  Longint LastParaNo() const;
  Longint Pixels(double twips) const;

  // List numbering (RTFImportLists.cpp): before a new paragraph's first item, whether a marker went first;
  // at every marker update and at the end.
  bool StartNumberedParagraph(Longint paraNo);
  void FinishMarker();
  Longint OldNumberingListStyle();
  void BuildListMap();

  // Tables: the builder the table library registered, given the reader's table events.
  void TableEvent(TRPRTFReader* sender, TRPRTFTableEventKind kind) { FTables->HandleTableEvent(kind); }
  TRPRTFReader& Reader() override { return FReader; }
  const TRPRTFReaderProperties& Settings() const override { return FSettings; }
  TCustomRPData* TargetDocument() const override { return FTarget; }
  TCustomRPData* CurrentDocument() const override { return FDoc; }
  void SetCurrentDocument(TCustomRPData* document) override;
  double PixelsPerTwip() const override { return FPixelsPerTwip; }
  bool TakePageBreak() override { return std::exchange(FPageBreak, false); }
  void RequestPageBreak() override { FPageBreak = true; }
  void AddEmptyParagraph() override;
  void AddDefaultEmptyParagraph(TCustomRPData* document) override;
  Longint TableParaStyle(Byte alignment) override;
  void PlaceItem(TCustomRPItemInfo* item, AnsiString text, bool keepFlags) override;

  const TRPRTFReaderProperties& FSettings;
  // The document the import inserts into, at FTargetIndex while a cell is current; the current document
  // and where its next item goes.
  TCustomRPData* FTarget;
  int FTargetIndex = 0;
  TCustomRPData* FDoc;
  int FIndex;
  TRPStyle* FStyle;
  TRPRTFReader FReader{nullptr};
  std::unique_ptr<TRPRTFTableBuilder> FTables;
  bool FFirst = true;
  bool FPageBreak = false;
  double FPixelsPerTwip = 1.0 / 15;

  // Numbering: the marker waiting to be finished (its document and index, -1 when none), where it came from,
  // the override and level it was made for; the old-numbering level cache; the list-table map.
  TCustomRPData* FMarkerDoc = nullptr;
  int FMarkerIndex = -1;
  bool FMarkerFromList = false;
  int FMarkerOverride = -1;
  int FMarkerLevel = 0;
  std::array<Longint, 11> FLevelCache;
  std::optional<std::vector<Longint>> FListMap;
  int FListCountBefore = 0;
  // The (list, level) pairs whose indents a paragraph has already set, and whose marker size it gave.
  std::set<std::pair<Longint, int>> FIndentsUpdated, FSizeGiven;
};

}  // namespace tk
