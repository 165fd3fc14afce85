// The font metrics caches that formatting measures with: one slot per text style, filled on first use with
// the style's metrics, vertical shift, the size of "-" and a measurer in the style's font. The Windows
// build fills them from device contexts (two strategies); the fixed-width cache makes layout exact in
// tests and in the host build.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "richtext/model/CharPlacement.h"
#include "richtext/model/TextMeasurer.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class IRPCharPlacer;
class TCanvas;
class TCustomRPData;
class TRPStyle;

// The fields of a TEXTMETRIC that layout uses.
struct TRPFontMetrics {
  Longint Height = 0;
  Longint Ascent = 0;
  Longint Descent = 0;
  Longint InternalLeading = 0;
  Longint ExternalLeading = 0;
};

class TRPFontInfoCacheItem {
 public:
  virtual ~TRPFontInfoCacheItem() = default;

  TRPBiDiMode BiDiMode = rpbdUnspecified;  // the direction applied
  TCanvas* Canvas = nullptr;               // the canvas that holds the style's font (Windows)
  TRPFontMetrics Metrics;
  TFontInfo* TextStyle = nullptr;
  Longint VerticalShift = 0;  // tmHeight × VShift ÷ 100
  TRPTextSize HyphenSize;     // "-" in the style's font

  // Measures in the style's font.
  virtual IRPTextMeasurer& Measurer() = 0;
  // Places bidirectional text in the style's font (GetCharacterPlacement, or the fixed-width placer of the
  // test fonts); nil where nothing places it.
  virtual IRPCharPlacer* CharPlacer() { return nullptr; }
};

class TRPFontInfoCache : public TObject {
  TK_CLASS(TRPFontInfoCache)

  // One empty slot per text style of the sheet, and one for the placeholder of bad style numbers.
  TRPFontInfoCache(TCustomRPData* owner, TRPStyle* style, TCanvas* canvas, bool canUseCustomPPI);

  TCanvas* Canvas;  // borrowed
  TRPStyle* Style;  // borrowed
  bool CanUseCustomPPI;
  TCustomRPData* Owner;                           // the document that frees the cache
  TRPBiDiMode CurrentBiDiMode = rpbdUnspecified;  // set by the caller before each request
  Longint LastTextStyle = -1;                     // set by the caller before each request

  virtual TRPFontInfoCacheItem* GetItem(Longint styleNo) = 0;
  virtual void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }

 protected:
  // The slot of a style number; numbers outside the sheet share the placeholder's slot.
  std::unique_ptr<TRPFontInfoCacheItem>& Slot(Longint styleNo);
  // The style a number stands for (the placeholder outside the sheet).
  TFontInfo* StyleOf(Longint styleNo);
  std::vector<std::unique_ptr<TRPFontInfoCacheItem>> FItems;
};

// A font of the fixed-width cache: every character CharWidth pixels wide unless listed in Widths.
struct TRPFixedFont {
  Longint CharWidth = 10;
  Longint Ascent = 12;
  Longint Descent = 4;
  Longint ExternalLeading = 0;
  std::map<WideChar, Longint> Widths;
};

// Metrics without a device: a style's font is Fonts[styleNo] when given, else derived from its Size
// (characters Size pixels wide, ascent 6/5 and descent 2/5 of it).
class TRPFixedFontInfoCache : public TRPFontInfoCache {
  TK_CLASS(TRPFixedFontInfoCache)

  TRPFixedFontInfoCache(TCustomRPData* owner, TRPStyle* style, const std::map<Longint, TRPFixedFont>* fonts);

  TRPFontInfoCacheItem* GetItem(Longint styleNo) override;
  static TRPFixedFont DefaultFont(const TFontInfo& style);

 private:
  const std::map<Longint, TRPFixedFont>* FFonts;  // borrowed, may be nil
};

// The cache a document makes when it has none of its own: on Windows the device-context caches
// (TRPFontInfoCacheFast with fast formatting on NT, else TRPFontInfoCacheLowResource), in the host build
// the fixed-width one.
TRPFontInfoCache* CreateDefaultFontInfoCache(TCustomRPData* owner, TRPStyle* style, TCanvas* canvas,
                                             bool canUseCustomPPI, bool fastFormatting);

}  // namespace tk
