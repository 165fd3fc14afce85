// The section and document properties of an RTF stream, and the table row being defined with its cells.
#pragma once

#include <memory>
#include <vector>

#include "richtext/formats/RTFNumbering.h"
#include "richtext/formats/RTFParaProperties.h"

namespace tk {

// The number of section numbering levels ("pnseclvl" 1 to 11).
constexpr int kRTFSectionLevels = 11;

class TRPRTFSectionProperties {
 public:
  TRPRTFSectionProperties() = default;
  TRPRTFSectionProperties(const TRPRTFSectionProperties& source) { Assign(source); }
  TRPRTFSectionProperties& operator=(const TRPRTFSectionProperties& source) {
    Assign(source);
    return *this;
  }

  Longint Columns = 1;
  Byte BreakType = 4;  // 0 none, 1 column, 2 even, 3 odd, 4 page
  Longint PageNumberX = 720, PageNumberY = 720;
  Byte PageNumberFormat = 0;  // 0 decimal, 1 upper roman, 2 lower roman, 3 upper letter, 4 lower letter
  Longint HeaderY = 720, FooterY = 720;

  // The numbering level record for "pnseclvl" level (0-based), the list made on first use; nil outside
  // 0..10.
  TRPRTFMarkerProperties* Level(int level);
  // Nil while no level was asked for.
  const TRPRTFMarkerProperties* FindLevel(int level) const;
  bool HasLevels() const { return !FLevels.empty(); }

  void Reset();
  // Everything but the header and footer distances and the numbering levels: "pnseclvl" levels are
  // declared in groups of their own and must outlive them.
  void Assign(const TRPRTFSectionProperties& source);

 private:
  std::vector<std::unique_ptr<TRPRTFMarkerProperties>> FLevels;
};

struct TRPRTFDocProperties {
  Longint PaperWidth = 12240, PaperHeight = 15480;
  Longint LeftMargin = 1800, TopMargin = 1440, RightMargin = 1800, BottomMargin = 1440;
  Longint PageNumberStart = 1;
  bool FacingPages = false;
  bool Landscape = false;
};

struct TRPRTFCellProperties {
  Byte HMerge = 0;  // 0 none, 1 first, 2 merged
  Byte VMerge = 0;
  bool WidthInPercent = false;
  Longint BestWidth = 0;  // negative: fiftieths of a percent
  TColor Color = clNone;
  Byte VAlign = 0;  // 0 top, 1 bottom, 2 centre
  TRPRTFParaBorder Border;
  Byte CurBorderSide = 0;
  Longint RightBoundary = 0;
  TColor ForeColor = 0;
  Longint Shading = 0;
  Longint BestHeight = 0;
};
using TRPRTFCellPropsList = std::vector<TRPRTFCellProperties>;

// Cells a row keeps (twice what word processors allow); "cellx" beyond it moves the last boundary
// instead of adding cells. Every group copies the row, so its size bounds the cost of each "{".
constexpr int kRTFMaxCells = 128;

class TRPRTFRowProperties {
 public:
  TRPRTFRowProperties() { Reset(); }
  TRPRTFRowProperties(const TRPRTFRowProperties& source) { Assign(source); }
  TRPRTFRowProperties& operator=(const TRPRTFRowProperties& source) {
    Assign(source);
    return *this;
  }

  bool WidthInPercent = false;
  bool HeadingRow = false;
  Longint GapH = 0;
  Longint Left = 0;
  Longint Height = 0;
  Longint BestWidth = 0;  // negative: fiftieths of a percent
  TRPRTFParaBorder Border;
  Byte CurBorderSide = 0;
  TRPRTFCellPropsList Cells;
  bool CellsNeedCompletion = true;
  bool LastCellOpen = true;
  bool OwnSizes = false;
  // "trql", "trqr", "trqc": left 0, right 1, centred 2; given says whether the row had one.
  Byte Alignment = 0;
  bool AlignmentGiven = false;
  Longint Padding[4] = {};      // left, top, right, bottom
  Longint Spacing[4] = {};      // left, top, right, bottom
  bool PaddingInTwips[4] = {};  // "trpaddf" 3
  bool SpacingInTwips[4] = {};  // "trspdf" 3

  // The cell the cell keywords apply to; a row whose cells were all completed gets a fresh one.
  TRPRTFCellProperties& LastCell() {
    if (Cells.empty()) Cells.emplace_back();
    return Cells.back();
  }
  // "trowd": the values above and one fresh cell.
  void Reset();
  // Everything but the width-in-percent and heading-row flags.
  void Assign(const TRPRTFRowProperties& source);
  // At the row's end: the open last cell removed, the cells' shading mixed into their colours (once).
  void Complete();
};

}  // namespace tk
