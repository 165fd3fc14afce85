// Theme services under the test prefix: no manifest asks for comctl32 version 6 and the prefix has no
// active theme, so themes are off and every drawing call leaves the classic look to its caller.
#include "toolkit/graphics/Themes.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

using namespace tk;

// Checks the theme services while themes are switched off. The service object must report that
// state, and its drawing calls must return false without touching the bitmap, so that callers can
// draw the classic look themselves. Looking up an element's class, part and state works without an
// active theme.
TEST(Themes, DisabledWithoutVersionSixOfTheCommonControls) {
  TThemeServices& themes = ThemeServices();
  EXPECT_TRUE(themes.ThemesAvailable());
  // Themes can be available and still not enabled: the old version of the common controls is
  // enough to keep them off.
  EXPECT_LT(TThemeServices::CommonControlsVersion(), 6);
  EXPECT_FALSE(themes.ThemesEnabled());
}

TEST(Themes, ElementDetailsNameTheThemeParts) {
  struct Row {
    const char* name;
    TThemedElementDetails details;
    const wchar_t* className;
    int part, state;
  };
  // Part and state are the numbers Windows themes use within a class, so they mean something only
  // together with the class name: part 1 is a push button under "Button" but a text field under
  // "Edit".
  const Row rows[] = {
      {"push button normal", TThemeServices::GetElementDetails(tbPushButtonNormal), L"Button", 1, 1},
      {"push button defaulted", TThemeServices::GetElementDetails(tbPushButtonDefaulted), L"Button", 1, 5},
      {"group box disabled", TThemeServices::GetElementDetails(tbGroupBoxDisabled), L"Button", 4, 2},
      {"toolbar button pressed", TThemeServices::GetElementDetails(ttbButtonPressed), L"Toolbar", 1, 3},
      {"edit text normal", TThemeServices::GetElementDetails(teEditTextNormal), L"Edit", 1, 1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_STREQ(r.details.ClassName, r.className);
    EXPECT_EQ(r.details.Part, r.part);
    EXPECT_EQ(r.details.State, r.state);
  });
}

TEST(Themes, UnthemedDrawingLeavesThePixelsToTheCaller) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(40, 20);
  // The white fill is the reference: had a call below drawn a button face, the centre pixel read
  // at the end would differ.
  bitmap.Canvas()->Brush()->SetColor(clWhite);
  bitmap.Canvas()->FillRect(Rect(0, 0, 40, 20));
  HDC dc = bitmap.Canvas()->Handle();
  const auto button = TThemeServices::GetElementDetails(tbPushButtonNormal);
  TThemeServices& themes = ThemeServices();
  EXPECT_FALSE(themes.DrawElement(dc, button, Rect(0, 0, 40, 20)));
  EXPECT_FALSE(themes.DrawText(dc, button, u"OK", Rect(0, 0, 40, 20), DT_CENTER));
  // Without a theme there are no borders to subtract, so the rectangle comes back unchanged.
  EXPECT_EQ(themes.ContentRect(dc, button, Rect(1, 2, 30, 15)), Rect(1, 2, 30, 15));
  themes.ApplyThemeChange();
  EXPECT_EQ(bitmap.Canvas()->Pixel(20, 10), clWhite);
}

}  // namespace
