// Hue and saturation of a loaded skin: the master bitmap, the items' own images and every colour of the
// sections and of the skin-wide values go through one colour function.
#include "skins/core/win32/SkinRecolouring.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinSections.h"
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
// reserved" each, so that the painters parse turned colours. Words that are no colour stay as written.
template <class Change>
AnsiString ChangeGradientColors(const AnsiString& text, Change change) {
  std::vector<AnsiString> words(1);
  for (char c : text)
    if (c == ';')
      words.emplace_back();
    else
      words.back() += c;
  const size_t stops = words.size() / 5;
  for (size_t i = 0; i < stops * 5; ++i) {
    if (i % 5 > 1) continue;
    Longint color = 0;
    const char* end = words[i].data() + words[i].size();
    const auto [ptr, ec] = std::from_chars(words[i].data(), end, color);
    if (ec == std::errc() && ptr == end && color >= 0) words[i] = std::to_string(change(color));
  }
  AnsiString turned = words[0];
  for (size_t i = 1; i < words.size(); ++i) turned += ";" + words[i];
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

// A kept part of the master bitmap, put back once the rest has turned.
struct TKeptRect {
  TRect Rect;
  std::vector<Cardinal> Pixels;
};

TKeptRect KeepRect(TBitmap* bmp, TRect r) {
  r.Left = std::max(r.Left, 0), r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, bmp->Width()), r.Bottom = std::min(r.Bottom, bmp->Height());
  TKeptRect kept{r, {}};
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) kept.Pixels.push_back(ReadPixel32(bmp, x, y));
  return kept;
}

void PutBack(TBitmap* bmp, const TKeptRect& kept) {
  size_t i = 0;
  for (int y = kept.Rect.Top; y < kept.Rect.Bottom; ++y)
    for (int x = kept.Rect.Left; x < kept.Rect.Right; ++x) WritePixel32(bmp, x, y, kept.Pixels[i++]);
}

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
  std::vector<TKeptRect> keptRects;
  std::vector<int> keptItems;
  for (std::string_view name : KeptButtons(keepHue)) {
    const int item = model.GetMaskIndex(GlobalInfoSection, name);
    if (item < 0) continue;
    // A button keeps its colours with its glow's, wherever the button's image lies.
    keptItems.push_back(model.GetMaskIndex(GlobalInfoSection, std::string(name) + "GLOW0"));
    const TsMaskData& mask = model.Masks()[static_cast<size_t>(item)];
    if (!mask.Bitmap && master)
      keptRects.push_back(KeepRect(master, mask.SrcRect));
    else
      keptItems.push_back(item);
  }
  if (master) {
    ChangeBitmapHue(master, degrees);
    for (const TKeptRect& kept : keptRects) PutBack(master, kept);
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
