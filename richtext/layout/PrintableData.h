// The print copies of a document: TCustomPrintableRPData draws any page of a laid-out document onto a
// canvas, TCustomMainPtblRPData (the document of a print control) lays the source's items out at the
// printer's resolution and cuts them into pages, TPrintableRPData adds the page margins of the print
// component, and TRectPtblRPData prints a sub-document (a table cell) into a rectangle of a page. Split
// draw items (TRPMultiDrawItemInfo) carry the parts that pagination cuts.
#pragma once

#include <vector>

#include "richtext/layout/ControlData.h"
#include "richtext/model/PrintParts.h"
#include "richtext/model/SharedRoutines.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

class TBitmap;
class TRPBackground;

// ------------------------------------------------------------------------------- split draw items

// An owning list of the page parts of a split draw item.
class TRPMultiDrawItemPartsList {
 public:
  int Count() const { return static_cast<int>(FParts.size()); }
  TRPMultiDrawItemPart& GetItem(int n) { return *FParts.at(static_cast<size_t>(n)); }
  // Takes the part.
  void Add(TRPMultiDrawItemPart* part) { FParts.emplace_back(part); }
  void Add(Longint height) { Add(Create<TRPMultiDrawItemPart>(height)); }
  void Clear() { FParts.clear(); }

 private:
  std::vector<TOwned<TRPMultiDrawItemPart>> FParts;
};

// A draw item that pagination may cut into page parts; the item kinds give InitSplit, CanStartOnPage and
// SplitAtHeight their meaning: InitSplit makes one part covering the whole item (false when it cannot be
// split at all), CanStartOnPage(y) tells whether a first part of at most y can be cut off, SplitAtHeight(y)
// cuts the last part to at most y and appends the rest as a new last part (false when it already fits).
class TRPMultiDrawItemInfo : public TRPDrawLineInfo {
  TK_CLASS(TRPMultiDrawItemInfo)

  TRPMultiDrawItemInfo() = default;
  TRPMultiDrawItemPartsList PartsList;
};

// ----------------------------------------------------------------------------------------- pages

struct TRPPageInfo {
  Longint TopY = 0;             // the document y shown at the top of the content area
  Longint FirstDrawItemNo = 0;  // first draw item on the page
  Longint FirstPartNo = 0;      // 0: begins at a draw item; k >= 1: begins with part k of it
  Longint TopYAfterPart = 0;    // where the draw items after a last part are placed; 0 otherwise

  // Copies TopY and FirstDrawItemNo only.
  void Assign(const TRPPageInfo& source) {
    TopY = source.TopY;
    FirstDrawItemNo = source.FirstDrawItemNo;
  }
};

class TRPPageCollection {
 public:
  int Count() const { return static_cast<int>(FPages.size()); }
  // Appends an empty record.
  TRPPageInfo& Add() { return FPages.emplace_back(); }
  TRPPageInfo& Items(int n) { return FPages.at(static_cast<size_t>(n)); }
  void Clear() { FPages.clear(); }

 private:
  std::vector<TRPPageInfo> FPages;
};

TK_ENUM(TRPPrintingStep, rppsStarting, rppsProceeding, rppsFinished)

// What pagination reads of the printer, in device pixels: the resolution, the unprintable strips and the
// sheet, and the printable page.
struct TRPPrinterMetrics {
  Longint DpiX = 96, DpiY = 96;
  Longint OffsetX = 0, OffsetY = 0;       // PHYSICALOFFSETX/Y
  Longint PhysWidth = 0, PhysHeight = 0;  // PHYSICALWIDTH/HEIGHT
  Longint PageWidth = 0, PageHeight = 0;  // the printable area
};

struct TRPPageMargins {
  Longint Left = 0, Top = 0, Right = 0, Bottom = 0;
  Longint MirroredLeft = 0;  // the left margin of even pages with mirrored margins
};

// Millimetres to device pixels: MulDiv(mm, dpi * 5, 127).
Longint MMToDevice(Longint mm, Longint dpi);
// The margins of the content area on the printer canvas, whose origin is the corner of the printable
// area: the unprintable strips are subtracted; a margin inside them becomes 0.
TRPPageMargins ComputePageMargins(const TRPPrinterMetrics& m, Longint leftMM, Longint topMM, Longint rightMM,
                                  Longint bottomMM);

// What a print document asks of its print control beside the viewer's questions.
class IRPPrintHost {
 public:
  virtual ~IRPPrintHost() = default;

  // The printer's measuring device: false when none can be made. The canvas (nil in the host build) is
  // the caller's until ClosePrinterDevice.
  virtual bool OpenPrinterDevice(TRPPrinterMetrics& metrics, TCanvas*& canvas) = 0;
  virtual void ClosePrinterDevice(TCanvas* canvas) = 0;
  virtual Longint LeftMarginMM() = 0;
  virtual Longint TopMarginMM() = 0;
  virtual Longint RightMarginMM() = 0;
  virtual Longint BottomMarginMM() = 0;
  virtual bool MirrorMargins() = 0;
  // The component's OnFormatting.
  virtual void DoFormatting(int pageCompleted, TRPPrintingStep step) = 0;
  // The component's OnPagePrepaint and OnPagePostpaint, and its ClipMargins.
  virtual void DoPagePaint(bool post, int pageNo, TCanvas* canvas, TRect& pageRect, TRect& printAreaRect) {}
  virtual bool ClipMargins() { return false; }
};

// -------------------------------------------------------------------------------- printable documents

class TCustomPrintableRPData : public TRichPaneRPData {
  TK_CLASS(TCustomPrintableRPData)

  // ---- made, and the pages' ranges (PrintableData.cpp)
  explicit TCustomPrintableRPData(IRPViewerHost* host);

  TBitmap* PageBackgroundBitmap = nullptr;  // only during DrawPage
  TRPDrawLineInfo* CurDrawItem = nullptr;
  Longint CurItemY = 0;
  Longint CurPageNo = 0;
  bool Transparent = false;

  // The copy never frees or changes the items it shows.
  bool ShareItems() const override { return true; }

  virtual TRPBackground* GetPageBackground() { return nullptr; }
  virtual Longint GetPageTop(int pageNo) { return 0; }
  virtual Longint GetPageBottom(int pageNo) { return 0; }
  virtual Longint GetPageTopOffset() { return 0; }
  virtual void SetPageClip(TCanvas* canvas, int pageNo, bool preview, bool correction) {}
  virtual void RestorePageClip(TCanvas* canvas, int pageNo, bool preview) {}
  virtual void GetPageDrawRange(int pageNo, int& first, int& firstPart, int& last);
  virtual void CheckPageNo(int pageNo) {}
  virtual TRPColorMode GetColorMode() { return rpcmPrinterColor; }
  virtual void AddJumpRect(TCustomRPData* rpData, int itemNo, const TRect& rect) {}
  virtual void AddCheckpointPos(TCustomRPData* rpData, int itemNo, Longint x, Longint y) {}
  virtual Longint GetPageLeft(int pageNo) { return 0; }
  // ---- drawing a page (PageDrawing.cpp, in both builds)
  // Draws page pageNo onto the canvas (Windows build; nothing in the host build).
  virtual void DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction);
  virtual TCanvas* CreatePrinterCanvas(bool& opened) {
    opened = false;
    return nullptr;
  }
  virtual void FreePrinterCanvas(TCanvas* canvas) {}
  virtual TCustomRPData* GetNotificationData() { return nullptr; }
  // ---- what lies under an item on the page (PrintUnderlay.cpp; nothing in the host build's PageDrawing.cpp)
  // Fills the bitmap with what lies under it on the page being drawn: (x, y) is its top-left corner in
  // screen pixels relative to the content area (plus the current draw item's place with addItemPos). A
  // backgroundLevel other than 0 lets the current item paint its own background over that.
  virtual void DrawItemPartToBitmap(Longint x, Longint y, TBitmap* bitmap, const TRPScreenAndDevice& res,
                                    int backgroundLevel, bool addItemPos);

 protected:
  // The steps of DrawItemPartToBitmap: the item's place added, the paragraph's colour or the page's
  // background picture (else the document's colour, else white), and the item's own background.
  void AddCurItemPos(Longint& x, Longint& y, const TRPScreenAndDevice& res);
  void FillFromPage(Longint x, Longint y, TBitmap* bitmap);
  void DrawCurItemBackground(Longint x, Longint y, TBitmap* bitmap, const TRPScreenAndDevice& res,
                             int backgroundLevel);

 public:
  // A print copy neither scrolls nor reports its size to scroll bars.
  Longint GetHOffs() override { return 0; }
  Longint GetVOffs() override { return 0; }
  Longint GetVAlignOffset() override { return 0; }
  void SetDocumentAreaSize(Longint, Longint, bool) override {}
  void AdjustVScrollUnit() override {}
  void ScrollToY(Longint, bool) override {}
  void HScrollToX(Longint) override {}
  void InvalidateRect(const TRect&, bool) override {}
};

class TCustomMainPtblRPData : public TCustomPrintableRPData {
  TK_CLASS(TCustomMainPtblRPData)

  using TCustomPrintableRPData::TCustomPrintableRPData;

  TOwned<TRPMarkerList> PrevMarkers;  // made on first request
  Longint SourceTopMarginDev = 0, SourceBottomMarginDev = 0;
  TCanvas* PrinterCanvas = nullptr;  // only during pagination
  TRPScreenAndDevice DeviceRes;
  TRPPageCollection Pages;
  Longint SourceTopMargin = 0, SourceBottomMargin = 0;  // screen pixels, from the source viewer
  bool TransparentBackground = false;
  Longint PageLeftMargin = 0, PageTopMargin = 0, PageRightMargin = 0, PageBottomMargin = 0;
  TRPColorMode ColorMode = rpcmPrinterColor;
  Longint ContinuedListNo = -1, ContinuedListLevel = -1;

  // Lays the document out for the printer and fills Pages; answers the page count.
  int FormatPages();
  // Where the pages after the first begin, as the automatic page breaks the source viewer shows: before a
  // character of the page's first item, or inside an item cut over pages at its part's start. A page that
  // begins with an item's own page break gets none (the viewer shows that one itself).
  std::vector<TRPSoftPageBreak> MakeSoftPageBreaks();
  void FormatNextPage();
  bool FinishPage(bool fromSplit);
  virtual void DoFormatting(int pageCompleted, TRPPrintingStep step) {}
  virtual Longint GetPrinterPageWidth() { return FMetrics.PageWidth; }
  virtual Longint GetPrinterPageHeight() { return FMetrics.PageHeight; }
  // The page geometry, from the printer metrics read when the canvas was made.
  virtual void PrepareForPrinter();

  void GetPageDrawRange(int pageNo, int& first, int& firstPart, int& last) override;
  Longint GetPageTop(int pageNo) override;
  Longint GetPageBottom(int pageNo) override;
  Longint GetPageTopOffset() override { return PageTopMargin; }
  Longint GetPageLeft(int pageNo) override { return PageLeftMargin; }
  void CheckPageNo(int pageNo) override;
  void DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction) override;
  TRPColorMode GetColorMode() override { return ColorMode; }
  TColor GetColor() override;
  void GetDeviceInfo(TCanvas* canvas, TRPScreenAndDevice& res) override { res = DeviceRes; }
  TCustomRPData* GetNotificationData() override { return this; }
  void GetContinuedListMarker(int& listNo, int& levelNo, bool& found) override;
  TRPMarkerList* GetPrevMarkers() override;
  void Clear() override;
  void ResetFormatting() override;

  // The content area (device pixels) and the print control's text width limit (screen pixels).
  Longint GetAreaWidth() override { return FAreaWidth; }
  Longint GetAreaHeight() override { return FAreaHeight; }
  Longint GetMaxTextWidth() override { return FMaxTextWidth; }
  Longint GetTopMargin() override { return 0; }
  Longint GetBottomMargin() override { return 0; }

 protected:
  TRPPrinterMetrics FMetrics;
  Longint FAreaWidth = 0, FAreaHeight = 0, FMaxTextWidth = 0;

 private:
  // The state of one pagination pass.
  int FN = 0;
  bool FSplitting = false;
  Longint FPartRoom = 0, FPageTopY = 0, FContentHeight = 0;
  Longint SpaceBeforeDev(int drawItemNo);
  Longint SpaceAfterDev(int drawItemNo);
  bool PageBeginsAt(int pageNo, int drawItemNo) {
    return Pages.Items(pageNo - 1).FirstDrawItemNo == drawItemNo;
  }
  void AddPage(Longint firstDrawItemNo, Longint topY, Longint firstPartNo);
  // The items are the source viewer's, and their draw item numbers index its layout: laying them out for
  // the printer leaves those numbers as they were.
  std::vector<Longint> SaveItemDrawItemNos();
  void RestoreItemDrawItemNos(const std::vector<Longint>& saved);
};

class TPrintableRPData : public TCustomMainPtblRPData {
  TK_CLASS(TPrintableRPData)

  // Both hosts are the print control (borrowed).
  TPrintableRPData(IRPViewerHost* host, IRPPrintHost* printHost);

  Longint MirroredLeftMargin = 0;
  Longint HeaderYMM = 10, FooterYMM = 10;

  IRPPrintHost* PrintHost() const { return FPrintHost; }
  TCanvas* CreatePrinterCanvas(bool& opened) override;
  void FreePrinterCanvas(TCanvas* canvas) override;
  void PrepareForPrinter() override;
  void DoFormatting(int pageCompleted, TRPPrintingStep step) override;
  Longint GetPageLeft(int pageNo) override;
  TRPBackground* GetPageBackground() override { return GetBackground(); }
  void SetPageClip(TCanvas* canvas, int pageNo, bool preview, bool correction) override;
  void RestorePageClip(TCanvas* canvas, int pageNo, bool preview) override;
  // The page's rectangles for the paint events: the whole page and its content area.
  void GetPageRects(int pageNo, TRect& pageRect, TRect& printAreaRect);

 private:
  IRPPrintHost* FPrintHost;
  void* FSavedClip = nullptr;  // the canvas's clip region during DrawPage (an HRGN)
  int FSavedClipResult = 0;
};

// A sub-document printed into a rectangle of a page: a table cell's content, drawn whole as page 1. It
// shows the items of sourceData in place; its parent is the print document of the page, or the rectangle
// document of the cell around it when tables nest.
class TRectPtblRPData : public TCustomPrintableRPData {
  TK_CLASS(TRectPtblRPData)

  TRectPtblRPData(IRPViewerHost* host, TCustomPrintableRPData* parentPrintData, TCustomRPData* sourceData);
  // Takes the source's items once the base has set up its (empty) shared list.
  void AfterConstruction() override;

  TCustomRPData* SourceData;                // borrowed
  TCustomPrintableRPData* ParentPrintData;  // borrowed
  Longint Left = 0, Top = 0, DX = 0, DY = 0, Width = 0, Height = 0;
  bool ParentBackground = false;
  TColor Color = clNone;

  Longint GetPageLeft(int) override { return Left + DX; }
  Longint GetPageTopOffset() override { return Top + DY; }
  Longint GetPageTop(int) override { return -(Top + DY); }
  Longint GetAreaWidth() override { return Width; }
  Longint GetAreaHeight() override { return Height; }
  Longint GetLeftMargin() override { return 0; }
  Longint GetRightMargin() override { return 0; }
  Longint GetTopMargin() override { return 0; }
  Longint GetBottomMargin() override { return 0; }
  Longint GetMinTextWidth() override { return 0; }
  Longint GetMaxTextWidth() override { return 0; }
  TColor GetColor() override { return Color; }
  TRPColorMode GetColorMode() override { return ParentPrintData->GetColorMode(); }
  void GetDeviceInfo(TCanvas* canvas, TRPScreenAndDevice& res) override {
    ParentPrintData->GetDeviceInfo(canvas, res);
  }
  void AddJumpRect(TCustomRPData* rpData, int itemNo, const TRect& rect) override {
    ParentPrintData->AddJumpRect(rpData, itemNo, rect);
  }
  void AddCheckpointPos(TCustomRPData* rpData, int itemNo, Longint x, Longint y) override {
    ParentPrintData->AddCheckpointPos(rpData, itemNo, x, y);
  }
  TCustomRPData* GetNotificationData() override { return SourceData; }
  // The printer canvas of the page's print document, which exists while that document paginates; the
  // canvas stays that document's.
  TCanvas* GetCanvas() override;
  TCanvas* CreatePrinterCanvas(bool& opened) override;
  // Measures as the page's print document does, so that a cell is laid out in the fonts of its page.
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas) override;
  // The print document of the page, above any rectangle documents of nesting cells.
  TCustomMainPtblRPData* MainPrintData();
  TCustomRPData* GetParentData() override { return ParentPrintData; }
  TCustomRPData* GetRootData() override { return ParentPrintData->GetRootData(); }
  // The paragraph's colour, else with ParentBackground what the parent has there, else as the base.
  void DrawItemPartToBitmap(Longint x, Longint y, TBitmap* bitmap, const TRPScreenAndDevice& res,
                            int backgroundLevel, bool addItemPos) override;
};

// Messages of the page drawing.
extern const char* const SPrintStyleMissing;      // "Style of printable TRichPane component is not assigned"
extern const char* const SInvalidPageNo;          // "Invalid page number is specified for printing"
extern const char* const SInternalPrintingError;  // "Internal printing error"

}  // namespace tk
