// Fonts, pens and brushes: their stored ordinals, size arithmetic, change events, copies and handles.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/Table.h"
#include "toolkit/graphics/Brush.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Pen.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;
using graphicstest::EventCounter;

// Each enumerator is compared as a plain int, so inserting or reordering one shifts those after it
// and a row fails. The rows sample each enum, with a gap between most of them: psDot at 2 and
// psClear at 5 also pin the number of styles between them.
TEST(GraphicsObjects, StoredOrdinalsKeepTheirValues) {
  struct Row {
    const char* name;
    int value, expected;
  };
  const Row rows[] = {
      {"psSolid", psSolid, 0},
      {"psDot", psDot, 2},
      {"psClear", psClear, 5},
      {"psInsideFrame", psInsideFrame, 6},
      {"pmNot", pmNot, 3},
      {"pmCopy", pmCopy, 4},
      {"pmNotXor", pmNotXor, 15},
      {"bsSolid", bsSolid, 0},
      {"bsClear", bsClear, 1},
      {"bsFDiagonal", bsFDiagonal, 4},
      {"bsDiagCross", bsDiagCross, 7},
      {"fsStrikeOut", fsStrikeOut, 3},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.value, r.expected); });
  // A pen mode's ordinal is not GDI's raster operation number, so it has to go through
  // PenModeToROP2: pmCopy is 4, while R2_COPYPEN is 13.
  EXPECT_EQ(PenModeToROP2(pmCopy), R2_COPYPEN);
  EXPECT_EQ(PenModeToROP2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToROP2(pmNotXor), R2_NOTXORPEN);
}

// The height is the negated size times pixels per inch over 72, rounded to nearest: 8 * 96 / 72 =
// 10.67 gives -11, and 10 * 600 / 72 = 83.33 gives -83. The way back rounds too: 83 * 72 / 600 =
// 9.96 must read as 10, where cutting the fraction off would give 9.
TEST(Font, SizeAndHeightFollowPixelsPerInch) {
  struct Row {
    const char* name;
    int ppi, size, height;
  };
  const Row rows[] = {
      {"screen 8 pt", 96, 8, -11}, {"screen 12 pt", 96, 12, -16}, {"printer 10 pt", 600, 10, -83}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TFont font;
    // The resolution is set before the size, so the size is turned into a height at the row's
    // resolution and not at the default one.
    font.SetPixelsPerInch(r.ppi);
    font.SetSize(r.size);
    EXPECT_EQ(font.Height(), r.height);
    EXPECT_EQ(font.Size(), r.size);
  });
  TFont font;
  EXPECT_EQ(font.PixelsPerInch(), 96);  // the test prefix pins the screen's resolution
}

// Eight setter calls make six events, because the second SetName and the second SetStyle repeat
// the value already held. The count also relies on a new font differing from each value set here;
// a default equal to one of them would lower it.
TEST(Font, EveryChangeFiresOnceAndTheSameValueNone) {
  TFont font;
  EventCounter counter;
  font.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
  font.SetName("Arial");
  font.SetName("Arial");
  font.SetHeight(-20);
  font.SetStyle({fsBold, fsItalic});
  font.SetStyle({fsBold, fsItalic});
  font.SetColor(clRed);
  font.SetCharset(RUSSIAN_CHARSET);
  font.SetPitch(fpFixed);
  EXPECT_EQ(counter.Count, 6);
  EXPECT_EQ(counter.LastSender, &font);
}

TEST(Font, HandleIsMadeFromTheProperties) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-19);
  font.SetStyle({fsBold, fsUnderline});
  LOGFONTA lf{};
  // GetObjectA returns the number of bytes it wrote, so a result equal to the structure's size
  // proves that the handle is a live font and that lf is filled before its fields are read.
  ASSERT_EQ(GetObjectA(font.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfHeight, -19);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_FALSE(lf.lfItalic);

  // With no change between the calls the font returns the handle it already holds, so callers may
  // ask for it repeatedly without creating GDI objects.
  HFONT first = font.Handle();
  EXPECT_EQ(font.Handle(), first);
  font.SetHeight(-12);  // a new handle after a change
  ASSERT_EQ(GetObjectA(font.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfHeight, -12);
}

// A listener hears of a change with the new handle in place, while the old one still lives (a canvas or
// a window may hold it); the old one goes once every listener has heard.
TEST(Font, ListenersHearOfAChangeWithTheNewHandleInPlace) {
  struct Listener {
    TFont* font;
    HFONT old;
    LONG heightSeen = 0;
    bool oldAliveWhileHeard = false;
    // Asking for the handle inside the event is the point: a font that dropped its handle only
    // after notifying would report the old height here. GetObjectType tells whether the old handle
    // still names a font without selecting it anywhere.
    void Heard(TObject*) {
      LOGFONTA lf{};
      GetObjectA(font->Handle(), sizeof(lf), &lf);
      heightSeen = lf.lfHeight;
      oldAliveWhileHeard = GetObjectType(old) == OBJ_FONT;
    }
  };
  struct Row {
    const char* name;
    void (*change)(TFont& font, HFONT& expected);
  };
  const Row rows[] = {
      {"a property", [](TFont& font, HFONT&) { font.SetHeight(-21); }},
      {"an adopted handle",
       [](TFont& font, HFONT& expected) {
         // Starting from the font's own description leaves the height as the only difference, so
         // both rows expect the same -21.
         LOGFONTA lf = font.LogFont();
         lf.lfHeight = -21;
         expected = CreateFontIndirectA(&lf);
         font.SetHandle(expected);
       }},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TFont font;
    // Handle() is called here so that a handle exists before the change; the listener keeps its
    // value to test whether it is still alive.
    Listener listener{&font, font.Handle()};
    font.OnChange = TNotifyEvent(&listener, &Listener::Heard);
    HFONT expected = nullptr;
    r.change(font, expected);
    EXPECT_EQ(listener.heightSeen, -21);
    EXPECT_TRUE(listener.oldAliveWhileHeard);
    // GetObjectType gives 0 for a handle that no longer exists, so the old one must be gone by the
    // time the change returns.
    EXPECT_EQ(GetObjectType(listener.old), 0u);
    // Only the adopting row fills `expected`; there the font must hold that very handle, not an
    // equal one made from its properties.
    if (expected) {
      EXPECT_EQ(font.Handle(), expected);
    }
  });
}

// The properties are read out of the adopted font: weight FW_BOLD becomes fsBold and lfItalic
// becomes fsItalic. Underline and strikeout stay zero in lf, so the style set must hold exactly
// those two.
TEST(Font, AdoptedHandleGivesItsProperties) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = TRUE;
  lf.lfCharSet = ANSI_CHARSET;
  std::strcpy(lf.lfFaceName, "Tahoma");
  HFONT handle = CreateFontIndirectA(&lf);
  TFont font;
  font.SetHandle(handle);
  EXPECT_EQ(font.Handle(), handle);
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.Height(), -16);
  EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(font.Charset(), ANSI_CHARSET);
}

TEST(Font, AssignCopiesEverything) {
  TFont source, dest;
  source.SetName("Arial");
  source.SetPixelsPerInch(300);
  source.SetSize(14);
  source.SetStyle({fsStrikeOut});
  source.SetColor(clInfoText);
  source.SetCharset(GREEK_CHARSET);
  source.SetPitch(fpVariable);
  EventCounter counter;
  dest.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
  dest.Assign(&source);
  // Several properties differ, yet the copy counts as one change, so a listener never sees a
  // half-copied font.
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(dest.Name(), "Arial");
  EXPECT_EQ(dest.Height(), source.Height());
  // This holds only if the resolution is copied as well: 14 points at 300 per inch is a height of
  // -58, which at 96 per inch would read as about 43 points.
  EXPECT_EQ(dest.Size(), 14);
  EXPECT_EQ(dest.Style(), TFontStyles{fsStrikeOut});
  EXPECT_EQ(dest.Color(), clInfoText);
  EXPECT_EQ(dest.Charset(), GREEK_CHARSET);
  EXPECT_EQ(dest.Pitch(), fpVariable);

  TPen pen;
  EXPECT_THROW(dest.Assign(&pen), EConvertError);
}

// A canvas takes its control's font before every paint: the handle stays when the copy describes the same
// font, and only then: a copy that differs in any property the handle is made from makes it anew. An
// adopted handle may hold more than the properties (here an angle), so a copy over it makes the handle
// the properties describe.
TEST(Font, AssignKeepsTheHandleOfAnEqualDescription) {
  struct Row {
    const char* name;
    bool adopted;                  // the destination's handle was adopted, not made from its properties
    void (*alter)(TFont& source);  // how the source differs from the destination
    bool kept;
    int changes;
  };
  // `kept` and `changes` are separate because a colour is no part of a LOGFONT: a new colour fires
  // the event but leaves the handle alone. The last row is the reverse case, with equal properties
  // but a handle that must be replaced, which counts as a change.
  const Row rows[] = {
      {"equal", false, [](TFont&) {}, true, 0},
      {"another colour", false, [](TFont& f) { f.SetColor(clRed); }, true, 1},
      {"another name", false, [](TFont& f) { f.SetName("Arial"); }, false, 1},
      {"another height", false, [](TFont& f) { f.SetHeight(-31); }, false, 1},
      {"bold", false, [](TFont& f) { f.SetStyle({fsBold}); }, false, 1},
      {"another character set", false, [](TFont& f) { f.SetCharset(RUSSIAN_CHARSET); }, false, 1},
      {"fixed pitch", false, [](TFont& f) { f.SetPitch(fpFixed); }, false, 1},
      {"equal over an adopted handle", true, [](TFont&) {}, false, 1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TFont source, dest;
    source.SetName("Tahoma");
    r.alter(source);
    dest.SetName("Tahoma");
    if (r.adopted) {
      LOGFONTA lf = dest.LogFont();
      // Angles are in tenths of a degree, so 900 is a quarter turn. No property of the font
      // compared here carries it; only the handle does.
      lf.lfEscapement = lf.lfOrientation = 900;
      dest.SetHandle(CreateFontIndirectA(&lf));
    }
    // The handle is taken and the counter attached after the destination is set up, so naming it
    // and adopting a handle are not counted.
    HFONT before = dest.Handle();
    EventCounter counter;
    dest.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
    dest.Assign(&source);
    EXPECT_EQ(dest.Handle() == before, r.kept);
    EXPECT_EQ(counter.Count, r.changes);
    EXPECT_EQ(dest.Color(), source.Color());
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(dest.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    const LOGFONTA described = source.LogFont();
    EXPECT_STREQ(lf.lfFaceName, described.lfFaceName);
    EXPECT_EQ(lf.lfHeight, described.lfHeight);
    EXPECT_EQ(lf.lfWeight, described.lfWeight);
    EXPECT_EQ(lf.lfCharSet, described.lfCharSet);
    EXPECT_EQ(lf.lfPitchAndFamily, described.lfPitchAndFamily);
    // Zero in every row; in the adopted one it shows that the quarter turn went with the old
    // handle.
    EXPECT_EQ(lf.lfEscapement, 0);
  });
}

TEST(Pen, AssignAndHandle) {
  TPen source, dest;
  source.SetColor(clRed);
  source.SetWidth(3);
  source.SetStyle(psDash);
  source.SetMode(pmXor);
  dest.Assign(&source);
  EXPECT_EQ(dest.Color(), clRed);
  EXPECT_EQ(dest.Width(), 3);
  EXPECT_EQ(dest.Style(), psDash);
  EXPECT_EQ(dest.Mode(), pmXor);
  // A LOGPEN holds style, width and colour but no drawing mode, so the mode is checked on the pen
  // alone. The width is a POINT of which GDI uses only x.
  LOGPEN lp{};
  ASSERT_EQ(GetObjectA(dest.Handle(), sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
}

TEST(Brush, StylesMakeTheMatchingHandle) {
  struct Row {
    const char* name;
    TBrushStyle style;
    UINT lbStyle;
  };
  // A clear brush still has a real handle, of style BS_NULL, so GetObjectA succeeds for it too.
  // Hatches share BS_HATCHED, with the pattern held in lbHatch.
  const Row rows[] = {
      {"solid", bsSolid, BS_SOLID}, {"clear", bsClear, BS_NULL}, {"cross", bsCross, BS_HATCHED}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TBrush brush;
    brush.SetColor(clBlue);
    brush.SetStyle(r.style);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(brush.Handle(), sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, r.lbStyle);
  });
}

// SetColor also moves the style, so the order matters: the second call starts from the clear brush
// the first one left.
TEST(Brush, NoneColourMakesItClearAndAColourMakesItSolidAgain) {
  TBrush brush;
  brush.SetColor(clNone);
  EXPECT_EQ(brush.Style(), bsClear);
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);
}

TEST(Colors, SystemColoursAndIdentifiers) {
  // The top byte FF marks a system colour and the low byte is its GetSysColor index: COLOR_BTNFACE
  // is 15, hence 0F. As a signed number such a value is negative, which the next check relies on.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  EXPECT_LT(clInfoBk, 0);
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  // The image list's two special values map to their TColor counterparts; an ordinary colour
  // passes through unchanged.
  EXPECT_EQ(ImageListColorToColor(clrImageListNone), clNone);
  EXPECT_EQ(ImageListColorToColor(clrImageListDefault), clDefault);
  EXPECT_EQ(ImageListColorToColor(0x123456), 0x123456);

  struct Row {
    const char* name;
    TColor color;
    const char* text;
  };
  // Each row is checked both ways. A colour without a name is written as a dollar sign and eight
  // hex digits, and where two names share a value the text is the first.
  const Row rows[] = {{"named", clFuchsia, "clFuchsia"},
                      {"system", clHighlightText, "clHighlightText"},
                      {"first of two names", clSilver, "clSilver"},
                      {"none", clNone, "clNone"},
                      {"no name", 0x00123456, "$00123456"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(ColorToString(r.color), r.text);
    EXPECT_EQ(StringToColor(r.text), r.color);
  });
  // Names match whatever their case. For an unknown name IdentToColor returns false, while
  // StringToColor throws.
  TColor color = 0;
  EXPECT_TRUE(IdentToColor("CLLIME", color));
  EXPECT_EQ(color, clLime);
  EXPECT_FALSE(IdentToColor("clNoSuchColour", color));
  EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
}

}  // namespace
