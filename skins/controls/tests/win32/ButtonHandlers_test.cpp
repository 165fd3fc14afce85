// The button-family handlers over real windows (toolkit controls and foreign "BUTTON" and "STATIC"
// windows) with the generated test skin active, their pixels read through WM_PRINT into DIBs. Text is
// never compared pixel by pixel: only where its rectangle lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using testsupport::ForEachRow;
using TPixels = std::vector<std::uint32_t>;

// A parent whose background is a bitmap: it answers the background question with a gradient no
// fuchsia pixel is part of.
struct TBitmapParent {
  static TBitmap* Picture() {
    static TOwned<TBitmap> picture = [] {
      TOwned<TBitmap> bmp = CreateBmp32(300, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) bmp->Canvas()->SetPixel(x, y, RGB(x % 251, (y * 3) % 251, 90));
      return bmp;
    }();
    return picture.get();
  }
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == SkinCommandMessage && HIWORD(wParam) == CmdGetBackground && lParam) {
      auto& info = *reinterpret_cast<TsBackgroundInfo*>(lParam);
      info.Kind = TsBackgroundKind::Bitmap;
      info.Bitmap = Picture();
      info.OffsetX = info.OffsetY = 0;
      return 1;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  static HWND Make(HWND host) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ButtonHandlersBitmapParent";
      return RegisterClassW(&wc);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowExW(0, L"ButtonHandlersBitmapParent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }
};

// What the window prints into a fresh 32-bit bitmap.
TPixels Printed(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  PatBlt(bmp->Canvas()->Handle(), 0, 0, w, h, WHITENESS);
  SendMessageW(wnd, WM_PRINT, WPARAM(bmp->Canvas()->Handle()), PRF_CLIENT | PRF_NONCLIENT);
  TPixels pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(ReadPixel32(bmp.get(), x, y) & 0xFFFFFF);
  return pixels;
}

// The pixels of `bmp`'s `w` x `h` area at (x, y), as Printed reads them.
TPixels PixelsOf(TBitmap* bmp, int x, int y, int w, int h) {
  TPixels pixels;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) pixels.push_back(ReadPixel32(bmp, x + col, y + row) & 0xFFFFFF);
  return pixels;
}

// Each channel of `own` kept 40 %, the rest from `behind` (RGB, blue low).
std::uint32_t Faded(std::uint32_t own, std::uint32_t behind) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double o = (own >> shift) & 0xFF, b = (behind >> shift) & 0xFF;
    out |= std::uint32_t(0.4 * (o - b) + b) << shift;
  }
  return out;
}
// A colour (red low) as the printed pixels read (blue low).
std::uint32_t SwapRB(std::uint32_t c) { return (c & 0xFF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF); }
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

class ButtonHandlers : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    savedServices_ = SkinManagerServices();
    SkinManagerServices() = {};
    RegisterSkinLoader();
    manager_ = Own(Create<TsSkinManager>(nullptr));
    manager_->SetSkinDirectory(AnsiToWide(skintests::GeneratedSkins() + "skins"));
    manager_->SetSkinName(u"TestSkin");
    ASSERT_TRUE(manager_->Active());
    form_ = skintests::MakeHostForm();
    form_->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    handlers_.clear();
    for (HWND wnd : foreign_)
      if (IsWindow(wnd)) DestroyWindow(wnd);
    form_.reset();
    manager_.reset();
    SkinManagerServices() = savedServices_;
  }

  HWND Foreign(const wchar_t* cls, const wchar_t* text, DWORD style, HWND parent = nullptr, int w = 90,
               int h = 25) {
    HWND wnd =
        CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 20, 30, w, h,
                        parent ? parent : form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    return wnd;
  }
  // Attaches a handler of class `T` to `wnd`; it is detached and freed before the windows go.
  template <class T>
  T* Handle(HWND wnd, TsCommonData* data, const char* section) {
    T* handler = Create<T>(wnd, data, nullptr, AnsiString(section), false);
    handlers_.push_back(std::shared_ptr<void>(nullptr, [wnd, handler](void*) {
      TskMainWnd* h = handler;
      if (IsWindow(wnd)) DetachWndHandler(wnd, true, false, h);
    }));
    return handler;
  }

  TSkinManagerServices savedServices_;
  TOwned<TsSkinManager> manager_;
  TOwned<TForm> form_;
  std::vector<HWND> foreign_;
  std::vector<std::shared_ptr<void>> handlers_;
};

// The button's face rendered as the handler must render it in `state`, without caption.
TPixels ItemIn(TskMainWnd* handler, int state) {
  UpdateWndGeometry(handler);
  const int w = handler->WindowSize.X, h = handler->WindowSize.Y;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  TsBackgroundCache behind;
  handler->SkinData->GetWndParentBackgroundCache(handler->HandledWnd, behind);
  FillRectSolid(bmp->Canvas()->Handle(), Rect(0, 0, w, h), behind.Color);
  if (behind.Bitmap)
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, behind.Bitmap->Canvas()->Handle(),
           handler->PosInParent.X + behind.X, handler->PosInParent.Y + behind.Y, SRCCOPY);
  PaintSkinDataItem(handler->SkinData, behind, true, bmp.get(), handler->PosInParent, Rect(0, 0, w, h),
                    state);
  return PixelsOf(bmp.get(), 0, 0, w, h);
}

// A push button without caption paints its section item in the state the button is in; a pressed one
// hides its glow.
TEST_F(ButtonHandlers, PushButtonPaintsItsState) {
  static int hiddenGlow;
  hiddenGlow = -1;
  SkinManagerServices().HideGlowEffect = [](int& id) { hiddenGlow = std::exchange(id, -1); };
  struct Row {
    const char* name;
    DWORD style;
    bool pressed;
    int state;
  };
  const Row rows[] = {
      {"normal", BS_PUSHBUTTON, false, 0},
      {"default", BS_DEFPUSHBUTTON, false, 1},
      {"pressed", BS_PUSHBUTTON, true, 2},
      {"pressed default", BS_DEFPUSHBUTTON, true, 2},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Foreign(L"BUTTON", L"", r.style);
    auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
    ASSERT_GE(handler->SkinData->SectionIndex, 0);
    SendMessageW(wnd, BM_SETSTATE, r.pressed, 0);
    handler->SkinData->GlowHandle = 7;
    hiddenGlow = -1;
    EXPECT_EQ(handler->ButtonState(), r.state);
    EXPECT_EQ(Printed(wnd), ItemIn(handler, r.state));
    EXPECT_EQ(hiddenGlow, r.pressed ? 7 : -1) << "the glow is hidden while pressed";
  });
}

// The caption (and so any text pixel) lies in the caption rectangle, which moves a pixel right and down
// while the button is pressed; outside it the face is untouched.
TEST_F(ButtonHandlers, PressedCaptionMovesOnePixel) {
  HWND wnd = Foreign(L"BUTTON", L"Caption", BS_PUSHBUTTON, nullptr, 120, 30);
  auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "released");
    SendMessageW(wnd, BM_SETSTATE, pressed, 0);
    const TPixels printed = Printed(wnd);
    const TPixels face = ItemIn(handler, pressed ? 2 : 0);
    const TRect caption = handler->GetCaptionRect();
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool differs = printed[y * 120 + x] != face[y * 120 + x];
        (PtInRect(caption, TPoint{x, y}) ? inside : outside) += differs;
      }
    EXPECT_GT(inside, 0) << "the caption is written";
    EXPECT_EQ(outside, 0) << "nothing is written outside the caption rectangle";
  }
  SendMessageW(wnd, BM_SETSTATE, FALSE, 0);
  TRect released = handler->GetCaptionRect();
  SendMessageW(wnd, BM_SETSTATE, TRUE, 0);
  OffsetRect(released, 1, 1);
  EXPECT_EQ(handler->GetCaptionRect(), released);
}

// A disabled button, check box or radio button is its enabled look blended 40 % with what lies behind
// it, over a bitmap parent and over a colour parent, toolkit and foreign windows alike.
TEST_F(ButtonHandlers, DisabledControlsFadeIntoTheirParent) {
  HWND bitmapParent = TBitmapParent::Make(form_->Handle());
  foreign_.push_back(bitmapParent);
  enum class TKind { ForeignButton, ForeignCheckBox, ForeignRadio, ToolkitButton, ToolkitCheckBox };
  struct Row {
    const char* name;
    TKind kind;
  };
  const Row rows[] = {
      {"a foreign push button", TKind::ForeignButton}, {"a foreign check box", TKind::ForeignCheckBox},
      {"a foreign radio button", TKind::ForeignRadio}, {"a toolkit button", TKind::ToolkitButton},
      {"a toolkit check box", TKind::ToolkitCheckBox},
  };
  ForEachRow(rows, [&](const Row& r) {
    for (bool overBitmap : {false, true}) {
      SCOPED_TRACE(overBitmap ? "over a bitmap parent" : "over a colour parent");
      HWND parent = overBitmap ? bitmapParent : form_->Handle();
      HWND wnd = nullptr;
      TskMainWnd* handler = nullptr;
      std::unique_ptr<TsCommonData> data;
      TWinControl* control = nullptr;
      ScopeGuard freeControl([&] {
        handlers_.clear();
        data.reset();
        delete control;
      });
      switch (r.kind) {
        case TKind::ForeignButton:
          wnd = Foreign(L"BUTTON", L"", BS_PUSHBUTTON, parent);
          handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
          break;
        case TKind::ForeignCheckBox:
        case TKind::ForeignRadio:
          wnd = Foreign(L"BUTTON", L"", r.kind == TKind::ForeignRadio ? BS_AUTORADIOBUTTON : BS_AUTOCHECKBOX,
                        parent);
          SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0);
          handler = Handle<TskCheckBoxWnd>(wnd, nullptr, "CHECKBOX");
          break;
        case TKind::ToolkitButton:
        case TKind::ToolkitCheckBox: {
          if (overBitmap) return;  // a toolkit control's parent is a toolkit control
          control = r.kind == TKind::ToolkitButton ? static_cast<TWinControl*>(new TButton(form_.get()))
                                                   : new TCheckBox(form_.get());
          control->SetParent(form_.get());
          control->SetBounds(20, 30, 90, 25);
          if (auto* box = dynamic_cast<TCheckBox*>(control)) box->SetChecked(true);
          wnd = control->Handle();
          data.reset(new TsCommonData(control, /*createCacheBmp=*/true));
          if (r.kind == TKind::ToolkitButton)
            handler = Handle<TskBtnWnd>(wnd, data.get(), "BUTTON");
          else
            handler = Handle<TskCheckBoxWnd>(wnd, data.get(), "CHECKBOX");
          break;
        }
      }
      const TPixels enabled = Printed(wnd);
      EnableWindow(wnd, FALSE);
      const TPixels disabled = Printed(wnd);
      UpdateWndGeometry(handler);
      TsBackgroundCache behind;
      handler->SkinData->GetWndParentBackgroundCache(wnd, behind);
      ASSERT_EQ(behind.Bitmap != nullptr, overBitmap);
      const int w = handler->WindowSize.X;
      int wrong = 0;
      for (std::size_t i = 0; i < enabled.size(); ++i) {
        const int x = int(i) % w, y = int(i) / w;
        const std::uint32_t back = overBitmap
                                       ? ReadPixel32(behind.Bitmap, handler->PosInParent.X + behind.X + x,
                                                     handler->PosInParent.Y + behind.Y + y) &
                                             0xFFFFFF
                                       : SwapRB(std::uint32_t(ColorToRGB(behind.Color)));
        wrong += !Near(disabled[i], Faded(enabled[i], back));
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_NE(disabled, enabled);
    }
  });
}

// The skin's check glyph stands at the left edge, or the right one with BS_LEFTTEXT; an indeterminate
// three-state box shows the grey glyph ("BOXGRAYED", here an image of its own lent by the radio glyph).
TEST_F(ButtonHandlers, CheckGlyphsPlaceAndState) {
  TsSkinModel& model = manager_->Model();
  const int radio = model.GetMaskIndexInherited(model.ConstIndexes.GlobalInfo, "GLOBALINFO", "RADIOCHECKED");
  ASSERT_GE(radio, 0);
  TsMaskData grey = model.Mask(radio);
  grey.ItemName = "BOXGRAYED";
  model.AddMask(grey);

  const int w = 90, h = 25;
  const auto glyphAt = [&](HWND wnd, int x) {
    TOwned<TBitmap> bmp = CreateBmp32(w, h);
    SendMessageW(wnd, WM_PRINT, WPARAM(bmp->Canvas()->Handle()), PRF_CLIENT);
    return PixelsOf(bmp.get(), x, (h - 16) / 2, 16, 16);
  };
  HWND box = Foreign(L"BUTTON", L"", BS_AUTO3STATE);
  auto* boxHandler = Handle<TskCheckBoxWnd>(box, nullptr, "CHECKBOX");
  HWND leftText = Foreign(L"BUTTON", L"", BS_AUTO3STATE | BS_LEFTTEXT);
  Handle<TskCheckBoxWnd>(leftText, nullptr, "CHECKBOX");
  HWND radioBox = Foreign(L"BUTTON", L"", BS_AUTORADIOBUTTON);
  Handle<TskCheckBoxWnd>(radioBox, nullptr, "CHECKBOX");
  SendMessageW(radioBox, BM_SETCHECK, BST_CHECKED, 0);

  const TPixels plain = glyphAt(box, 0);  // no BOXUNCHECKED item: the parent shows
  EXPECT_EQ(CheckGlyphSize(boxHandler->GlyphMask(1)), (TSize{16, 16}));
  for (HWND wnd : {box, leftText}) SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0);
  const TPixels checked = glyphAt(box, 0);
  EXPECT_NE(checked, plain);
  EXPECT_EQ(glyphAt(leftText, w - 16), checked) << "BS_LEFTTEXT puts the glyph at the right edge";
  EXPECT_EQ(glyphAt(leftText, 0), plain);

  SendMessageW(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  EXPECT_EQ(glyphAt(box, 0), glyphAt(radioBox, 0)) << "the indeterminate box draws BOXGRAYED";
}

// A focused push button draws the dotted focus frame around its caption only when it has a caption
// and its section asks for it.
TEST_F(ButtonHandlers, FocusFrameNeedsCaptionAndShowFocus) {
  form_->Show();
  struct Row {
    const char* name;
    const wchar_t* caption;
    bool showFocus;
    bool framed;
  };
  const Row rows[] = {
      {"caption, SHOWFOCUS", L"Caption", true, true},
      {"empty caption", L"", true, false},
      {"section without SHOWFOCUS", L"Caption", false, false},
  };
  TsGeneralData& section = manager_->Model().Section(manager_->Model().GetSectionIndex("BUTTON"));
  const bool savedShowFocus = section.ShowFocus;
  ScopeGuard restore([&] { section.ShowFocus = savedShowFocus; });
  ForEachRow(rows, [&](const Row& r) {
    section.ShowFocus = r.showFocus;
    HWND wnd = Foreign(L"BUTTON", r.caption, BS_PUSHBUTTON | WS_TABSTOP, nullptr, 120, 30);
    auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
    SetForegroundWindow(form_->Handle());
    SetFocus(wnd);
    ASSERT_EQ(GetFocus(), wnd);
    ASSERT_TRUE(SendMessageW(wnd, BM_GETSTATE, 0, 0) & BST_FOCUS);
    const TPixels printed = Printed(wnd);
    const TPixels face = ItemIn(handler, 1);
    TRect frame = handler->GetCaptionRect();
    InflateRect(frame, 1, 1);
    int changed = 0;
    for (int x = frame.Left; x < frame.Right; ++x)
      changed += printed[frame.Top * 120 + x] != face[frame.Top * 120 + x];
    if (r.framed)
      EXPECT_GE(changed, RectWidth(frame) / 3 - 1) << "every third pixel of the frame's top is dark";
    else
      EXPECT_EQ(changed, 0);
  });
}

// A bitmap static draws its bitmap over the face; its handler works on a copy, so the static keeps
// its own bitmap once the handler has gone.
TEST_F(ButtonHandlers, BitmapStaticKeepsItsBitmap) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(20, 10);
  FillRectSolid(picture->Canvas()->Handle(), Rect(0, 0, 20, 10), RGB(10, 200, 30));
  HBITMAP image = picture->ReleaseHandle();
  ScopeGuard freeImage([&] { DeleteObject(image); });
  HWND wnd = Foreign(L"STATIC", L"", SS_BITMAP, nullptr, 40, 20);
  SendMessageW(wnd, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(image));
  SetWindowPos(wnd, nullptr, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
  TskMainWnd* handler = Create<TskIconWnd>(wnd, nullptr, nullptr, AnsiString(), false);
  EXPECT_TRUE(static_cast<TskIconWnd*>(handler)->IsBitmap);
  const TPixels printed = Printed(wnd);
  EXPECT_EQ(printed[0], 0x0AC81Eu) << "the bitmap's pixel";
  DetachWndHandler(wnd, true, false, handler);

  BITMAP info{};
  EXPECT_EQ(GetObjectW(image, sizeof info, &info), int(sizeof info)) << "the static's bitmap lives on";
  EXPECT_EQ(HBITMAP(SendMessageW(wnd, STM_GETIMAGE, IMAGE_BITMAP, 0)), image);
}

// A group box answers the height of its caption band, and with WS_EX_RTLREADING its caption stands
// right; below the band's middle the section's frame is painted, above it the parent shows.
TEST_F(ButtonHandlers, GroupBoxCaptionBand) {
  for (DWORD exStyle : {DWORD(0), DWORD(WS_EX_RTLREADING)}) {
    SCOPED_TRACE(exStyle ? "right to left" : "left to right");
    HWND wnd = Foreign(L"BUTTON", L"Group", BS_GROUPBOX, nullptr, 200, 100);
    SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | exStyle);
    auto* handler = Handle<TskGroupBoxWnd>(wnd, nullptr, "BUTTON");
    UpdateWndGeometry(handler);
    const TRect caption = handler->CaptionRect();
    EXPECT_EQ(SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdGetCaptionHeight), 0),
              RectHeight(caption));
    EXPECT_GT(RectHeight(caption), 4);
    if (exStyle)
      EXPECT_EQ(caption.Right, 200 - 14 + 8);
    else
      EXPECT_EQ(caption.Left, 6);
    const TPixels printed = Printed(wnd);
    TsBackgroundCache behind;
    handler->SkinData->GetWndParentBackgroundCache(wnd, behind);
    const std::uint32_t parent = SwapRB(std::uint32_t(ColorToRGB(behind.Color)));
    const int above = 1, below = RectHeight(caption) / 2 + 1;
    const int x = exStyle ? 2 : 198;  // beside the caption
    EXPECT_EQ(printed[above * 200 + x], parent);
    EXPECT_NE(printed[below * 200 + 100], parent) << "the frame's section shows below the band's middle";
  }
}

// A toolkit bit button with its glyph on top centres it one pixel right of the exact centre, and moves
// it a pixel right and down while pressed; the glyph is drawn there.
TEST_F(ButtonHandlers, BitButtonGlyphOnTop) {
  auto* button = new TBitBtn(form_.get());
  ScopeGuard freeButton([&] {
    handlers_.clear();
    delete button;
  });
  button->SetParent(form_.get());
  button->SetBounds(20, 30, 80, 60);
  button->SetCaption(u"Top");
  TOwned<TBitmap> glyph = CreateBmp32(16, 16);
  glyph->SetPixelFormat(pf24bit);
  FillRectSolid(glyph->Canvas()->Handle(), Rect(0, 0, 16, 16), RGB(200, 20, 20));
  glyph->Canvas()->SetPixel(0, 15, RGB(0, 0, 0));  // the bottom-left pixel marks the transparent colour
  button->SetGlyph(glyph.get());
  button->SetNumGlyphs(1);
  button->SetLayout(blGlyphTop);
  TsCommonData data(button, /*createCacheBmp=*/true);
  auto* handler = Handle<TskBitBtnWnd>(button->Handle(), &data, "BUTTON");

  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "released");
    SendMessageW(button->Handle(), BM_SETSTATE, pressed, 0);
    const TPixels printed = Printed(button->Handle());
    const TRect r = handler->GlyphRect();
    EXPECT_EQ(r.Left, (80 - 16) / 2 + 1 + (pressed ? 1 : 0));
    EXPECT_EQ(RectWidth(r), 16);
    EXPECT_EQ(printed[(r.Top + 8) * 80 + r.Left + 8], 0xC81414u) << "the glyph's colour at its centre";
  }
}

}  // namespace
}  // namespace tk
