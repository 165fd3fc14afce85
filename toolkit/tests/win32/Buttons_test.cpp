// Buttons with glyphs: the glyph object's placement, layout and state images, speed buttons in groups and
// under the mouse, and bitmap buttons with their kinds and owner drawing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// A 16 x 16 glyph: a black square on a magenta ground (the ground is the transparent colour).
TOwned<TBitmap> MakeGlyph(int glyphs = 1) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(16 * glyphs, 16);
  bitmap->Canvas()->Brush()->SetColor(clFuchsia);
  bitmap->Canvas()->FillRect(Rect(0, 0, 16 * glyphs, 16));
  bitmap->Canvas()->Brush()->SetColor(clBlack);
  for (int i = 0; i < glyphs; ++i) bitmap->Canvas()->FillRect(Rect(16 * i + 4, 4, 16 * i + 12, 12));
  return bitmap;
}

TEST(ButtonGlyph, LayoutSpreadsOrCentresGlyphAndCaption) {
  TButtonGlyph glyph;
  auto source = MakeGlyph();
  glyph.SetGlyph(source.get());
  TOwned<TBitmap> surface(Create<TBitmap>());
  surface->SetSize(10, 10);
  TCanvas* canvas = surface->Canvas();
  SelectObject(canvas->Handle(), GetStockObject(DEFAULT_GUI_FONT));
  SIZE text{};
  GetTextExtentPoint32W(canvas->Handle(), L"Go", 2, &text);
  const TRect client = Rect(0, 0, 160, 30);
  TPoint glyphPos;
  TRect textBounds;
  // Margin and spacing -1: the room before the glyph equals the gap after it, a third of the free width.
  glyph.CalcButtonLayout(canvas, client, {0, 0}, u"Go", blGlyphLeft, -1, -1, glyphPos, textBounds, 0, false);
  const int free = 160 - 16 - text.cx;
  EXPECT_EQ(glyphPos.X, free / 3);
  EXPECT_EQ(textBounds.Left - (glyphPos.X + 16), free / 3);
  EXPECT_EQ(glyphPos.Y, (30 - 16 + 1) / 2);
  // No caption: the glyph is centred.
  glyph.CalcButtonLayout(canvas, client, {0, 0}, u"", blGlyphLeft, -1, 4, glyphPos, textBounds, 0, false);
  EXPECT_EQ(glyphPos.X, (160 - 16 + 1) / 2);
  // Glyph on top, a fixed margin.
  glyph.CalcButtonLayout(canvas, Rect(0, 0, 60, 60), {0, 0}, u"Go", blGlyphTop, 5, 2, glyphPos, textBounds, 0,
                         false);
  EXPECT_EQ(glyphPos, (TPoint{22, 5}));
  EXPECT_EQ(textBounds.Top, 5 + 16 + 2);
  // Right to left turns the left layout round.
  glyph.CalcButtonLayout(canvas, client, {0, 0}, u"Go", blGlyphLeft, 3, 4, glyphPos, textBounds, DT_RIGHT,
                         false);
  EXPECT_EQ(glyphPos.X, 160 - 3 - 16);
  // Without a glyph the caption is centred.
  TButtonGlyph empty;
  empty.CalcButtonLayout(canvas, client, {0, 0}, u"Go", blGlyphLeft, -1, 4, glyphPos, textBounds, 0, false);
  EXPECT_EQ(textBounds.Left, (160 - text.cx + 1) / 2);
}

TEST(ButtonGlyph, StateImagesAreMadeOnDemandWithAnEmbossedDisabledLook) {
  TButtonGlyph glyph;
  auto source = MakeGlyph();
  glyph.SetGlyph(source.get());
  EXPECT_EQ(glyph.NumGlyphs(), 1);
  EXPECT_EQ(glyph.ImageIndex(bsDisabled), -1);
  EXPECT_EQ(glyph.GlyphList(), nullptr);
  const int disabled = glyph.CreateButtonGlyph(bsDisabled);
  ASSERT_GE(disabled, 0);
  EXPECT_EQ(glyph.ImageIndex(bsDisabled), disabled);
  // The down state of a single glyph shares the up image.
  EXPECT_EQ(glyph.CreateButtonGlyph(bsDown), glyph.CreateButtonGlyph(bsUp));
  TOwned<TBitmap> image(Create<TBitmap>());
  glyph.GlyphList()->GetBitmap(disabled, image.get());
  EXPECT_EQ(ColorToRGB(image->Canvas()->Pixel(6, 6)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(ColorToRGB(image->Canvas()->Pixel(12, 12)), ColorToRGB(clBtnHighlight));
  // A new source forgets the images; a bitmap of square glyphs side by side counts them.
  auto four = MakeGlyph(4);
  glyph.SetGlyph(four.get());
  EXPECT_EQ(glyph.NumGlyphs(), 4);
  EXPECT_EQ(glyph.ImageIndex(bsDisabled), -1);
  EXPECT_EQ(glyph.GlyphSize().cx, 16);
}

// Every state a glyph is drawn in straight from its source bitmap gives the pixels of the image list's
// masked drawing of that state's image, on a ground of another colour: the right glyph of the source, the
// face colour in its cell unless clear, and the ground kept where the glyph is transparent.
TEST(ButtonGlyph, GlyphsDrawnFromTheSourceMatchTheImageListsDrawing) {
  // Four glyphs that differ: a square of another colour in another place in each.
  TOwned<TBitmap> four(Create<TBitmap>());
  four->SetSize(64, 16);
  four->Canvas()->Brush()->SetColor(clFuchsia);
  four->Canvas()->FillRect(Rect(0, 0, 64, 16));
  const TColor inks[] = {clBlack, clRed, clBlue, clGreen};
  for (int i = 0; i < 4; ++i) {
    four->Canvas()->Brush()->SetColor(inks[i]);
    four->Canvas()->FillRect(Rect(16 * i + 2 + i, 3, 16 * i + 10 + i, 12));
  }
  auto one = MakeGlyph();
  struct TCase {
    TBitmap* source;
    TButtonState state;
    bool transparent;
  };
  const TCase cases[] = {
      {one.get(), bsUp, false},        {one.get(), bsUp, true},          {one.get(), bsDown, false},
      {one.get(), bsExclusive, false}, {four.get(), bsUp, false},        {four.get(), bsDisabled, false},
      {four.get(), bsDown, true},      {four.get(), bsExclusive, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "glyphs " << c.source->Width() / 16 << ", state " << c.state
                                    << ", transparent " << c.transparent);
    TButtonGlyph glyph;
    glyph.SetGlyph(c.source);
    const auto drawn = [&](bool fromSource) {
      TOwned<TBitmap> surface(Create<TBitmap>());
      surface->SetSize(24, 24);
      surface->Canvas()->Brush()->SetColor(clLime);
      surface->Canvas()->FillRect(Rect(0, 0, 24, 24));
      if (fromSource) {
        glyph.DrawButtonGlyph(surface->Canvas(), {3, 5}, c.state, c.transparent);
      } else {
        const bool clear = c.transparent || c.state == bsExclusive;
        ImageList_DrawEx(glyph.GlyphList()->Handle(), glyph.CreateButtonGlyph(c.state),
                         surface->Canvas()->Handle(), 3, 5, 0, 0,
                         clear ? CLR_NONE : static_cast<COLORREF>(ColorToRGB(clBtnFace)), CLR_NONE,
                         clear ? ILD_TRANSPARENT : ILD_NORMAL);
      }
      std::vector<TColor> pixels;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pixels.push_back(ColorToRGB(surface->Canvas()->Pixel(x, y)));
      return pixels;
    };
    const std::vector<TColor> fromSource = drawn(true);
    glyph.CreateButtonGlyph(c.state);  // the image list exists once an image was made
    EXPECT_EQ(fromSource, drawn(false));
  }
}

// What the drawing keeps of a glyph between paints goes when the glyph changes: drawn again after a
// change, it shows what a glyph object that never drew the old one shows.
TEST(ButtonGlyph, AGlyphDrawnAgainAfterAChangeShowsTheChange) {
  struct TCase {
    const char* name;
    std::function<void(TButtonGlyph&)> change;
  };
  const std::vector<TCase> cases = {
      {"a new source",
       [](TButtonGlyph& glyph) {
         auto other = MakeGlyph();
         other->Canvas()->Brush()->SetColor(clBlue);
         other->Canvas()->FillRect(Rect(1, 1, 6, 14));
         glyph.SetGlyph(other.get());
       }},
      {"ink on the source",
       [](TButtonGlyph& glyph) {
         glyph.Glyph()->Canvas()->Brush()->SetColor(clRed);
         glyph.Glyph()->Canvas()->FillRect(Rect(2, 8, 9, 15));
       }},
      {"another transparent colour",
       [](TButtonGlyph& glyph) { glyph.Glyph()->SetTransparentColor(clBlack); }},
  };
  const auto drawn = [](TButtonGlyph& glyph) {
    TOwned<TBitmap> surface(Create<TBitmap>());
    surface->SetSize(24, 24);
    surface->Canvas()->Brush()->SetColor(clLime);
    surface->Canvas()->FillRect(Rect(0, 0, 24, 24));
    glyph.DrawButtonGlyph(surface->Canvas(), {3, 5}, bsUp, true);
    std::vector<TColor> pixels;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) pixels.push_back(ColorToRGB(surface->Canvas()->Pixel(x, y)));
    return pixels;
  };
  testsupport::ForEachRow(cases, [&](const TCase& c) {
    TButtonGlyph glyph;
    auto source = MakeGlyph();
    glyph.SetGlyph(source.get());
    const std::vector<TColor> before = drawn(glyph);
    c.change(glyph);
    TButtonGlyph fresh;
    fresh.SetGlyph(glyph.Glyph());
    const std::vector<TColor> after = drawn(glyph);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, drawn(fresh));
  });
}

// The embossed look, drawn on the face colour, pixel by pixel: a dark pixel (under 3 x 0xC0 in its three
// channels together) is shadow, a pixel down and right of a dark one highlight, the rest the face; light
// pixels and those of the transparent colour stay face, and the glyph's right and bottom edges cut the
// highlight off.
TEST(ButtonGlyph, TheEmbossedLookFollowsTheDarkPixelsOfTheUpGlyph) {
  TOwned<TBitmap> source(Create<TBitmap>());
  source->SetSize(16, 16);
  TCanvas* ink = source->Canvas();
  ink->Brush()->SetColor(clFuchsia);
  ink->FillRect(Rect(0, 0, 16, 16));
  ink->Brush()->SetColor(clBlack);
  ink->FillRect(Rect(4, 4, 9, 8));
  ink->Brush()->SetColor(clWhite);
  ink->FillRect(Rect(1, 1, 3, 3));
  const std::pair<TPoint, TColor> dots[] = {
      {{15, 15}, clNavy},           {{15, 2}, clMaroon},         {{2, 15}, clGreen},
      {{11, 11}, TColor(0xC0C0C0)}, {{12, 4}, TColor(0xBFC0C0)}, {{0, 0}, clBlack},
  };
  for (const auto& [at, color] : dots) ink->SetPixel(at.X, at.Y, color);
  source->SetTransparentColor(clFuchsia);
  TButtonGlyph glyph;
  glyph.SetGlyph(source.get());
  TOwned<TBitmap> surface(Create<TBitmap>());
  surface->SetSize(16, 16);
  glyph.DrawButtonGlyph(surface->Canvas(), {0, 0}, bsDisabled, false);
  const auto dark = [&](int x, int y) {
    if (x < 0 || y < 0) return false;
    const TColor c = ColorToRGB(source->Canvas()->Pixel(x, y));
    return c != ColorToRGB(clFuchsia) && ColorRed(c) + ColorGreen(c) + ColorBlue(c) < 3 * 0xC0;
  };
  int shadows = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor expected = dark(x, y)           ? ColorToRGB(clBtnShadow)
                              : dark(x - 1, y - 1) ? ColorToRGB(clBtnHighlight)
                                                   : ColorToRGB(clBtnFace);
      shadows += dark(x, y);
      EXPECT_EQ(ColorToRGB(surface->Canvas()->Pixel(x, y)), expected) << "at " << x << ", " << y;
    }
  EXPECT_EQ(shadows, 5 * 4 + 5);  // the square and the dark dots; white and 0xC0C0C0 are light
}

TEST(ButtonGlyph, PlacementChangesAreAnnouncedOnce) {
  TButtonGlyph glyph;
  controlstest::TEventCounter changes;
  glyph.OnChange = TNotifyEvent(&changes, &controlstest::TEventCounter::Notify);
  glyph.SetLayout(blGlyphTop);
  glyph.SetLayout(blGlyphTop);
  glyph.SetMargin(2);
  glyph.SetMargin(2);
  glyph.SetMargin(-2);  // refused: -1 is the least margin
  glyph.SetSpacing(-1);
  glyph.SetSpacing(-1);
  EXPECT_EQ(changes.Count, 3);
  EXPECT_EQ(glyph.Layout(), blGlyphTop);
  EXPECT_EQ(glyph.Margin(), 2);
  EXPECT_EQ(glyph.Spacing(), -1);
}

class Buttons : public controlstest::TFormTest {
 protected:
  Buttons() : TFormTest(tk::Rect(80, 80, 380, 280)) {}
};

// Both buttons publish their glyph's placement: its defaults are the published ones, and a value set by
// name is the one the glyph draws with.
TEST_F(Buttons, PublishedPlacementIsTheGlyphs) {
  auto* speed = Add<TSpeedButton>(Rect(0, 0, 25, 25));
  auto* bit = Add<TBitBtn>(Rect(30, 0, 105, 25));
  const struct {
    const char* name;
    TObject* button;
    TButtonGlyph* glyph;
  } rows[] = {{"speed button", speed, speed->ButtonGlyph()}, {"bitmap button", bit, bit->ButtonGlyph()}};
  testsupport::ForEachRow(rows, [](const auto& row) {
    for (const char* prop : {"Layout", "Margin", "Spacing"})
      EXPECT_TRUE(IsDefaultPropValue(row.button, FindPropInfo(row.button, prop))) << prop;
    SetEnumProp(row.button, "Layout", "blGlyphBottom");
    SetOrdProp(row.button, "Margin", 3);
    SetOrdProp(row.button, "Spacing", -1);
    EXPECT_EQ(row.glyph->Layout(), blGlyphBottom);
    EXPECT_EQ(row.glyph->Margin(), 3);
    EXPECT_EQ(row.glyph->Spacing(), -1);
  });
}

TEST_F(Buttons, SpeedButtonsOfAGroupKeepOneDown) {
  auto* first = Add<TSpeedButton>(Rect(0, 0, 25, 25));
  auto* second = Add<TSpeedButton>(Rect(30, 0, 55, 25));
  auto* other = Add<TSpeedButton>(Rect(60, 0, 85, 25));
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  first->SetDown(true);
  EXPECT_EQ(first->State(), bsExclusive);
  second->SetDown(true);
  EXPECT_FALSE(first->Down());
  EXPECT_EQ(first->State(), bsUp);
  EXPECT_TRUE(other->Down());
  // The last one down stays down unless the group allows all up.
  second->SetDown(false);
  EXPECT_TRUE(second->Down());
  second->SetAllowAllUp(true);
  second->SetDown(false);
  EXPECT_FALSE(second->Down());
  // A button of no group never stays down.
  auto* plain = Add<TSpeedButton>(Rect(90, 0, 115, 25));
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
}

TEST_F(Buttons, SpeedButtonClicksWhenTheMouseIsLetGoOverIt) {
  auto* button = Add<TSpeedButton>(Rect(10, 10, 40, 40));
  button->SetGroupIndex(3);
  button->SetAllowAllUp(true);
  int clicks = 0;
  struct TCounter {
    int* n;
    void Click(TObject*) { ++*n; }
  } counter{&clicks};
  button->OnClick = TNotifyEvent(&counter, &TCounter::Click);
  form_->Show();
  controlstest::Click(form_->Handle(), 20, 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->Down());
  // Pressed, then let go outside: no click, and the button is as it was.
  PostMessageW(form_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  PostMessageW(form_->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 120));
  PostMessageW(form_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(120, 120));
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->State(), bsExclusive);
  // Alt plus its accelerator clicks it too.
  button->SetCaption(u"&Zoom");
  form_->SetFocus();
  controlstest::PressKey(GetFocus(), 'Z', true);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, BitBtnKindsBringCaptionResultAndDefault) {
  const struct {
    const char* name;
    TBitBtnKind kind;
    const char16_t* caption;
    TModalResult result;
    bool isDefault;
    bool cancel;
  } rows[] = {
      {"ok", bkOK, u"OK", mrOk, true, false},
      {"cancel", bkCancel, u"Cancel", mrCancel, false, true},
      {"yes", bkYes, u"&Yes", mrYes, true, false},
      {"no", bkNo, u"&No", mrNo, false, true},
      {"retry", bkRetry, u"&Retry", mrRetry, false, false},
  };
  testsupport::ForEachRow(rows, [&](const auto& row) {
    auto* button = Add<TBitBtn>(Rect(0, 0, 75, 25));
    button->SetKind(row.kind);
    EXPECT_EQ(button->Caption(), row.caption);
    EXPECT_EQ(button->ModalResult(), row.result);
    EXPECT_EQ(button->Default(), row.isDefault);
    EXPECT_EQ(button->Cancel(), row.cancel);
    // The kind's own caption is not stored; another one is.
    const TPropInfo* caption = GetPropInfo(button, "Caption");
    EXPECT_FALSE(caption->StoredProc(button));
    button->SetCaption(u"Other");
    EXPECT_TRUE(caption->StoredProc(button));
  });
}

TEST_F(Buttons, BitBtnIsOwnerDrawnWithItsGlyphAndADisabledCaptionTwice) {
  form_->SetColor(clWhite);
  auto* button = Add<TBitBtn>(Rect(10, 10, 150, 50));
  auto glyph = MakeGlyph();
  button->SetGlyph(glyph.get());
  button->SetCaption(u"Translate");
  button->Font()->SetHeight(-16);
  button->Font()->SetStyle({fsBold});
  button->SetEnabled(false);
  form_->Show();
  button->Update();
  controlstest::Pump(30);
  EXPECT_EQ(GetWindowLongW(button->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
  int shadow = 0, highlight = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 140; ++x) {
      const TColor c = controlstest::ClientPixel(button->Handle(), x, y);
      shadow += c == ColorToRGB(clBtnShadow);
      highlight += c == ColorToRGB(clBtnHighlight);
    }
  EXPECT_GT(shadow, 30);
  EXPECT_GT(highlight, 30);
  // The disabled glyph image was made for the paint.
  EXPECT_GE(button->ButtonGlyph()->ImageIndex(bsDisabled), 0);
}

TEST_F(Buttons, ADefaultBitBtnDrawsItsFramePressedFaceAndFocusRectangle) {
  auto* button = Add<TBitBtn>(Rect(10, 10, 90, 40));
  button->SetDefault(true);
  form_->Show();
  controlstest::Pump(30);
  ASSERT_TRUE(button->IsFocused());
  // The item drawn into a bitmap of its own, in the state of `itemState`.
  const auto draw = [&](UINT itemState) {
    TOwned<TBitmap> surface(Create<TBitmap>());
    surface->SetSize(80, 30);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemState = itemState;
    item.hDC = surface->Canvas()->Handle();
    item.rcItem = {0, 0, 80, 30};
    button->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    return surface;
  };
  if (ThemeServices().ThemesEnabled()) GTEST_SKIP() << "the classic look only";
  struct Row {
    const char* name;
    UINT itemState;
    TPoint at;
    TColor color;
  };
  const Row rows[] = {
      {"the default button's frame", 0, {0, 0}, clWindowFrame},
      {"pressed, a shadow line inside the frame", ODS_SELECTED, {1, 1}, clBtnShadow},
      {"pressed, a flat face inside the line", ODS_SELECTED, {2, 2}, clBtnFace},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(draw(r.itemState)->Canvas()->Pixel(r.at.X, r.at.Y), ColorToRGB(r.color));
  });
  // The focus rectangle runs four pixels inside the edge.
  const auto plain = draw(0);
  const auto focused = draw(ODS_FOCUS);
  int changed = 0;
  for (int y = 4; y < 26; ++y) changed += plain->Canvas()->Pixel(4, y) != focused->Canvas()->Pixel(4, y);
  EXPECT_GT(changed, 5);
}

TEST_F(Buttons, CloseKindClosesItsForm) {
  auto* button = Add<TBitBtn>(Rect(10, 10, 85, 35));
  button->SetKind(bkClose);
  form_->Show();
  controlstest::Click(button->Handle(), 5, 5);
  EXPECT_FALSE(form_->Visible());
}

}  // namespace
}  // namespace tk
