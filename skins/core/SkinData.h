// The loaded skin's model, as every painter reads it: the skin-wide values, one record per section with
// its two states, one per image item and per pattern, and the indexes of the well-known sections and
// items. Painters hold indexes into the manager's arrays of these records, never names; -1 means none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "skins/core/Gradients.h"
#include "skins/core/SkinShared.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TJPEGImage;
class TsSkinManager;

// A gradient text, held once by every section and state that takes it.
using TsSharedText = TsShared<AnsiString>;

// One visual state of a section, as painters read it.
struct TsGenState {
  Longint Color = 0;
  std::array<Longint, 5> FontColor{};  // the font colour, then the contour colours left, top, right, bottom
  Longint GradientPercent = 0;
  TsSharedText GradientData;
  TsShared<TsGradArray> GradientArray;  // GradientData parsed
  Longint ImagePercent = 0;
  Longint TextureIndex = -1;  // PATTERN (normal) or HOTPATTERN (hot) item
  Longint GlowColor = 0;
  Byte GlowSize = 0;
  Longint Transparency = 0;
};

// The normal and the hot state.
using TsProps = std::array<TsGenState, 2>;

// One section of the skin. The flat fields are what the text gave; Props[0] and Props[1] are the normal
// and hot states assembled from them. The item indexes are resolved by the loader once the items exist.
struct TsGeneralData {
  AnsiString ParentClass;
  AnsiString SectionName;
  Longint States = 3;
  TsProps Props;  // the normal and the hot state
  bool GiveOwnFont = false, ReservedBoolean = false, ShowFocus = false;
  Longint Glow = 0, GlowMargin = 0;
  Longint BordersMaskIndex = -1;
  Longint ImgTopLeft = -1, ImgTopRight = -1, ImgBottomLeft = -1, ImgBottomRight = -1;
  Longint TextureIndex = -1;
  Longint Color = 0, Transparency = 0, GradientPercent = 0;
  TsSharedText GradientData;            // shared with the sections that inherit or repeat it
  TsShared<TsGradArray> GradientArray;  // GradientData parsed
  Longint ImagePercent = 0;
  std::array<Longint, 5> FontColor{};
  Longint HotColor = 0, HotTransparency = 0, HotGradientPercent = 0;
  TsSharedText HotGradientData;
  TsShared<TsGradArray> HotGradientArray;  // HotGradientData parsed
  Longint HotImagePercent = 0;
  std::array<Longint, 5> HotFontColor{};
  bool FadingEnabled = false;
  Longint FadingIterations = 5;
  Longint HotGlowColor = 0, GlowColor = 0;
  Byte HotGlowSize = 0, GlowSize = 0;
};
using TsGeneralDataArray = std::vector<TsGeneralData>;

// The skin-wide values of GLOBALINFO (no inheritance).
struct TsSkinValues {
  double Version = 0;
  AnsiString Author, Description;
  Longint Shadow1Color = 0;
  std::int16_t Shadow1Offset = 0, Shadow1Blur = -1, Shadow1Transparency = 0;
  std::int16_t BorderWidth = 4, TitleHeight = 30, MaxHeight = 0, FormOffset = 0, AlignOffset = 0,
               CenterOffset = 0;
  std::int16_t BorderMode = 0;
  Longint BorderColor = 0;
  std::int16_t BISpace = 0, BIVAlign = 0, BIRight = 0, BILeft = 0, BITop = 0, BIKeepHue = 0;
  std::int16_t BIconCloseGlow = 0, BIconCloseGlowMargin = 0, BIconMaxGlow = 0, BIconMaxGlowMargin = 0;
  std::int16_t BIconMinGlow = 0, BIconMinGlowMargin = 0;
  bool AeroBlur = false;
  Longint ExtShadow = 0;
};

// The loaded skin's own values (GLOBALINFO's) and where it came from.
struct TsSkinData : TsSkinValues {
  WideString SkinPath;  // the skin's folder with its last backslash; empty for a stored skin
  bool Active = false;  // the model is complete and applied
};

// One image item: a rectangle of its own image or of the master bitmap, holding `StateCount` state images
// side by side, each cut into nine parts by the margins.
struct TsMaskData {
  TBitmap* Bitmap = nullptr;  // borrowed: the manager owns the items' images; nil for the master bitmap
  AnsiString SectionName;     // upper case
  AnsiString ItemName;        // upper case: BORDERSMASK, BOXCHECKED, PATTERN ...
  TRect SrcRect{};
  std::int16_t StateCount = 0;
  // How the height divides: -1 no height, 0 the image alone, 1 the image above a mask of its size, n > 1
  // n + 1 rows.
  std::int16_t MaskKind = 0;
  std::int16_t BorderWidth = 0;  // the margin used where a margin of its own is 0 or less
  Word DrawMode = 0;             // how edges and centre are filled
  Byte ImageKind = 0;            // 0 nine-slice border mask, 1 texture, 2 glyph; 3 and 4 from the "!" form
  TsSkinManager* SkinManager = nullptr;  // borrowed: the manager that loaded the item
  std::int16_t BorderLeft = 0, BorderTop = 0, BorderRight = 0, BorderBottom = 0;
  // 0 opaque corners, 1 a corner holds transparent (fuchsia) pixels, 2 forced (BUTTON_HUGE's mask).
  Word CornerKind = 0;
};
using TsMaskArray = std::vector<TsMaskData>;

// The width and height of one state image of an item; 0 where the item's counts leave none, so that a
// painter dividing by them draws nothing instead of dividing by zero.
Longint MaskStateWidth(const TsMaskData& mask);
Longint MaskStateHeight(const TsMaskData& mask);

// The pixel at (x, y) of an item's image (its own bitmap or the master bitmap), the coordinates inside it.
using TMaskPixelReader = Cardinal (*)(const void* image, int x, int y);

// A JPEG picture of the skin, tiled under a section.
struct TsPatternData {
  TJPEGImage* Image = nullptr;  // borrowed: the manager owns the patterns' pictures
  AnsiString SectionName;       // upper case
  AnsiString ItemName;          // upper case
};
using TsPatternArray = std::vector<TsPatternData>;

// The well-known sections and items, resolved once per load so that painting never searches names. All
// are full integers: a skin may hold more than 32,767 sections or items, and a shortened index would name
// another one.
struct TsConstIndexes {
  Longint GlobalInfo = -1, ExBorderItem = -1;
  Longint TabTop = -1, TabBottom = -1, TabLeft = -1, TabRight = -1;
  Longint TabTopMask = -1, TabBottomMask = -1, TabLeftMask = -1, TabRightMask = -1;
  Longint ScrollBtnTop = -1, ScrollBtnBottom = -1, ScrollBtnLeft = -1, ScrollBtnRight = -1;
  Longint ScrollBtnTopMask = -1, ScrollBtnBottomMask = -1, ScrollBtnLeftMask = -1, ScrollBtnRightMask = -1;
  Longint ScrollBtnTopBg = -1, ScrollBtnBottomBg = -1, ScrollBtnLeftBg = -1, ScrollBtnRightBg = -1;
  Longint ScrollBtnTopBgHot = -1, ScrollBtnBottomBgHot = -1, ScrollBtnLeftBgHot = -1,
          ScrollBtnRightBgHot = -1;
  Longint CloseBtnMask = -1, CloseAloneMask = -1, MaxBtnMask = -1, NormBtnMask = -1, MinBtnMask = -1,
          HelpBtnMask = -1;
  Longint SmallCloseMask = -1, SmallMaxMask = -1, SmallNormMask = -1, SmallMinMask = -1, SmallHelpMask = -1;
  Longint ArrowTop = -1, ArrowBottom = -1, ArrowLeft = -1, ArrowRight = -1;
  Longint SliderV = -1, SliderH = -1, SliderVMask = -1, SliderHMask = -1;
  Longint SliderVGlyph = -1, SliderHGlyph = -1;
  Longint SliderHBg = -1, SliderHBgHot = -1, SliderVBg = -1, SliderVBgHot = -1;
  Longint ScrollBar1H = -1, ScrollBar1V = -1, ScrollBar2H = -1, ScrollBar2V = -1;
  Longint ScrollBar1HMask = -1, ScrollBar1VMask = -1, ScrollBar2HMask = -1, ScrollBar2VMask = -1;
  Longint ScrollBar1HBg = -1, ScrollBar1VBg = -1, ScrollBar2HBg = -1, ScrollBar2VBg = -1;
  Longint ScrollBar1HBgHot = -1, ScrollBar1VBgHot = -1, ScrollBar2HBgHot = -1, ScrollBar2VBgHot = -1;
  Longint CheckBoxChecked = -1, CheckBoxUnchecked = -1, CheckBoxGrayed = -1;
  Longint RadioChecked = -1, RadioUnchecked = -1, RadioGrayed = -1;
  Longint SmallChecked = -1, SmallUnchecked = -1, SmallGrayed = -1;
  Longint ComboBtn = -1, ComboBtnMask = -1, ComboBtnBg = -1, ComboBtnBgHot = -1, ComboGlyphMask = -1;
  Longint GripImage = -1, GripHorz = -1, GripVert = -1;
  Longint WebButton = -1;
};

}  // namespace tk
