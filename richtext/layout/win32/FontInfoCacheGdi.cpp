// The device-context font caches and the choice between them.
#include "richtext/layout/win32/FontInfoCacheGdi.h"

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

// Serves text measuring with one lazily built item per text style, holding a measurer, a character
// placer and font metrics. Both GetItem versions fill a new item in the same order: style and
// direction first, then Apply to select the font, then ReadMetrics from that selection. The fast
// cache keeps each style selected in a device context of its own, while the low-resource cache
// shares one canvas and selects again when the style or direction changes.
TK_IMPLEMENT_CLASS(TRPFontInfoCacheFast, TRPFontInfoCache)
TK_IMPLEMENT_CLASS(TRPFontInfoCacheLowResource, TRPFontInfoCache)

namespace {

class TGdiItem : public TRPFontInfoCacheItem {
 public:
  // The measurer and the placer take the handle here, so the canvas must already have its device
  // context.
  explicit TGdiItem(TCanvas* canvas) : measurer_(canvas->Handle()), placer_(canvas->Handle()) {
    Canvas = canvas;
  }
  IRPTextMeasurer& Measurer() override { return measurer_; }
  IRPCharPlacer* CharPlacer() override { return &placer_; }

  // Selects the style into the canvas: the canvas selects its font for the extent of "-", so raw
  // measuring on its device context sees the style's font afterwards.
  void Apply(bool canUseCustomPPI) {
    TextStyle->Apply(Canvas, BiDiMode, canUseCustomPPI);
    const TSize hyphen = Canvas->TextExtent(AnsiString("-"));
    HyphenSize = {hyphen.cx, hyphen.cy};
  }
  // Reads whatever font the device context has selected, so Apply must come first.
  void ReadMetrics() {
    TEXTMETRICA tm{};
    GetTextMetricsA(Canvas->Handle(), &tm);
    Metrics = {tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading};
    // VShift is a percentage of the font height: height 20 with VShift 50 gives 10. The product is
    // formed in 64 bits and clamped afterwards.
    VerticalShift = Clamp32(Int64{tm.tmHeight} * TextStyle->VShift / 100);
  }

 private:
  TRPGdiTextMeasurer measurer_;
  TRPGdiCharPlacer placer_;
};

// A style with a device context of its own, compatible with the cache's (the same resolution).
class TFastItem : public TGdiItem {
 public:
  TFastItem(HDC dc, TCanvas* canvas) : TGdiItem(canvas), FDc(dc), canvas_(canvas) {}
  ~TFastItem() override {
    // canvas_ is destroyed only after this body, so it must let go of the handle before the device
    // context is deleted.
    canvas_->SetHandle(nullptr);
    DeleteDC(FDc);
  }

  // Without a canvas the device context is compatible with the screen. SetHandle comes before the
  // item is built, because the item's constructor reads the handle.
  static std::unique_ptr<TFastItem> Make(TCanvas* compatible) {
    HDC dc = CreateCompatibleDC(compatible ? compatible->Handle() : nullptr);
    auto canvas = Own(Create<TCanvas>());
    canvas->SetHandle(dc);
    if (compatible) canvas->Font()->SetPixelsPerInch(compatible->Font()->PixelsPerInch());
    return std::make_unique<TFastItem>(dc, canvas.release());
  }

 private:
  HDC FDc;
  TOwned<TCanvas> canvas_;
};

}  // namespace

TRPFontInfoCacheItem* TRPFontInfoCacheFast::GetItem(Longint styleNo) {
  auto& slot = Slot(styleNo);
  if (!slot) {
    auto item = TFastItem::Make(Canvas);
    item->TextStyle = StyleOf(styleNo);
    item->BiDiMode = CurrentBiDiMode;
    item->Apply(CanUseCustomPPI);
    item->ReadMetrics();
    slot = std::move(item);
  } else if (slot->BiDiMode != CurrentBiDiMode) {
    slot->BiDiMode = CurrentBiDiMode;
    // The style's font is still selected in the item's own context, so only the direction is
    // applied and the metrics stay.
    slot->TextStyle->ApplyBiDiMode(slot->Canvas, CurrentBiDiMode);
  }
  return slot.get();
}

TRPFontInfoCacheLowResource::TRPFontInfoCacheLowResource(TCustomRPData* owner, TRPStyle* style,
                                                         TCanvas* canvas, bool canUseCustomPPI)
    : TRPFontInfoCache(owner, style, canvas, canUseCustomPPI) {
  if (!Canvas) {
    FOwnCanvas = Own(Create<TCanvas>());
    FOwnCanvas->SetHandle(CreateCompatibleDC(nullptr));
    Canvas = FOwnCanvas.get();
  }
}

TRPFontInfoCacheLowResource::~TRPFontInfoCacheLowResource() {
  // The items work on the canvas, so they go before its device context does.
  FItems.clear();
  if (FOwnCanvas) {
    HDC dc = FOwnCanvas->Handle();
    FOwnCanvas->SetHandle(nullptr);
    DeleteDC(dc);
  }
}

TRPFontInfoCacheItem* TRPFontInfoCacheLowResource::GetItem(Longint styleNo) {
  auto& slot = Slot(styleNo);
  if (!slot) {
    auto item = std::make_unique<TGdiItem>(Canvas);
    item->TextStyle = StyleOf(styleNo);
    item->BiDiMode = CurrentBiDiMode;
    item->Apply(CanUseCustomPPI);
    item->ReadMetrics();
    slot = std::move(item);
  } else if (styleNo != LastTextStyle || slot->BiDiMode != CurrentBiDiMode) {
    slot->BiDiMode = CurrentBiDiMode;
    // Another style may have been selected into the shared canvas since this item was built. The
    // metrics read then are kept.
    static_cast<TGdiItem*>(slot.get())->Apply(CanUseCustomPPI);
  }
  return slot.get();
}

// Fast formatting spends a device context on each style asked for to avoid selecting fonts again.
TRPFontInfoCache* CreateDefaultFontInfoCache(TCustomRPData* owner, TRPStyle* style, TCanvas* canvas,
                                             bool canUseCustomPPI, bool fastFormatting) {
  if (fastFormatting) return Create<TRPFontInfoCacheFast>(owner, style, canvas, canUseCustomPPI);
  return Create<TRPFontInfoCacheLowResource>(owner, style, canvas, canUseCustomPPI);
}

}  // namespace tk
