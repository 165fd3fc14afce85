// The Unicode panel, image and bevel, and the wide hint action.
#include "unicode_controls/win32/UniExtCtrls.h"

#include <gtest/gtest.h>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/tests/win32/MixedText.h"

namespace tk {
namespace {

using namespace controlstest;
using widetest::kMixed;

class UniExtCtrls : public TFormTest {
 protected:
  UniExtCtrls() : TFormTest(Bounds(40, 40, 320, 240)) {}
};

TEST_F(UniExtCtrls, PanelHasAUnicodeWindowAndItsBevels) {
  auto* panel = Add<TUniPanel>(Bounds(10, 10, 200, 60));
  panel->SetBevelOuter(bvLowered);
  panel->SetBevelWidth(2);
  SetWideControlText(panel, kMixed);
  ShowAndPaint();
  EXPECT_EQ(ClassNameOf(panel->Handle()), L"TUniPanel.UnicodeClass");
  EXPECT_TRUE(IsWindowUnicode(panel->Handle()));
  wchar_t text[64] = {};
  GetWindowTextW(panel->Handle(), text, 64);
  EXPECT_EQ(WideString(reinterpret_cast<const char16_t*>(text)), kMixed);
  // A lowered outer bevel: the shadow colour at the top left, the highlight at the bottom right.
  EXPECT_EQ(ClientPixel(panel->Handle(), 0, 20), ColorToRGB(clBtnShadow));
  // With a bevel width of 2, row 1 is the second line of the bevel, so this also checks the width.
  // The x of 50 keeps clear of the corners, where two sides meet.
  EXPECT_EQ(ClientPixel(panel->Handle(), 50, 1), ColorToRGB(clBtnShadow));
  // The panel is 200 wide, which makes 199 its last column.
  EXPECT_EQ(ClientPixel(panel->Handle(), 199, 20), ColorToRGB(clBtnHighlight));
}

TEST_F(UniExtCtrls, ImagePictureIsAUnicodePictureThatStillSizesTheImage) {
  auto* image = Add<TUniImage>(Bounds(0, 0, 100, 100));
  EXPECT_TRUE(image->Picture()->InheritsFrom(&TUniPicture::ClassInfo));
  // Switched on while the picture is still empty, so the resizing from 100 by 100 to 30 by 20 has
  // to come from the picture's change. This shows that the replaced picture object still notifies
  // the image.
  image->SetAutoSize(true);
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetSize(30, 20);
  image->Picture()->SetGraphic(bitmap.get());
  EXPECT_EQ(image->Width(), 30);
  EXPECT_EQ(image->Height(), 20);
}

TEST_F(UniExtCtrls, WideHintsOfImageAndBevel) {
  auto* image = Add<TUniImage>(Bounds(0, 0, 10, 10));
  auto* bevel = Add<TUniBevel>(Bounds(0, 20, 10, 10));
  image->SetHint(kMixed);
  bevel->SetHint(u"\u4E2D|\u6587");
  EXPECT_EQ(image->Hint(), kMixed);
  // The bevel has a hint of its own, so the search ends there and returns it with the bar.
  EXPECT_EQ(GetWideHintFromParents(bevel), u"\u4E2D|\u6587");
  // The wide Hint hides the toolkit's 8-bit one of the same name; the cast to TControl reaches the
  // latter.
  EXPECT_EQ(static_cast<TControl*>(bevel)->Hint(), WideToAnsi(u"\u4E2D|\u6587"));
}

TEST(UniHintAction, KeepsAndAssignsTheWideHint) {
  TOwned<TUniHintAction> a(Create<TUniHintAction>(nullptr));
  TOwned<TUniHintAction> b(Create<TUniHintAction>(nullptr));
  a->SetHint(kMixed);
  EXPECT_EQ(a->Hint(), kMixed);
  EXPECT_EQ(a->THintAction::Hint(), WideToAnsi(kMixed));
  // Assign has to copy the wide hint itself: taken from the 8-bit hint, kMixed could lose
  // characters outside the code page.
  b->Assign(a.get());
  EXPECT_EQ(b->Hint(), kMixed);
  // The 8-bit hint set directly: the wide one follows.
  b->THintAction::SetHint("plain");
  EXPECT_EQ(b->Hint(), u"plain");
}

}  // namespace
}  // namespace tk
