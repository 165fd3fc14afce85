// The handler of foreign tool bars over a real "ToolbarWindow32" window with the generated test skin
// active: how a button's text is laid out, and which image index shows an image. Text is compared by the
// area it covers only.
#include <gtest/gtest.h>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
// clang-format off: the system header needs the Windows types first
#include <commctrl.h>
// clang-format on

#include "skins/controls/win32/ToolBarWnd.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using skintests::Printed;
using skintests::TPixels;
using testsupport::ForEachRow;

// Up to two words stay on one line; a longer text keeps its last two words for the second line.
TEST(ToolButtonText, WrapsBeforeTheLastTwoWords) {
  struct Row {
    const char* name;
    WideString text;
    std::vector<WideString> lines;
  };
  const Row rows[] = {
      {"one word", u"Open", {u"Open"}},
      {"two words", u"Save as", {u"Save as"}},
      {"three words", u"Save all files", {u"Save", u"all files"}},
      {"four words, blanks doubled", u"Go  to the end", {u"Go to", u"the end"}},
  };
  ForEachRow(rows, [](const Row& r) { EXPECT_EQ(ToolButtonTextLines(r.text), r.lines); });
}

class ForeignToolBar : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
  }
  void TearDown() override {
    TButtonHandlersTest::TearDown();
    if (images_) ImageList_Destroy(images_);
  }
  // A tool bar with one button of that text and image index, and its handler; a `height` above 0 is the
  // button's, else the bar sizes it for one row of text.
  HWND Bar(const wchar_t* text, int image, int height = 0) {
    HWND bar = Foreign(TOOLBARCLASSNAMEW, L"",
                       TBSTYLE_FLAT | CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN, nullptr, 360, 60);
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    if (image >= 0) {
      images_ = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
      TOwned<TBitmap> red = CreateBmp32(16, 16);
      FillRectSolid(red->Canvas()->Handle(), Rect(0, 0, 16, 16), clRed);
      ImageList_Add(images_, red->Handle(), nullptr);
      SendMessageW(bar, TB_SETIMAGELIST, 0, LPARAM(images_));
    }
    TBBUTTON button{};
    button.iBitmap = image;
    button.idCommand = 7;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    button.iString = INT_PTR(text);
    SendMessageW(bar, TB_ADDBUTTONSW, 1, LPARAM(&button));
    if (height > 0) SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(120, height));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    handler_ = Handle<TskToolBarWnd>(bar, nullptr, "CHECKBOX");
    return bar;
  }
  // The rectangle of the first button.
  static TRect ButtonRect(HWND bar) {
    RECT r{};
    SendMessageW(bar, TB_GETITEMRECT, 0, LPARAM(&r));
    return TRect{r.left, r.top, r.right, r.bottom};
  }

  HIMAGELIST images_ = nullptr;
  TskToolBarWnd* handler_ = nullptr;
};

// What the button adds to its face (the skin's tool-button section, one colour) is its text (and its image,
// which is left out), on one line for up to two words and on two for more, where the button has room for
// two.
TEST_F(ForeignToolBar, TextTakesOneOrTwoLines) {
  struct Row {
    const char* name;
    const wchar_t* text;
    int image, height;
    int lines;
    const wchar_t* widest;  // the widest line: no word is lost
  };
  const Row rows[] = {
      {"two words", L"Save as", I_IMAGENONE, 50, 1, L"Save as"},
      {"three words", L"Save all files", I_IMAGENONE, 50, 2, L"all files"},
      {"three words under an image, room for one line", L"Save all files", 0, 0, 1, L"Save all files"},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND bar = Bar(r.text, r.image, r.height);
    const TPixels printed = Printed(bar);
    TBitmap* face = handler_->SkinData->CacheBitmap.get();
    // Below the image, when there is one; the button's face is the colour of its inner top-left pixel.
    const TRect button = ButtonRect(bar);
    const int top = r.image >= 0 ? button.Top + 4 + 16 : button.Top + 2;
    const std::uint32_t buttonFace = printed[std::size_t((button.Top + 2) * 360 + button.Left + 2)];
    TPixels blank(printed.begin() + top * 360, printed.end());
    for (std::size_t i = 0; i < blank.size(); ++i) {
      const int x = int(i % 360), y = top + int(i / 360);
      if (x >= button.Left + 2 && x < button.Right - 2 && y < button.Bottom - 2) blank[i] = buttonFace;
    }
    TRect text = skintests::DifferingArea(TPixels(printed.begin() + top * 360, printed.end()), blank, 360);
    OffsetRect(text, 0, top);
    ASSERT_FALSE(IsRectEmpty(text)) << "the text is written";
    TEXTMETRICW metrics{};
    HDC dc = face->Canvas()->Handle();
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    EXPECT_EQ(RectHeight(text) > metrics.tmHeight, r.lines == 2) << RectHeight(text);
    SIZE widest{};
    GetTextExtentPoint32W(dc, r.widest, int(wcslen(r.widest)), &widest);
    EXPECT_GE(RectWidth(text), widest.cx * 3 / 4) << "about as wide as " << widest.cx;  // ink, not advance
    TRect inside = ButtonRect(bar);
    EXPECT_TRUE(IntersectRect(inside, inside, text) && inside == text) << "within the button";
  });
}

// The tool bar gives 0 for its list's first image and a negative index for none: 0 shows an image.
TEST_F(ForeignToolBar, ImageIndexZeroIsTheFirstImage) {
  struct Row {
    const char* name;
    int image;
    bool shown;
  };
  const Row rows[] = {
      {"the first image", 0, true},
      {"no image", I_IMAGENONE, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND bar = Bar(L"", r.image);
    const TPixels printed = Printed(bar);
    const TRect button = ButtonRect(bar);
    const std::uint32_t red = 0xFF0000;
    const int middle = (button.Left + button.Right) / 2;
    EXPECT_EQ(printed[size_t((button.Top + 4 + 8) * 360 + middle)] == red, r.shown);
  });
}

}  // namespace
}  // namespace tk
