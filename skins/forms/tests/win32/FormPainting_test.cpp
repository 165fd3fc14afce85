// The skinned form's window image under the generated test skin: every part of the frame and title
// sampled in the provider's cache against the colour the generator gave its section, item and state; the
// caption's place (text pixels are never compared, Wine's fonts differ: the caption plate shows where the
// text went) and its colours; one title button repainted on the screen and nothing else; and no GDI
// object left behind by painting over and over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "codecs/png/win32/PNGObject.h"
#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/GdiObjectCount.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/AddedTitle.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleIcon.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk::formpainting {
namespace {

using testsupport::ForEachRow;

// The generator's colour of master item `item` (its place in the generator's list) in `state`, as a pixel.
Cardinal GeneratorColour(int item, int state) {
  const Cardinal r = (item * 37 + 50) % 200 + 30, g = 40 + 60 * state, b = (item * 91 + 20) % 180 + 60;
  return r << 16 | g << 8 | b;
}
// Their places in that list.
constexpr int kCloseGlyph = 8, kMaxGlyph = 10, kMinGlyph = 11, kRestoreGlyph = 12, kFormFrame = 17,
              kTitleFrame = 18, kSizeGrip = 20, kUserButton = 21, kTitleBar = 22;

// Where a picture of the painted image is kept for a person to look at: the test output folder
// (ZELMO_TEST_OUTPUT), else the working folder.
std::string PicturePath(const char* name) {
  const char* dir = std::getenv("ZELMO_TEST_OUTPUT");
  if (!dir || !*dir) return name;
  std::string path = std::string(dir[0] == '/' ? "Z:" : "") + dir;
  std::replace(path.begin(), path.end(), '/', '\\');
  CreateDirectoryA(path.c_str(), nullptr);
  return path + "\\" + name;
}

Cardinal PixelOf(TColor color) { return SwapRB(Cardinal(ColorToRGB(color))) & 0xFFFFFF; }

// A 16 x 16 icon of one opaque colour; the caller destroys it.
HICON SolidIcon(Cardinal pixel) {
  Cardinal pixels[16 * 16];
  std::fill(std::begin(pixels), std::end(pixels), pixel | 0xFF000000u);
  HBITMAP colour = CreateBitmap(16, 16, 1, 32, pixels);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

class FormPainting : public formtests::SkinnedForms, public formtests::CompositionOnAndOff {
 protected:
  void SetUp() override {
    formtests::SkinnedForms::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Without glowing a title button's change is painted into the title, which these tests look at.
    manager_->Effects()->SetAllowGlowing(false);
    icon_ = SolidIcon(kIconPixel);
  }
  void TearDown() override {
    formtests::SkinnedForms::TearDown();
    if (icon_) DestroyIcon(icon_);
  }
  // A shown form with a title icon of one colour, its provider laid out for the skin.
  TsSkinProvider* MakeIconForm(const TFormSpec& spec = {}) {
    MakeForm(spec);
    form_->SetCaption(u"Skinned");
    form_->SetIconHandle(icon_);
    Relayout();
    return provider_;
  }

  // A full paint of the window image, as after a change of look.
  TBitmap* Paint() {
    provider_->SkinData()->BackgroundChanged = true;
    EXPECT_TRUE(provider_->PaintFormCache());
    GdiFlush();
    return provider_->SkinData()->CacheBitmap.get();
  }
  Cardinal At(int x, int y) { return ReadPixel32(provider_->SkinData()->CacheBitmap.get(), x, y) & 0xFFFFFF; }
  static TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  Cardinal AtCentre(const TRect& r) {
    const TPoint p = Centre(r);
    return At(p.X, p.Y);
  }
  Cardinal SectionPixel(const char* section, int state) {
    const int index = manager_->Model().GetSectionIndex(section);
    EXPECT_GE(index, 0) << section;
    return PixelOf(TColor(manager_->Model().Section(index).Props[state].Color));
  }
  TColor SectionFontColor(const char* section, int state) {
    return TColor(
        manager_->Model().Section(manager_->Model().GetSectionIndex(section)).Props[state].FontColor[0]);
  }
  // The run of `pixel` along the title's middle row: its first column and the one after its last; (-1,
  // -1) when the row has none.
  std::pair<int, int> TitleRun(Cardinal pixel) {
    const int y = provider_->TitleVCenter;
    int first = -1, end = -1;
    for (int x = 0; x < provider_->ImageWidth(); ++x)
      if (At(x, y) == pixel) {
        if (first < 0) first = x;
        end = x + 1;
      }
    return {first, end};
  }

  static constexpr Cardinal kIconPixel = 0x00C01020;
  HICON icon_ = nullptr;
};

TEST_P(FormPainting, EveryPartOfTheFrameAndTitleInTheColourOfItsItemAndState) {
  MakeIconForm();
  struct Row {
    const char* name;
    bool active;
  };
  const Row rows[] = {{"active", true}, {"inactive", false}};
  ForEachRow(rows, [&](const Row& row) {
    provider_->FormIsActive = row.active;
    const int state = row.active ? 1 : 0;
    Paint();
    const int width = provider_->ImageWidth(), height = form_->Height();
    const int titleBottom = provider_->StdFrameWidth(true) + provider_->CaptionHeight(true);
    EXPECT_EQ(At(2, (titleBottom + height) / 2), GeneratorColour(kFormFrame, state)) << "left frame";
    EXPECT_EQ(At(width - 3, (titleBottom + height) / 2), GeneratorColour(kFormFrame, state)) << "right frame";
    EXPECT_EQ(At(width / 2, height - 3), GeneratorColour(kFormFrame, state)) << "bottom frame";
    EXPECT_EQ(At(width / 2, 2), GeneratorColour(kTitleFrame, state)) << "title's top edge";
    EXPECT_EQ(At(width / 2, provider_->TitleVCenter), SectionPixel("FORMTITLE", state)) << "title";
    EXPECT_EQ(AtCentre(provider_->IconRect), kIconPixel) << "icon";
    EXPECT_NE(TitleRun(SectionPixel("CAPTION", state)).first, -1) << "caption plate";
    TOwned<TPNGObject> png(Create<TPNGObject>());
    png->Assign(provider_->SkinData()->CacheBitmap.get());
    png->SaveToFile(
        AnsiString(PicturePath(row.active ? "SkinnedFormActive.png" : "SkinnedFormInactive.png")));
  });
}

TEST_P(FormPainting, EachTitleButtonInItsNormalHotAndPressedGlyph) {
  MakeIconForm();
  struct Row {
    const char* name;
    CaptionBtnRec* button;
    int item;
  };
  // A user's button over the skin's own background, beside the system buttons.
  auto* user = static_cast<TsTitleButton*>(provider_->TitleButtons()->Add());
  Relayout();
  const Row rows[] = {{"close", &provider_->CloseBtn, kCloseGlyph},
                      {"maximize", &provider_->MaxBtn, kMaxGlyph},
                      {"minimize", &provider_->MinBtn, kMinGlyph},
                      {"a user's button", &user->BtnData, kUserButton}};
  ForEachRow(rows, [&](const Row& row) {
    for (int state = 0; state < 3; ++state) {
      SCOPED_TRACE(state);
      CaptionBtnRec& btn = *row.button;
      btn.State = state;
      Paint();
      ASSERT_FALSE(IsRectEmpty(btn.Rect));
      EXPECT_EQ(AtCentre(btn.Rect), GeneratorColour(row.item, state)) << "full paint";
      btn.State = (state + 1) % 3;
      provider_->PaintCaptionButton(btn.HitCode);
      EXPECT_EQ(AtCentre(btn.Rect), GeneratorColour(row.item, btn.State)) << "one button repainted";
      btn.State = 0;
    }
  });
  // The mask behind the buttons begins two of its widths left of them; its left edge shows its colour.
  Paint();
  const TsSkinModel& model = manager_->Model();
  const TsMaskData* bar = model.MaskOrNil(model.GetMaskIndex("FORMTITLE", "TITLEBAR"));
  ASSERT_NE(bar, nullptr);
  const int barLeft = provider_->ImageWidth() - 2 * MaskStateWidth(*bar) - provider_->ButtonsWidth();
  EXPECT_EQ(At(barLeft + 2, provider_->TitleVCenter), GeneratorColour(kTitleBar, 1));
}

TEST_P(FormPainting, TheMaximizeButtonOfAMaximizedFormShowsTheRestoreGlyph) {
  TFormSpec spec;
  spec.state = wsMaximized;
  MakeIconForm(spec);
  Paint();
  EXPECT_EQ(AtCentre(provider_->MaxBtn.Rect), GeneratorColour(kRestoreGlyph, 0)) << "full paint";
  // Laid out as for a normal form, the single repaint still draws the restore glyph.
  provider_->MaxBtn.GlyphMaskIndex = manager_->Model().ConstIndexes.MaxBtnMask;
  provider_->MaxBtn.State = 1;
  provider_->PaintCaptionButton(teMaximize);
  EXPECT_EQ(AtCentre(provider_->MaxBtn.Rect), GeneratorColour(kRestoreGlyph, 1));
}

TEST_P(FormPainting, TheMenuLineAndTheSizeGripInTheirColours) {
  TFormSpec spec;
  spec.menu = true;
  MakeIconForm(spec);
  provider_->SetGripMode(gmRightBottom);
  Paint();
  ASSERT_GT(provider_->MenuLineHeight(), 0);
  const int lineTop = provider_->StdFrameWidth(true) + provider_->CaptionHeight(true);
  EXPECT_EQ(At(provider_->ImageWidth() / 2, lineTop + provider_->MenuLineHeight() / 2),
            SectionPixel("MENULINE", 1));
  // The bar's entries are written where the system puts them, and nothing else is on the line.
  HWND wnd = form_->Handle();
  RECT window{};
  GetWindowRect(wnd, &window);
  std::vector<TRect> items;
  for (int i = 0; i < GetMenuItemCount(GetMenu(wnd)); ++i) {
    RECT r{};
    ASSERT_TRUE(GetMenuItemRect(wnd, GetMenu(wnd), UINT(i), &r));
    items.push_back(
        TRect{r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top});
  }
  ASSERT_EQ(items.size(), 3u);
  std::vector<int> written(items.size());
  int stray = 0;
  const int frame = provider_->GetFrameWidth(true);
  for (int y = lineTop + 1; y < lineTop + provider_->MenuLineHeight(); ++y)
    for (int x = frame; x < provider_->ImageWidth() - frame; ++x) {
      if (At(x, y) == SectionPixel("MENULINE", 1)) continue;
      const auto in = std::find_if(items.begin(), items.end(), [&](const TRect& r) {
        return PtInRect(r, {x, y});
      });
      if (in == items.end())
        ++stray;
      else
        ++written[size_t(in - items.begin())];
    }
  EXPECT_EQ(stray, 0);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_GT(written[i], 0) << "entry " << i;
  const TsMaskData* grip = manager_->Model().MaskOrNil(manager_->Model().ConstIndexes.GripImage);
  ASSERT_NE(grip, nullptr);
  const TPoint at = provider_->GripPosition(*grip);
  EXPECT_EQ(At(at.X + MaskStateWidth(*grip) / 2, at.Y + MaskStateHeight(*grip) / 2),
            GeneratorColour(kSizeGrip, 0));
}

TEST_P(FormPainting, AnOpaqueTitleGlyphWithOnlyAWidthIsStretchedToTheComputedHeight) {
  MakeIconForm();
  constexpr Cardinal kGlyphPixel = 0x0030A050;
  TBitmap* glyph = provider_->TitleIcon()->Glyph();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(10, 10);
  glyph->Canvas()->Brush()->SetColor(TColor(SwapRB(kGlyphPixel)));
  glyph->Canvas()->FillRect(TRect{0, 0, 10, 10});
  provider_->TitleIcon()->SetWidth(20);
  Relayout();
  Paint();
  const TRect icon = provider_->IconRect;
  ASSERT_EQ(RectWidth(icon), 20);
  int across = 0, down = 0;
  for (int x = icon.Left - 2; x < icon.Right + 2; ++x) across += At(x, icon.Top + 4) == kGlyphPixel;
  for (int y = 0; y < provider_->TitleAreaHeight(); ++y) down += At(icon.Left + 4, y) == kGlyphPixel;
  EXPECT_EQ(across, 20);
  EXPECT_EQ(down, 16) << "the height the title's height gives an icon";
}

TEST_P(FormPainting, TheCaptionStandsWhereItsAlignmentPutsIt) {
  MakeIconForm();
  const Cardinal plate = SectionPixel("CAPTION", 1);
  Paint();
  const auto left = TitleRun(plate);
  ASSERT_GT(left.first, provider_->IconRect.Right) << "the plate begins after the icon";
  const int plateWidth = left.second - left.first;
  // The text area's end: the buttons and 12 pixels before them.
  const int areaEnd = provider_->ImageWidth() - provider_->ButtonsWidth() - 12;

  provider_->SetCaptionAlignment(taRightJustify);
  Paint();
  const auto right = TitleRun(plate);
  EXPECT_EQ(right.second, areaEnd) << "right-justified";
  EXPECT_EQ(right.second - right.first, plateWidth);

  provider_->SetCaptionAlignment(taCenter);
  Paint();
  const auto centre = TitleRun(plate);
  const int areaStart = left.first + 4;
  EXPECT_NEAR((centre.first + centre.second) / 2, (areaStart + areaEnd) / 2, 3) << "centred";

  // Too wide for its place, a right-justified caption keeps to the left.
  form_->SetCaption(WideString(200, u'W'));
  provider_->SetCaptionAlignment(taRightJustify);
  Paint();
  EXPECT_EQ(TitleRun(plate).first, left.first);
}

TEST_P(FormPainting, WithoutACaptionSectionThereIsNoPlateAndTheTitleGivesTheTextColours) {
  MakeIconForm();
  Paint();
  TCanvas* canvas = provider_->SkinData()->CacheBitmap->Canvas();
  EXPECT_EQ(canvas->Font()->Color(), SectionFontColor("CAPTION", 1)) << "the plate's colours";
  provider_->CaptionSkinIdx = -1;
  Paint();
  EXPECT_EQ(TitleRun(SectionPixel("CAPTION", 1)).first, -1) << "no plate";
  EXPECT_EQ(canvas->Font()->Color(), SectionFontColor("FORMTITLE", 1));
}

TEST_P(FormPainting, TheAddedTitleTakesTheTitlesColourOrItsOwnHalfMixedWhenInactive) {
  MakeIconForm();
  struct Row {
    const char* name;
    TColor own;
    bool active;
    TColor expected;
  };
  const TColor titleActive = SectionFontColor("FORMTITLE", 1),
               titleInactive = SectionFontColor("FORMTITLE", 0);
  const Row rows[] = {
      {"window text, active", clWindowText, true, titleActive},
      {"window text, inactive", clWindowText, false, titleInactive},
      {"no colour, active", clNone, true, titleActive},
      {"its own, active", clRed, true, clRed},
      {"its own, inactive", clRed, false, MixColors(clRed, titleInactive, 0.5)},
  };
  provider_->AddedTitle()->SetText(u"- added");
  ForEachRow(rows, [&](const Row& row) {
    provider_->AddedTitle()->Font()->SetColor(row.own);
    provider_->FormIsActive = row.active;
    Paint();
    EXPECT_EQ(provider_->SkinData()->CacheBitmap->Canvas()->Font()->Color(), row.expected);
  });
}

TEST_P(FormPainting, InBorderOnlyModeTheTitleIsPaintedOverTheShadowBorder) {
  manager_->SetExtendedBorders(true);
  MakeIconForm();
  ASSERT_NE(manager_->ActiveShadowBitmap.get(), nullptr);
  // The border window comes with a component of its own: the test stands in for it, as the shadow's
  // margins and the title's place only ask whether there is one.
  alignas(16) static char borderWindow[64];
  provider_->ExtBorderForm.reset(reinterpret_cast<TskBorderForm*>(borderWindow));
  const std::int16_t savedMode = manager_->CommonSkinData().BorderMode;
  ScopeGuard restore([&] {
    (void)provider_->ExtBorderForm.release();  // the stand-in is no border window to free
    manager_->CommonSkinData().BorderMode = savedMode;
  });
  manager_->CommonSkinData().BorderMode = 1;
  Paint();
  const TRect shadow = provider_->GetShadowMargins();
  ASSERT_GT(shadow.Top, 0);
  EXPECT_EQ(At(provider_->ImageWidth() / 2, provider_->TitleVCenter), SectionPixel("FORMTITLE", 1));
  EXPECT_EQ(AtCentre(provider_->CloseBtn.Rect), GeneratorColour(kCloseGlyph, 0));
}

TEST_P(FormPainting, ARepaintedButtonTouchesOnlyItsOwnRectangleOnTheScreen) {
  MakeIconForm();
  Application->ProcessMessages();
  Paint();
  HWND wnd = form_->Handle();
  RECT window;
  GetWindowRect(wnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  HDC dc = GetWindowDC(wnd);
  ScopeGuard release([&] { ReleaseDC(wnd, dc); });
  FillRectSolid(dc, TRect{0, 0, width, height}, clBlack);
  provider_->CloseBtn.State = 1;
  provider_->PaintCaptionButton(teClose);
  TOwned<TBitmap> screen = CreateBmp32(width, height);
  BitBlt(screen->Canvas()->Handle(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const TRect button = provider_->CloseBtn.Rect;
  // The corners the window's region cuts away show what lies behind the window.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool cut = GetWindowRgn(wnd, region) != ERROR;
  ScopeGuard freeRegion([&] { DeleteObject(region); });
  int outside = 0, inside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (cut && !PtInRegion(region, x, y)) continue;
      const Cardinal p = ReadPixel32(screen.get(), x, y) & 0xFFFFFF;
      if (PtInRect(button, TPoint{x, y}))
        inside += p == At(x, y);
      else
        outside += p != 0;
    }
  EXPECT_EQ(outside, 0) << "pixels outside the button changed";
  EXPECT_EQ(inside, RectWidth(button) * RectHeight(button));
  EXPECT_EQ(AtCentre(button), GeneratorColour(kCloseGlyph, 1));
}

TEST_P(FormPainting, PaintingOverAndOverLeavesNoGdiObjectBehind) {
  MakeIconForm();
  provider_->AddedTitle()->SetText(u"- added");
  Paint();
  const DWORD before = formtests::GdiObjectCount();
  for (int i = 0; i < 40; ++i) {
    provider_->FormIsActive = i % 2 == 0;
    Paint();
    provider_->CloseBtn.State = i % 3;
    provider_->PaintCaptionButton(teClose);
  }
  EXPECT_EQ(formtests::GdiObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Composition, FormPainting, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk::formpainting
