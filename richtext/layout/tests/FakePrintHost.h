// The printer side of a print control for host-build tests: fixed metrics, margins and the recorded
// formatting events, and a print document that measures with the fixed-width fonts.
#pragma once

#include <string>
#include <vector>

#include "richtext/layout/PrintableData.h"
#include "richtext/layout/tests/FakeViewerHost.h"

namespace tk::test {

// The printer side of a print control: fixed metrics, margins and the recorded formatting events.
class TFakePrintHost : public IRPPrintHost {
 public:
  TRPPrinterMetrics Metrics;
  bool HasPrinter = true;
  Longint Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Mirror = false;
  std::vector<std::string> Events;  // "page/step"

  bool OpenPrinterDevice(TRPPrinterMetrics& metrics, TCanvas*& canvas) override {
    canvas = nullptr;
    metrics = Metrics;
    return HasPrinter;
  }
  void ClosePrinterDevice(TCanvas*) override {}
  Longint LeftMarginMM() override { return Left; }
  Longint TopMarginMM() override { return Top; }
  Longint RightMarginMM() override { return Right; }
  Longint BottomMarginMM() override { return Bottom; }
  bool MirrorMargins() override { return Mirror; }
  void DoFormatting(int page, TRPPrintingStep step) override {
    static const char* const names[] = {"start", "proceed", "finish"};
    Events.push_back(std::to_string(page) + "/" + names[step]);
  }
};

class TFixedPrintData : public TPrintableRPData {
 public:
  using TPrintableRPData::TPrintableRPData;
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas*) override {
    return Create<TRPFixedFontInfoCache>(owner, GetRPStyle(), nullptr);
  }
};

// A source viewer's document and its print copy on the fake printer, at 96 dpi without margins (the
// print control keeps 5 pixels on each side).
struct TPrintDocuments {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TFakeHost SourceHost, PrintHost;
  TFakePrintHost Printer;
  TOwned<TRichPaneRPData> Source;
  TOwned<TFixedPrintData> Print;

  TPrintDocuments(Longint pageWidth, Longint pageHeight) {
    SourceHost.Style = PrintHost.Style = Style.get();
    PrintHost.Flags = 0x0166;
    Source.reset(Create<TFixedViewerData>(&SourceHost));
    Print.reset(Create<TFixedPrintData>(&PrintHost, &Printer));
    Printer.Metrics.PageWidth = Printer.Metrics.PhysWidth = pageWidth;
    Printer.Metrics.PageHeight = Printer.Metrics.PhysHeight = pageHeight;
  }
};

}  // namespace tk::test
