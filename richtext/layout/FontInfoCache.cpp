// The font cache base and the fixed-width cache.
#include "richtext/layout/FontInfoCache.h"

#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"

namespace tk {

// Serves layout measurements from per-style slots that are built on first request and reused until
// cleared. GetItem picks the slot, builds an item from a given font or one derived from the
// style's size, and stamps it with the caller's current direction. The item then measures and
// places text by character widths alone, without a canvas.
TK_IMPLEMENT_CLASS(TRPFontInfoCache, TObject)
TK_IMPLEMENT_CLASS(TRPFixedFontInfoCache, TRPFontInfoCache)

TRPFontInfoCache::TRPFontInfoCache(TCustomRPData* owner, TRPStyle* style, TCanvas* canvas,
                                   bool canUseCustomPPI)
    : Canvas(canvas), Style(style), CanUseCustomPPI(canUseCustomPPI), Owner(owner) {
  FItems.resize(static_cast<size_t>(style->TextStyles()->Count()) + 1);
}

// Frees the items but keeps the slots, so Count() and the placeholder's index stay the same. Item
// pointers handed out earlier dangle afterwards.
void TRPFontInfoCache::Clear() {
  for (auto& item : FItems) item.reset();
}

// With 3 styles there are 4 slots: numbers 0 to 2 get their own, while -1 and 3 both land in slot
// 3.
std::unique_ptr<TRPFontInfoCacheItem>& TRPFontInfoCache::Slot(Longint styleNo) {
  const Longint last = Count() - 1;
  return FItems[static_cast<size_t>(styleNo < 0 || styleNo >= last ? last : styleNo)];
}

TFontInfo* TRPFontInfoCache::StyleOf(Longint styleNo) { return Style->TextStyles()->GetItem(styleNo); }

namespace {

class TFixedItem : public TRPFontInfoCacheItem {
 public:
  explicit TFixedItem(const TRPFixedFont& font)
      : measurer_(font.CharWidth, std::max<Longint>(font.Ascent + font.Descent, 0)), placer_(measurer_) {
    measurer_.Widths = font.Widths;
  }
  IRPTextMeasurer& Measurer() override { return measurer_; }
  IRPCharPlacer* CharPlacer() override {
    placer_.RightToLeft = BiDiMode == rpbdRightToLeft;
    return &placer_;
  }

 private:
  TRPFixedWidthMeasurer measurer_;
  TRPFixedWidthPlacer placer_;
};

}  // namespace

TRPFixedFontInfoCache::TRPFixedFontInfoCache(TCustomRPData* owner, TRPStyle* style,
                                             const std::map<Longint, TRPFixedFont>* fonts)
    : TRPFontInfoCache(owner, style, nullptr, false), FFonts(fonts) {}

// Size 10 gives width 10, ascent 12 and descent 4; a zero or negative size counts as 1.
TRPFixedFont TRPFixedFontInfoCache::DefaultFont(const TFontInfo& style) {
  TRPFixedFont f;
  const Longint size = std::clamp<Longint>(style.Size, 1, 1000);
  f.CharWidth = size;
  f.Ascent = size * 6 / 5;
  f.Descent = size * 2 / 5;
  return f;
}

TRPFontInfoCacheItem* TRPFixedFontInfoCache::GetItem(Longint styleNo) {
  auto& slot = Slot(styleNo);
  if (!slot) {
    TFontInfo* style = StyleOf(styleNo);
    TRPFixedFont font = DefaultFont(*style);
    if (FFonts)
      if (auto given = FFonts->find(styleNo); given != FFonts->end()) font = given->second;
    auto item = std::make_unique<TFixedItem>(font);
    item->TextStyle = style;
    item->BiDiMode = CurrentBiDiMode;
    item->Metrics = {font.Ascent + font.Descent, font.Ascent, font.Descent, 0, font.ExternalLeading};
    // Height 16 with VShift 50 gives 8; the product is taken in 64 bits so it cannot overflow
    // before the division.
    item->VerticalShift = Clamp32(Int64{item->Metrics.Height} * style->VShift / 100);
    item->HyphenSize = item->Measurer().ExtentA("-");
    slot = std::move(item);
  }
  // A reused item may carry the direction of an earlier request, and CharPlacer reads it on each
  // call.
  slot->BiDiMode = CurrentBiDiMode;
  return slot.get();
}

}  // namespace tk
