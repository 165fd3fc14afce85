// The system's non-client fonts as the handlers make them, and the font a handler's cache draws a window's
// text in, for a toolkit control, a foreign window with a font of its own and one without.
#include "skins/controls/win32/SystemFonts.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommonData.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

NONCLIENTMETRICSW Metrics() {
  NONCLIENTMETRICSW m{};
  m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0);
  return m;
}

LOGFONTW FontOf(HGDIOBJ font) {
  LOGFONTW lf{};
  GetObjectW(font, sizeof(lf), &lf);
  return lf;
}

TEST(SystemFonts, EachKindIsTheSystemsFontOfThatKind) {
  struct Case {
    const char* name;
    TSystemFontKind kind;
    LOGFONTW NONCLIENTMETRICSW::*font;
  };
  const Case cases[] = {
      {"caption", TSystemFontKind::Caption, &NONCLIENTMETRICSW::lfCaptionFont},
      {"small caption", TSystemFontKind::SmallCaption, &NONCLIENTMETRICSW::lfSmCaptionFont},
      {"menu", TSystemFontKind::Menu, &NONCLIENTMETRICSW::lfMenuFont},
      {"status", TSystemFontKind::Status, &NONCLIENTMETRICSW::lfStatusFont},
      {"message", TSystemFontKind::Message, &NONCLIENTMETRICSW::lfMessageFont},
  };
  const NONCLIENTMETRICSW metrics = Metrics();
  ForEachRow(cases, [&](const Case& c) {
    HFONT font = CreateSystemFont(c.kind);
    ASSERT_NE(font, nullptr);
    const LOGFONTW made = FontOf(font);
    EXPECT_STREQ(made.lfFaceName, (metrics.*c.font).lfFaceName);
    EXPECT_EQ(made.lfHeight, (metrics.*c.font).lfHeight);
    EXPECT_EQ(made.lfWeight, (metrics.*c.font).lfWeight);
    DeleteObject(font);
  });
  EXPECT_EQ(CreateSystemFont(TSystemFontKind(9)), nullptr);
}

// The face name of the font selected into the handler's cache.
WideString SelectedFace(TskMainWnd* handler) {
  const LOGFONTW lf = FontOf(GetCurrentObject(handler->SkinData->CacheBitmap->Canvas()->Handle(), OBJ_FONT));
  return WideString(reinterpret_cast<const char16_t*>(lf.lfFaceName));
}

TEST(SystemFonts, TheCacheDrawsInTheWindowsFont) {
  auto form = skintests::MakeHostForm();
  const NONCLIENTMETRICSW metrics = Metrics();
  const WideString messageFace(reinterpret_cast<const char16_t*>(metrics.lfMessageFont.lfFaceName));

  // A toolkit control: its Font.
  skintests::TTestWindow edit(form.get(), skintests::TWindowKind::ToolkitEdit);
  edit.Edit()->Font()->SetName("Courier New");
  TskMainWnd* editHandler =
      Create<TskMainWnd>(edit.Wnd(), edit.SkinData(), nullptr, AnsiString("EDIT"), false);
  SelectWindowFont(editHandler);
  EXPECT_EQ(SelectedFace(editHandler), u"Courier New");
  DetachWndHandler(edit.Wnd(), true, false, editHandler);

  // A foreign window: the font it was given, else the message font.
  skintests::TTestWindow foreign(form.get(), skintests::TWindowKind::WideEdit);
  TskMainWnd* handler = Create<TskMainWnd>(foreign.Wnd(), nullptr, nullptr, AnsiString("EDIT"), false);
  ASSERT_EQ(SendMessageW(foreign.Wnd(), WM_GETFONT, 0, 0), 0) << "an EDIT made without a font";
  SelectWindowFont(handler);
  EXPECT_EQ(SelectedFace(handler), messageFace);

  LOGFONTW lf{};
  lf.lfHeight = -13;
  std::wcscpy(lf.lfFaceName, L"Times New Roman");
  HFONT own = CreateFontIndirectW(&lf);
  SendMessageW(foreign.Wnd(), WM_SETFONT, WPARAM(own), 0);
  SelectWindowFont(handler);
  // The canvas's font takes a copy of it, which the skin's text writer selects again; the window's own
  // font stays the window's.
  EXPECT_EQ(SelectedFace(handler), u"Times New Roman");
  TFont* canvasFont = handler->SkinData->CacheBitmap->Canvas()->Font();
  EXPECT_EQ(canvasFont->Name(), "Times New Roman");
  EXPECT_EQ(canvasFont->Height(), -13);
  DetachWndHandler(foreign.Wnd(), true, false, handler);
  EXPECT_EQ(GetObjectType(own), DWORD(OBJ_FONT)) << "the window's font lives on";
  SendMessageW(foreign.Wnd(), WM_SETFONT, 0, 0);
  DeleteObject(own);
}

}  // namespace
}  // namespace tk
