// The title elements of a skinned form on the screen, for the sample's screenshot check.
#include "tools/skins-sample/SampleTitleReport.h"

#include <algorithm>

#include "skins/core/SkinData.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StrUtils.h"

namespace sample {

using namespace tk;

namespace {

class TTitleLines {
 public:
  TTitleLines(const std::string& prefix, TsSkinProvider* provider)
      : prefix_(prefix), origin_(provider->FormOrigin()), model_(provider->Manager()->Model()) {}

  // `r` in window-image coordinates.
  void Add(const char* name, const char* kind, const TRect& r, const std::string& source) {
    if (IsRectEmpty(r)) return;
    text_ += prefix_ + "." + name + " " + kind + " " + IntToStr(origin_.X + r.Left) + " " +
             IntToStr(origin_.Y + r.Top) + " " + IntToStr(origin_.X + r.Right) + " " +
             IntToStr(origin_.Y + r.Bottom) + (source.empty() ? "" : " " + source) + "\n";
  }
  // A master item by its index, in `state` (the last the item has, when it has fewer).
  // `look`: "" for the item as it is, " half" for the item half mixed with what is behind it.
  void AddMask(const char* name, const TRect& r, int maskIndex, int state, const char* look = "") {
    const TsMaskData* mask = model_.MaskOrNil(maskIndex);
    if (!mask) return;
    state = std::clamp(state, 0, std::max(0, int(mask->StateCount) - 1));
    Add(name, "mask", r, mask->SectionName + " " + mask->ItemName + " " + IntToStr(state) + look);
  }

  const TsSkinModel& Model() const { return model_; }
  const std::string& Text() const { return text_; }

 private:
  std::string prefix_;
  TPoint origin_;
  const TsSkinModel& model_;
  std::string text_;
};

// The frame's edges, each as wide as the frame and the item's own margin on that side both are, from
// below the title and the menu line down.
void AddFrameEdges(TTitleLines& lines, TsSkinProvider* provider, int state) {
  const TsMaskData* frame = lines.Model().MaskOrNil(provider->SkinData()->BorderMaskIndex);
  if (!frame) return;
  const int w = provider->ImageWidth(), h = provider->ImageHeight(), f = provider->GetFrameWidth(true);
  const int top = provider->ClientOffsetY();
  const int left = std::min<int>(f, frame->BorderLeft), right = std::min<int>(f, frame->BorderRight);
  const int bottom = std::min<int>(f, frame->BorderBottom);
  const int index = provider->SkinData()->BorderMaskIndex;
  lines.AddMask("frame-left", TRect{0, top, left, h - f}, index, state);
  lines.AddMask("frame-right", TRect{w - right, top, w, h - f}, index, state);
  lines.AddMask("frame-bottom", TRect{f, h - bottom, w - f, h}, index, state);
}

// The title's top edge (its section's border item), the row through the caption and the title buttons.
void AddTitle(TTitleLines& lines, TsSkinProvider* provider, int state) {
  const TsSkinModel& model = lines.Model();
  if (!model.IsValidSectionIndex(provider->TitleSkinIdx)) return;
  const TsGeneralData& title = model.GeneralData()[size_t(provider->TitleSkinIdx)];
  const int w = provider->ImageWidth(), f = provider->StdFrameWidth(true);
  if (const TsMaskData* edge = model.MaskOrNil(title.BordersMaskIndex))
    lines.AddMask("title-top", TRect{w / 4, 0, w * 3 / 4, std::min<int>(f, edge->BorderTop)},
                  title.BordersMaskIndex, state);
  if (provider->TitleIconShown()) lines.Add("icon", "picture", provider->IconRect, "");
  const int captionLeft = provider->TitleIconShown() ? provider->IconRect.Right : f;
  lines.Add(
      "caption", "caption",
      TRect{captionLeft, provider->TitleVCenter, w - provider->ButtonsWidth(), provider->TitleVCenter + 1},
      title.SectionName + " " + (model.IsValidSectionIndex(provider->CaptionSkinIdx) ? "CAPTION" : "-") +
          " " + IntToStr(state));
  struct TButtonRow {
    const char* name;
    const CaptionBtnRec& button;
  };
  const TButtonRow buttons[] = {{"close", provider->CloseBtn},
                                {"maximize", provider->MaxBtn},
                                {"minimize", provider->MinBtn},
                                {"help", provider->HelpBtn}};
  // An inactive form shows its buttons' normal glyphs half mixed with the title.
  for (const TButtonRow& row : buttons)
    if (row.button.State >= 0)
      lines.AddMask(row.name, row.button.Rect, row.button.GlyphMaskIndex, row.button.State,
                    !provider->FormIsActive && row.button.State == 0 ? " half" : "");
}

}  // namespace

std::string TitleReport(const std::string& prefix, TsSkinProvider* provider) {
  if (!provider->SkinData()->IsSkinned()) return {};
  TTitleLines lines(prefix, provider);
  const int state = provider->FormIsActive ? 1 : 0;
  AddFrameEdges(lines, provider, state);
  AddTitle(lines, provider, state);
  if (provider->MenuLineVisible()) {
    const int top = provider->StdFrameWidth(true) + provider->CaptionHeight(true);
    const int f = provider->GetFrameWidth(true);
    const AnsiString section =
        provider->MenuLineSkin().empty() ? AnsiString("MENULINE") : provider->MenuLineSkin();
    lines.Add("menu-line", "section",
              TRect{f, top, provider->ImageWidth() - f, top + provider->MenuLineHeight()},
              section + " " + IntToStr(state));
  }
  const TsSkinModel& model = lines.Model();
  if (const TsMaskData* grip = model.MaskOrNil(model.ConstIndexes.GripImage); grip && provider->GripShown()) {
    const TPoint at = provider->GripPosition(*grip);
    lines.AddMask("grip", TRect{at.X, at.Y, at.X + MaskStateWidth(*grip), at.Y + MaskStateHeight(*grip)},
                  model.ConstIndexes.GripImage, 0);
  }
  return lines.Text();
}

}  // namespace sample
