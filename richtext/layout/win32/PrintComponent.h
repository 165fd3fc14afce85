// The print component: TRPPrint prints the document of a viewer on the process's printer through a hidden
// print control (TPrintableRP), whose document is a print copy of the viewer's that lays the items out at
// the printer's resolution and cuts them into pages with margins given in millimetres.
#pragma once

#include "richtext/layout/PrintableData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/ControlItemInfo.h"

namespace tk {

TK_ENUM_INFO(TRPColorMode, rpcmColor, rpcmPrinterColor, rpcmGrayScale, rpcmBlackAndWhite, rpcmBlackOnWhite)

class TBitmap;
class TControl;
class TCustomRPPrint;
class TRPPrint;

// OnFormatting and OnSendingToPrinter: Sender is the print control.
using TRPPrintingEvent = TMethodPtr<void(TCustomRichPane* sender, int pageCompleted, TRPPrintingStep step)>;
// OnPagePrepaint and OnPagePostpaint, before and after the content of a page.
using TRPPagePrepaintEvent = TMethodPtr<void(TRPPrint* sender, int pageNo, TCanvas* canvas, bool preview,
                                             TRect& pageRect, TRect& printAreaRect)>;
// A printed hosted control asks for its picture.
using TRPPrintComponentEvent =
    TMethodPtr<void(TCustomRPPrint* sender, TControl* printMe, TBitmap*& componentImage)>;

class TCustomPrintableRP : public TCustomRichPane, public IRPPrintHost, public IRPControlImageSource {
  TK_CLASS(TCustomPrintableRP)

  explicit TCustomPrintableRP(TComponent* owner);

  TCustomRPPrint* RPPrint = nullptr;  // the owning component (back reference)

  TCustomMainPtblRPData* PrintData();
  // Paginates; answers the page count.
  int FormatPages();
  void Print(const AnsiString& title, int copies, bool collate);
  // Sends pages first..last to the printer; copies below 1 print once. A failed page aborts the job and
  // puts the printer's Copies back before the error goes on.
  void PrintPages(int first, int last, const AnsiString& title, int copies, bool collate);
  void DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction);
  void DoSendingToPrinter(int pageCompleted, TRPPrintingStep step);
  using TCustomRichPane::UpdatePaletteInfo;
  // Printed fonts are never sized from the style sheet's own resolution.
  virtual bool CanUseCustomPPI() { return false; }

  bool OpenPrinterDevice(TRPPrinterMetrics& metrics, TCanvas*& canvas) override;
  void ClosePrinterDevice(TCanvas* canvas) override;
  Longint LeftMarginMM() override { return 0; }
  Longint TopMarginMM() override { return 0; }
  Longint RightMarginMM() override { return 0; }
  Longint BottomMarginMM() override { return 0; }
  bool MirrorMargins() override { return false; }
  void DoFormatting(int pageCompleted, TRPPrintingStep step) override;
  void DoPagePaint(bool post, int pageNo, TCanvas* canvas, TRect& pageRect, TRect& printAreaRect) override;
  bool ClipMargins() override;
  // The viewer's handling, then whether the printed part begins under a list it continues and ends inside
  // a paragraph.
  void ApplyLayoutInfo(TRPLayoutInfo* layout) override;
  // A printed hosted control's picture from the component's OnPrintComponent; nil when it gives none.
  TBitmap* GetControlPrintImage(TComponent* control) override;

 protected:
  TRichPaneRPData* CreateRPData() override;
  TClass GetDataClass() override;
};

class TPrintableRP : public TCustomPrintableRP {
  TK_CLASS(TPrintableRP)

  explicit TPrintableRP(TComponent* owner) : TCustomPrintableRP(owner) {}

  bool Mirror = false;
  Longint LeftMM = 20, TopMM = 20, RightMM = 20, BottomMM = 20;

  Longint LeftMarginMM() override { return LeftMM; }
  Longint TopMarginMM() override { return TopMM; }
  Longint RightMarginMM() override { return RightMM; }
  Longint BottomMarginMM() override { return BottomMM; }
  bool MirrorMargins() override { return Mirror; }
};

class TCustomRPPrint : public TComponent {
  TK_CLASS(TCustomRPPrint)
  TK_PUBLISHED_PROPERTIES

  explicit TCustomRPPrint(TComponent* owner);

  bool PreviewCorrection = true;  // kept for forms; printing draws every page without preview
  TRPPrintComponentEvent OnPrintComponent;

  TCustomPrintableRP* PrintControl() const { return FPrintControl; }
  int GetPagesCount();
  void UpdatePaletteInfo();

  bool TransparentBackground() const;
  void SetTransparentBackground(bool value);
  TRPColorMode ColorMode() const;
  void SetColorMode(TRPColorMode value);

 protected:
  // Makes the print control; the base has none.
  virtual TCustomPrintableRP* CreatePrintControl() { return nullptr; }
  // The constructor of the most derived class makes the control (a virtual call from the base's would not
  // reach it).
  void InitPrintControl();
  void Loaded() override;

 private:
  TCustomPrintableRP* FPrintControl = nullptr;  // owned by this component
};

class TRPPrint : public TCustomRPPrint {
  TK_CLASS(TRPPrint)
  TK_PUBLISHED_PROPERTIES

  explicit TRPPrint(TComponent* owner);

  bool ClipMargins = false;
  TRPPrintingEvent OnFormatting;
  TRPPrintingEvent OnSendingToPrinter;
  TRPPagePrepaintEvent OnPagePrepaint;
  TRPPagePrepaintEvent OnPagePostpaint;

  // Shows Source's document with Source's look in the print control.
  void AssignSource(TCustomRichPane* source);
  int FormatPages();
  void Print(const AnsiString& title, int copies, bool collate);

  TPrintableRP* Printable() const { return static_cast<TPrintableRP*>(PrintControl()); }
  bool MirrorMargins() const { return Printable()->Mirror; }
  void SetMirrorMargins(bool value) { Printable()->Mirror = value; }
  Longint LeftMarginMM() const { return Printable()->LeftMM; }
  void SetLeftMarginMM(Longint value) { Printable()->LeftMM = value; }
  Longint RightMarginMM() const { return Printable()->RightMM; }
  void SetRightMarginMM(Longint value) { Printable()->RightMM = value; }
  Longint TopMarginMM() const { return Printable()->TopMM; }
  void SetTopMarginMM(Longint value) { Printable()->TopMM = value; }
  Longint BottomMarginMM() const { return Printable()->BottomMM; }
  void SetBottomMarginMM(Longint value) { Printable()->BottomMM = value; }
  Longint HeaderYMM() const;
  void SetHeaderYMM(Longint value);
  Longint FooterYMM() const;
  void SetFooterYMM(Longint value);

 protected:
  TCustomPrintableRP* CreatePrintControl() override;

  // ---- the source viewer: its automatic page breaks, and its going
  // The viewer of the last AssignSource learns where the pages of each pagination begin. The print
  // control shares its items: when it goes, they and the pages are forgotten.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomRichPane* FSource = nullptr;  // borrowed: the viewer given to AssignSource, until it goes
  void ShowSoftPageBreaks();
  // ---- end of the source viewer
};

}  // namespace tk
