// The skin engine's start-up and shut-down, in this test program, whose entry runs the units: every
// global set after start-up; every handle start-up and first use made released after shut-down, one by
// one (GetGuiResources cannot tell: under Wine it answers 0); and what is made on first use equal to what
// the start-up would have made.
#include "skins/core/win32/SkinStartUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "skins/core/SkinCaptions.h"
#include "skins/core/YearFormat.h"
#include "skins/core/win32/ApplicationIcons.h"
#include "skins/core/win32/DefaultShadows.h"
#include "skins/core/win32/EditButtonGlyphs.h"
#include "skins/core/win32/ExcludedFormClasses.h"
#include "skins/core/win32/ResourcePictures.h"
#include "skins/core/win32/ShellObjects.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SystemStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/ScopeGuard.h"
// After the Windows headers it needs.
#include <shellapi.h>

namespace tk {
namespace {

// Runs the list backwards, so a unit is finalised while the ones started before it are still up.
// This tears down the program's real globals, so a test that calls it has to start the units
// again.
void StopSkinUnits() {
  const auto units = SkinUnits();
  for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
    if (unit->Finalize) unit->Finalize();
}

// Runs in list order, since later units may rest on earlier ones. The program's entry has already
// done this once, so tests call it after StopSkinUnits. Either function pointer of a unit may be
// null.
void StartSkinUnits() {
  for (const TUnit& unit : SkinUnits())
    if (unit.Initialize) unit.Initialize();
}

// The smallest and largest alpha of a 32-bit picture.
std::pair<int, int> AlphaRange(TBitmap* bmp) {
  // The limits start the wrong way round so that the first pixel sets both. A picture without
  // pixels gives 255 and 0.
  int low = 255, high = 0;
  for (int y = 0; y < bmp->Height(); ++y) {
    const auto* row = static_cast<const Byte*>(bmp->ScanLine(y));
    for (int x = 0; x < bmp->Width(); ++x) {
      // A pixel takes four bytes with alpha as the last, so for x = 2 it is byte 11. A picture of
      // another depth would be misread.
      low = std::min<int>(low, row[4 * x + 3]);
      high = std::max<int>(high, row[4 * x + 3]);
    }
  }
  return {low, high};
}

TEST(SkinStartUp, TheUnitsStandBetweenTheTablesAndTheApplicationInTheirOrder) {
  const auto units = SkinUnits();
  // Stops here on an empty list, since front and back below need at least one unit.
  ASSERT_FALSE(units.empty());
  EXPECT_GT(units.front().Id, TUnitId::RichTextTables);
  EXPECT_LT(units.back().Id, TUnitId::Application);
  // Together with the two bounds above, the sorted order puts every unit between the tables and
  // the application, not just the first and the last.
  EXPECT_TRUE(
      std::is_sorted(units.begin(), units.end(), [](const TUnit& a, const TUnit& b) { return a.Id < b.Id; }));
}

// Checks the state that the program's entry left, or that a test which stopped the units has set
// up again.
TEST(SkinStartUp, EveryGlobalIsSet) {
  EXPECT_EQ(SkinCommandMessage, 0xA100u);
  EXPECT_EQ(ScrollArrowWidth, GetSystemMetrics(SM_CXHSCROLL));
  EXPECT_EQ(EmptyBackgroundCache.Bitmap, nullptr);
  EXPECT_EQ(EmptyBackgroundCache.X, -99);
  EXPECT_EQ(EmptyBackgroundCache.Y, -99);
  EXPECT_EQ(EmptyBackgroundCache.Color, TColor(0xFF00FF));
  EXPECT_FALSE(EmptyBackgroundCache.Ready);
  EXPECT_EQ(TransparentColorValue, 0xFF00FF);

  EXPECT_EQ(LoadedCaptionCount(), 55 + 4);
  EXPECT_EQ(Caption(58910), u"Create");
  EXPECT_EQ(Caption(kCaptionRestore), u"Restore");
  EXPECT_EQ(Caption(kCaptionFrameAdapterMisplaced),
            u"TsFrameAdapter adapter must be placed on the handled frame");
  EXPECT_EQ(Caption(58992), u"OK");
  EXPECT_EQ(Caption(64957), u"Skin preview");
  EXPECT_EQ(Caption(58912), u"") << "no entry between the captions' identifiers";

  EXPECT_NE(SkinBindings().GradientFill, nullptr);
  EXPECT_NE(SkinBindings().GetScrollBarInfo, nullptr);
  // The flat scroll bars' pair, looked up on its first use, as comctl32 gives it.
  const TSkinBindings& flat = FlatScrollBarBindings();
  EXPECT_EQ(reinterpret_cast<void*>(flat.InitializeFlatSB),
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "InitializeFlatSB")));
  EXPECT_NE(flat.UninitializeFlatSB, nullptr);
  EXPECT_NE(SkinBindings().IsWow64Process, nullptr);
  // The expected value is worked out from the current locale, so the check holds whatever date
  // format the machine uses.
  EXPECT_EQ(FourDigitYear, IsFourDigitYearFormat(GetLocaleFormatSettings().ShortDateFormat));
  EXPECT_GT(CheckBoxGlyphWidth, 0);
  EXPECT_GT(CheckBoxGlyphHeight, 0);

  // The system libraries' strings, as the same modules give them to anyone.
  for (const auto& [library, id, text] : {std::tuple{L"user32.dll", kUser32FirstString, &User32FirstString},
                                          std::tuple{L"user32.dll", kUser32SecondString, &User32SecondString},
                                          std::tuple{L"comctl32.dll", kComctl32String, &Comctl32String}}) {
    SCOPED_TRACE(id);
    HMODULE module = LoadLibraryW(library);
    ASSERT_NE(module, nullptr);
    // Zeroed, so that a string the module lacks compares as an empty one.
    wchar_t expected[512] = {};
    LoadStringW(module, id, expected, 512);
    // Undoes the count that LoadLibraryW added. The text is already copied into the buffer by
    // then.
    FreeLibrary(module);
    EXPECT_EQ(*text, reinterpret_cast<const char16_t*>(expected));
  }

  ASSERT_NE(ExcludedFormClasses, nullptr);
  EXPECT_TRUE(ExcludedFormClasses->Sorted());
  EXPECT_EQ(ExcludedFormClasses->Count(), 2);
  EXPECT_GE(ExcludedFormClasses->IndexOf("TApplication"), 0);
  EXPECT_GE(ExcludedFormClasses->IndexOf("TfcPopup"), 0);

  ASSERT_NE(EditButtonGlyphs(), nullptr);
  ASSERT_EQ(EditButtonGlyphs()->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    // Drawn at the source size of 48 by 16, which is checked below, so no scaling can blend the
    // alpha values. The range from 0 to 255 needs at least one clear and one opaque pixel.
    auto glyph = EditButtonGlyphs()->CreateBitmap32(i, 48, 16);
    ASSERT_NE(glyph, nullptr) << i;
    EXPECT_EQ(EditButtonGlyphs()->Items()->Items(i)->SourceWidth(), 48) << i;
    EXPECT_EQ(EditButtonGlyphs()->Items()->Items(i)->SourceHeight(), 16) << i;
    EXPECT_EQ(AlphaRange(glyph.get()), std::make_pair(0, 255)) << "transparent ground, opaque glyph " << i;
  }
  for (TPNGGraphic* shadow : {DefaultActiveShadow.get(), DefaultInactiveShadow.get()}) {
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Width(), 33);
    EXPECT_EQ(shadow->Height(), 33);
    EXPECT_EQ(shadow->PixelFormat(), pf32bit);
    EXPECT_EQ(AlphaRange(shadow).first, 0) << "its edge fades out";
  }
  // Alpha is the shadow's strength here, so the higher maximum belongs to the darker shadow.
  EXPECT_GT(AlphaRange(DefaultActiveShadow.get()).second, AlphaRange(DefaultInactiveShadow.get()).second)
      << "an active window's shadow is the darker";
}

TEST(SkinStartUp, TheFirstUseMakesWhatStartUpWouldHaveMade) {
  SHFILEINFOW info{};
  const auto system = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  TsAlphaImageList* shellImages = ShellSmallImages();
  // The shell is asked directly for its list and the answer decides the branch: where it gives
  // none, ShellSmallImages must answer null too.
  if (system) {
    ASSERT_NE(shellImages, nullptr);
    EXPECT_EQ(shellImages->Handle(), system) << "the alpha list wraps the shell's own list";
    // Sharing is what keeps the wrapper from destroying a list that belongs to the shell.
    EXPECT_TRUE(shellImages->ShareImages());
    EXPECT_EQ(ImageList_GetBkColor(system), CLR_NONE);
    EXPECT_EQ(shellImages->BkColor(), clNone);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(system, &cx, &cy);
    EXPECT_EQ(shellImages->Width(), cx);
    EXPECT_EQ(shellImages->Height(), cy);
    EXPECT_EQ(ShellSmallImages(), shellImages) << "made once";
  } else {
    EXPECT_EQ(shellImages, nullptr);
  }

  TskShellFolder* desktop = DesktopFolder();
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(DesktopFolder(), desktop) << "made once";
  EXPECT_NE(desktop->ShellFolder(), nullptr);
  EXPECT_EQ(desktop->Parent(), nullptr);
  EXPECT_EQ(desktop->Level(), 0);
  // An empty identifier list is just its closing zero, a 16-bit length, hence 2 bytes.
  EXPECT_EQ(IdListSize(desktop->AbsoluteIdList()), 2) << "the desktop is the empty list";
  // OLE is up for the main thread: another initialisation only counts.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  // Balances the call above: S_FALSE is a success as well and has to be matched by its own
  // release.
  OleUninitialize();

  for (const auto& [name, icon, size] : {std::tuple{"small", AppSmallIcon(), GetSystemMetrics(SM_CXSMICON)},
                                         std::tuple{"large", AppLargeIcon(), GetSystemMetrics(SM_CXICON)}}) {
    SCOPED_TRACE(name);
    ASSERT_NE(icon, nullptr);
    ICONINFO iconInfo{};
    ASSERT_TRUE(GetIconInfo(icon->Handle(), &iconInfo));
    BITMAP mask{};
    GetObjectW(iconInfo.hbmMask, sizeof mask, &mask);
    // The mask is measured because an icon has one even without a colour bitmap, and its width is
    // the icon's width in both cases.
    EXPECT_EQ(mask.bmWidth, size);
    // GetIconInfo makes new bitmaps that the caller has to delete. The colour one is null for a
    // black and white icon.
    DeleteObject(iconInfo.hbmMask);
    if (iconInfo.hbmColor) DeleteObject(iconInfo.hbmColor);
  }
  EXPECT_EQ(AppSmallIcon(), AppSmallIcon()) << "taken once";
}

// Handles are noted while their owners live, the units are stopped, and then Windows is asked
// about the bare handles, because the owning objects can no longer be used.
TEST(SkinStartUp, ShutDownReleasesEveryHandleItOrAFirstUseMade) {
  // Brings the units up again when the test ends, also after a failed assertion, since the other
  // tests read the same globals.
  ScopeGuard restart([] { StartSkinUnits(); });
  std::vector<HBITMAP> bitmaps;
  const HIMAGELIST glyphList = EditButtonGlyphs()->Handle();
  ASSERT_EQ(ImageList_GetImageCount(glyphList), 5);
  bitmaps.push_back(DefaultActiveShadow->Handle());
  bitmaps.push_back(DefaultInactiveShadow->Handle());
  const HICON icons[] = {AppSmallIcon()->Handle(), AppLargeIcon()->Handle()};
  // Null where the shell gives no list, and then the check after shut-down is skipped.
  const HIMAGELIST shellList = ShellSmallImages() ? ShellSmallImages()->Handle() : nullptr;
  ASSERT_NE(DesktopFolder(), nullptr);
  // Shows that the handles are real bitmaps beforehand. Without this, the 0 expected after
  // shut-down could also mean that they never were.
  for (HBITMAP bmp : bitmaps) ASSERT_EQ(GetObjectType(bmp), DWORD(OBJ_BITMAP));

  StopSkinUnits();
  for (size_t i = 0; i < bitmaps.size(); ++i) EXPECT_EQ(GetObjectType(bitmaps[i]), 0u) << "bitmap " << i;
  for (HICON icon : icons) {
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(icon, &info));
  }
  EXPECT_EQ(ImageList_GetImageCount(glyphList), 0) << "the glyphs' list is destroyed";
  if (shellList) {
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(shellList, &cx, &cy)) << "the shell's list is shared: never destroyed";
  }
  // DesktopFolder would make a new folder on being asked, so the question goes to the function
  // that only looks.
  EXPECT_EQ(DesktopFolderIfMade(), nullptr);
  EXPECT_EQ(EditButtonGlyphs(), nullptr);
  EXPECT_EQ(DefaultActiveShadow.get(), nullptr);
  EXPECT_EQ(DefaultInactiveShadow.get(), nullptr);
  EXPECT_EQ(ExcludedFormClasses, nullptr);
  EXPECT_EQ(LoadedCaptionCount(), 0);
  EXPECT_TRUE(User32FirstString.empty());
  EXPECT_TRUE(Comctl32String.empty());
  EXPECT_EQ(SkinBindings().GradientFill, nullptr);
  EXPECT_EQ(SkinBindings().InitializeFlatSB, nullptr);
}

// Start-up only finds the shadow templates; the first use decodes each, once, as start-up had.
TEST(SkinStartUp, TheShadowTemplatesAreDecodedOnTheirFirstUse) {
  // An earlier test may already have decoded the pictures. Stopping and starting brings both
  // templates back to the state right after start-up.
  StopSkinUnits();
  StartSkinUnits();
  for (TDefaultShadow* shadow : {&DefaultActiveShadow, &DefaultInactiveShadow}) {
    EXPECT_FALSE(shadow->Decoded()) << "start-up decodes nothing";
    TPNGGraphic* picture = shadow->get();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(shadow->Decoded());
    EXPECT_EQ(shadow->get(), picture) << "decoded once";
    EXPECT_EQ(picture->Width(), 33);
    EXPECT_EQ(AlphaRange(picture).first, 0) << "its edge fades out";
  }
  // The two ways in treat a missing resource differently: Find, as used at start-up, throws, while
  // get answers null.
  TDefaultShadow missing("skNONE");
  EXPECT_THROW(missing.Find(), EResNotFound) << "a program without it fails to start";
  EXPECT_EQ(missing.get(), nullptr);
}

// A caption source for LoadCaptions that has a text for every identifier but the date caption's,
// where it answers with an empty string.
WideString WithoutInvalidDate(Word id) { return id == kCaptionInvalidDate ? WideString() : WideString(u"x"); }

// The empty string makes the loader fall back to its built-in English text, while a caption that
// was found keeps the x. The guard then loads the real captions again for the tests that follow.
TEST(SkinStartUp, WithoutItsStringTheDateCaptionIsInvalidDate) {
  ScopeGuard reload([] { LoadCaptions(); });
  LoadCaptions(&WithoutInvalidDate);
  EXPECT_EQ(Caption(kCaptionInvalidDate), u"Invalid date");
  EXPECT_EQ(Caption(kCaptionRestore), u"x");
}

// The exception is caught by hand because its message is checked as well as its type. FAIL covers
// the case where nothing is thrown.
TEST(SkinStartUp, AMissingPictureRaisesTheToolkitsResourceError) {
  try {
    LoadPngResource("skNONE");
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource skNONE not found");
  }
}

}  // namespace
}  // namespace tk
