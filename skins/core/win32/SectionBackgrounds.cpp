// The background of a skin section's state.
#include "skins/core/win32/SectionBackgrounds.h"

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/GradientPainting.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/PatternPainting.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

namespace {

constexpr int kWholeTilesMode = 10;

// The three background painters differ in a few rules only.
enum class TVariant {
  Plain,  // PaintSectionBackground
  Ex,     // PaintSectionBackgroundEx
  Alpha,  // PaintSectionBackgroundAlpha
};

// What one state of a section paints, resolved from the model once per call.
struct TLayers {
  TColor Color = 0;
  int Transparency = 0;  // 0..100
  int ImagePercent = 0;
  int GradientPercent = 0;
  const TsGradArray* Gradient = nullptr;  // with a gradient percentage
  const TsMaskData* Item = nullptr;       // the pattern: an item,
  TGraphic* Picture = nullptr;            // else a picture of the pattern array
  int OverlayIndex = -1;  // in the normal state, the pattern item whose whole masked tiles go on top
};

struct TPainting {
  TVariant Variant = TVariant::Plain;
  TLayers Layers;
  TsBackgroundCache Behind;  // what lies behind, in the coordinates of the bitmap painted
};

TLayers ReadLayers(const TsSkinModel& model, int sectionIndex, const AnsiString& sectionName, bool hot,
                   int patternIndex, int hotPatternIndex, TColor customColor) {
  const TsGeneralData& section = model.GeneralData()[size_t(sectionIndex)];
  const std::string_view name = sectionName.empty() ? std::string_view(section.SectionName) : sectionName;
  const TsGenState& values = section.Props[hot ? 1 : 0];
  const std::string_view patternKey = hot ? "HOTPATTERN" : "PATTERN";
  TLayers l;
  l.Color = ColorToRGB(values.Color);
  l.Transparency = std::clamp<int>(values.Transparency, 0, 100);
  if (l.Transparency != 100) {
    l.ImagePercent = std::max<int>(0, values.ImagePercent);
    l.GradientPercent = std::max<int>(0, values.GradientPercent);
  }
  // The caller's pattern, else the section's own, else one inherited from its parents. One given or the
  // section's own is a pattern layer only without mask rows; masked whole tiles go on top instead.
  int index = hot ? hotPatternIndex : patternIndex;
  if (!hot && index < 0) index = section.TextureIndex;
  const bool lookedUp = hot ? index == -1 : index < 0;
  if (lookedUp) index = model.GetMaskIndexInherited(sectionIndex, name, patternKey);
  if (!hot) l.OverlayIndex = index;
  if (l.ImagePercent > 0) {
    const TsMaskData* item = model.MaskOrNil(index);
    if (item && (lookedUp || item->MaskKind == 0)) l.Item = item;
    if (!l.Item) {
      const int picture = model.GetPatternIndex(sectionIndex, name, patternKey);
      if (picture >= 0 && picture < static_cast<int>(model.Patterns().size()))
        l.Picture = model.Patterns()[size_t(picture)].Image;
    }
  }
  if (l.GradientPercent > 0) l.Gradient = &*values.GradientArray;
  if (customColor != clFuchsia) {
    l.Color = ColorToRGB(customColor);
    l.Transparency = 0;
  }
  return l;
}

void PaintGradientOrColor(TBitmap* target, const TRect& area, const TLayers& l) {
  if (l.Gradient && !l.Gradient->empty())
    PaintGradient(target, area, *l.Gradient, 0);
  else
    FillRectWithAlpha(target, area, l.Color, 0xFF);
}

// The gradient and a tiled pattern item that together make the whole, in one pass; false when the layers
// are not of that kind.
bool PaintTexturedGradient(TBitmap* target, const TRect& area, const TPainting& p) {
  const TLayers& l = p.Layers;
  if (l.ImagePercent + l.GradientPercent != 100 || l.GradientPercent < 1 || l.GradientPercent > 99)
    return false;
  if (!l.Item || l.Item->DrawMode != 0 || !l.Gradient || l.Gradient->empty() || (*l.Gradient)[0].Mode >= 2)
    return false;
  TBitmap* image = MaskSourceBitmap(*l.Item);
  const int w = MaskStateWidth(*l.Item), h = MaskStateHeight(*l.Item);
  if (!image || w <= 0 || h <= 0) return false;
  // Skins drawn with alpha keep the section opaque while it is more solid than not.
  const Byte alpha = p.Variant == TVariant::Alpha && l.Transparency >= 50 ? 0 : 0xFF;
  const TRect tile{l.Item->SrcRect.Left, l.Item->SrcRect.Top, l.Item->SrcRect.Left + w,
                   l.Item->SrcRect.Top + h};
  PaintGradientTextured(target, area, *l.Gradient, image, tile, l.ImagePercent * 255 / 100, alpha);
  return true;
}

// The pattern layer; false when the section has no pattern to paint.
bool PaintPatternLayer(TBitmap* target, const TRect& area, const TPainting& p) {
  const TLayers& l = p.Layers;
  TRect rest = area;
  if (l.Picture) {
    PaintPattern(target->Canvas(), rest, l.Picture, 0, nullptr);
  } else if (l.Item && l.Item->MaskKind > 0 &&
             (l.Item->DrawMode == 0 || l.Item->DrawMode == kWholeTilesMode)) {
    PaintPatternMasked(target, area, p.Behind, l.Item->DrawMode, *l.Item);
    rest = TRect{};
  } else if (l.Item && l.Item->MaskKind == 0) {
    PaintPattern(target->Canvas(), rest, nullptr, l.Item->DrawMode, l.Item);
  }
  if (!IsRectEmpty(rest)) FillRectWithAlpha(target, rest, l.Color, 0xFF);
  return l.Picture || l.Item;
}

// The colour fill for skins drawn with alpha: the transparency becomes the pixels' alpha.
void FillColorAlpha(TBitmap* target, const TRect& area, const TLayers& l) {
  const int t = l.Transparency, alpha = (100 - t) * 255 / 100;
  const Cardinal corner = ReadPixel32(target, area.Left, area.Top);
  if (corner == 0) return FillRectWithAlpha(target, area, l.Color, Byte(alpha));
  if (t == 0) return FillRectWithAlpha(target, area, l.Color, 0xFF);
  if (t < 100)
    return BlendRectWithColorAlpha(target, area, l.Color, 100 - t, Byte(std::max<int>(corner >> 24, alpha)));
  const Cardinal color = SwapRB(Cardinal(l.Color)) & 0xFFFFFF;
  for (Longint y = area.Top; y < area.Bottom; ++y)
    for (Longint x = area.Left; x < area.Right; ++x)
      WritePixel32(target, int(x), int(y), (ReadPixel32(target, int(x), int(y)) & 0xFF000000u) | color);
}

// A state without percentages: its colour, or what stands for the background where that shows through.
void FillColor(TBitmap* target, const TRect& area, const TPainting& p) {
  const TLayers& l = p.Layers;
  const TsBackgroundCache& behind = p.Behind;
  const int t = l.Transparency;
  TColor color = l.Color;
  if (p.Variant == TVariant::Alpha) return FillColorAlpha(target, area, l);
  if (p.Variant == TVariant::Ex && !behind.Ready && t == 100) color = ColorToRGB(behind.Color);
  // Transparency is the share of the background, as in the blend over a cache.
  if (p.Variant == TVariant::Plain && !behind.Ready && t != 0 && t != 100 && behind.Color != clFuchsia)
    color = MixColors(ColorToRGB(behind.Color), l.Color, t / 100.0);
  FillRectWithAlpha(target, area, color, 0xFF);
}

// Colour, gradient and pattern of one state in `area` of `target`.
void PaintLayers(TBitmap* target, const TRect& area, const TPainting& p) {
  const TLayers& l = p.Layers;
  if (PaintTexturedGradient(target, area, p)) return;
  const bool patterned = l.ImagePercent > 0 && PaintPatternLayer(target, area, p);
  if (l.ImagePercent > 0 && !patterned) FillRectWithAlpha(target, area, l.Color, 0xFF);
  if (l.GradientPercent > 0 && patterned) {
    const int w = area.Right - area.Left, h = area.Bottom - area.Top;
    TScratchBmp32 gradient(w, h);
    PaintGradientOrColor(gradient.get(), TRect{0, 0, w, h}, l);
    BlendRectConstAlpha(target, gradient.get(), std::clamp(l.ImagePercent * 255 / 100, 0, 255),
                        TRect{0, 0, w, h}, TPoint{area.Left, area.Top});
  } else if (l.GradientPercent > 0) {
    PaintGradientOrColor(target, area, l);
  }
  const int sum = l.ImagePercent + l.GradientPercent;
  if (sum == 0)
    FillColor(target, area, p);
  else if (sum < 100)
    BlendRectWithColor(target, LastPixels(area), sum, l.Color);
}

// `r` of `bmp` takes what lies behind it: the cache's pixels, or its colour.
void PaintBehind(TBitmap* bmp, const TRect& r, const TsBackgroundCache& behind) {
  if (!behind.Ready || !behind.Bitmap) return FillRectWithAlpha(bmp, r, ColorToRGB(behind.Color), 0xFF);
  if (behind.Bitmap == bmp && behind.X == 0 && behind.Y == 0) return;  // already there
  BitBlt(bmp->Canvas()->Handle(), r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
         behind.Bitmap->Canvas()->Handle(), r.Left + behind.X, r.Top + behind.Y, SRCCOPY);
  GdiFlush();
}

// The layers laid over what lies behind by the state's transparency.
void Compose(TBitmap* bmp, const TRect& r, TPainting p, int blendWeight) {
  const TLayers& l = p.Layers;
  const TsBackgroundCache behind = p.Behind;
  const int t = l.Transparency;
  if ((!behind.Ready && behind.Color == clFuchsia) || t == 0) return PaintLayers(bmp, r, p);
  if (t == 100) {
    if (behind.Ready && behind.Bitmap) return PaintBehind(bmp, r, behind);
    return FillRectWithAlpha(bmp, r, ColorToRGB(behind.Color), 0xFF);
  }
  if (behind.Ready || l.ImagePercent > 0 || l.GradientPercent > 0) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    TScratchBmp32 layers(w, h);
    p.Behind = ShiftedCache(behind, TPoint{r.Left, r.Top});
    PaintLayers(layers.get(), TRect{0, 0, w, h}, p);
    PaintBehind(bmp, r, behind);
    BlendRectConstAlpha(bmp, layers.get(), blendWeight, TRect{0, 0, w, h}, TPoint{r.Left, r.Top});
    return;
  }
  FillRectWithAlpha(bmp, r, MixColors(ColorToRGB(behind.Color), l.Color, t / 100.0), 0xFF);
}

// The manager to paint with and `r` cut to the bitmap; false when there is nothing to paint.
bool Prepare(TsSkinManager*& manager, int sectionIndex, TBitmap* bmp, TRect& r) {
  if (!manager) manager = DefaultManager;
  if (!manager || !bmp || !manager->Model().IsValidSectionIndex(sectionIndex)) return false;
  r.Left = std::max<Longint>(r.Left, 0);
  r.Top = std::max<Longint>(r.Top, 0);
  r.Right = std::min<Longint>(r.Right, bmp->Width());
  r.Bottom = std::min<Longint>(r.Bottom, bmp->Height());
  return !IsRectEmpty(r);
}

bool IsHot(const TsSkinModel& model, int sectionIndex, int state) {
  return std::min<int>(state, model.GeneralData()[size_t(sectionIndex)].States - 1) > 0;
}

void PaintBackground(TVariant variant, int sectionIndex, const AnsiString& sectionName,
                     const TsBackgroundCache& cache, TColor customColor, int hotPatternIndex,
                     int patternIndex, TsSkinManager* manager, TBitmap* bmp, TPoint offset, TRect r,
                     bool hot) {
  if (!Prepare(manager, sectionIndex, bmp, r)) return;
  const TsSkinModel& model = manager->Model();
  TPainting p{variant,
              ReadLayers(model, sectionIndex, sectionName, hot, patternIndex, hotPatternIndex, customColor),
              ShiftedCache(cache, offset)};
  const int t = p.Layers.Transparency;
  Compose(bmp, r, p, variant == TVariant::Ex ? t * 255 / 100 : RoundHalfEven(t * 2.55));
  if (hot) return;
  // Whole masked tiles of the section's pattern go over the result.
  const int overlay = p.Layers.OverlayIndex == -1 ? hotPatternIndex : p.Layers.OverlayIndex;
  const TsMaskData* item = model.MaskOrNil(overlay);
  if (item && item->MaskKind > 0 && item->DrawMode == kWholeTilesMode)
    PaintPatternMasked(bmp, r, p.Behind, kWholeTilesMode, *item);
}

}  // namespace

void PaintSectionBackground(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                            TColor customColor, int hotPatternIndex, int patternIndex, TsSkinManager* manager,
                            TBitmap* bmp, TPoint offset, const TRect& r, int state) {
  if (!manager) manager = DefaultManager;
  if (!manager || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  PaintBackground(TVariant::Plain, sectionIndex, sectionName, cache, customColor, hotPatternIndex,
                  patternIndex, manager, bmp, offset, r, IsHot(manager->Model(), sectionIndex, state));
}

void PaintSectionBackgroundEx(int sectionIndex, int patternIndex, int hotPatternIndex, TsSkinManager* manager,
                              TBitmap* bmp, TPoint offset, const TRect& r, int hot,
                              const TsBackgroundCache& cache, const AnsiString& sectionName) {
  PaintBackground(TVariant::Ex, sectionIndex, sectionName, cache, clFuchsia, hotPatternIndex, patternIndex,
                  manager, bmp, offset, r, hot != 0);
}

void PaintSectionBackgroundAlpha(int sectionIndex, int state, const TRect& r, TColor customColor,
                                 TsSkinManager* manager, TBitmap* bmp) {
  TRect area = r;
  if (!Prepare(manager, sectionIndex, bmp, area)) return;
  const TsSkinModel& model = manager->Model();
  const TsBackgroundCache none{nullptr, 0, 0, clFuchsia, false};
  TPainting p{TVariant::Alpha,
              ReadLayers(model, sectionIndex, "", IsHot(model, sectionIndex, state), -1, -1, customColor),
              none};
  const bool whole =
      area.Left == 0 && area.Top == 0 && area.Right == bmp->Width() && area.Bottom == bmp->Height();
  if (p.Layers.Transparency == 100 && whole) return FillRectWithAlpha(bmp, area, 0, 0);
  PaintLayers(bmp, area, p);
}

}  // namespace tk
