// The skins sample: a skinned main form with thirty button-family controls (SampleMainForm.h), whose skin
// manager loads a skin from where the command line says. Options:
//   --folder DIR        the skin in folder DIR (ending in the skin's name)
//   --packed FILE       the packed skin FILE (".asz")
//   --stored FILE       the packed skin FILE kept as a stored skin of the manager, named "Stored"
//   --result FILE       writes what was loaded and which windows the library serves, once the form shows
//   --close-after MS    ends the program after that long
#include <cstdio>
#include <string>

#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "skins/core/win32/StoredSkins.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/SampleDriver.h"
#include "tools/skins-sample/SampleMainForm.h"

namespace sample {

using namespace tk;

const auto kSkinUnits = SkinUnits();

// Where the skin comes from, as the command line names it.
struct TSkinChoice {
  const char* kind = "";  // "folder", "packed" or "stored"
  WideString path;
};
TSkinChoice ChosenSkin() {
  for (const char* kind : {"folder", "packed", "stored"})
    if (const std::string path = Option((std::string("--") + kind).c_str()); !path.empty())
      return {kind, AnsiToWide(path)};
  return {};
}

// Loads the chosen skin into `manager`; a folder skin wins over a packed file of its name only as in the
// skin editor.
void LoadSkin(TsSkinManager* manager, const TSkinChoice& choice) {
  WideString name = ExtractFileName(choice.path);
  if (std::string(choice.kind) == "stored") {
    TsStoredSkin* stored = manager->InternalSkins()->Add();
    stored->SetName(u"Stored");
    stored->PackStream()->LoadFromFile(choice.path);
    name = u"Stored";
  } else {
    manager->SetSkinDirectory(ExtractFilePath(choice.path));
    SkinEditorPreviewFlag = std::string(choice.kind) == "folder";
  }
  manager->SetSkinName(name);
}

// What the test checks: the skin loaded from where it was asked to, and the library serving the windows.
std::string Report(TSampleMainForm* form, const TSkinChoice& choice) {
  TsSkinManager* manager = form->Manager();
  const char* loadedFrom = !manager->PackedSkin                ? "folder"
                           : manager->InternalSkins()->Count() ? "stored"
                                                               : "packed";
  std::string text = std::string("asked ") + choice.kind + "\nskin " + WideToAnsi(manager->SkinName()) +
                     "\nfrom " + loadedFrom + "\nactive " + (manager->Active() ? "1" : "0") + "\nversion " +
                     WideToAnsi(manager->SkinInfo()) + "\nform section " +
                     IntToStr(manager->Model().GetSectionIndex("FORM")) + "\n";
  for (const TSampleWindow& w : form->Windows()) {
    const bool handled = SendMessageW(w.Wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1;
    text += "served " + std::string(handled ? "1 " : "0 ") + w.Name + "\n";
  }
  return text;
}

int Run() {
  Application->Initialize();
  Application->SetTitle("Zelmo skins");
  const TSkinChoice choice = ChosenSkin();
  if (choice.path.empty()) {
    ShowMessageBox("Usage: SkinsSample --folder DIR | --packed FILE | --stored FILE", "Zelmo skins", MB_OK);
    return 2;
  }
  TSampleMainForm* form = nullptr;
  Application->CreateForm(form);
  LoadSkin(form->Manager(), choice);
  // Writes the report once the form shows.
  const std::string resultFile = Option("--result");
  TSampleDriver driver(form, StrToIntDef(Option("--close-after"), 0), [&] {
    if (resultFile.empty()) return;
    const std::string text = Report(form, choice);
    if (FILE* f = std::fopen(resultFile.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  });
  Application->Run();
  return 0;
}

}  // namespace sample

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  tk::TUnitScope units;
  return sample::Run();
}
