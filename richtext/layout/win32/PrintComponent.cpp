// The print component and its hidden print control: taking over a viewer's document, pagination on the
// process's printer, and sending pages with copies and collation.
#include "richtext/layout/win32/PrintComponent.h"

#include <algorithm>

#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Runs a print job from a viewer's document to printed sheets. The component creates a hidden
// print control, points its data at the viewer's items and copies the viewer's look into it.
// Pagination then fills the data's page list, and printing walks that list, so the calls go
// AssignSource, FormatPages, Print. The control in turn serves its data as host: it opens and
// closes the printer device for measuring and passes events and control pictures back to the
// component through RPPrint.
TK_IMPLEMENT_CLASS(TCustomPrintableRP, TCustomRichPane)
TK_IMPLEMENT_CLASS(TPrintableRP, TCustomPrintableRP)
TK_IMPLEMENT_CLASS(TCustomRPPrint, TComponent)
TK_IMPLEMENT_CLASS(TRPPrint, TCustomRPPrint)

namespace {
// The document flags of a print control: no live jumps, no fonts from the style sheet's resolution, no
// window-text messages; hosted controls not positioned, items make print draw items, laid out for printing.
constexpr Word kPrintFlagsKept = 0xF3FE;
constexpr Word kPrintFlagsSet = 0x0064;
}  // namespace

// ----------------------------------------------------------------------------------- the print control

TCustomPrintableRP::TCustomPrintableRP(TComponent* owner) : TCustomRichPane(owner) {
  SetVisible(false);
  // The mask clears bits 0, 10 and 11 and leaves the rest as inherited: flags of 0x0C01 become 0
  // after the AND and 0x0064 after the OR.
  SetDocFlags((GetDocFlags() & kPrintFlagsKept) | kPrintFlagsSet);
  SetTopMargin(0);
  SetBottomMargin(0);
  SetBorderStyle(bsNone);
}

// This and GetDataClass must name the same class; the unchecked casts in PrintData and PrintableOf
// rely on the data being a TPrintableRPData.
TRichPaneRPData* TCustomPrintableRP::CreateRPData() { return Create<TPrintableRPData>(this, this); }
TClass TCustomPrintableRP::GetDataClass() { return &TPrintableRPData::ClassInfo; }

TCustomMainPtblRPData* TCustomPrintableRP::PrintData() {
  return static_cast<TCustomMainPtblRPData*>(RPData());
}

int TCustomPrintableRP::FormatPages() {
  TCustomMainPtblRPData* data = PrintData();
  {
    // Hiding the scroll bars must format nothing.
    data->State |= rpstFormatting;
    // The inner block ends before the pagination below, so the flag is down again by the time
    // data->FormatPages runs, and it also comes down if a setter throws.
    ScopeGuard done([&] { data->State &= ~rpstFormatting; });
    SetVScrollVisible(false);
    SetHScrollVisible(false);
  }
  return data->FormatPages();
}

// On success the caller owns the canvas and its device context and must hand both back through
// ClosePrinterDevice. On failure canvas is left untouched, though metrics may already be filled
// in.
bool TCustomPrintableRP::OpenPrinterDevice(TRPPrinterMetrics& metrics, TCanvas*& canvas) {
  TPrinter* printer = Printer();
  HDC dc = printer->CreateDeviceContext();
  if (!dc) return false;
  // Covers every exit until the canvas is handed out: the failed resolution test as well as an
  // exception while the canvas is made.
  ScopeGuard deleteDC([&] { DeleteDC(dc); });
  metrics.DpiX = printer->DeviceCaps(LOGPIXELSX);
  metrics.DpiY = printer->DeviceCaps(LOGPIXELSY);
  metrics.OffsetX = printer->DeviceCaps(PHYSICALOFFSETX);
  metrics.OffsetY = printer->DeviceCaps(PHYSICALOFFSETY);
  metrics.PhysWidth = printer->DeviceCaps(PHYSICALWIDTH);
  metrics.PhysHeight = printer->DeviceCaps(PHYSICALHEIGHT);
  metrics.PageWidth = printer->PageWidth();
  metrics.PageHeight = printer->PageHeight();
  if (metrics.DpiX <= 0 || metrics.DpiY <= 0) return false;
  TOwned<TCanvas> owned(Create<TCanvas>());
  owned->SetHandle(dc);
  // Point sizes turn into pixels by the vertical resolution: at 600 dpi a 12 point font is 100
  // pixels high.
  owned->Font()->SetPixelsPerInch(metrics.DpiY);
  deleteDC.Dismiss();
  canvas = owned.release();
  return true;
}

void TCustomPrintableRP::ClosePrinterDevice(TCanvas* canvas) {
  if (!canvas) return;
  // The handle is read and detached before the canvas is freed, because the context was created by
  // OpenPrinterDevice and has to be deleted here, after its last user is gone.
  HDC dc = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
  canvas->SetHandle(nullptr);
  Free(canvas);
  if (dc) DeleteDC(dc);
}

void TCustomPrintableRP::DoFormatting(int pageCompleted, TRPPrintingStep step) {
  // The event exists only on TRPPrint, so with no component, or one of another class, the cast
  // gives null and the step goes unreported.
  auto* print = dynamic_cast<TRPPrint*>(RPPrint);
  if (print && print->OnFormatting) print->OnFormatting(this, pageCompleted, step);
}

void TCustomPrintableRP::DoSendingToPrinter(int pageCompleted, TRPPrintingStep step) {
  auto* print = dynamic_cast<TRPPrint*>(RPPrint);
  if (print && print->OnSendingToPrinter) print->OnSendingToPrinter(this, pageCompleted, step);
}

void TCustomPrintableRP::DoPagePaint(bool post, int pageNo, TCanvas* canvas, TRect& pageRect,
                                     TRect& printAreaRect) {
  auto* print = dynamic_cast<TRPPrint*>(RPPrint);
  if (!print) return;
  // Both rectangles reach the handler by reference, so its changes go back to the caller. The
  // sender here is the component, while the two progress events send the control.
  const TRPPagePrepaintEvent& event = post ? print->OnPagePostpaint : print->OnPagePrepaint;
  if (event) event(print, pageNo, canvas, false, pageRect, printAreaRect);
}

bool TCustomPrintableRP::ClipMargins() {
  auto* print = dynamic_cast<TRPPrint*>(RPPrint);
  return print && print->ClipMargins;
}

TBitmap* TCustomPrintableRP::GetControlPrintImage(TComponent* control) {
  auto* printMe = dynamic_cast<TControl*>(control);
  // OnPrintComponent is declared on the base component, so no cast of RPPrint is needed. Anything
  // that is not a TControl gets no picture.
  if (!RPPrint || !RPPrint->OnPrintComponent || !printMe) return nullptr;
  TBitmap* image = nullptr;
  RPPrint->OnPrintComponent(RPPrint, printMe, image);
  return image;
}

void TCustomPrintableRP::DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction) {
  PrintData()->DrawPage(pageNo, canvas, preview, correction);
}

void TCustomPrintableRP::Print(const AnsiString& title, int copies, bool collate) {
  // Pages are numbered from 1, so an empty page list gives the range 1 to 0, which PrintPages
  // turns away.
  PrintPages(1, PrintData()->Pages.Count(), title, copies, collate);
}

void TCustomPrintableRP::PrintPages(int first, int last, const AnsiString& title, int copies, bool collate) {
  // An empty range leaves before the starting event, so handlers see neither a start nor a finish
  // and no job is opened.
  if (last < first) return;
  DoSendingToPrinter(0, rppsStarting);
  TPrinter* printer = Printer();
  printer->SetTitle(title);
  copies = std::max(copies, 1);
  {
    const int savedCopies = printer->Copies();
    // Declared before the job: a failed page aborts the job first, then the copies go back.
    ScopeGuard restoreCopies([&] { printer->SetCopies(savedCopies); });
    const TPrinterCapabilities caps = printer->Capabilities();
    int passes = copies;
    // The driver makes the copies only if it offers both copies and collation; each page is then
    // sent once. Otherwise the loops below repeat the pages.
    if (caps.Contains(pcCopies) && caps.Contains(pcCollation)) {
      printer->SetCopies(copies);
      passes = 1;
    } else {
      // The printer must be held at one copy while the loops repeat pages, or the two would
      // multiply: 3 passes at 3 copies would give 9.
      printer->SetCopies(1);
    }
    TPrintJob job(*printer);
    // Pages 2 to 4 in 2 passes make 6 sheets: 2,3,4,2,3,4 when collated and 2,2,3,3,4,4 when not.
    const int sheets = (last - first + 1) * passes;
    int sheet = 0;
    auto sendPage = [&](int pageNo) {
      DrawPage(pageNo, printer->Canvas(), false, false);
      DoSendingToPrinter(pageNo, rppsProceeding);
      // A new page is started between sheets but not after the last, which would add a blank one:
      // 6 sheets take 5 calls.
      if (++sheet < sheets) printer->NewPage();
    };
    if (collate) {
      for (int pass = 0; pass < passes; ++pass)
        for (int page = first; page <= last; ++page) sendPage(page);
    } else {
      for (int page = first; page <= last; ++page)
        for (int pass = 0; pass < passes; ++pass) sendPage(page);
    }
    job.Finish();
  }
  // Raised once the block has closed, so the job is over and Copies restored when the handler
  // runs. An exception from a page skips it.
  DoSendingToPrinter(0, rppsFinished);
}

// ------------------------------------------------------------------------------------ the component

TK_PROPERTIES(TCustomRPPrint, TK_PROPERTY(PreviewCorrection, PreviewCorrection, PreviewCorrection),
              TK_PROPERTY(OnPrintComponent, OnPrintComponent, OnPrintComponent),
              TK_PROPERTY(TransparentBackground, TransparentBackground, SetTransparentBackground,
                          TK_DEFAULT(false)),
              TK_PROPERTY(ColorMode, ColorMode, SetColorMode, TK_DEFAULT(rpcmPrinterColor)))

TCustomRPPrint::TCustomRPPrint(TComponent* owner) : TComponent(owner) {}

// The base class makes no control, which is why the members of TCustomRPPrint test FPrintControl
// before using it.
void TCustomRPPrint::InitPrintControl() {
  FPrintControl = CreatePrintControl();
  if (!FPrintControl) return;
  FPrintControl->RPPrint = this;
  // The control never gets a window: nothing of it is shown, and pagination measures on the printer.
  SetColorMode(rpcmPrinterColor);
}

void TCustomRPPrint::Loaded() {
  TComponent::Loaded();
  UpdatePaletteInfo();
}

void TCustomRPPrint::UpdatePaletteInfo() {
  if (FPrintControl) FPrintControl->UpdatePaletteInfo();
}

int TCustomRPPrint::GetPagesCount() { return FPrintControl ? FPrintControl->PrintData()->Pages.Count() : 0; }

bool TCustomRPPrint::TransparentBackground() const {
  return FPrintControl && FPrintControl->PrintData()->TransparentBackground;
}

// The value lives in the control's data, not in the component, so without a control it is dropped
// and the getter goes on answering false.
void TCustomRPPrint::SetTransparentBackground(bool value) {
  if (FPrintControl) FPrintControl->PrintData()->TransparentBackground = value;
}

TRPColorMode TCustomRPPrint::ColorMode() const {
  return FPrintControl ? FPrintControl->PrintData()->ColorMode : rpcmPrinterColor;
}

void TCustomRPPrint::SetColorMode(TRPColorMode value) {
  if (FPrintControl) FPrintControl->PrintData()->ColorMode = value;
}

namespace {
// Stored test of the four margins, which are declared without a default value, unlike the header
// and footer positions.
bool AlwaysStored(TObject*) { return true; }
}  // namespace

TK_PROPERTIES(TRPPrint, TK_PROPERTY(ClipMargins, ClipMargins, ClipMargins, TK_DEFAULT(false)),
              TK_PROPERTY(MirrorMargins, MirrorMargins, SetMirrorMargins, TK_DEFAULT(false)),
              TK_PROPERTY(LeftMarginMM, LeftMarginMM, SetLeftMarginMM, TPropStored{&AlwaysStored, true}),
              TK_PROPERTY(RightMarginMM, RightMarginMM, SetRightMarginMM, TPropStored{&AlwaysStored, true}),
              TK_PROPERTY(TopMarginMM, TopMarginMM, SetTopMarginMM, TPropStored{&AlwaysStored, true}),
              TK_PROPERTY(BottomMarginMM, BottomMarginMM, SetBottomMarginMM,
                          TPropStored{&AlwaysStored, true}),
              TK_PROPERTY(FooterYMM, FooterYMM, SetFooterYMM, TK_DEFAULT(10)),
              TK_PROPERTY(HeaderYMM, HeaderYMM, SetHeaderYMM, TK_DEFAULT(10)),
              TK_PROPERTY(OnFormatting, OnFormatting, OnFormatting),
              TK_PROPERTY(OnSendingToPrinter, OnSendingToPrinter, OnSendingToPrinter),
              TK_PROPERTY(OnPagePrepaint, OnPagePrepaint, OnPagePrepaint),
              TK_PROPERTY(OnPagePostpaint, OnPagePostpaint, OnPagePostpaint))

TRPPrint::TRPPrint(TComponent* owner) : TCustomRPPrint(owner) {
  // Must come first: the margin setters write straight into the control without testing for null.
  InitPrintControl();
  SetLeftMarginMM(20);
  SetRightMarginMM(20);
  SetTopMarginMM(20);
  SetBottomMarginMM(20);
}

TCustomPrintableRP* TRPPrint::CreatePrintControl() { return Create<TPrintableRP>(this); }

static TPrintableRPData* PrintableOf(const TRPPrint* print) {
  return static_cast<TPrintableRPData*>(print->Printable()->PrintData());
}

Longint TRPPrint::HeaderYMM() const { return PrintableOf(this)->HeaderYMM; }
void TRPPrint::SetHeaderYMM(Longint value) { PrintableOf(this)->HeaderYMM = value; }
Longint TRPPrint::FooterYMM() const { return PrintableOf(this)->FooterYMM; }
void TRPPrint::SetFooterYMM(Longint value) { PrintableOf(this)->FooterYMM = value; }

// The source must not be null. Calling again with the same viewer shares its items and copies its
// look afresh, without registering a second notification.
void TRPPrint::AssignSource(TCustomRichPane* source) {
  TCustomPrintableRP* control = PrintControl();
  TCustomMainPtblRPData* data = control->PrintData();
  data->ResetSharedItems(source->RPData());
  if (FSource != source) {
    if (FSource) FSource->RemoveFreeNotification(this);
    FSource = source;
    // The notification is what tells this component that the viewer is going, so that the shared
    // items can be let go of.
    source->FreeNotification(this);
  }
  // The property changes below must format nothing.
  data->State |= rpstFormatting;
  ScopeGuard done([&] { data->State &= ~rpstFormatting; });
  control->SetLeftMargin(source->LeftMargin());
  control->SetRightMargin(source->RightMargin());
  control->SetTopMargin(0);
  control->SetBottomMargin(0);
  // The viewer's vertical margins are kept in the data, while the control's own stay at zero.
  data->SourceTopMargin = source->TopMargin();
  data->SourceBottomMargin = source->BottomMargin();
  control->SetStyle(source->Style());
  control->SetDoInPaletteMode(source->DoInPaletteMode());
  control->SetBackgroundBitmap(source->BackgroundBitmap());
  control->SetBackgroundStyle(source->BackgroundStyle());
  control->SetColor(source->Color());
  control->SetBiDiMode(source->BiDiMode());
}

int TRPPrint::FormatPages() {
  const int count = PrintControl()->FormatPages();
  // Runs after pagination because the breaks are made from the new pages.
  ShowSoftPageBreaks();
  return count;
}

void TRPPrint::ShowSoftPageBreaks() {
  if (!FSource) return;
  TRichPaneRPData* shown = FSource->RPData();
  // Remembered before the overwrite: a viewer that loses its last break needs a repaint just as
  // one that gains some.
  const bool had = !shown->SoftPageBreaks.empty();
  shown->SoftPageBreaks = PrintControl()->PrintData()->MakeSoftPageBreaks();
  if ((had || !shown->SoftPageBreaks.empty()) && FSource->HandleAllocated()) FSource->Invalidate();
}

void TRPPrint::Print(const AnsiString& title, int copies, bool collate) {
  // Sends the pages as they stand; nothing is paginated here, so FormatPages has to come before.
  PrintControl()->Print(title, copies, collate);
}

}  // namespace tk
