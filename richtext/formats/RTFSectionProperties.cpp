// Section properties with their numbering levels, and the table row being defined.
#include "richtext/formats/RTFSectionProperties.h"

namespace tk {

// Holds the section's numbering levels and the table row being defined, and decides which of their
// values a copy carries. Both Assign methods leave some values alone, so that these outlive the
// group that set them. All the levels are made together on the first valid request, and a pointer
// to one stays good until Reset. A row starts with one open cell and must go through Complete
// before its cells and colours are final.
TRPRTFMarkerProperties* TRPRTFSectionProperties::Level(int level) {
  if (level < 0 || level >= kRTFSectionLevels) return nullptr;
  if (FLevels.empty())
    for (int i = 0; i < kRTFSectionLevels; ++i) FLevels.push_back(std::make_unique<TRPRTFMarkerProperties>());
  return FLevels[level].get();
}

const TRPRTFMarkerProperties* TRPRTFSectionProperties::FindLevel(int level) const {
  if (level < 0 || level >= static_cast<int>(FLevels.size())) return nullptr;
  return FLevels[level].get();
}

void TRPRTFSectionProperties::Reset() {
  // Assign passes over the distances and levels, so a fresh source does not reset them and the
  // next lines must.
  Assign(TRPRTFSectionProperties());
  HeaderY = FooterY = 720;
  FLevels.clear();
}

// Copy construction and operator= come through here too, so a new field that is not added here
// stays behind in every copy.
void TRPRTFSectionProperties::Assign(const TRPRTFSectionProperties& source) {
  if (this == &source) return;
  Columns = source.Columns;
  BreakType = source.BreakType;
  PageNumberX = source.PageNumberX;
  PageNumberY = source.PageNumberY;
  PageNumberFormat = source.PageNumberFormat;
}

void TRPRTFRowProperties::Reset() {
  WidthInPercent = HeadingRow = false;
  GapH = Left = Height = BestWidth = 0;
  Border = TRPRTFParaBorder();
  CurBorderSide = 0;
  Cells.assign(1, TRPRTFCellProperties());
  CellsNeedCompletion = true;
  LastCellOpen = true;
  OwnSizes = false;
  Alignment = 0;
  AlignmentGiven = false;
  for (int i = 0; i < 4; ++i) {
    Padding[i] = Spacing[i] = 0;
    PaddingInTwips[i] = SpacingInTwips[i] = false;
  }
}

// A row built by the copy constructor has both flags false; the reader state sets them itself when
// it copies a row.
void TRPRTFRowProperties::Assign(const TRPRTFRowProperties& source) {
  if (this == &source) return;
  const bool percent = WidthInPercent, heading = HeadingRow;
  GapH = source.GapH;
  Left = source.Left;
  Height = source.Height;
  BestWidth = source.BestWidth;
  Border = source.Border;
  CurBorderSide = source.CurBorderSide;
  Cells = source.Cells;
  CellsNeedCompletion = source.CellsNeedCompletion;
  LastCellOpen = source.LastCellOpen;
  OwnSizes = source.OwnSizes;
  Alignment = source.Alignment;
  AlignmentGiven = source.AlignmentGiven;
  for (int i = 0; i < 4; ++i) {
    Padding[i] = source.Padding[i];
    Spacing[i] = source.Spacing[i];
    PaddingInTwips[i] = source.PaddingInTwips[i];
    SpacingInTwips[i] = source.SpacingInTwips[i];
  }
  WidthInPercent = percent;
  HeadingRow = heading;
}

// Three cells with the last still open become two; a row with only its open cell ends up empty.
// LastCellOpen keeps a second call from removing a real cell.
void TRPRTFRowProperties::Complete() {
  if (LastCellOpen && !Cells.empty()) {
    Cells.pop_back();
    LastCellOpen = false;
  }
  if (!CellsNeedCompletion) return;
  // Cleared before mixing, because Color is overwritten with the result and a second pass would
  // shade it again.
  CellsNeedCompletion = false;
  for (auto& cell : Cells)
    if (cell.Shading > 0) cell.Color = MixRTFShading(cell.Color, cell.ForeColor, cell.Shading);
}

}  // namespace tk
