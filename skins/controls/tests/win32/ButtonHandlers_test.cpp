// The button-family handlers over real windows (toolkit controls and foreign "BUTTON" and "STATIC"
// windows) with the generated test skin active, their pixels read through WM_PRINT into DIBs. Text is
// never compared pixel by pixel: only where its rectangle lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinData.h"
#include "tests/support/Table.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::DifferingArea;
using skintests::ItemIn;
using skintests::PixelsOf;
using skintests::Printed;
using skintests::TBitmapParent;
using skintests::TPixels;
using testsupport::ForEachRow;

// Each channel of `own` kept 40 %, the rest from `behind` (RGB, blue low).
std::uint32_t Faded(std::uint32_t own, std::uint32_t behind) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double o = (own >> shift) & 0xFF, b = (behind >> shift) & 0xFF;
    out |= std::uint32_t(0.4 * (o - b) + b) << shift;
  }
  return out;
}
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

class ButtonHandlers : public skintests::TButtonHandlersTest {};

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

// Whether a section's text glows, in both states: a glow reaches beyond the text's rectangle.
void SetTextGlow(TsGeneralData& section, int size) {
  for (int state = 0; state < 2; ++state) section.Props[size_t(state)].GlowSize = size;
}

// The handler's section, which a test changes, as it was again when the test ends.
struct TEditedSection {
  TEditedSection(TsSkinManager* manager, TskMainWnd* handler)
      : Section(manager->Model().Section(handler->SkinData->SectionIndex)), Saved(Section) {}
  ~TEditedSection() { Section = Saved; }
  TsGeneralData& Section;
  const TsGeneralData Saved;
};

// The caption is written centred in the caption rectangle, which moves a pixel right and down while the
// button is pressed; outside it the face is untouched, the section's text glow included: a glow would
// otherwise reach its size and 5 pixels more beyond it, over much of a small button.
TEST_F(ButtonHandlers, PressedCaptionMovesOnePixel) {
  HWND wnd = Foreign(L"BUTTON", L"Caption", BS_PUSHBUTTON, nullptr, 120, 30);
  auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
  TEditedSection edited(manager_.get(), handler);
  TsGeneralData& section = edited.Section;
  struct Row {
    const char* name;
    bool pressed;
    int glow;
  };
  const Row rows[] = {
      {"released", false, 0},
      {"pressed", true, 0},
      {"released, glowing", false, 2},
      {"released, glowing wide", false, 6},
  };
  ForEachRow(rows, [&](const Row& r) {
    SetTextGlow(section, r.glow);
    SendMessageW(wnd, BM_SETSTATE, r.pressed, 0);
    const TPixels printed = Printed(wnd);
    const TPixels face = ItemIn(handler, r.pressed ? 2 : 0);
    const TRect caption = handler->GetCaptionRect();
    const TRect reach = caption;
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool differs = printed[y * 120 + x] != face[y * 120 + x];
        (PtInRect(reach, TPoint{x, y}) ? inside : outside) += differs;
      }
    EXPECT_GT(inside, 0) << "the caption is written";
    EXPECT_EQ(outside, 0) << "nothing is written outside the caption rectangle, its glow neither";
    if (r.glow) return;
    const TRect text = DifferingArea(printed, face, 120);
    EXPECT_LE(std::abs((text.Left + text.Right) - (caption.Left + caption.Right)), 6) << "centred";
    EXPECT_LE(text.Top - caption.Top, 4) << "from the rectangle's top";
  });
  SendMessageW(wnd, BM_SETSTATE, FALSE, 0);
  TRect released = handler->GetCaptionRect();
  SendMessageW(wnd, BM_SETSTATE, TRUE, 0);
  OffsetRect(released, 1, 1);
  EXPECT_EQ(handler->GetCaptionRect(), released);
}

// A button with the focus is hot: its whole render draws that state, its caption written in the section's
// hot text colour; without the focus, in the normal one. The colours are the only ones of their kind on
// the face: the section's text colours are set for the test, without contours or glow.
TEST_F(ButtonHandlers, AFocusedButtonWritesItsCaptionInTheHotColour) {
  HWND wnd = Foreign(L"BUTTON", L"Caption", BS_PUSHBUTTON | WS_TABSTOP, nullptr, 120, 30);
  auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
  TEditedSection edited(manager_.get(), handler);
  constexpr std::uint32_t kNormal = 0xFF0000, kHot = 0x0000FF;  // printed pixels: red, blue
  for (int state = 0; state < 2; ++state) {
    TsGenState& props = edited.Section.Props[size_t(state)];
    props.GlowSize = 0;
    props.FontColor = {Longint(SwapRB(state ? kHot : kNormal)), -1, -1, -1, -1};
  }
  const auto shows = [](const TPixels& pixels, std::uint32_t colour) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
  };
  SetFocus(form_->Handle());
  ASSERT_NE(GetFocus(), wnd);
  const TPixels normal = Printed(wnd);
  EXPECT_TRUE(shows(normal, kNormal));
  EXPECT_FALSE(shows(normal, kHot));
  SetFocus(wnd);
  ASSERT_EQ(GetFocus(), wnd);
  EXPECT_EQ(handler->ButtonState(), 1);
  const TPixels focused = Printed(wnd);
  EXPECT_TRUE(shows(focused, kHot)) << "the caption in the hot colour";
  EXPECT_FALSE(shows(focused, kNormal));
}

// The caption's glow mask is rendered once and kept while the caption stays as it was: a repaint lays
// the same pixels through it as a freshly rendered mask does; a new caption, or a new skin, renders anew.
TEST_F(ButtonHandlers, CaptionGlowMaskKeptBetweenPaints) {
  HWND wnd = Foreign(L"BUTTON", L"Text 1234", BS_PUSHBUTTON, nullptr, 120, 30);
  auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
  TEditedSection edited(manager_.get(), handler);
  TsGeneralData& section = edited.Section;
  SetTextGlow(section, 3);
  TsTextGlowMask& glow = handler->SkinData->TextGlow;

  const TPixels first = Printed(wnd);
  const auto renders = glow.Renders();
  EXPECT_EQ(Printed(wnd), first);
  EXPECT_EQ(glow.Renders(), renders) << "a repaint of the same caption reuses the mask";
  glow.Clear();
  EXPECT_EQ(Printed(wnd), first) << "a fresh mask paints what the kept one did";
  EXPECT_EQ(glow.Renders(), renders + 1);

  SetWindowTextW(wnd, L"Text 4321");
  const TPixels renamed = Printed(wnd);
  EXPECT_EQ(glow.Renders(), renders + 2) << "a caption of the same size but other digits renders anew";
  EXPECT_NE(renamed, first);
  SetTextGlow(section, 2);
  Printed(wnd);
  EXPECT_EQ(glow.Renders(), renders + 3) << "another glow size renders anew";
  handler->SkinData->UpdateIndexes();
  Printed(wnd);
  EXPECT_EQ(glow.Renders(), renders + 4) << "a skin change lets the mask go";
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
                                       : SwapRB(Cardinal(ColorToRGB(behind.Color)));
        wrong += !Near(disabled[i], Faded(enabled[i], back));
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_NE(disabled, enabled);
    }
  });
}

// The skin's check glyph stands at the left edge, or the right one with BS_LEFTTEXT; an unchecked box shows
// "BOXUNCHECKED", an indeterminate three-state box the grey glyph ("BOXGRAYED", here lent the radio
// glyph's image).
TEST_F(ButtonHandlers, CheckGlyphsPlaceAndState) {
  TsSkinModel& model = manager_->Model();
  const int radio = model.GetMaskIndexInherited(model.ConstIndexes.GlobalInfo, "GLOBALINFO", "RADIOCHECKED");
  const int greyIndex = model.ConstIndexes.CheckBoxGrayed;
  ASSERT_GE(radio, 0);
  ASSERT_GE(greyIndex, 0);
  const TsMaskData savedGrey = model.Mask(greyIndex);
  ScopeGuard restore([&] { model.Mask(greyIndex) = savedGrey; });
  model.Mask(greyIndex) = model.Mask(radio);
  model.Mask(greyIndex).ItemName = "BOXGRAYED";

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

  const TPixels unchecked = glyphAt(box, 0);
  EXPECT_EQ(glyphAt(leftText, w - 16), unchecked) << "BS_LEFTTEXT puts the glyph at the right edge";
  EXPECT_EQ(CheckGlyphSize(boxHandler->GlyphMask(1)), (TSize{16, 16}));
  for (HWND wnd : {box, leftText}) SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0);
  const TPixels checked = glyphAt(box, 0);
  EXPECT_NE(checked, unchecked);
  EXPECT_EQ(glyphAt(leftText, w - 16), checked);
  EXPECT_NE(glyphAt(leftText, 0), checked) << "and none at the left";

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
    TRect frame = handler->GetCaptionRect();
    InflateRect(frame, 1, 1);
    // Nothing else of the button is black: neither its face nor its text's colours and glow.
    int dots = 0;
    for (int x = frame.Left; x < frame.Right; ++x) dots += printed[frame.Top * 120 + x] == 0;
    EXPECT_GE(dots, r.framed ? RectWidth(frame) / 3 - 1 : 0) << "every third pixel of the frame's top";
    EXPECT_LE(dots, r.framed ? RectWidth(frame) / 3 + 1 : 0);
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

// A picture static shows its section's face where it has no picture (a message box without an icon), and
// the picture it is given last: a copy of the first would stay.
TEST_F(ButtonHandlers, PictureStaticsShowTheirFaceAndTheirLatestPicture) {
  const auto solid = [](COLORREF colour) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(20, 10);
    FillRectSolid(picture->Canvas()->Handle(), Rect(0, 0, 20, 10), colour);
    return picture->ReleaseHandle();
  };
  HBITMAP first = solid(RGB(10, 200, 30)), second = solid(RGB(200, 40, 120));
  ScopeGuard freeImages([&] {
    DeleteObject(first);
    DeleteObject(second);
  });
  HWND icon = Foreign(L"STATIC", L"", SS_ICON, nullptr, 32, 32);
  SetWindowPos(icon, nullptr, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER);
  auto* iconHandler = Handle<TskIconWnd>(icon, nullptr, "CHECKBOX");
  EXPECT_EQ(Printed(icon), ItemIn(iconHandler, 0)) << "an icon static without an icon shows its face";

  HWND bitmap = Foreign(L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL, nullptr, 40, 20);
  SendMessageW(bitmap, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(first));
  SetWindowPos(bitmap, nullptr, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
  Handle<TskIconWnd>(bitmap, nullptr, "CHECKBOX");
  EXPECT_EQ(Printed(bitmap)[0], 0x0AC81Eu) << "the first picture";
  SendMessageW(bitmap, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(second));
  SetWindowPos(bitmap, nullptr, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Printed(bitmap)[0], 0xC82878u) << "the picture given since";
  // On the screen too, at once: the static is repainted when it is given its picture.
  form_->Show();
  UpdateWindow(form_->Handle());
  SendMessageW(bitmap, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(first));
  POINT at{2, 2};
  ClientToScreen(bitmap, &at);
  HDC screen = GetDC(nullptr);
  const COLORREF shown = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(shown, RGB(10, 200, 30));
}

// A group box answers the height of its caption band; its caption stands from x = 6, or right with
// WS_EX_RTLREADING, and a caption wider than the window ends at width - 1. Above the band's middle the
// parent shows beside the caption (the text does not glow here), below it the section's frame.
TEST_F(ButtonHandlers, GroupBoxCaptionBand) {
  struct Row {
    const char* name;
    const wchar_t* caption;
    DWORD exStyle;
    int left, right;  // -1: not fixed by the row
  };
  const Row rows[] = {
      {"left to right", L"Group", 0, 6, -1},
      {"right to left", L"Group", WS_EX_RTLREADING, -1, 200 - 14 + 8},
      {"wider than the window", L"A caption far too wide for a group box this narrow", 0, 6, 200 - 1},
  };
  const TsGeneralData saved = manager_->Model().Section(manager_->Model().GetSectionIndex("BUTTON"));
  ScopeGuard restore([&] { manager_->Model().Section(manager_->Model().GetSectionIndex("BUTTON")) = saved; });
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Foreign(L"BUTTON", r.caption, BS_GROUPBOX, nullptr, 200, 100);
    SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | r.exStyle);
    auto* handler = Handle<TskGroupBoxWnd>(wnd, nullptr, "BUTTON");
    SetTextGlow(manager_->Model().Section(handler->SkinData->SectionIndex), 0);
    UpdateWndGeometry(handler);
    const TRect caption = handler->CaptionRect();
    EXPECT_EQ(SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdGetCaptionHeight), 0),
              RectHeight(caption));
    EXPECT_GT(RectHeight(caption), 4);
    if (r.left >= 0) {
      EXPECT_EQ(caption.Left, r.left);
    }
    if (r.right >= 0) {
      EXPECT_EQ(caption.Right, r.right);
    }
    const TPixels printed = Printed(wnd);
    TsBackgroundCache behind;
    handler->SkinData->GetWndParentBackgroundCache(wnd, behind);
    const std::uint32_t parent = SwapRB(Cardinal(ColorToRGB(behind.Color)));
    int besideNotParent = 0, textPixels = 0;
    for (int y = 0; y < RectHeight(caption) / 2; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool differs = printed[y * 200 + x] != parent;
        (PtInRect(caption, TPoint{x, y}) ? textPixels : besideNotParent) += differs;
      }
    EXPECT_EQ(besideNotParent, 0) << "the parent beside the caption";
    EXPECT_GT(textPixels, 0) << "the caption written in its rectangle";
    const int below = RectHeight(caption) / 2 + 1, x = caption.Left <= 100 && caption.Right > 100 ? 3 : 100;
    EXPECT_NE(printed[below * 200 + x], parent) << "the frame's section shows below the band's middle";
  });
}

// A group box whose section the skin lacks shows its parent's background inside its frame, as above its
// caption band, and not whatever its cache held.
TEST_F(ButtonHandlers, AGroupBoxWithoutItsSectionShowsItsParentInside) {
  HWND parent = TBitmapParent::Make(form_->Handle());
  foreign_.push_back(parent);
  HWND wnd = Foreign(L"BUTTON", L"Group", BS_GROUPBOX, parent, 200, 100);
  auto* handler = Handle<TskGroupBoxWnd>(wnd, nullptr, "NOSUCHSECTION");
  ASSERT_FALSE(handler->SkinData->IsSkinned());
  const TPixels printed = Printed(wnd);
  UpdateWndGeometry(handler);
  TsBackgroundCache behind;
  handler->SkinData->GetWndParentBackgroundCache(wnd, behind);
  ASSERT_NE(behind.Bitmap, nullptr);
  for (const TPoint p : {TPoint{100, 60}, TPoint{3, 95}, TPoint{196, 30}}) {
    const std::uint32_t expected = ReadPixel32(behind.Bitmap, handler->PosInParent.X + behind.X + p.X,
                                               handler->PosInParent.Y + behind.Y + p.Y) &
                                   0xFFFFFF;
    EXPECT_EQ(printed[p.Y * 200 + p.X], expected) << p.X << ", " << p.Y;
  }
}

// Its children show what such a box paints inside: asked what lies behind them, it answers with its
// parent's background at its place, not the system's face colour.
TEST_F(ButtonHandlers, AGroupBoxWithoutItsSectionTellsItsChildrenWhatItShows) {
  HWND parent = TBitmapParent::Make(form_->Handle());
  foreign_.push_back(parent);
  HWND box = Foreign(L"BUTTON", L"Group", BS_GROUPBOX, parent, 200, 100);
  Handle<TskGroupBoxWnd>(box, nullptr, "NOSUCHSECTION");
  HWND text = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 40, 50, 60, 20, box,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  foreign_.push_back(text);
  Handle<TskStaticWnd>(text, nullptr, "NOSUCHSECTION");
  const TPixels printed = Printed(text);
  // The box stands at (20, 30) in the parent, the static at (40, 50) in the box.
  for (const TPoint p : {TPoint{2, 2}, TPoint{30, 10}, TPoint{57, 17}}) {
    const std::uint32_t expected = ReadPixel32(TBitmapParent::Picture(), 60 + p.X, 80 + p.Y) & 0xFFFFFF;
    EXPECT_EQ(printed[p.Y * 60 + p.X], expected) << p.X << ", " << p.Y;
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

// A check box writes its text beside the glyph (from the glyph's width + 4), or from x = 2 with
// BS_LEFTTEXT, the glyph then at the right edge; the text stays inside its place.
TEST_F(ButtonHandlers, CheckBoxTextPlaces) {
  struct Row {
    const char* name;
    DWORD style;
    int textLeft;
  };
  const Row rows[] = {
      {"beside the glyph", BS_AUTOCHECKBOX, 16 + 4},
      {"left text from x = 2", BS_AUTOCHECKBOX | BS_LEFTTEXT, 2},
      {"a radio button beside its glyph", BS_AUTORADIOBUTTON, 16 + 4},
  };
  const int w = 160, h = 25;
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Foreign(L"BUTTON", L"Check me", r.style, nullptr, w, h);
    auto* handler = Handle<TskCheckBoxWnd>(wnd, nullptr, "CHECKBOX");
    const TPixels written = Printed(wnd);
    UpdateWndGeometry(handler);
    const TSize glyph = CheckGlyphSize(handler->GlyphMask(1));
    ASSERT_EQ(glyph.cx, 16);
    SetWindowTextW(wnd, L"");
    const TRect text = DifferingArea(written, Printed(wnd), w);
    ASSERT_FALSE(IsRectEmpty(text)) << "the text is written";
    EXPECT_GE(text.Left, r.textLeft);
    EXPECT_LE(text.Left, r.textLeft + 2) << "from the text's place";
    if (r.style & BS_LEFTTEXT) {
      EXPECT_LE(text.Right, w - glyph.cx) << "clear of the glyph at the right";
    }
    EXPECT_LE(text.Bottom, h);
  });
}

// A foreign button showing a bitmap (BS_BITMAP) reserves the bitmap's own size beside its caption and
// draws it there: its right edge 2 pixels left of the caption rectangle, which moves right by half the
// bitmap; pressed, both move a pixel right and down.
TEST_F(ButtonHandlers, ForeignBitmapButtonDrawsItsBitmap) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf24bit);
  picture->SetSize(20, 12);
  FillRectSolid(picture->Canvas()->Handle(), Rect(0, 0, 20, 12), RGB(10, 200, 30));
  HBITMAP image = picture->ReleaseHandle();
  ScopeGuard freeImage([&] { DeleteObject(image); });
  const int w = 80, h = 30;
  HWND wnd = Foreign(L"BUTTON", L"", BS_PUSHBUTTON | BS_BITMAP, nullptr, w, h);
  SendMessageW(wnd, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(image));
  auto* handler = Handle<TskBitBtnWnd>(wnd, nullptr, "BUTTON");
  EXPECT_EQ(handler->GetGlyphSize(), (TSize{20, 12}));
  struct Row {
    const char* name;
    bool pressed;
    TRect glyph;  // no caption: the caption rectangle starts at w / 2 - 1 + 20 / 2 + 1
  };
  const Row rows[] = {
      {"released", false, Rect(28, 9, 48, 21)},
      {"pressed", true, Rect(29, 10, 49, 22)},
  };
  ForEachRow(rows, [&](const Row& r) {
    SendMessageW(wnd, BM_SETSTATE, r.pressed, 0);
    const TPixels printed = Printed(wnd);
    EXPECT_EQ(handler->GlyphRect(), r.glyph);
    int bitmapPixels = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmapPixels += printed[y * w + x] == 0x0AC81Eu;
    EXPECT_EQ(bitmapPixels, 20 * 12) << "the whole bitmap, nowhere else";
    EXPECT_EQ(printed[(r.glyph.Top + 6) * w + r.glyph.Left + 10], 0x0AC81Eu) << "at its place";
  });
  EXPECT_EQ(HBITMAP(SendMessageW(wnd, BM_GETIMAGE, IMAGE_BITMAP, 0)), image) << "the button keeps it";
}

// A static writes its text from its left edge, or right-aligned with WS_EX_RIGHT; with SS_NOPREFIX an
// ampersand is drawn as it stands. A link writes the same text underlined, without its "<A>" and "</A>"
// tags; lower-case tags are drawn as they stand. (Texts are compared only with texts this code wrote.)
TEST_F(ButtonHandlers, StaticAndLinkTexts) {
  const int w = 220, h = 20;
  enum TKind { asStatic, asLink };
  const auto print = [&](TKind kind, const wchar_t* text, DWORD style = 0, DWORD exStyle = 0) {
    HWND wnd = Foreign(L"STATIC", text, style, nullptr, w, h);
    SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | exStyle);
    if (kind == asLink)
      Handle<TskLinkWnd>(wnd, nullptr, "");
    else
      Handle<TskStaticWnd>(wnd, nullptr, "");
    return Printed(wnd);
  };
  const TPixels blank = print(asStatic, L"");

  const TRect left = DifferingArea(print(asStatic, L"Static text"), blank, w);
  ASSERT_FALSE(IsRectEmpty(left));
  EXPECT_LE(left.Left, 2) << "from the left edge";
  const TRect right = DifferingArea(print(asStatic, L"Static text", 0, WS_EX_RIGHT), blank, w);
  ASSERT_FALSE(IsRectEmpty(right));
  EXPECT_GE(right.Right, w - 6) << "to the right edge";
  EXPECT_GT(right.Left, left.Left + 100);
  EXPECT_EQ(RectWidth(right), RectWidth(left));

  EXPECT_EQ(print(asStatic, L"&Save", SS_NOPREFIX), print(asStatic, L"&&Save")) << "the ampersand shown";
  EXPECT_NE(print(asStatic, L"&Save", SS_NOPREFIX), print(asStatic, L"&Save"));

  const TPixels link = print(asLink, L"Visit <A>our site</A> now");
  EXPECT_EQ(link, print(asLink, L"Visit our site now")) << "the tags removed";
  EXPECT_NE(print(asLink, L"Visit <a>our site</a> now"), link) << "lower-case tags drawn";
  // Underlined: a row where the link differs from the static's same text over most of the text's width.
  const TPixels plain = print(asStatic, L"Visit our site now");
  const TRect text = DifferingArea(plain, blank, w);
  int longestRun = 0;
  for (int y = 0; y < h; ++y) {
    int run = 0;
    for (int x = 0; x < w; ++x) {
      run = link[y * w + x] != plain[y * w + x] ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
  }
  EXPECT_GE(longestRun, RectWidth(text) * 8 / 10) << "an underline under the text";
}

}  // namespace
}  // namespace tk
