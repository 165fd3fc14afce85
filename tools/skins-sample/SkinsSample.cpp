// A small program with one skinned form: its skin manager loads a skin from where the command line says,
// and base skin handlers serve one toolkit edit and one foreign EDIT window. Later skins grow it into the
// program that shows every skinned window kind. Options:
//   --folder DIR        the skin in folder DIR (ending in the skin's name)
//   --packed FILE       the packed skin FILE (".asz")
//   --stored FILE       the packed skin FILE kept as a stored skin of the manager, named "Stored"
//   --result FILE       writes what was loaded and which windows the library serves, once the form shows
//   --close-after MS    ends the program after that long
#include <cstdio>
#include <string>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/SampleDriver.h"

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

class TSkinsSampleForm : public TForm {
 public:
  explicit TSkinsSampleForm(TComponent* owner) : TForm(owner, CreateNew) {
    SetCaption(u"Zelmo skins");
    SetBounds(100, 100, 360, 200);
    Manager = new TsSkinManager(this);

    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(16, 16, 200, 24);
    Edit->SetText(u"A toolkit edit");
    EditSkinData = Own(new TsCommonData(Edit, /*createCacheBmp=*/true));
    EditSkinData->SetSkinSection("EDIT");
    EditHandler = Create<TskMainWnd>(Edit->Handle(), EditSkinData.get(), Manager, AnsiString("EDIT"), false);

    Foreign = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"A foreign edit", WS_CHILD | WS_VISIBLE, 16, 56,
                              200, 24, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(Foreign, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    ForeignHandler = Create<TskMainWnd>(Foreign, nullptr, Manager, AnsiString("EDIT"), false);
  }
  ~TSkinsSampleForm() override {
    DetachWndHandler(Foreign, /*freeIt=*/true, /*frameChanged=*/false, ForeignHandler);
    DetachWndHandler(Edit->Handle(), /*freeIt=*/true, /*frameChanged=*/false, EditHandler);
  }

  // Loads the chosen skin; a folder skin wins over a packed file of its name only as in the skin editor.
  void LoadSkin(const TSkinChoice& choice) {
    WideString name = ExtractFileName(choice.path);
    if (std::string(choice.kind) == "stored") {
      TsStoredSkin* stored = Manager->InternalSkins()->Add();
      stored->SetName(u"Stored");
      stored->PackStream()->LoadFromFile(choice.path);
      name = u"Stored";
    } else {
      WideString dir = ExtractFilePath(choice.path);
      Manager->SetSkinDirectory(dir);
      SkinEditorPreviewFlag = std::string(choice.kind) == "folder";
    }
    Manager->SetSkinName(name);
  }

  // What the test checks: the skin loaded from where it was asked to, and the library serving both windows.
  std::string Report(const TSkinChoice& choice) {
    const char* loadedFrom = !Manager->PackedSkin                ? "folder"
                             : Manager->InternalSkins()->Count() ? "stored"
                                                                 : "packed";
    auto handled = [](HWND wnd) {
      return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1 ? "1" : "0";
    };
    return std::string("asked ") + choice.kind + "\nskin " + WideToAnsi(Manager->SkinName()) + "\nfrom " +
           loadedFrom + "\nactive " + (Manager->Active() ? "1" : "0") + "\nversion " +
           WideToAnsi(Manager->SkinInfo()) + "\nedit section " +
           IntToStr(Manager->Model().GetSectionIndex("EDIT")) + "\ntoolkit edit served " +
           handled(Edit->Handle()) + "\nforeign edit served " + handled(Foreign) + "\n";
  }

  TsSkinManager* Manager = nullptr;  // owned by the form
  TEdit* Edit = nullptr;             // owned by the form
  TOwned<TsCommonData> EditSkinData;
  TskMainWnd* EditHandler = nullptr;
  HWND Foreign = nullptr;  // a child window: goes with the form's
  TskMainWnd* ForeignHandler = nullptr;
};

int Run() {
  Application->Initialize();
  Application->SetTitle("Zelmo skins");
  const TSkinChoice choice = ChosenSkin();
  if (choice.path.empty()) {
    ShowMessageBox("Usage: SkinsSample --folder DIR | --packed FILE | --stored FILE", "Zelmo skins", MB_OK);
    return 2;
  }
  TSkinsSampleForm* form = nullptr;
  Application->CreateForm(form);
  form->LoadSkin(choice);
  // Writes the report once the form shows.
  const std::string resultFile = Option("--result");
  TSampleDriver driver(form, StrToIntDef(Option("--close-after"), 0), [&] {
    if (resultFile.empty()) return;
    const std::string text = form->Report(choice);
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
