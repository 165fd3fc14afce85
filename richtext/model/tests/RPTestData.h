// A root document for tests: it answers the control's options, style sheet and page-break rule itself.
#pragma once

#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Owned.h"

namespace tk::test {

class TTestRPData : public TCustomRPData {
 public:
  TRPOptions Options;
  TRPStyle* Style = nullptr;  // borrowed
  bool PageBreaks = true;
  Word Flags = 0;

  TRPOptions GetOptions() override { return Options; }
  // The document keeps its own marker list, as a control's root document does.
  TOwned<TRPMarkerList> Markers;
  TRPMarkerList* GetMarkers(bool allowCreate) override {
    if (!Markers && allowCreate) Markers.reset(Create<TRPMarkerList>());
    return Markers.get();
  }
  void DestroyMarkers() override { Markers.reset(); }
  void SetOptions(TRPOptions value) override { Options = value; }
  TRPStyle* GetRPStyle() override { return Style; }
  bool PageBreaksAllowed() override { return PageBreaks; }
  Word GetFlags() override { return Flags; }
  void SetFlags(Word value) override { Flags = value; }
};

// A style sheet and a document that uses it.
struct TDocFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TTestRPData> Doc{MakeDoc(Style.get())};

  static TTestRPData* MakeDoc(TRPStyle* style) {
    auto* d = Create<TTestRPData>();
    d->Style = style;
    return d;
  }
};

}  // namespace tk::test
