// Control images: a push button, edit boxes with and without borders, and a panel holding both, each drawn
// into a bitmap of the control's size and probed.
#include "richtext/model/win32/ControlImage.h"

#include <gtest/gtest.h>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

class ControlImageTest : public controlstest::TFormTest {
 protected:
  ControlImageTest() : TFormTest({50, 50, 400, 300}) {}
  void SetUp() override {
    TFormTest::SetUp();
    form_->Show();
  }
  // GetPixel returns CLR_INVALID for a point outside the bitmap, and its three colour bytes are
  // all 255. Such a probe counts as white in Brightness and DarkIn, so coordinates must stay
  // inside the image.
  static COLORREF At(TBitmap* b, int x, int y) { return GetPixel(b->Canvas()->Handle(), x, y); }
  // The plain sum of the channels, from 0 for black to 765 for white.
  static int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
  // Counts pixels whose channel sum is below 200 of 765, which takes in black text and leaves out
  // light faces and frames. Right and Bottom are exclusive, and an empty rectangle gives 0.
  static int DarkIn(TBitmap* b, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const COLORREF c = At(b, x, y);
        n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
      }
    return n;
  }
};

TEST_F(ControlImageTest, ButtonHasItsSizeFrameAndCentredCaption) {
  // The rectangle is left, top, right, bottom: 85 - 10 and 35 - 10 give the 75 x 25 expected of
  // the image. The position on the form must not shift the drawing, as the probes count from the
  // image's own corner.
  auto* button = Add<TButton>({10, 10, 85, 35});
  button->SetCaption(u"OK");
  TOwned<TBitmap> image(GetControlImage(button));
  EXPECT_EQ(image->Width(), 75);
  EXPECT_EQ(image->Height(), 25);
  // The push-button frame: lighter than the face at the top (its outer row), darker at the bottom.
  const int face = Brightness(At(image.get(), 5, 12));
  // The face is sampled at the left, halfway down, clear of the caption. Rows 0 and 24 are the
  // first and last of the 25, so the frame is compared with the face and not with fixed colours
  // that depend on the system's theme.
  EXPECT_GT(Brightness(At(image.get(), 40, 0)), face);
  EXPECT_LT(Brightness(At(image.get(), 40, 24)), face);
  EXPECT_GT(DarkIn(image.get(), {25, 6, 50, 19}), 5) << "the caption in the middle";
  EXPECT_EQ(DarkIn(image.get(), {3, 3, 20, 21}), 0) << "nothing at the sides";
}

TEST_F(ControlImageTest, EditBoxesWithAndWithoutBorder) {
  struct Case {
    const char* name;
    TBorderStyle border;
    bool ctl3D;
    bool darkCorner;
  } cases[] = {
      {"flat border", bsSingle, false, true},
      {"no border", bsNone, false, false},
      {"sunken", bsSingle, true, true},
  };
  // All cases use the same bounds, so the edit is freed at the end of each turn and the next one
  // stands there alone.
  for (const Case& c : cases) {
    auto* edit = Add<TEdit>({10, 50, 110, 72});
    edit->SetBorderStyle(c.border);
    edit->SetCtl3D(c.ctl3D);
    edit->SetColor(clWhite);
    edit->SetText(u"WWW");
    TOwned<TBitmap> image(GetControlImage(edit));
    EXPECT_EQ(image->Width(), 100) << c.name;
    // The box is white, with a sum of 765, so a corner below 600 can come only from a border.
    EXPECT_EQ(Brightness(At(image.get(), 0, 0)) < 600, c.darkCorner) << c.name;
    EXPECT_GT(DarkIn(image.get(), {2, 2, 40, 20}), 5) << c.name << ": the text";
    Free(edit);
  }
}

TEST_F(ControlImageTest, PanelShowsItsChildrenAtTheirPlaces) {
  auto* panel = Add<TPanel>({10, 80, 210, 180});
  panel->SetColor(clWhite);
  // With no caption, the panel adds no text of its own to the dark pixels counted below.
  panel->SetCaption(u"");
  auto* button = new TButton(form_.get());
  button->SetParent(panel);
  // Child bounds count from the panel's corner. The button has the size used in the button test
  // and sits at (10, 10), so the probes are that test's moved by 10: (40, 0) becomes (50, 10) and
  // (5, 12) becomes (15, 22).
  button->SetBoundsRect({10, 10, 85, 35});
  button->SetCaption(u"OK");
  auto* edit = new TEdit(form_.get());
  edit->SetParent(panel);
  edit->SetBoundsRect({100, 60, 190, 82});
  edit->SetText(u"MMM");
  TOwned<TBitmap> image(GetControlImage(panel));
  EXPECT_EQ(image->Width(), 200);
  EXPECT_GT(Brightness(At(image.get(), 50, 10)), Brightness(At(image.get(), 15, 22))) << "button frame";
  EXPECT_GT(DarkIn(image.get(), {35, 16, 60, 29}), 5) << "button caption";
  EXPECT_GT(DarkIn(image.get(), {102, 62, 150, 80}), 5) << "edit text";
  // This area lies below the button, which ends at y = 35, and left of the edit, which starts at x
  // = 100. Dark pixels here would mean a child drawn in the wrong place.
  EXPECT_EQ(DarkIn(image.get(), {20, 45, 90, 95}), 0) << "empty panel";
}

}  // namespace
}  // namespace tk
