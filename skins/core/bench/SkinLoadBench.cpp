// Benchmark: loading the test-skin generator's skin from its folder, its packed file and a stored skin,
// the whole load as the manager runs it and the same load split by stage (unpacking, the text and its
// sections, decoding the images into items and patterns, the indexes, recolouring), beside decoding the
// skin's image files with the codecs alone from memory in the same run: the floor of any load. Then the
// loaded skin painted whole: every section and image item once, each into a cell of one bitmap, as the
// controls' painting does. Times are the best wall-clock time of several runs. Last, the hostile packed
// skins, each loaded once by a process of its own with its time, processor time and peak memory.
// clang-format off
#include "toolkit/platform/win32/Win32.h"
#include <psapi.h>
// clang-format on

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/bench/BenchSkins.h"
#include "skins/core/tests/HostileSkins.h"
#include "skins/core/tests/PackedSkinBytes.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/PatternPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinLoader.h"
#include "skins/core/win32/SkinRecolouring.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Application.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

using namespace tk;

namespace {

constexpr int kRuns = 15;
constexpr char kStages[][40] = {
    "unpack",  "text and sections", "decode: items (bitmaps, PNG)", "decode: pictures (JPEG, textures)",
    "indexes", "recolouring"};
constexpr int kStageCount = std::size(kStages);
using TStageTimes = std::array<double, kStageCount>;

// One load by the loader's own stages, each timed; recoloured by a hue offset of 30 and a saturation of 20
// (a load with neither skips that stage).
TStageTimes StagedLoad(TsSkinManager* manager, const TSkinSource& source, const WideString& skinPath) {
  TStageTimes times{};
  auto last = std::chrono::steady_clock::now();
  const auto lap = [&](int stage) {
    const auto now = std::chrono::steady_clock::now();
    times[stage] = std::chrono::duration<double>(now - last).count();
    last = now;
  };
  const TUnpackedSkin skin = UnpackSkin(source);
  lap(0);
  const TSkinText text = ReadSkinText(skin.Options(), "", 4);
  static_cast<TsSkinValues&>(manager->CommonSkinData()) = text.Values;
  manager->Model().SetGeneralData(text.Sections);
  lap(1);
  Int64 pixels = 0;
  const TSkinImageSource images{skin.Packed.get(), skinPath};
  LoadMasks(manager, text, images, pixels);
  lap(2);
  LoadPatterns(manager, text, images, pixels);
  lap(3);
  manager->Model().UpdateSectionIndexes();
  manager->Model().UpdateCommonIndexes();
  lap(4);
  ApplyHueOffset(manager, 30);
  ApplySkinSaturation(manager, 20);
  lap(5);
  return times;
}

// The skin folder's image files, read into memory once, and their decoding by the codecs alone.
struct TImageFiles {
  std::vector<std::pair<AnsiString, std::unique_ptr<TMemoryStream>>> files;

  explicit TImageFiles(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const AnsiString name = UpperCase(entry.path().filename().string());
      if (name == "OPTIONS.DAT") continue;
      auto stream = std::make_unique<TMemoryStream>();
      stream->LoadFromFile(entry.path().u16string());
      files.emplace_back(name, std::move(stream));
    }
  }
  // Decodes the files whose names end in one of `kinds` (all with none).
  void Decode(std::initializer_list<const char*> kinds = {}) {
    for (auto& [name, stream] : files) {
      if (kinds.size() && std::none_of(kinds.begin(), kinds.end(),
                                       [&name = name](const char* k) { return name.ends_with(k); }))
        continue;
      TOwned<TGraphic> graphic;
      if (name.ends_with(".PNG"))
        graphic = Own<TGraphic>(Create<TPNGGraphic>());
      else if (name.ends_with(".JPG") || name.ends_with(".JPEG"))
        graphic = Own<TGraphic>(Create<TJPEGImage>());
      else
        graphic = Own<TGraphic>(Create<TBitmap>());
      stream->SetPosition(0);
      graphic->LoadFromStream(stream.get());
    }
  }
};

constexpr int kCellWidth = 120, kCellHeight = 40;

// Every section of the loaded skin, then every image item, in state 0, each in its own cell of one column
// of `sheet` (a sheet of fewer cells taking them again from its top); the sheet itself stands behind as a
// ready cache, as a parent's cache does.
void PaintAll(TsSkinManager* manager, TBitmap* sheet) {
  const TsSkinModel& model = manager->Model();
  const TsBackgroundCache behind = MakeBackgroundCache(sheet, 0, 0);
  const int cells = std::max(1, sheet->Height() / kCellHeight);
  int row = 0;
  const auto cell = [&] {
    const int top = row++ % cells * kCellHeight;
    return TRect{0, top, kCellWidth, top + kCellHeight};
  };
  for (size_t i = 0; i < model.GeneralData().size(); ++i)
    PaintSectionItem(int(i), model.GeneralData()[i].SectionName, behind, -1, -1, manager, sheet, TPoint{},
                     cell(), 0);
  for (const TsMaskData& m : model.Masks()) {
    TRect r = cell();
    if (m.ImageKind == 0)
      DrawSkinMask(sheet, r, behind, m, 0, true);
    else if (m.ImageKind == 1)
      PaintPattern(sheet->Canvas(), r, nullptr, m.DrawMode, &m);
    else
      DrawMaskGlyph(sheet, TPoint{r.Left, r.Top}, 0, behind, m, 1);
  }
}

// Small packed skins that ask for unbounded work (skins/core/tests/HostileSkins.h: names of one standard
// hash value, corner scans over a large image, images whose headers declare tens of megapixels, repeated
// lines, many sections, a long gradient) and two whose values each look up one of as many entries: each
// loaded once by a process of its own, with the load's time, the process's peak memory after it and what
// came of it (the failed load's error box, answered at once, says which bound ended it).
// The whole run ends with these rows; under "hostile" on the command line the program runs only these, each
// once by itself and, given the path of the same program built from another tree (before a change), once by
// that one beside it: the rows of both in one run. "hostile-one FOLDER NAME" is the one load of a row, as the
// rows' processes run it.
WideString LastError;
int WINAPI NoMessageBox(const MSGBOXPARAMSW* box) {
  LastError = box->lpszText ? reinterpret_cast<const char16_t*>(box->lpszText) : u"";
  return IDOK;
}

// The processor time of this process so far, user and kernel: on a shared machine the wall-clock time of
// one load also counts the time others took the processors.
double ProcessCpuMilliseconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& t) { return (Int64{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  return double(ticks(kernel) + ticks(user)) / 1e4;
}

// The load of `folder`\`name`.asz by a manager of its own, then its paint-all, as one line: wall-clock and
// processor milliseconds, peak MB, paint-all milliseconds, outcome.
void LoadOneHostileSkin(const WideString& folder, const WideString& name) {
  Application->Initialize();
  SkinManagerServices().LoadSkin = &LoadSkinInto;
  SkinBindings().MessageBoxIndirectW = &NoMessageBox;
  auto manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(folder + u"\\");
  const double cpuBefore = ProcessCpuMilliseconds();
  const auto start = std::chrono::steady_clock::now();
  manager->SetSkinName(name);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuMilliseconds() - cpuBefore;
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  const bool loaded = manager->SkinName() == name;
  // The loaded skin painted whole, as paint-all paints the test skin, into a sheet of 64 cells.
  double paint = 0;
  if (loaded) {
    auto sheet = CreateBmp32(kCellWidth, 64 * kCellHeight);
    paint = testsupport::BestWallSeconds(1, [&] { PaintAll(manager.get(), sheet.get()); }) * 1e3;
  }
  std::printf("%10.1f %8.1f %8.1f %8.1f %s\n", ms, cpu, double(memory.PeakWorkingSetSize) / (1 << 20), paint,
              loaded ? "loaded" : ("failed: " + WideToAnsi(LastError)).c_str());
  std::fflush(stdout);
}

// Runs `program` hostile-one on the row, its line printed where this program's output goes.
void RunHostileRow(const WideString& program, const WideString& folder, const WideString& name) {
  std::u16string command = u"\"" + program + u"\" hostile-one \"" + folder + u"\" " + name;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  std::fflush(stdout);
  if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &start, &process)) {
    std::printf("(could not start %s)\n", WideToAnsi(program).c_str());
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

void LoadHostileSkins(const std::filesystem::path& dir, const WideString& before) {
  using namespace packed_skin_bytes;
  const auto lookups = [](int count) {
    std::vector<Entry> entries = {{"Options.dat", ""}};
    for (int i = 0; i < count; ++i) {
      const std::string name = "E" + std::to_string(i) + ".PNG";
      entries[0].Data += "V" + std::to_string(i) + "=!" + name + "!1!0!2\r\n";
      entries.push_back({name, ""});
    }
    entries[0].Data = hostile_skins::kGlobal + "[A]\r\n" + entries[0].Data;
    return Pack(entries);
  };
  std::vector<hostile_skins::THostileSkin> skins = hostile_skins::All();
  skins.push_back({"2,000 values, as many entries", lookups(2000), hostile_skins::TOutcome::Loads});
  skins.push_back({"16,000 values, as many entries", lookups(16000), hostile_skins::TOutcome::Loads});
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Without its last backslash, which would quote the quote after it on the rows' command lines.
  WideString folder = dir.u16string();
  while (folder.ends_with(u'\\')) folder.pop_back();
  std::printf(
      "\nhostile packed skins, one load each by a process of its own: packed bytes, then wall-clock "
      "milliseconds, processor milliseconds, process peak MB, paint-all milliseconds of what loaded and "
      "outcome%s\n",
      before.empty() ? "" : ", before (the other program) and after (this one)");
  for (size_t i = 0; i < skins.size(); ++i) {
    const WideString name = u"Hostile" + AnsiToWide(std::to_string(i));
    std::ofstream(dir / (name + u".asz"), std::ios::binary | std::ios::trunc) << skins[i].Packed;
    std::printf("%s, %zu bytes\n", skins[i].Name, skins[i].Packed.size());
    if (!before.empty()) {
      std::printf("  before ");
      RunHostileRow(before, folder, name);
    }
    std::printf("  after  ");
    RunHostileRow(reinterpret_cast<const char16_t*>(self), folder, name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string skins = benchskins::BenchSkinFolder() + "\\";
  if (argc > 3 && std::string(argv[1]) == "hostile-one") {
    // The failed loads show their error through the application's message box.
    TUnitScope units;
    LoadOneHostileSkin(AnsiToWide(argv[2]), AnsiToWide(argv[3]));
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "hostile") {
    LoadHostileSkins(std::filesystem::temp_directory_path(), argc > 2 ? AnsiToWide(argv[2]) : WideString());
    return 0;
  }
  SkinManagerServices().LoadSkin = &LoadSkinInto;
  auto manager = Own(Create<TsSkinManager>(nullptr));
  manager->SetSkinDirectory(AnsiToWide(skins));
  TsStoredSkin* stored = manager->InternalSkins()->Add();
  stored->SetName(u"Stored");
  stored->PackStream()->LoadFromFile(AnsiToWide(skins + "TestSkin.asz"));

  TImageFiles images(std::filesystem::path(AnsiToWide(skins + "TestSkin")));
  const double codecs = testsupport::BestWallSeconds(kRuns, [&] { images.Decode(); });
  const double jpegs = testsupport::BestWallSeconds(kRuns, [&] { images.Decode({".JPG", ".JPEG"}); });
  std::printf("best of %d runs, wall-clock time, milliseconds\n", kRuns);
  std::printf("%-42s %8.2f\n", "codecs alone, the folder's image files", codecs * 1e3);
  std::printf("%-42s %8.2f\n", "  of which the JPEG pictures", jpegs * 1e3);

  const WideString folder = AnsiToWide(skins + "TestSkin\\");
  const struct {
    const char* name;
    bool preview;  // the folder wins over the packed file of its name
    const char16_t* skinName;
    TSkinSource source;
    WideString skinPath;
  } loads[] = {
      {"folder", true, u"TestSkin", {TSkinSourceKind::Folder, folder}, folder},
      {"packed file",
       false,
       u"TestSkin",
       {TSkinSourceKind::PackedFile, AnsiToWide(skins + "TestSkin.asz")},
       {}},
      {"stored skin", false, u"Stored", {TSkinSourceKind::Stored, {}, stored}, {}},
  };
  for (const auto& l : loads) {
    SkinEditorPreviewFlag = l.preview;
    const double whole = testsupport::BestWallSeconds(kRuns, [&] { manager->SetSkinName(l.skinName); });
    TStageTimes best;
    best.fill(1e9);
    for (int run = 0; run < kRuns; ++run) {
      const TStageTimes times = StagedLoad(manager.get(), l.source, l.skinPath);
      for (int i = 0; i < kStageCount; ++i) best[i] = std::min(best[i], times[i]);
    }
    std::printf("\n%s: the whole load %.2f (%.1fx the codecs alone)\n", l.name, whole * 1e3, whole / codecs);
    for (int i = 0; i < kStageCount; ++i) std::printf("  %-40s %8.2f\n", kStages[i], best[i] * 1e3);
  }

  SkinEditorPreviewFlag = true;
  manager->SetSkinName(u"TestSkin");
  const size_t sections = manager->Model().GeneralData().size(), items = manager->Model().Masks().size();
  auto sheet = CreateBmp32(kCellWidth, int(sections + items) * kCellHeight);
  const double paintAll = testsupport::BestWallSeconds(kRuns, [&] { PaintAll(manager.get(), sheet.get()); });
  std::printf("\npaint-all: %zu sections and %zu image items in %dx%d cells %8.2f (%.1f us each)\n", sections,
              items, kCellWidth, kCellHeight, paintAll * 1e3, paintAll * 1e6 / double(sections + items));
  LoadHostileSkins(std::filesystem::temp_directory_path(), {});
  return 0;
}
