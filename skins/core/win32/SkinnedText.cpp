// Skinned text on canvases.
#include "skins/core/win32/SkinnedText.h"

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/TextGlow.h"
#include "skins/core/win32/TextGlowMask.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// Control kinds whose text stands on what lies behind them: labels and statics.
bool KindShowsParentText(Longint kind) { return kind == 32 || kind == 33 || kind == 74; }

// The text in `color` (the canvas font keeps it), moved by (dx, dy).
void DrawTextInColor(TCanvas* canvas, const WideString& text, TColor color, TRect r, UINT format, int dx = 0,
                     int dy = 0) {
  // DrawPlainText works on the raw context, so font, text colour and background mode are set on
  // the context itself and not left to the canvas.
  canvas->Font()->SetColor(color);
  HDC dc = canvas->Handle();
  SelectObject(dc, canvas->Font()->Handle());
  SetTextColor(dc, ColorToRGB(color));
  SetBkMode(dc, TRANSPARENT);
  canvas->Changing();
  DrawPlainText(dc, text, TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}, format);
  canvas->Changed();
}

// The state's contour colours that are set, each one pixel to its side, then the text in its font colour;
// every colour passed through `turn`.
template <class Turn>
void DrawContouredText(TCanvas* canvas, const WideString& text, const TsGenState& state, const TRect& r,
                       UINT format, Turn turn) {
  // FontColor[0] is the text itself; 1 to 4 are the contours to the left, above, right and below.
  // A colour of -1 is unset and skipped. The contours come first so that the text covers them:
  // with the left edge at 10, contour 1 is drawn from 9 and the text from 10.
  const struct { int index, dx, dy; } sides[] = {{1, -1, 0}, {2, 0, -1}, {3, 1, 0}, {4, 0, 1}};
  for (const auto& side : sides)
    if (state.FontColor[size_t(side.index)] != -1)
      DrawTextInColor(canvas, text, turn(state.FontColor[size_t(side.index)]), r, format, side.dx, side.dy);
  DrawTextInColor(canvas, text, turn(state.FontColor[0]), r, format);
}

// The identity `turn`, for section text that belongs to no control and so has no hue or saturation
// to apply.
TColor Unchanged(TColor c) { return c; }

}  // namespace

void DrawSectionText(TCanvas* canvas, const WideString& text, bool enabled, const TRect& r, UINT format,
                     int sectionIndex, bool hot, TsSkinManager* manager) {
  if (!canvas || text.empty()) return;
  if (!manager) manager = DefaultManager;
  SetBkMode(canvas->Handle(), TRANSPARENT);
  // Tested again because DefaultManager may itself be nil.
  if (!manager || !manager->Model().IsValidSectionIndex(sectionIndex))
    return DrawTextInColor(canvas, text, canvas->Font()->Color(), r, format);
  const TsGeneralData& section = manager->Model().GeneralData()[size_t(sectionIndex)];
  if (enabled) return DrawContouredText(canvas, text, section.Props[hot ? 1 : 0], r, format, Unchanged);
  // Disabled text starts from the normal state whatever `hot` says, and gets no contour.
  const TsGenState& normal = section.Props[0];
  DrawTextInColor(canvas, text, MixColors(normal.FontColor[0], normal.Color, 0.4), r, format);
}

// Takes one of three ways: system colours when unskinned, one faded colour when skinned but
// disabled, and contour plus text when skinned and enabled. A control that keeps its own font
// counts as unskinned here, even under an active skin.
void DrawSkinDataText(TCanvas* canvas, const WideString& text, bool enabled, bool hot, TsCommonData* skinData,
                      UINT format, const TRect& r) {
  if (!canvas || !skinData || text.empty()) return;
  TsSkinManager* manager = skinData->GetSkinManager();
  const bool skinned = skinData->IsSkinned() && !skinData->CustomFont();
  if (hot && skinned && skinData->SectionIndex == manager->Model().ConstIndexes.WebButton) {
    TFontStyles style = canvas->Font()->Style();
    style.Include(fsUnderline);
    canvas->Font()->SetStyle(style);
  }
  HDC dc = canvas->Handle();
  const int saved = SaveDC(dc);
  // Runs on each of the returns below and lifts the clipping again. RestoreDC changes the selected
  // objects behind the canvas's back, so the canvas is refreshed after it.
  ScopeGuard restore([&] {
    RestoreDC(dc, saved);
    canvas->Refresh();
  });
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  canvas->Brush()->SetStyle(bsClear);

  if (!skinned) {
    if (enabled) return DrawTextInColor(canvas, text, canvas->Font()->Color(), r, format);
    // The highlight lies one pixel right and down, and the shadow colour drawn over it makes the
    // text look embossed; the order matters.
    DrawTextInColor(canvas, text, clBtnHighlight, r, format, 1, 1);
    return DrawTextInColor(canvas, text, clBtnShadow, r, format);
  }

  const TsSkinModel& model = manager->Model();
  int sectionIndex = skinData->SectionIndex;
  TControl* control = skinData->OwnerControl;
  const bool graphic = control && !skinData->OwnerWindowed();
  // Text on a see-through section is read against what lies behind the control, so the font
  // colours come from there. This applies to controls without a window and to the label and static
  // kinds, if they have a parent and the section is transparent in the state being drawn.
  if ((graphic || KindShowsParentText(skinData->ControlKind)) && control && control->Parent() &&
      model.GeneralData()[size_t(sectionIndex)].Props[hot ? 1 : 0].Transparency > 0)
    sectionIndex = FindFontSection(control, sectionIndex, manager, 0);
  // The search may find no usable section; the control's own then serves.
  if (!model.IsValidSectionIndex(sectionIndex)) sectionIndex = skinData->SectionIndex;
  const TsGeneralData& section = model.GeneralData()[size_t(sectionIndex)];
  const TsGenState& state = section.Props[hot ? 1 : 0];

  // The glow keeps to the rectangle the text is clipped to: it would cover a small button's face.
  if (skinData->CacheBitmap && state.GlowSize != 0)
    skinData->TextGlow.Draw(skinData->CacheBitmap.get(), text, r, state.GlowColor, state.GlowSize,
                            kGlowAllSides, format, &r);
  // Hue first, then saturation, for font and contour colours alike; the glow colour above does not
  // pass through it.
  auto turn = [&](TColor c) {
    return ApplySaturation(ChangeColorHue(skinData->ControlHueOffset, c), skinData->ControlSaturation);
  };
  if (!enabled)
    return DrawTextInColor(canvas, text, turn(MixColors(state.FontColor[0], model.GetGlobalColor(), 0.4)), r,
                           format);
  // DT_NOCLIP only frees DrawText from its own clipping; the clip region set above still cuts text
  // and contours at the edges of `r`.
  DrawContouredText(canvas, text, state, r, format | DT_NOCLIP, turn);
}

}  // namespace tk
