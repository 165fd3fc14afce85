// Hue and saturation of a loaded skin: the master bitmap, the items' own images and every colour of the
// sections and of the skin-wide values go through one colour function.
#include "skins/core/win32/SkinRecolouring.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "skins/core/Gradients.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinSections.h"
#include "skins/core/win32/BitmapPlane.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"

namespace tk {

namespace {

// A colour that is not given (-1) stays so.
template <class Change>
void ChangeFontColors(std::array<Longint, 5>& colors, Change change) {
  for (Longint& c : colors)
    if (c != -1) c = change(c);
}

// The two colours of every whole stop of a gradient's text, five words "Color1;Color2;Percent;Mode;
// reserved" each, so that the painters parse turned colours. Words that are no colour stay as written; so
// does all past the stops a gradient may have (the load refuses it), walked once without a string per word.
template <class Change>
AnsiString ChangeGradientColors(std::string_view text, Change change) {
  const size_t words = size_t(std::count(text.begin(), text.end(), ';')) + 1;
  const size_t colourWords = std::min(words / 5, MaxGradientStops) * 5;
  AnsiString turned;
  turned.reserve(text.size());
  size_t at = 0;
  for (size_t i = 0; i < colourWords; ++i) {
    const size_t end = std::min(text.find(';', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    Longint color = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), color);
    if (i % 5 <= 1 && ec == std::errc() && ptr == word.data() + word.size() && color >= 0)
      turned += std::to_string(change(color));
    else
      turned += word;
    if (end < text.size()) turned += ';';
    at = end + 1;
  }
  if (at < text.size()) turned += text.substr(at);
  return turned;
}

// Each shared gradient text turned once, however many sections and states hold it.
template <class Change>
class TTurnedTexts {
 public:
  explicit TTurnedTexts(Change change) : FChange(change) {}
  void Turn(TsSharedText& text) {
    auto [at, isNew] = FTurned.try_emplace(text.Identity());
    if (isNew) at->second = ChangeGradientColors(*text, FChange);
    text = at->second;
  }

 private:
  Change FChange;
  std::unordered_map<const void*, TsSharedText> FTurned;
};

template <class Change>
void ChangeModelColors(TsSkinManager* manager, Change changeColor) {
  // Only colours of their own turn: a system colour's index, clNone or -1 (none given) would turn into
  // another index or a colour that was never meant.
  const auto change = [&](Longint c) { return Cardinal(c) >> 24 == 0 ? changeColor(c) : c; };
  TsSkinModel& model = manager->Model();
  TTurnedTexts texts(change);
  for (int i = 0; i < static_cast<int>(model.GeneralData().size()); ++i) {
    TsGeneralData& s = model.Section(i);
    s.Color = change(s.Color);
    s.HotColor = change(s.HotColor);
    s.GlowColor = change(s.GlowColor);
    s.HotGlowColor = change(s.HotGlowColor);
    ChangeFontColors(s.FontColor, change);
    ChangeFontColors(s.HotFontColor, change);
    texts.Turn(s.GradientData);
    texts.Turn(s.HotGradientData);
    for (TsGenState& state : s.Props) {
      state.Color = change(state.Color);
      state.GlowColor = change(state.GlowColor);
      ChangeFontColors(state.FontColor, change);
      texts.Turn(state.GradientData);
    }
  }
  TsSkinData& data = manager->CommonSkinData();
  data.Shadow1Color = change(data.Shadow1Color);
  data.BorderColor = change(data.BorderColor);
}

// The title buttons' images whose colours BIKEEPHUE keeps.
constexpr std::string_view kCloseButtons[] = {"BICONCLOSE", "SICONCLOSE"};
constexpr std::string_view kOtherButtons[] = {"BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP",
                                              "SICONMAX", "SICONMIN", "SICONNORM"};

std::vector<std::string_view> KeptButtons(int keepHue) {
  std::vector<std::string_view> names;
  if (keepHue == 0) return names;
  names.assign(std::begin(kCloseButtons), std::end(kCloseButtons));
  if (keepHue == 1) names.insert(names.end(), std::begin(kOtherButtons), std::end(kOtherButtons));
  return names;
}

// The parts of the master bitmap that keep their colours: its rows copied once before it turns, and the
// parts put back row by row from them. A pixel at a time flushed GDI for each, and a copy of each part
// held the same pixels once per button.
class TKeptRects {
 public:
  void Add(const TRect& r) { FRects.push_back(r); }
  void Keep(TBitmap* bmp) {
    if (FRects.empty()) return;
    const TPixelPlane p = Plane32(bmp);
    FRowBytes = size_t(p.Width) * 4;
    FPixels.resize(FRowBytes * size_t(p.Height));
    for (int y = 0; y < p.Height; ++y)
      std::memcpy(FPixels.data() + FRowBytes * size_t(y), Row(p, y), FRowBytes);
  }
  void PutBack(TBitmap* bmp) const {
    if (FPixels.empty()) return;
    const TPixelPlane p = Plane32(bmp);
    for (const TRect& kept : FRects) {
      const int left = std::max(kept.Left, 0), right = std::min(kept.Right, p.Width);
      if (left >= right) continue;
      for (int y = std::max(kept.Top, 0); y < std::min(kept.Bottom, p.Height); ++y)
        std::memcpy(Row(p, y) + size_t(left) * 4, FPixels.data() + FRowBytes * size_t(y) + size_t(left) * 4,
                    size_t(right - left) * 4);
    }
  }

 private:
  static Byte* Row(const TPixelPlane& p, int y) { return p.Bits + p.Stride * y; }
  std::vector<TRect> FRects;
  std::vector<Byte> FPixels;
  size_t FRowBytes = 0;
};

// Every own image of the items once, however many items share it, but those of the `kept` items (a
// kept glow whose image is the master bitmap's holds none).
template <class F>
void ForEachItemImage(const TsSkinModel& model, const std::vector<int>& kept, F f) {
  std::unordered_set<TBitmap*> skipped;
  for (int i : kept)
    if (const TsMaskData* mask = model.MaskOrNil(i)) skipped.insert(mask->Bitmap);
  for (const TsMaskData& mask : model.Masks())
    if (mask.Bitmap && skipped.insert(mask.Bitmap).second) f(mask.Bitmap);
}

}  // namespace

void ApplyHueOffset(TsSkinManager* manager, Longint degrees) {
  if (degrees == 0) return;
  TsSkinModel& model = manager->Model();
  TBitmap* master = manager->MasterBitmap();
  const int keepHue = manager->CommonSkinData().BIKeepHue;
  TKeptRects keptRects;
  std::vector<int> keptItems;
  for (std::string_view name : KeptButtons(keepHue)) {
    const int item = model.GetMaskIndex(GlobalInfoSection, name);
    if (item < 0) continue;
    // A button keeps its colours with its glow's, wherever the button's image lies.
    keptItems.push_back(model.GetMaskIndex(GlobalInfoSection, std::string(name) + "GLOW0"));
    const TsMaskData& mask = model.Masks()[static_cast<size_t>(item)];
    if (!mask.Bitmap && master)
      keptRects.Add(mask.SrcRect);
    else
      keptItems.push_back(item);
  }
  if (master) {
    keptRects.Keep(master);
    ChangeBitmapHue(master, degrees);
    keptRects.PutBack(master);
  }
  ForEachItemImage(model, keptItems, [&](TBitmap* image) { ChangeBitmapHue(image, degrees); });
  ChangeModelColors(manager, [&](Longint c) { return Longint(ChangeColorHue(degrees, TColor(c))); });
}

void ApplySkinSaturation(TsSkinManager* manager, Longint amount) {
  amount %= 101;
  if (amount == 0) return;
  if (TBitmap* master = manager->MasterBitmap()) ChangeBitmapSaturation(master, amount);
  ForEachItemImage(manager->Model(), {}, [&](TBitmap* image) { ChangeBitmapSaturation(image, amount); });
  ChangeModelColors(manager, [&](Longint c) { return Longint(ApplySaturation(TColor(c), amount)); });
}

}  // namespace tk
