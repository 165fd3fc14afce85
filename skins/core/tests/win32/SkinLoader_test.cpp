// The loader on the generated test skin: the same model from its folder, its packed file and a stored
// skin; its pictures as patterns or textures by size; recolouring by hue and saturation; failing loads.
#include "skins/core/win32/SkinLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "skins/core/Gradients.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinPack.h"
#include "skins/core/SkinVersionSwitch.h"
#include "skins/core/tests/PackedSkinBytes.h"
#include "skins/core/tests/TestPngFile.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinRecolouring.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using skintests::GeneratedSkins;
using skintests::RecordMessageBox;
using skintests::shownError;
using skintests::shownMessage;

// A digest of a bitmap's size and pixels.
std::string Digest(TBitmap* bmp) {
  // A null bitmap has a digest of its own, so an item without an image still gives comparable
  // text.
  if (!bmp) return "none";
  // Each pixel is xored in and the result multiplied, with unsigned wrap-around at 64 bits, so the
  // order of the pixels counts as well as their values: two swapped pixels of different colour
  // change the digest.
  std::uint64_t h = 1469598103934665603u;
  // Pixels are read as 32-bit values, so a bitmap of another format is told apart by its size
  // alone.
  if (bmp->PixelFormat() == pf32bit)
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) h = (h ^ ReadPixel32(bmp, x, y)) * 1099511628211u;
  std::ostringstream s;
  s << bmp->Width() << "x" << bmp->Height() << ":" << std::hex << h;
  return s.str();
}

// Everything a painter reads of the model, as text, so that two loads compare whole.
std::string DumpModel(TsSkinManager& manager) {
  // Sections, masks and patterns are written in the model's own order and not sorted, so two dumps
  // are equal only if both loads made the same entries in the same sequence. A field the painters
  // come to depend on has to be added here, or the comparisons of whole models will not notice it.
  std::ostringstream s;
  const TsSkinData& d = manager.CommonSkinData();
  s << "version " << d.Version << " shadow " << d.Shadow1Color << " border " << d.BorderColor << " keep "
    << d.BIKeepHue << " offset " << d.FormOffset << "\nmaster " << Digest(manager.MasterBitmap()) << "\n";
  for (const TsGeneralData& g : manager.Model().GeneralData()) {
    s << "[" << g.SectionName << "] parent " << g.ParentClass << " states " << g.States << " colours "
      << g.Color << " " << g.HotColor << " " << g.GlowColor << " " << g.HotGlowColor << " masks "
      << g.BordersMaskIndex << " " << g.ImgTopLeft << " texture " << g.TextureIndex << " fonts";
    for (Longint c : g.FontColor) s << " " << c;
    s << " gradients " << *g.GradientData << " " << *g.HotGradientData;
    // The parsed stops are written beside the raw gradient texts because the two can differ: a
    // recolouring that turned one and forgot the other shows up in the dump.
    for (const TsGenState& p : g.Props)
      for (const TsGradientStop& stop : *p.GradientArray)
        s << " (" << stop.Color1 << " " << stop.Color2 << " " << stop.Percent << " " << stop.Mode << ")";
    for (const TsGenState& p : g.Props) s << " | " << p.Color << " " << p.GlowColor << " " << p.TextureIndex;
    s << "\n";
  }
  // An item without a bitmap of its own takes its pixels from the master bitmap. It is written as
  // "master", since the digest of that bitmap already stands in the second line of the dump.
  for (const TsMaskData& m : manager.Model().Masks())
    s << m.SectionName << "." << m.ItemName << " (" << m.SrcRect.Left << "," << m.SrcRect.Top << ","
      << m.SrcRect.Right << "," << m.SrcRect.Bottom << ") states " << m.StateCount << " kind " << m.MaskKind
      << "/" << int(m.ImageKind) << " margins " << m.BorderLeft << "," << m.BorderTop << "," << m.BorderRight
      << "," << m.BorderBottom << " corner " << m.CornerKind << " mode " << m.DrawMode << " image "
      << (m.Bitmap ? Digest(m.Bitmap) : "master") << "\n";
  for (const TsPatternData& p : manager.Model().Patterns())
    s << "pattern " << p.SectionName << "." << p.ItemName << " " << p.Image->Width() << "x"
      << p.Image->Height() << "\n";
  return s.str();
}

// A manager that loads with the real loader from the generated skin directory, or from a stored copy of
// the packed skin named "Stored".
struct TLoaderFixture {
  // These two copies are made by the member initialisers, which run before the constructor's body
  // changes the globals. Giving them their values at the end of the body would save the test's
  // settings instead of the program's.
  TSkinManagerServices savedServices = SkinManagerServices();
  TSkinBindings savedBindings = SkinBindings();
  TOwned<TsSkinManager> manager;

  TLoaderFixture() {
    shownError.clear();
    // The services are emptied and the loader registered before the manager is made, so that the
    // manager works with the real loader and with nothing left from an earlier test.
    SkinManagerServices() = {};
    RegisterSkinLoader();
    // The recording function stands in for the system's message box, so a failing load leaves its
    // text in shownError and does not stop the run waiting for a click.
    SkinBindings().MessageBoxIndirectW = &RecordMessageBox;
    manager = Own(Create<TsSkinManager>(nullptr));
    manager->SetSkinDirectory(AnsiToWide(GeneratedSkins() + "skins"));
    // This is the stored skin at index 0. The PNG test fetches it by that index and replaces its
    // bytes, so it must stay the first one added.
    TsStoredSkin* stored = manager->InternalSkins()->Add();
    stored->SetName(u"Stored");
    stored->PackStream()->LoadFromFile(AnsiToWide(GeneratedSkins() + "skins\\TestSkin.asz"));
  }
  ~TLoaderFixture() {
    // The manager goes first, while the services and bindings it was used with are still in place.
    // Members are otherwise destroyed after this body, which would be after the globals are put
    // back.
    manager.reset();
    SkinManagerServices() = savedServices;
    SkinBindings() = savedBindings;
    // Load may have left the flag on for a folder skin. It is global, so it would otherwise decide
    // what the next test loads.
    SkinEditorPreviewFlag = false;
  }

  // Loads "TestSkin" from its folder or packed file, or the stored copy; answers the model's dump.
  std::string Load(TSkinSourceKind kind) {
    // The folder and the packed file are both called "TestSkin", so the name cannot choose between
    // them. The flag does, and it must be set before the name because setting the name starts the
    // load.
    SkinEditorPreviewFlag = kind == TSkinSourceKind::Folder;
    // Setting the name loads even when it is the name already set: the first test goes from the
    // folder to the packed file this way and then finds PackedSkin true.
    manager->SetSkinName(kind == TSkinSourceKind::Stored ? u"Stored" : u"TestSkin");
    // The error text is not cleared here, so an error left from an earlier load fails this check
    // too. A caller that has provoked one clears shownError first.
    EXPECT_EQ(shownError, u"");
    return DumpModel(*manager);
  }
};

// A copy of the generated folder skin named `name` in `dir`, its text edited by `edit`.
template <class Edit>
void CopyFolderSkin(const std::filesystem::path& dir, const char* name, Edit edit) {
  const std::filesystem::path copy = dir / name;
  // Without the recursive option this makes the new folder and copies the files directly in the
  // source folder. `dir` must exist and `name` must not be used twice in it.
  std::filesystem::copy(GeneratedSkins() + "skins\\TestSkin", copy);
  // Binary mode on reading and writing keeps the "\r\n" line ends as they are, which edits that
  // search for a line with its end rely on.
  std::ifstream in(copy / "Options.dat", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is closed before it is opened again for truncation below.
  in.close();
  edit(text);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // text is complete on disk before a test loads the skin.
  std::ofstream(copy / "Options.dat", std::ios::binary | std::ios::trunc) << text;
}

void ReplaceLine(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A failed ASSERT leaves this function, not the test that called it: the text then stays
  // unedited and the test goes on with a failure recorded. The message names the line that the
  // generator no longer writes.
  ASSERT_NE(at, std::string::npos) << from;
  // The first match alone is replaced, so `from` has to be long enough to find the intended line
  // first.
  text.replace(at, from.size(), to);
}

// A small skin made here: its text and its files (name, bytes), written as the folder `name` or the packed
// file `name`.asz in `dir`, or as the bytes of a packed skin.
struct TSmallSkin {
  std::string options;
  std::vector<std::pair<std::string, std::string>> files;

  std::string Packed() const {
    // The text goes in under the same entry name that the folder form uses for its file, so one
    // TSmallSkin describes the same skin in either form.
    std::vector<packed_skin_bytes::Entry> entries = {{"Options.dat", options}};
    for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
    return packed_skin_bytes::Pack(entries);
  }
  void WriteFolder(const std::filesystem::path& dir, const std::string& name) const {
    std::filesystem::create_directories(dir / name);
    std::ofstream(dir / name / "Options.dat", std::ios::binary) << options;
    for (const auto& [file, bytes] : files) std::ofstream(dir / name / file, std::ios::binary) << bytes;
  }
  void WritePacked(const std::filesystem::path& dir, const std::string& name) const {
    // An existing file of that name is overwritten, which lets the rows of a table reuse one skin
    // name.
    std::ofstream(dir / (name + ".asz"), std::ios::binary) << Packed();
  }
};

std::string PngBytes(int w, int h, const skintests::PixelAt& pixel) {
  const std::vector<Byte> png = skintests::PngFile(w, h, pixel);
  // The string is built from the byte range, not from a C string, because a PNG contains zero
  // bytes that would cut it short.
  return std::string(png.begin(), png.end());
}

TEST(SkinLoader, TheFolderThePackedFileAndAStoredSkinGiveTheSameModel) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  // The folder's dump is the reference for the other two sources. Comparing whole dumps covers new
  // items of the test skin without further checks here.
  const std::string folder = f.Load(TSkinSourceKind::Folder);
  EXPECT_EQ(f.Load(TSkinSourceKind::PackedFile), folder);
  EXPECT_TRUE(f.manager->PackedSkin);
  EXPECT_EQ(f.Load(TSkinSourceKind::Stored), folder);
  EXPECT_EQ(f.manager->SkinName(), u"Stored");

  // The model is the skin's: its items from the master bitmap and from files of their own.
  TsSkinModel& model = f.manager->Model();
  EXPECT_NE(f.manager->MasterBitmap()->Width(), 0);
  const int button = model.GetMaskIndex("BUTTON", "BORDERSMASK");
  // GetMaskIndex answers -1 for an item that is not there, so the test stops here before the index
  // is used on Masks().
  ASSERT_GE(button, 0);
  EXPECT_EQ(model.Masks()[button].Bitmap, nullptr);
  EXPECT_EQ(model.Section(model.GetSectionIndex("BUTTON")).BordersMaskIndex, button);
  const int glyph = model.GetMaskIndex("BUTTON", "GLYPHMASK");
  ASSERT_GE(glyph, 0);
  // A digest begins with the size, "48x16:" being six characters, so this checks the size of the
  // glyph's own image and leaves its pixels to the dump comparison.
  EXPECT_EQ(Digest(model.Masks()[glyph].Bitmap).substr(0, 6), "48x16:");
}

TEST(SkinLoader, LargePicturesStayPatternsAndSmallerOnesBecomeTextureItems) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  f.Load(TSkinSourceKind::PackedFile);
  TsSkinModel& model = f.manager->Model();
  // The test skin has two pictures of nearly the same size. The one 1000 pixels wide stays a
  // pattern, while the one of 999 x 900 is found below as a texture item, so the pair pins the
  // limit from both sides.
  ASSERT_EQ(model.Patterns().size(), 1u);
  EXPECT_EQ(model.Patterns()[0].ItemName, "BIGPATTERN");
  EXPECT_EQ(model.Patterns()[0].Image->Width(), 1000);
  // A picture kept as a pattern must not appear among the items as well.
  EXPECT_EQ(model.GetMaskIndex("BUTTON", "BIGPATTERN"), -1);
  const int small = model.GetTextureIndex(model.GetSectionIndex("BUTTON"), "BUTTON", "SMALLPATTERN");
  ASSERT_GE(small, 0);
  const TsMaskData& texture = model.Masks()[small];
  EXPECT_EQ(texture.ImageKind, 1);
  EXPECT_EQ(texture.StateCount, 1);
  EXPECT_EQ(MaskStateWidth(texture), 999);
  EXPECT_EQ(MaskStateHeight(texture), 900);
  // The top byte of a pixel is its alpha, so 255 means that the texture is opaque.
  EXPECT_EQ(ReadPixel32(texture.Bitmap, 0, 0) >> 24, 255u);
}

TEST(SkinLoader, RecolouringByHueAndSaturation) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  const std::string plain = f.Load(TSkinSourceKind::PackedFile);
  struct TCase {
    const char* name;
    Longint hue, saturation;
    Longint sameAsHue, sameAsSaturation;  // the setting that gives the same model
  };
  // The first two rows give a saturation outside the range together with one that has the same
  // effect. In the last row both settings are equal, so it checks that the same hue gives the same
  // model again after a return to 0.
  const TCase cases[] = {
      {"saturation 150 acts as 49", 0, 150, 0, 49},
      {"saturation -150 acts as -49", 0, -150, 0, -49},
      {"hue 120", 120, 0, 120, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    f.manager->SetHueOffset(c.hue);
    f.manager->SetSaturation(c.saturation);
    const std::string changed = DumpModel(*f.manager);
    // Without this check a recolouring that did nothing would pass the comparisons that follow.
    EXPECT_NE(changed, plain);
    f.manager->SetHueOffset(0);
    f.manager->SetSaturation(0);
    // The model must come back exactly. Turning colours that were already turned would add up
    // rounding errors, so this holds only if a new setting starts from the skin's original
    // colours.
    EXPECT_EQ(DumpModel(*f.manager), plain) << "back to no change";
    f.manager->SetHueOffset(c.sameAsHue);
    f.manager->SetSaturation(c.sameAsSaturation);
    EXPECT_EQ(DumpModel(*f.manager), changed);
    f.manager->SetHueOffset(0);
    f.manager->SetSaturation(0);
  }
  // A section colour that is not given stays so; one that is turns.
  f.manager->SetHueOffset(120);
  const TsGeneralData& button = f.manager->Model().Section(f.manager->Model().GetSectionIndex("BUTTON"));
  // Here -1 stands for a colour that the skin does not give. Turned like a colour it would become
  // a real one, and the painters would take it as given.
  EXPECT_EQ(button.FontColor[1], -1);
  const TsGeneralData& basePanel =
      f.manager->Model().Section(f.manager->Model().GetSectionIndex("BASEPANEL"));
  // The high bit marks an index into the system's colours, not red, green and blue, so there is no
  // hue to turn.
  EXPECT_EQ(basePanel.FontColor[0], Longint(0x8000000F)) << "a system colour stays one";
  // Colours hold red in the lowest byte: 0x000080 is a dark red, 255 is full red and 0xFF0000 is
  // full blue.
  EXPECT_EQ(button.FontColor[0], Longint(ChangeColorHue(120, 0x000080)));
  // The painters read the parsed stops, which must carry the turned colours too.
  for (const TsGradArray* turned : {&*button.Props[0].GradientArray, &*button.Props[1].GradientArray}) {
    ASSERT_EQ(turned->size(), 2u);
    EXPECT_EQ((*turned)[0].Color1, Longint(ChangeColorHue(120, 255)));
    EXPECT_EQ((*turned)[1].Color1, Longint(ChangeColorHue(120, 0xFF0000)));
    // The percentage stands among the colours in the gradient text but is not one, so it must come
    // through unchanged.
    EXPECT_EQ((*turned)[1].Percent, 50);
  }
}

// The gradient texts arrive parsed for both states, so that no painter parses while painting: the
// generator's "255;16711680;50;0;0;16711680;255;50;0;0" is red to blue, then blue to red, each half.
TEST(SkinLoader, GradientTextsArriveParsedForBothStates) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  f.Load(TSkinSourceKind::PackedFile);
  // Five numbers of the text make one stop, of which four are held: "255;16711680;50;0;0" becomes
  // {255, 16711680, 50, 0}. The ten numbers of the generator's text therefore give two stops.
  const TsGradArray redBlue = {{255, 16711680, 50, 0}, {16711680, 255, 50, 0}};
  const TsSkinModel& model = f.manager->Model();
  const TsGeneralData& button = model.GeneralData()[size_t(model.GetSectionIndex("BUTTON"))];
  const TsGeneralData& oneState = model.GeneralData()[size_t(model.GetSectionIndex("ONESTATE"))];
  struct TCase {
    const char* name;
    const TsGradArray& parsed;
    TsGradArray expected;
  } cases[] = {
      {"normal state", button.Props[0].GradientArray, redBlue},
      {"hot state", button.Props[1].GradientArray, redBlue},
      {"the section's own text", button.GradientArray, redBlue},
      {"the section's hot text", button.HotGradientArray, redBlue},
      {"a text of one character is none", oneState.Props[0].GradientArray, {}},
      {"nor is its hot copy of a one-state section", oneState.Props[1].GradientArray, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.parsed, c.expected) << c.name;
  // With no gradient parsed, the percentage is 0 as well, so the state does not ask for a gradient
  // it has no stops for.
  EXPECT_EQ(oneState.Props[0].GradientPercent, 0);
}

// Every hostile packed skin of the generator: those that must fail keep the old name and show why in the
// error box; the heavy ones load.
TEST(SkinLoader, AFailingLoadKeepsTheOldNameAndShowsWhy) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  // The good skin is copied beside the failing ones because the manager looks in one directory,
  // and the loop goes back and forth between them.
  std::filesystem::copy_file(GeneratedSkins() + "skins\\TestSkin.asz", temp.Dir() / "TestSkin.asz");
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  std::ifstream list(GeneratedSkins() + "hostile\\hostile.txt");
  std::string name, outcome;
  int cases = 0;
  // The list holds pairs of words, a skin's name and its outcome. Any outcome other than "loads"
  // means that the load must fail.
  while (list >> name >> outcome) {
    SCOPED_TRACE(name);
    ++cases;
    std::filesystem::copy_file(GeneratedSkins() + "hostile\\" + name + ".asz", temp.Dir() / (name + ".asz"));
    // The previous case may have left its error, which Load would report as a failure of the good
    // skin.
    shownError.clear();
    // The good skin is loaded again for each case, since a case that loads has replaced it. The
    // name to fall back to is thus known to be "TestSkin".
    f.Load(TSkinSourceKind::PackedFile);
    f.manager->SetSkinName(AnsiToWide(name));
    if (outcome != "loads") {
      EXPECT_EQ(f.manager->SkinName(), u"TestSkin");
      EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
    } else {
      EXPECT_EQ(f.manager->SkinName(), AnsiToWide(name));
      EXPECT_EQ(shownError, u"");
    }
  }
  // If the list were absent or empty, the loop would not run and the test would pass without
  // having checked a skin. This count prevents that.
  EXPECT_GT(cases, 20);
}

TEST(SkinLoader, KeepingTheHueLeavesTheTitleButtonsImagesAsTheyWere) {
  REQUIRE_TEST_SKINS();
  // The two close buttons come first because a row gives the kept buttons as a count from the
  // start of this list: 2 keeps BICONCLOSE and SICONCLOSE. Reordering the list breaks that row.
  const std::vector<std::string> buttons = {"BICONCLOSE", "SICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM",
                                            "BICONHELP",  "SICONMAX",   "SICONMIN", "SICONNORM"};
  struct Row {
    const char* name;
    const char* keepHue;
    size_t kept;  // the first this many of the buttons keep their colours
  };
  const Row rows[] = {
      {"1 keeps all nine", "1", 9}, {"2 keeps the close buttons", "2", 2}, {"0 keeps none", "0", 0}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TLoaderFixture f;
    testsupport::TempFolder temp;
    CopyFolderSkin(temp.Dir(), "Keep", [&](std::string& text) {
      ReplaceLine(text, "BIKEEPHUE=1\r\n", std::string("BIKEEPHUE=") + r.keepHue + "\r\n");
    });
    f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
    f.manager->SetSkinName(u"Keep");
    ASSERT_EQ(shownError, u"");
    // The middle of each button's first state image, and of the button section's border mask.
    const auto middles = [&] {
      std::vector<Cardinal> pixels;
      TsSkinModel& model = f.manager->Model();
      std::vector<std::pair<std::string, std::string>> items;
      for (const std::string& b : buttons) items.emplace_back("GLOBALINFO", b);
      items.emplace_back("BUTTON", "BORDERSMASK");
      for (const auto& [section, item] : items) {
        const int i = model.GetMaskIndex(section, item);
        // The lambda returns a value, so it cannot use ASSERT. A missing item is skipped and makes
        // the result shorter, which the size check after the recolouring catches.
        EXPECT_GE(i, 0) << item;
        if (i < 0) continue;
        const TsMaskData& m = model.Masks()[i];
        // An item's rectangle covers the images of its states, so half the width of one state from
        // its left edge is the middle of the first state. The middle of the whole rectangle could
        // fall into another state.
        pixels.push_back(ReadPixel32(f.manager->MasterBitmap(), m.SrcRect.Left + MaskStateWidth(m) / 2,
                                     m.SrcRect.Top + MaskStateHeight(m) / 2));
      }
      return pixels;
    };
    const std::vector<Cardinal> before = middles();
    f.manager->SetHueOffset(120);
    const std::vector<Cardinal> after = middles();
    ASSERT_EQ(after.size(), buttons.size() + 1);
    // The comparison goes both ways: the first r.kept buttons must be unchanged and the others
    // must have changed. For keepHue "2", indexes 0 and 1 stay and 2 to 8 turn.
    for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(after[i] == before[i], i < r.kept) << buttons[i];
    EXPECT_EQ(after.back(), ChangePixelHue(120, before.back())) << "the rest of the master bitmap turns";
  });
}

TEST(SkinLoader, ItemsAreMadeOnlyOfRectanglesInsideTheirImages) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  CopyFolderSkin(temp.Dir(), "Checks", [](std::string& text) {
    // The four numbers after "@" are left, top, right and bottom. OUTSIDE reaches to 9999, EMPTY
    // has left and right both at 10 and so no width, NEGATIVE starts at -5, and MISSING names a
    // file that the folder does not hold.
    text +=
        "[CHECKS]\r\nINSIDE=@0000,0000,0010,0010,1,0\r\nOUTSIDE=@0000,0000,9999,0010,1,0\r\n"
        "EMPTY=@0010,0000,0010,0010,1,0\r\nNEGATIVE=#(-5,0,10,10) (1,0)\r\nMISSING=!NOFILE.PNG!1!0!2\r\n"
        "MARGINS=^0000,0000,0030,0020,0099,0099,0099,0099,3,1,1,0\r\n";
  });
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  f.manager->SetSkinName(u"Checks");
  // An unusable item is left out by itself. It does not end the load, so there must be no error
  // although four of the six lines give nothing.
  ASSERT_EQ(shownError, u"");
  TsSkinModel& model = f.manager->Model();
  struct Row {
    const char* name;
    bool made;
  };
  const Row rows[] = {{"INSIDE", true},    {"OUTSIDE", false}, {"EMPTY", false},
                      {"NEGATIVE", false}, {"MISSING", false}, {"MARGINS", true}};
  testsupport::ForEachRow(
      rows, [&](const Row& r) { EXPECT_EQ(model.GetMaskIndex("CHECKS", r.name) >= 0, r.made); });
  const TsMaskData& margins = model.Masks()[model.GetMaskIndex("CHECKS", "MARGINS")];
  // The rectangle is 30 x 20 with three states, so one state is 30 / 3 = 10 wide, and it is 10
  // high. The margins of 99 asked for are larger than that and must be cut to fit, as the checks
  // below require.
  EXPECT_EQ(MaskStateWidth(margins), 10);
  EXPECT_EQ(MaskStateHeight(margins), 10);
  EXPECT_LE(margins.BorderLeft, 10);
  EXPECT_LE(margins.BorderTop, 10);
  EXPECT_LE(margins.BorderRight, 10);
  EXPECT_LE(margins.BorderBottom, 10);
}

TEST(SkinLoader, ASkinNewerThanTheLibraryIsReportedTwicePerLoad) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  CopyFolderSkin(temp.Dir(), "Newer",
                 [](std::string& text) { ReplaceLine(text, "VERSION=8.01", "VERSION=9"); });
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  shownMessage = {};
  // The callback reads the manager's state through this global while the message is up. It is set
  // to null again below because the manager dies with the fixture.
  skintests::managerShowing = f.manager.get();
  // The message form appears inside SetSkinName, which does not return until the form is closed.
  // The timer has to be running before that call, as it is what reads the form and closes it.
  const UINT_PTR timer = tk::SetThreadTimer(20, &skintests::ReadAndCloseMessage);
  f.manager->SetSkinName(u"Newer");
  tk::KillThreadTimer(timer);
  skintests::managerShowing = nullptr;
  EXPECT_EQ(shownMessage.count, 2);
  EXPECT_EQ(shownMessage.caption, "Warning");
  EXPECT_EQ(shownMessage.text,
            "This version of the skin have not complete support by used SkinControls package release.\r\n"
            "Components must be updated up to latest version for using this skin.");
  // The message is shown with skinned dialogs off, while the skin is still loading. The next check
  // makes sure that the rule is back once the load is over.
  EXPECT_FALSE(shownMessage.dialogsSkinned);
  EXPECT_TRUE(f.manager->SkinningRules().Contains(srStdDialogs));
  EXPECT_EQ(f.manager->SkinName(), u"Newer");
}

// Loads a copy of the generated skin made VERSION 6; answers what the message form showed meanwhile.
skintests::TShownMessage LoadAnOldSkin() {
  TLoaderFixture f;
  testsupport::TempFolder temp;
  CopyFolderSkin(temp.Dir(), "Old",
                 [](std::string& text) { ReplaceLine(text, "VERSION=8.01", "VERSION=6"); });
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  // The record is global and counts the messages, so it is cleared before the load. The caller
  // gets a copy and can compare it after a later load has changed the global.
  shownMessage = {};
  const UINT_PTR timer = tk::SetThreadTimer(20, &skintests::ReadAndCloseMessage);
  f.manager->SetSkinName(u"Old");
  tk::KillThreadTimer(timer);
  EXPECT_EQ(f.manager->SkinName(), u"Old");
  return shownMessage;
}

// Run by the next test in a program started with the test switch.
TEST(SkinLoader, DISABLED_AnOldSkinLoadedUnderTheTestSwitchIsReported) {
  REQUIRE_TEST_SKINS();
  // The switch belongs to the command line of the program, so a test cannot turn it on for itself.
  // That is why this one is disabled in a normal run and started as a separate process.
  ASSERT_TRUE(SkinSwitchGiven(kSkinTestSwitch)) << "the program must be started with /sktest";
  const skintests::TShownMessage shown = LoadAnOldSkin();
  EXPECT_EQ(shown.count, 2) << "once as the text is read, once with the sections";
  EXPECT_EQ(
      shown.text,
      "You are using an old version of the \"Old\" skin. Please, update a skins to latest or link with the "
      "SkinControls support for upgrading of existing skin.\r\n\r\nThis notification occurs in "
      "design-time only for your information and will not occur in real-time.");
}

TEST(SkinLoader, AnOldSkinIsReportedAtRunTimeOnlyUnderTheTestSwitch) {
  REQUIRE_TEST_SKINS();
  // Were the test program itself started with the switch, the count of 0 below would be wrong for
  // a reason that has nothing to do with the loader.
  ASSERT_FALSE(SkinSwitchGiven(kSkinTestSwitch));
  EXPECT_EQ(LoadAnOldSkin().count, 0);
  struct Row {
    const char* name;  // the switch as given
  };
  // The second spelling checks that the switch is recognised whatever the case of its letters.
  const Row rows[] = {{"/sktest"}, {"/SkTest"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The program's path is quoted because it may contain spaces. The filter must carry the exact
    // name of the disabled test: GoogleTest also ends with 0 when a filter matches nothing, so a
    // renamed test would seem to pass.
    const std::string command =
        "\"" + ParamStr(0) + "\" " + r.name +
        " --gtest_also_run_disabled_tests "
        "--gtest_filter=SkinLoader.DISABLED_AnOldSkinLoadedUnderTheTestSwitchIsReported";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  });
}

TEST(SkinLoader, NoHueOffsetAndNoSaturationChangeNothing) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  const std::string plain = f.Load(TSkinSourceKind::PackedFile);
  ApplyHueOffset(f.manager.get(), 0);
  ApplySkinSaturation(f.manager.get(), 0);
  // Called directly, the function leaves a saturation of 101 without effect. The manager's setter
  // is different: there 150 acts as 49.
  ApplySkinSaturation(f.manager.get(), 101);
  EXPECT_EQ(DumpModel(*f.manager), plain);
}

// A few KB of packed skin that once took minutes and gigabytes: a gradient taken by many repeats of its
// section loads, with the text held and parsed once; a gradient of more stops than any skin's, or
// megabytes of "[a]" lines, end the load.
TEST(SkinLoader, SmallFilesThatAskForUnboundedWorkLoadOrFailWithinBounds) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  std::filesystem::copy_file(GeneratedSkins() + "skins\\TestSkin.asz", temp.Dir() / "TestSkin.asz");
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  const auto stops = [](size_t count) {
    // One stop is 20 characters of text, so (1 << 20) / 20 = 52,428 of them make the gradient of
    // about 1 MiB used below.
    std::string gradient;
    for (size_t i = 0; i < count; ++i) gradient += "255;16711680;50;0;0;";
    return gradient;
  };
  const std::string gradient = stops(MaxGradientStops);
  const auto repeats = [&](const std::string& data, int lines) {
    // The gradient stands under the first "[a]" alone, and the repeats add bare section lines.
    // With GLOBALINFO and that first section, 25 repeats make 27 sections and 1,000 make 1,002.
    std::string text = "[GLOBALINFO]\r\n[a]\r\nGRADIENTDATA=" + data + "\r\nGRADIENTPERCENT=50\r\n";
    for (int i = 0; i < lines; ++i) text += "[a]\r\n";
    return text;
  };
  // A line is 5 bytes, so the loop stops at 1,677,721 lines or 8,388,605 bytes, just under 8 MiB.
  // The load thus has to end because of the number of sections, not the length of the text.
  std::string manyLines;
  while (manyLines.size() + 5 <= (8u << 20)) manyLines += "[a]\r\n";  // within the text's 8 MiB
  struct Row {
    const char* name;
    std::string options;
    size_t sections;  // 0: the load fails
  };
  const Row rows[] = {
      {"a gradient of the most stops and 25 repeats", repeats(gradient, 25), 27},
      {"... and 1,000 repeats", repeats(gradient, 1000), 1002},
      {"a 1 MiB gradient", repeats(stops((1 << 20) / 20), 0), 0},
      {"8 MiB of [a] lines", manyLines, 0},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TSmallSkin{r.options, {}}.WritePacked(temp.Dir(), "Hostile");
    shownError.clear();
    // The good skin is loaded between the rows, so that a failing row has a known name to fall
    // back to.
    f.manager->SetSkinName(u"TestSkin");
    f.manager->SetSkinName(u"Hostile");
    const TsGeneralDataArray& sections = f.manager->Model().GeneralData();
    if (r.sections == 0) {
      EXPECT_EQ(f.manager->SkinName(), u"TestSkin");
      EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
      return;
    }
    EXPECT_EQ(shownError, u"");
    ASSERT_EQ(sections.size(), r.sections);
    for (const TsGeneralData& s : sections) {
      if (s.SectionName == "GLOBALINFO") continue;
      EXPECT_EQ(s.Props[0].GradientArray->size(), MaxGradientStops);
      // Equal identity means the same parsed array, not an equal copy, which is what keeps 1,000
      // repeats small. sections[1] is the first "[a]", as GLOBALINFO comes before it in the text.
      EXPECT_EQ(s.Props[0].GradientArray.Identity(), sections[1].Props[0].GradientArray.Identity());
    }
  });
}

// The first skin a manager loads fails: the error is shown and the manager stays without a skin.
TEST(SkinLoader, AFirstLoadThatFailsLeavesTheManagerWithoutASkin) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  std::string lines;
  // The loop runs to MaxSections inclusive and so writes one section more than is allowed, the
  // smallest text that must fail.
  for (int i = 0; i <= TSkinIni::MaxSections; ++i) lines += "[a]\r\n";
  TSmallSkin{lines, {}}.WritePacked(temp.Dir(), "Broken");
  // This manager has never held a skin, so it has no earlier name to return to. It is declared
  // after the fixture and is therefore destroyed before it, while the test's services still stand.
  auto fresh = Own(Create<TsSkinManager>(nullptr));
  fresh->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  fresh->SetSkinName(u"Broken");
  EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
  EXPECT_EQ(fresh->SkinName(), u"");
  EXPECT_TRUE(fresh->Model().GeneralData().empty());
}

// A 2 x 1 PNG of (200, 100, 50, 128) and transparent white: premultiplied for a skin of VERSION 8, only
// cleared of its transparent white for an old one, from a folder, a packed file and a stored skin alike.
TEST(SkinLoader, PngItemsArePremultipliedOrForOldSkinsClearedOfTransparentWhite) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  // A pixel is alpha, red, green, blue from the top byte down. Premultiplied by 128 / 255, the
  // 200, 100 and 50 of the first become 100, 50 and 25, or 0x64, 0x32 and 0x19, which gives the
  // 0x80643219 of the version 8 rows.
  const std::string png = PngBytes(2, 1, [](int x, int) { return x == 0 ? 0x80C86432u : 0x00FFFFFFu; });
  struct Row {
    const char* name;
    TSkinSourceKind kind;
    const char* version;
    Cardinal first, second;
  };
  const Row rows[] = {
      {"folder, version 8", TSkinSourceKind::Folder, "8", 0x80643219u, 0},
      {"packed, version 8", TSkinSourceKind::PackedFile, "8", 0x80643219u, 0},
      {"stored, version 8", TSkinSourceKind::Stored, "8", 0x80643219u, 0},
      {"folder, version 7", TSkinSourceKind::Folder, "7", 0x80C86432u, 0},
      {"packed, version 7", TSkinSourceKind::PackedFile, "7", 0x80C86432u, 0},
      {"stored, version 7", TSkinSourceKind::Stored, "7", 0x80C86432u, 0},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const TSmallSkin skin{
        std::string("[GLOBALINFO]\r\nVERSION=") + r.version + "\r\n[ICONS]\r\nDOT=!A.PNG!1!0!2\r\n",
        {{"A.PNG", png}}};
    // The folder and the packed file get different names, so the name alone tells which one is
    // loaded and the preview flag can stay off.
    const std::string name = std::string("Png") + r.version;
    skin.WriteFolder(temp.Dir(), name + "Folder");
    skin.WritePacked(temp.Dir(), name + "Packed");
    TsStoredSkin* stored = f.manager->InternalSkins()->Items(0);
    const std::string bytes = skin.Packed();
    // The stream still holds the previous row's skin, or the fixture's. Bytes left over from a
    // longer one would follow the new skin.
    stored->PackStream()->Clear();
    stored->PackStream()->WriteBuffer(bytes.data(), Longint(bytes.size()));
    shownError.clear();
    f.manager->SetSkinName(r.kind == TSkinSourceKind::Stored   ? u"Stored"
                           : r.kind == TSkinSourceKind::Folder ? AnsiToWide(name + "Folder")
                                                               : AnsiToWide(name + "Packed"));
    ASSERT_EQ(shownError, u"");
    const int item = f.manager->Model().GetMaskIndex("ICONS", "DOT");
    ASSERT_GE(item, 0);
    TBitmap* image = f.manager->Model().Masks()[size_t(item)].Bitmap;
    EXPECT_EQ(ReadPixel32(image, 0, 0), r.first);
    EXPECT_EQ(ReadPixel32(image, 1, 0), r.second);
  });
}

// One image file named by several items is decoded once: the items share it, and the skin's pixel budget
// counts it once.
TEST(SkinLoader, AnImageNamedByManyItemsIsDecodedOnce) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  const std::string png = PngBytes(300, 200, [](int x, int y) { return 0xFF000000u | Cardinal(x * y); });
  const TSmallSkin skin{
      "[GLOBALINFO]\r\nVERSION=8\r\n[A]\r\nONE=!BIG.PNG!1!0!2\r\n[B]\r\nTWO=!BIG.PNG!1!0!2\r\n"
      "THREE=!BIG.PNG!1!0!2\r\n",
      {{"BIG.PNG", png}}};
  const std::string bytes = skin.Packed();
  // The convertor is lent this stream and does not own it. The stream is declared first so that it
  // outlives the convertor.
  TMemoryStream lent;
  lent.WriteBuffer(bytes.data(), Longint(bytes.size()));
  auto packed = std::make_unique<TskSkinConvertor>();
  packed->LendPackStream(&lent);
  ReadSkinPack(packed);
  const TSkinText text = ReadSkinText(skin.options, "", 4);
  const TSkinImageSource images(packed.get(), u"");
  // The counter holds the pixels already used and LoadMasks adds to it. The image has 60,000
  // pixels and there is room for 120,000: decoded once it leaves the counter 60,000 below the
  // limit, while three decodings would go beyond it.
  Int64 pixels = MaxSkinPixels - 2 * 300 * 200;  // room for the image twice, not three times
  LoadMasks(f.manager.get(), text, images, pixels);
  EXPECT_EQ(pixels, MaxSkinPixels - 300 * 200);
  const TsSkinModel& model = f.manager->Model();
  TBitmap* shared = nullptr;
  for (const auto& [section, item] : {std::pair{"A", "ONE"}, {"B", "TWO"}, {"B", "THREE"}}) {
    const int i = model.GetMaskIndex(section, item);
    ASSERT_GE(i, 0) << item;
    // The first item's bitmap becomes the one that the others must point to, so the check is on
    // the same object and not on equal pixels.
    if (!shared) shared = model.Masks()[size_t(i)].Bitmap;
    EXPECT_EQ(model.Masks()[size_t(i)].Bitmap, shared) << item;
  }
  // Recolouring turns the shared image once, as it would turn each of three copies.
  const Cardinal before = ReadPixel32(shared, 250, 150);
  // Turned once for each of its three items, the image would go 3 x 120 = 360 degrees and end near
  // where it began. The comparison with a single turn would show that.
  ApplyHueOffset(f.manager.get(), 120);
  EXPECT_EQ(ReadPixel32(shared, 250, 150), ChangePixelHue(120, before));
}

// A load that fails after some of its images were decoded leaves none of them behind: the skin loaded
// before is the model again, whole.
TEST(SkinLoader, AFailedLoadLeavesTheSkinBeforeItWhole) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  const std::string before = f.Load(TSkinSourceKind::PackedFile);
  CopyFolderSkin(temp.Dir(), "Broken",
                 [](std::string& text) { text += "[LAST]\r\nGRADIENTDATA=red;0;50;0;0\r\n"; });
  // The directory is about to change, so the good skin is copied there too and the name "TestSkin"
  // still stands for a skin when the load of "Broken" fails.
  std::filesystem::copy_file(GeneratedSkins() + "skins\\TestSkin.asz", temp.Dir() / "TestSkin.asz");
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  f.manager->SetSkinName(u"Broken");
  EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
  EXPECT_EQ(f.manager->SkinName(), u"TestSkin");
  EXPECT_EQ(DumpModel(*f.manager), before);
}

// The manager's extra sections name legacy ".BMP" files, which lie in the skin's folder also for a packed
// skin (its folder being the skin directory), never among its entries.
TEST(SkinLoader, TheExtraSectionsBitmapsOfAPackedSkinLieInTheSkinsFolder) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  const auto bmp = [](Cardinal colour) {
    TOwned<TBitmap> b = CreateBmp32(9, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 9; ++x) WritePixel32(b.get(), x, y, colour);
    TMemoryStream s;
    b->SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
  };
  // The packed entry and the file in the folder share a name but differ in colour, blue in the
  // pack and green in the folder, so the pixel read at the end tells which was used.
  TSmallSkin{"[GLOBALINFO]\r\nVERSION=8\r\n", {{"EXTRA.BMP", bmp(0xFF0000FFu)}}}.WritePacked(temp.Dir(),
                                                                                             "Packed");
  std::ofstream(temp.Dir() / "EXTRA.BMP", std::ios::binary) << bmp(0xFF00FF00u);
  auto common = Own(Create<TStringList>());
  common->SetText("[EXTRA]\r\nFRAME=extra.bmp\r\n");
  f.manager->SetSkinName(u"Packed");
  // The sections are given after the skin is loaded, and their item is expected without the name
  // being set again.
  f.manager->SetCommonSections(common.get());
  ASSERT_EQ(shownError, u"");
  const int item = f.manager->Model().GetMaskIndex("EXTRA", "FRAME");
  ASSERT_GE(item, 0);
  EXPECT_EQ(ReadPixel32(f.manager->Model().Masks()[size_t(item)].Bitmap, 4, 3), 0xFF00FF00u);
}

// With BIKEEPHUE a title button keeps its colours with its glow's, whether the button lies in the master
// bitmap or in an image of its own.
TEST(SkinLoader, AKeptTitleButtonsGlowKeepsItsColoursToo) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  testsupport::TempFolder temp;
  const std::string glow = PngBytes(4, 4, [](int, int) { return 0xFF2080C0u; });
  CopyFolderSkin(temp.Dir(), "Glow", [](std::string& text) {
    // The glow's line is put right after BIKEEPHUE so that it falls into the same section,
    // GLOBALINFO, where the title buttons are looked up.
    ReplaceLine(text, "BIKEEPHUE=1\r\n", "BIKEEPHUE=1\r\nBICONCLOSEGLOW0=!GLOW.PNG!1!0!2\r\n");
  });
  std::ofstream(temp.Dir() / "Glow" / "GLOW.PNG", std::ios::binary) << glow;
  f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
  f.manager->SetSkinName(u"Glow");
  ASSERT_EQ(shownError, u"");
  TsSkinModel& model = f.manager->Model();
  const int close = model.GetMaskIndex("GLOBALINFO", "BICONCLOSE");
  ASSERT_GE(close, 0);
  // The test needs one image of each kind, the button in the master bitmap and its glow in a file.
  // If the generator moved the button out, this stops the test before it checks something else.
  ASSERT_EQ(model.Masks()[size_t(close)].Bitmap, nullptr) << "a button of the master bitmap";
  const int glowItem = model.GetMaskIndex("GLOBALINFO", "BICONCLOSEGLOW0");
  ASSERT_GE(glowItem, 0);
  const Cardinal before = ReadPixel32(model.Masks()[size_t(glowItem)].Bitmap, 1, 1);
  f.manager->SetHueOffset(120);
  EXPECT_EQ(
      ReadPixel32(model.Masks()[size_t(model.GetMaskIndex("GLOBALINFO", "BICONCLOSEGLOW0"))].Bitmap, 1, 1),
      before);
}

// Files a skin names outside its own folder: a network path is refused before anything opens it, and a
// folder's text is bounded as a packed one's.
TEST(SkinLoader, ANetworkPathOrAnOverlongTextEndsTheLoad) {
  REQUIRE_TEST_SKINS();
  struct Row {
    const char* name;
    std::string options;
  };
  // The backslashes are doubled for C++, so the first text names \\host\share. The rows reach the
  // different places where a skin can name a file: a bitmap item, a PNG item, the master bitmap
  // and a picture, the last with forward slashes.
  const Row rows[] = {
      {"a share", "[A]\r\nFRAME=\\\\host\\share\\a:b.BMP\r\n"},
      {"a device path", "[A]\r\nFRAME=!\\\\?\\UNC\\host\\share\\A.PNG!1!0!2\r\n"},
      {"a master bitmap on a share", "[GLOBALINFO]\r\nMASTERBITMAP=\\\\host\\share\\M.BMP\r\n"},
      {"a picture on a share", "[A]\r\nPATTERN=//host/share/P.JPG\r\n"},
      {"a text over 16 MiB", "[A]\r\nNOTE=" + std::string(16 << 20, 'n') + "\r\n"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Each row has its own fixture and folder, so the name "Far" can be used again and no error
    // remains from the row before.
    TLoaderFixture f;
    testsupport::TempFolder temp;
    TSmallSkin{r.options, {}}.WriteFolder(temp.Dir(), "Far");
    f.manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
    f.manager->SetSkinName(u"Far");
    EXPECT_TRUE(shownError.starts_with(u"Error: ")) << WideToAnsi(shownError);
    EXPECT_NE(f.manager->SkinName(), u"Far");
  });
}

TEST(SkinLoader, TheImagesOfOneSkinStayWithinTheirPixelBudget) {
  REQUIRE_TEST_SKINS();
  TLoaderFixture f;
  f.Load(TSkinSourceKind::Folder);
  std::ifstream in(GeneratedSkins() + "skins\\TestSkin\\Options.dat", std::ios::binary);
  const std::string options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TSkinText text = ReadSkinText(options, "", 4);
  // There is no pack here, so the images are looked for in the folder. The path ends in a
  // backslash because file names are added to it.
  const TSkinImageSource images(nullptr, AnsiToWide(GeneratedSkins() + "skins\\TestSkin\\"));
  using TPass = void (*)(TsSkinManager*, const TSkinText&, const TSkinImageSource&, Int64&);
  struct Row {
    const char* name;
    TPass pass;
    Int64 before;  // pixels of the skin counted already
    bool fails;
  };
  // The two pictures of 1000 x 900 and 999 x 900 need 1,799,100 pixels. Room for 1,800,000 is
  // enough for both, while room for 900,000 holds either one but not the second, whichever comes
  // first.
  const Row rows[] = {
      {"items within", &LoadMasks, 0, false},
      {"items beyond", &LoadMasks, MaxSkinPixels - 100, true},
      {"pictures within", &LoadPatterns, MaxSkinPixels - 2 * 1000 * 900, false},
      {"pictures beyond", &LoadPatterns, MaxSkinPixels - 1000 * 900, true},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    Int64 pixels = r.before;
    if (r.fails) {
      // The passes are called directly and not through the manager, so the failure arrives as the
      // exception itself and not as text in the error box.
      EXPECT_THROW(r.pass(f.manager.get(), text, images, pixels), ESkinLoadError);
    } else {
      r.pass(f.manager.get(), text, images, pixels);
      EXPECT_GT(pixels, r.before);
      EXPECT_LE(pixels, MaxSkinPixels);
    }
  });
}

}  // namespace
}  // namespace tk
