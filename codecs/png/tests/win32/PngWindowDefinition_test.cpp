// A window definition written as text and converted by the build holds a PNG picture in an image control;
// the form streams it in through the chunk codec's picture and draws it blended over the canvas.
#include <gtest/gtest.h>

#include "codecs/png/win32/PNGObject.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Image.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

class TPngForm : public TForm {
  TK_CLASS(TPngForm)
  TK_PUBLISHED_FIELDS
  explicit TPngForm(TComponent* owner) : TForm(owner) {}
  TImage* imgLogo = nullptr;
};
TK_IMPLEMENT_CLASS(TPngForm, TForm)
TK_FIELDS(TPngForm, TK_FIELD(imgLogo))

// The stored picture is 6 x 4 pixels of red 50x, green 255 - 40x, blue 30y + 20, with alpha 0, 64, 128 and
// 255 row by row (tests/data/forms/PngForm.txt).
struct TSample {
  int Red, Green, Blue, Alpha;
};
TSample Stored(int x, int y) {
  static constexpr int alphas[] = {0, 64, 128, 255};
  return {x * 50, 255 - x * 40, 30 * y + 20, alphas[y]};
}

TEST(PngWindowDefinition, ThePictureStreamsInAndDrawsBlended) {
  RegisterClass(&TImage::ClassInfo);
  TOwned<TPngForm> form(Create<TPngForm>(nullptr));
  ASSERT_NE(form->imgLogo, nullptr);
  auto* png = dynamic_cast<TPNGObject*>(form->imgLogo->Picture()->Graphic());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 6);
  EXPECT_EQ(png->Height(), 4);

  constexpr TColor back = 0x5AC80A;  // red 10, green 200, blue 90
  const int backColor[3] = {10, 200, 90};
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(6, 4);
  bitmap->Canvas()->Brush()->SetColor(back);
  bitmap->Canvas()->FillRect({0, 0, 6, 4});
  bitmap->Canvas()->Draw(0, 0, png);
  auto blend = [](int a, int s, int d) { return a ? (a * s + (255 - a) * d + 255) >> 8 : d; };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const TSample s = Stored(x, y);
      const TColor c = bitmap->Canvas()->Pixel(x, y);
      const int got[3] = {int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255)};
      const int want[3] = {blend(s.Alpha, s.Red, backColor[0]), blend(s.Alpha, s.Green, backColor[1]),
                           blend(s.Alpha, s.Blue, backColor[2])};
      for (int k = 0; k < 3; ++k) ASSERT_EQ(got[k], want[k]) << x << "," << y << " channel " << k;
    }
}

}  // namespace
}  // namespace tk
