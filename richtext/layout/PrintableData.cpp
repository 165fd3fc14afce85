// Pagination of the print copies: the page geometry from the printer's metrics and the print margins, the
// layout at the printer's resolution, and the cutting of the draw items into pages.
#include "richtext/layout/PrintableData.h"

#include <algorithm>

#include "richtext/layout/ImagePrintInfo.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPMultiDrawItemInfo, TRPDrawLineInfo)
TK_IMPLEMENT_CLASS(TCustomPrintableRPData, TRichPaneRPData)
TK_IMPLEMENT_CLASS(TCustomMainPtblRPData, TCustomPrintableRPData)
TK_IMPLEMENT_CLASS(TPrintableRPData, TCustomMainPtblRPData)
TK_IMPLEMENT_CLASS(TRectPtblRPData, TCustomPrintableRPData)

const char* const SPrintStyleMissing = "Style of printable TRichPane component is not assigned";
const char* const SInvalidPageNo = "Invalid page number is specified for printing";
const char* const SInternalPrintingError = "Internal printing error";

// ------------------------------------------------------------------------------------ page geometry

Longint MMToDevice(Longint mm, Longint dpi) { return tk::MulDiv(mm, Clamp32(Int64{dpi} * 5), 127); }

// The strip on the right is PhysWidth - OffsetX - PageWidth, and the one at the bottom likewise;
// the formulas subtract it from the wanted margin. At 254 dpi a margin of 20 mm is 200 pixels;
// with OffsetX 50, PageWidth 2000 and PhysWidth 2100, Left and Right both become 150.
TRPPageMargins ComputePageMargins(const TRPPrinterMetrics& m, Longint leftMM, Longint topMM, Longint rightMM,
                                  Longint bottomMM) {
  auto atLeast0 = [](Int64 v) { return Clamp32(std::max<Int64>(v, 0)); };
  TRPPageMargins r;
  r.Left = atLeast0(Int64{MMToDevice(leftMM, m.DpiX)} - m.OffsetX);
  r.Top = atLeast0(Int64{MMToDevice(topMM, m.DpiY)} - m.OffsetY);
  r.Right = atLeast0(Int64{MMToDevice(rightMM, m.DpiX)} + m.OffsetX + m.PageWidth - m.PhysWidth);
  r.Bottom = atLeast0(Int64{MMToDevice(bottomMM, m.DpiY)} + m.OffsetY + m.PageHeight - m.PhysHeight);
  // On a mirrored page the right margin lies on the left, so it is the left strip that is taken
  // off it.
  r.MirroredLeft = atLeast0(Int64{MMToDevice(rightMM, m.DpiX)} - m.OffsetX);
  return r;
}

// -------------------------------------------------------------------------- TCustomPrintableRPData

// Pictures and hosted controls laid out here may be cut over pages.
TCustomPrintableRPData::TCustomPrintableRPData(IRPViewerHost* host) : TRichPaneRPData(host) {
  RegisterImagePrintParts();
}

// By default the whole document is one page. A firstPart of -1 means that the page begins with an
// entire draw item; an empty document gives last = -1, below first.
void TCustomPrintableRPData::GetPageDrawRange(int, int& first, int& firstPart, int& last) {
  first = 0;
  firstPart = -1;
  last = DrawItems.Count() - 1;
}

// --------------------------------------------------------------------------- TCustomMainPtblRPData

Longint TCustomMainPtblRPData::SpaceBeforeDev(int drawItemNo) {
  return ScreenToDeviceY(GetItemParaStyle(DrawItems[drawItemNo]->ItemNo)->SpaceBefore, DeviceRes);
}

Longint TCustomMainPtblRPData::SpaceAfterDev(int drawItemNo) {
  return ScreenToDeviceY(GetItemParaStyle(DrawItems[drawItemNo]->ItemNo)->SpaceAfter, DeviceRes);
}

// The reference from Add is good only until the next Add, because the records live in a vector
// that may move. TopYAfterPart stays 0 until a cut item ends or goes on below the page's top.
void TCustomMainPtblRPData::AddPage(Longint firstDrawItemNo, Longint topY, Longint firstPartNo) {
  TRPPageInfo& page = Pages.Add();
  page.FirstDrawItemNo = firstDrawItemNo;
  page.TopY = topY;
  page.FirstPartNo = firstPartNo;
}

void TCustomMainPtblRPData::PrepareForPrinter() {
  // The measuring context answers the screen's side; the device's comes from the printer itself, so that
  // a printer stand-in with a resolution of its own lays out as that printer would.
  FillScreenAndDeviceRes(DeviceRes, PrinterCanvas);
  if (ScreenPixelsPerInchOverride > 0)
    DeviceRes.ppixScreen = DeviceRes.ppiyScreen = ScreenPixelsPerInchOverride;
  DeviceRes.ppixDevice = FMetrics.DpiX;
  DeviceRes.ppiyDevice = FMetrics.DpiY;
  // This must follow the settling of both resolutions above. A source margin of 16 screen pixels
  // at 96 dpi becomes 100 at a printer's 600.
  SourceTopMarginDev = tk::MulDiv(SourceTopMargin, DeviceRes.ppiyDevice, DeviceRes.ppiyScreen);
  SourceBottomMarginDev = tk::MulDiv(SourceBottomMargin, DeviceRes.ppiyDevice, DeviceRes.ppiyScreen);
}

// The order matters: the metrics come with the canvas, the geometry needs the metrics, the layout
// needs the geometry, and the page cuts need the finished draw items. The two guards run in
// reverse order when the block ends, also on an exception: the items get their draw item numbers
// back first, then the canvas is released.
int TCustomMainPtblRPData::FormatPages() {
  DoFormatting(0, rppsStarting);
  bool opened = false;
  PrinterCanvas = CreatePrinterCanvas(opened);
  if (opened) {
    ScopeGuard release([&] {
      FreePrinterCanvas(PrinterCanvas);
      PrinterCanvas = nullptr;
    });
    PrepareForPrinter();
    const std::vector<Longint> saved = SaveItemDrawItemNos();
    ScopeGuard restore([&] { RestoreItemDrawItemNos(saved); });
    // The area width is in device pixels but the limit is in screen pixels, so it is converted
    // before the document's own side margins are subtracted.
    FMaxTextWidth =
        Clamp32(Int64{DeviceToScreenX(FAreaWidth, DeviceRes)} - GetLeftMargin() - GetRightMargin());
    Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, PrinterCanvas,
           /*append=*/false, /*layoutOption2=*/false, /*layoutOption1=*/false);
  } else {
    ResetFormatting();
  }
  Pages.Clear();
  // With nothing laid out there are no pages, and the host hears neither rppsProceeding nor
  // rppsFinished.
  if (DrawItems.Count() == 0) return 0;
  FContentHeight = Clamp32(Int64{FAreaHeight} - SourceTopMarginDev - SourceBottomMarginDev);
  DoFormatting(0, rppsProceeding);
  FN = 0;
  FSplitting = false;
  FPartRoom = 0;
  FPageTopY = 0;
  while (FN < DrawItems.Count()) FormatNextPage();
  DoFormatting(Pages.Count(), rppsFinished);
  return Pages.Count();
}

// Fills the current page from draw item FN and returns once the next page is opened or the draw
// items run out. Between calls FN is the next draw item to place, FSplitting says that it is being
// cut, FPartRoom is the height its next part may take, and FPageTopY is the document y at the top
// of the page.
void TCustomMainPtblRPData::FormatNextPage() {
  if (Pages.Count() == 0) {
    AddPage(0, 0, 0);
    FPageTopY = 0;
    FN = 0;
    FSplitting = false;
  }
  // p is fixed here and keeps naming the page being filled after AddPage has appended the next
  // one, so Items(p - 1) and DoFormatting(p) below still mean the completed page.
  const int p = Pages.Count();
  const int count = DrawItems.Count();
  const Longint h = FContentHeight;

  // Cutting the split draw item N further; true when the step ends with a new page.
  auto continueSplit = [&]() -> bool {
    // The cast holds because FSplitting is set only for a draw item that passed the dynamic_cast
    // and InitSplit.
    auto* d = static_cast<TRPMultiDrawItemInfo*>(DrawItems[FN]);
    const Longint sb = SpaceBeforeDev(FN), sa = SpaceAfterDev(FN);
    if (d->SplitAtHeight(FPartRoom)) {
      const int parts = d->PartsList.Count();
      // The rest was appended as the last part, so the new count is also its 1-based number: a
      // first cut leaves 2 parts and the next page begins with part 2.
      AddPage(FN, -sb, parts);
      if (PageBeginsAt(p, FN) && parts >= 2)
        Pages.Items(p - 1).TopYAfterPart =
            Clamp32(Int64{d->Top} + d->Height - d->PartsList.GetItem(parts - 2).Height - sb);
      DoFormatting(p, rppsProceeding);
      FPageTopY = 0;
      FPartRoom = Clamp32(Int64{h} - sb - sa);
      return true;
    }
    // The rest fits: the draw items after it follow its last part.
    if (PageBeginsAt(p, FN) && d->PartsList.Count() > 0) {
      // Chosen so that the item's bottom lands right under its last part. With Top 1000, Height
      // 500, a last part of 120 and space before of 10 the result is 1370: the bottom at 1500 then
      // shows 130 below the page top, which is 10 + 120. An item that ends on the page where it
      // began in mid-page needs no such shift.
      FPageTopY =
          Clamp32(Int64{d->Top} + d->Height - d->PartsList.GetItem(d->PartsList.Count() - 1).Height - sb);
      Pages.Items(p - 1).TopYAfterPart = FPageTopY;
    }
    ++FN;
    FSplitting = false;
    return false;
  };

  if (FSplitting && continueSplit()) return;
  while (FN < count) {
    TRPDrawLineInfo* d = DrawItems[FN];
    // Only an item's first draw item can carry its page break. The PageBeginsAt test keeps the
    // break from firing again on the page it has just opened, which would never get past this
    // item.
    const bool breakBefore = FN > 0 && d->ItemNo != DrawItems[FN - 1]->ItemNo &&
                             GetItem(d->ItemNo)->GetPageBreakBefore() && !PageBeginsAt(p, FN);
    const Longint sb = SpaceBeforeDev(FN), sa = SpaceAfterDev(FN);
    auto* multi = dynamic_cast<TRPMultiDrawItemInfo*>(d);
    if (multi && multi->InitSplit()) {
      if (PageBeginsAt(p, FN)) {
        Pages.Items(p - 1).FirstPartNo = 1;
        Pages.Items(p - 1).TopY = -sb;
      }
      // What is left of the page below the item's top: page top 5000, content height 3000, item
      // top 7400 and space after 20 leave 580.
      FPartRoom = Clamp32(Int64{FPageTopY} + h - d->Top - sa);
      // An item that already heads the page is cut even when CanStartOnPage refuses, since moving
      // it to another page would gain nothing.
      if (!breakBefore && (PageBeginsAt(p, FN) || multi->CanStartOnPage(FPartRoom))) {
        FSplitting = true;
        if (continueSplit()) return;
        continue;
      }
      // True means that the keep rules moved the cut and FN with it, so the item is met again
      // later. False means that the cut is exactly here and FinishPage has opened no page, which
      // is why the next line does. An item with its own page break skips the keep rules.
      if (!breakBefore && FinishPage(true)) return;
      AddPage(FN, -sb, 1);
      DoFormatting(p, rppsProceeding);
      FPageTopY = 0;
      FPartRoom = Clamp32(Int64{h} - sb - sa);
      FSplitting = true;
      return;
    }
    // The space after the paragraph counts towards the page as well. A page break before an
    // ordinary item also goes through FinishPage, so keep-with-next can still pull earlier
    // paragraphs along.
    if (Int64{d->Top} + d->Height + sa > Int64{FPageTopY} + h || breakBefore) {
      FinishPage(false);
      return;
    }
    ++FN;
  }
  DoFormatting(p, rppsProceeding);
}

// Finds the draw item that begins the next page, walking back from FN. Say the page starts at 10
// and 20 overflows on a line starting at 19. If its paragraph starts at 17 and keeps its lines
// together, the cut moves to 17; if the one-line paragraph at 16 is kept with the next, it moves
// to 16. The answer tells whether the cut differs from the FN it was called with.
bool TCustomMainPtblRPData::FinishPage(bool fromSplit) {
  const int p = Pages.Count();
  const int count = DrawItems.Count();
  const int a = FN;
  const int s = Pages.Items(p - 1).FirstDrawItemNo;
  int b = a, k = -1, cut;
  const TParaInfo* para = GetItemParaStyle(DrawItems[a]->ItemNo);
  for (;;) {
    int c = b;
    while (c > 0 && !DrawItems[c]->StartsLine) --c;
    int x = c;
    if (para->Options.Contains(rppaoKeepLinesTogether))
      while (x > 0 && !(DrawItems[x]->StartsLine && DrawItemStartsParagraph(x))) --x;
    if (x <= s) {
      // The chain of kept paragraphs reaches back to the top of the page, so keep-with-next is
      // given up and the cut falls at the first paragraph start found, the one nearest the
      // overflow.
      if (k >= 0) {
        cut = k;
        break;
      }
      // The page would stay empty: the lines of the paragraph are no longer kept together.
      x = c;
    }
    if (x > s) {
      b = x - 1;
      // From here on para is the paragraph before the cut, because keep-with-next is a property of
      // the upper of two paragraphs.
      para = GetItemParaStyle(DrawItems[b]->ItemNo);
      if (DrawItemStartsParagraph(x)) {
        if (k < 0) k = x;
        if (para->Options.Contains(rppaoKeepWithNext)) continue;
      }
    }
    cut = x;
    break;
  }
  // A line taller than the page stays on its page: the cut moves to the next line start after the page's
  // first draw item.
  if (cut <= s) {
    cut = s + 1;
    while (cut < count && !DrawItems[cut]->StartsLine) ++cut;
  }
  // When a split item is itself the cut, the caller opens the page, since its record must begin
  // with part 1.
  if (cut < count && !(fromSplit && cut == a)) {
    int first, last;
    GetLineDrawItems(cut, first, last);
    // The page top follows the highest draw item of the line, so that a taller one further along
    // is not cut off: tops 5010 and 5000 with space before of 10 give 4990.
    Longint top = DrawItems[cut]->Top;
    for (int i = cut + 1; i <= last; ++i) top = std::min(top, DrawItems[i]->Top);
    FPageTopY = Clamp32(Int64{top} - SpaceBeforeDev(cut));
    AddPage(cut, FPageTopY, 0);
    DoFormatting(p, rppsProceeding);
  } else if (cut >= count) {
    DoFormatting(p, rppsProceeding);
  }
  FN = cut;
  return cut != a;
}

// pageNo counts from 1. firstPart becomes a 0-based index into the parts, or -1 when the page
// begins with an uncut draw item.
void TCustomMainPtblRPData::GetPageDrawRange(int pageNo, int& first, int& firstPart, int& last) {
  const TRPPageInfo& page = Pages.Items(pageNo - 1);
  first = page.FirstDrawItemNo;
  firstPart = page.FirstPartNo - 1;
  if (pageNo == Pages.Count()) {
    last = DrawItems.Count() - 1;
    return;
  }
  const TRPPageInfo& next = Pages.Items(pageNo);
  // If the next page begins at draw item 7 with part 2, this page ends with 7 as well; with part 0
  // or 1 it ends with 6.
  last = next.FirstDrawItemNo - 1;
  // The draw item continues on the next page.
  if (next.FirstPartNo > 1) ++last;
}

// Both top margins are taken off so that TopY itself lands below them: TopY 3000 with margins 200
// and 50 gives 2750.
Longint TCustomMainPtblRPData::GetPageTop(int pageNo) {
  return Clamp32(Int64{Pages.Items(pageNo - 1).TopY} - PageTopMargin - SourceTopMarginDev);
}

// Despite the name this is a second origin, made like GetPageTop, for the draw items that follow
// an item's last part. It has meaning only where TopYAfterPart was set.
Longint TCustomMainPtblRPData::GetPageBottom(int pageNo) {
  return Clamp32(Int64{Pages.Items(pageNo - 1).TopYAfterPart} - PageTopMargin - SourceTopMarginDev);
}

void TCustomMainPtblRPData::CheckPageNo(int pageNo) {
  if (pageNo < 1 || pageNo > Pages.Count()) throw ERichPaneError(SInvalidPageNo);
}

void TCustomMainPtblRPData::DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction) {
  // A bad number draws nothing here, whereas CheckPageNo throws.
  if (pageNo < 1 || pageNo > Pages.Count()) return;
  TCustomPrintableRPData::DrawPage(pageNo, canvas, preview, correction);
}

TColor TCustomMainPtblRPData::GetColor() {
  return TransparentBackground ? clNone : TRichPaneRPData::GetColor();
}

// With the state flag set, the list comes from the stored numbers instead of the items; their
// default of -1 reports that none was found.
void TCustomMainPtblRPData::GetContinuedListMarker(int& listNo, int& levelNo, bool& found) {
  if (!(State & rpstFirstParaContinuesList))
    return TRichPaneRPData::GetContinuedListMarker(listNo, levelNo, found);
  listNo = ContinuedListNo;
  levelNo = ContinuedListLevel;
  found = ContinuedListNo >= 0;
}

// The list stays owned here and Clear destroys it, so the pointer must not be kept beyond that.
TRPMarkerList* TCustomMainPtblRPData::GetPrevMarkers() {
  if (!PrevMarkers) PrevMarkers.reset(Create<TRPMarkerList>());
  return PrevMarkers.get();
}

std::vector<Longint> TCustomMainPtblRPData::SaveItemDrawItemNos() {
  std::vector<Longint> saved;
  saved.reserve(static_cast<size_t>(GetItemCount()));
  for (int i = 0; i < GetItemCount(); ++i) saved.push_back(GetItem(i)->DrawItemNo);
  return saved;
}

void TCustomMainPtblRPData::RestoreItemDrawItemNos(const std::vector<Longint>& saved) {
  // Stopping at the shorter of the two counts keeps the loop within bounds if the number of items
  // has changed.
  for (int i = 0; i < GetItemCount() && i < static_cast<int>(saved.size()); ++i)
    GetItem(i)->DrawItemNo = saved[static_cast<size_t>(i)];
}

// Dropping this layout must not disturb the numbers the shared items hold for the source viewer.
void TCustomMainPtblRPData::ResetFormatting() {
  const std::vector<Longint> saved = SaveItemDrawItemNos();
  ScopeGuard restore([&] { RestoreItemDrawItemNos(saved); });
  TRichPaneRPData::ResetFormatting();
}

void TCustomMainPtblRPData::Clear() {
  TRichPaneRPData::Clear();
  ContinuedListNo = ContinuedListLevel = -1;
  PrevMarkers.reset();
}

// -------------------------------------------------------------------------------- TPrintableRPData

TPrintableRPData::TPrintableRPData(IRPViewerHost* host, IRPPrintHost* printHost)
    : TCustomMainPtblRPData(host), FPrintHost(printHost) {}

// Success is told by opened, not by the pointer, as the host may open a device and still give a
// nil canvas.
TCanvas* TPrintableRPData::CreatePrinterCanvas(bool& opened) {
  TCanvas* canvas = nullptr;
  opened = FPrintHost->OpenPrinterDevice(FMetrics, canvas);
  return canvas;
}

void TPrintableRPData::FreePrinterCanvas(TCanvas* canvas) { FPrintHost->ClosePrinterDevice(canvas); }

// FMetrics was filled by CreatePrinterCanvas. FormatPages reads the area sizes right after this
// call, for the text width and the content height; margins larger than the page leave an area of
// 0, not a negative one.
void TPrintableRPData::PrepareForPrinter() {
  TCustomMainPtblRPData::PrepareForPrinter();
  const TRPPageMargins m = ComputePageMargins(FMetrics, FPrintHost->LeftMarginMM(), FPrintHost->TopMarginMM(),
                                              FPrintHost->RightMarginMM(), FPrintHost->BottomMarginMM());
  PageLeftMargin = m.Left;
  PageTopMargin = m.Top;
  PageRightMargin = m.Right;
  PageBottomMargin = m.Bottom;
  MirroredLeftMargin = m.MirroredLeft;
  FAreaWidth = std::max(0, Clamp32(Int64{FMetrics.PageWidth} - PageLeftMargin - PageRightMargin));
  FAreaHeight = std::max(0, Clamp32(Int64{FMetrics.PageHeight} - PageTopMargin - PageBottomMargin));
}

void TPrintableRPData::DoFormatting(int pageCompleted, TRPPrintingStep step) {
  FPrintHost->DoFormatting(pageCompleted, step);
}

// Pages count from 1, so the even ones are those that swap sides.
Longint TPrintableRPData::GetPageLeft(int pageNo) {
  if (FPrintHost->MirrorMargins() && pageNo % 2 == 0) return MirroredLeftMargin;
  return PageLeftMargin;
}

void TPrintableRPData::GetPageRects(int pageNo, TRect& pageRect, TRect& printAreaRect) {
  const Longint left = GetPageLeft(pageNo);
  printAreaRect = {left, PageTopMargin, Clamp32(Int64{left} + FAreaWidth),
                   Clamp32(Int64{PageTopMargin} + FAreaHeight)};
  // Content plus both margins has the same width whether or not the page is mirrored, so the plain
  // left margin serves here.
  pageRect = {0, 0, Clamp32(Int64{FAreaWidth} + PageLeftMargin + PageRightMargin),
              Clamp32(Int64{FAreaHeight} + PageTopMargin + PageBottomMargin)};
}

// -------------------------------------------------------------------------------- TRectPtblRPData

TRectPtblRPData::TRectPtblRPData(IRPViewerHost* host, TCustomPrintableRPData* parentPrintData,
                                 TCustomRPData* sourceData)
    : TCustomPrintableRPData(host), SourceData(sourceData), ParentPrintData(parentPrintData) {}

void TRectPtblRPData::AfterConstruction() {
  TCustomPrintableRPData::AfterConstruction();
  if (SourceData) SetSharedItems(SourceData);
}

// Climbs through the cells around this one until a parent is no rectangle document. The result is
// nil when there is no parent or the topmost one does not paginate, and the callers below check
// for that.
TCustomMainPtblRPData* TRectPtblRPData::MainPrintData() {
  TCustomPrintableRPData* data = ParentPrintData;
  while (auto* rect = dynamic_cast<TRectPtblRPData*>(data)) data = rect->ParentPrintData;
  return dynamic_cast<TCustomMainPtblRPData*>(data);
}

TCanvas* TRectPtblRPData::GetCanvas() {
  TCustomMainPtblRPData* main = MainPrintData();
  return main ? main->PrinterCanvas : nullptr;
}

TRPFontInfoCache* TRectPtblRPData::MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas) {
  TCustomMainPtblRPData* main = MainPrintData();
  return main ? main->MakeFontInfoCache(owner, canvas)
              : TCustomPrintableRPData::MakeFontInfoCache(owner, canvas);
}

// The canvas is only borrowed from the page's document. FreePrinterCanvas is not overridden here
// and does nothing, so the borrowed canvas is not closed early.
TCanvas* TRectPtblRPData::CreatePrinterCanvas(bool& opened) {
  TCanvas* canvas = GetCanvas();
  opened = canvas != nullptr;
  return canvas;
}

}  // namespace tk
