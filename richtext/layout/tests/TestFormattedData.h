// A formatted root document for tests: it answers the host's margins, area, options and flags itself and
// measures with the fixed-width font cache, so layouts are exact.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include "richtext/layout/FormattedData.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Owned.h"

namespace tk::test {

class TTestFormattedData : public TCustomRPFormattedData {
 public:
  TRPOptions Options;
  TRPStyle* Style = nullptr;  // borrowed
  Word Flags = 0;
  Longint LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  Longint MinTextWidth = 0, MaxTextWidth = 0;
  Longint AreaWidth = 100, AreaHeight = 100;
  Longint VOffs = 0;
  std::map<Longint, TRPFixedFont> Fonts;  // fonts of the cache; others follow the style's size
  int SizeReports = 0;
  std::vector<TRect> Invalidated;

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
  Word GetFlags() override { return Flags; }
  void SetFlags(Word value) override { Flags = value; }
  Longint GetLeftMargin() override { return LeftMargin; }
  Longint GetRightMargin() override { return RightMargin; }
  Longint GetTopMargin() override { return TopMargin; }
  Longint GetBottomMargin() override { return BottomMargin; }
  Longint GetMinTextWidth() override { return MinTextWidth; }
  Longint GetMaxTextWidth() override { return MaxTextWidth; }
  Longint GetAreaWidth() override { return AreaWidth; }
  Longint GetAreaHeight() override { return AreaHeight; }
  Longint GetVOffs() override { return VOffs; }
  void SetDocumentAreaSize(Longint, Longint, bool) override { ++SizeReports; }
  TCanvas* GetCanvas() override { return nullptr; }
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas*) override {
    return Create<TRPFixedFontInfoCache>(owner, Style, &Fonts);
  }
  void InvalidateRect(const TRect& rect, bool) override { Invalidated.push_back(rect); }
};

// What a test compares of a draw item.
struct DrawRun {
  Longint ItemNo, CharOffset, Length, Left, Top, Width;
  bool StartsLine;
  friend bool operator==(const DrawRun&, const DrawRun&) = default;
  friend std::ostream& operator<<(std::ostream& os, const DrawRun& r) {
    return os << "{item " << r.ItemNo << ", chars " << r.CharOffset << "+" << r.Length << ", x " << r.Left
              << ", y " << r.Top << ", w " << r.Width << (r.StartsLine ? ", line" : "") << "}";
  }
};

inline std::vector<DrawRun> Runs(const TCustomRPFormattedData& d) {
  std::vector<DrawRun> r;
  for (int i = 0; i < d.DrawItems.Count(); ++i) {
    const TRPDrawLineInfo* x = d.DrawItems[i];
    r.push_back({x->ItemNo, x->CharOffset, x->Length, x->Left, x->Top, x->Width, x->StartsLine != 0});
  }
  return r;
}

// A style sheet with one text style (10 pixels a character, ascent 12, descent 4) and one paragraph
// style, and a document of the given width.
struct TFormatFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TTestFormattedData> Doc{MakeDoc(Style.get())};

  static TTestFormattedData* MakeDoc(TRPStyle* style) {
    auto* d = Create<TTestFormattedData>();
    d->Style = style;
    return d;
  }
  void Format() {
    Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  }
};

}  // namespace tk::test
