// The skins sample: a skinned main form with thirty button-family controls (SampleMainForm.h), a form with
// one of each other control the skin serves (SampleAllControlsForm.h), a dialog and a tool window, whose skin
// manager loads a skin from where the command line says. Options:
//   --folder DIR        the skin in folder DIR (ending in the skin's name)
//   --packed FILE       the packed skin FILE (".asz")
//   --stored FILE       the packed skin FILE kept as a stored skin of the manager, named "Stored"
//   --result FILE       writes what was loaded, which windows the library serves and where the forms'
//                       title elements are (SampleTitleReport.h), once the form shows
//   --native-check      removes the skin once the form shows, and writes how the forms and their controls
//                       compare with twins that were never skinned (SampleNativeCheck.h) instead, and how
//                       the all-controls form's windows looked under the skin against the twin's
//                       (SampleLookCheck.h)
//   --survival-check    destroys and makes again each served window of the forms once they show, and
//                       writes how their handlers took it (SampleSurvivalCheck.h) instead
//   --scroll-check      clicks the scroll arrows of the all-controls form's lists and memo once the forms
//                       show, and writes how their bars look after (SampleScrollCheck.h) instead
//   --menus-dialogs-check  shows an MDI frame (SampleMdiFrame.h) in place of the other forms, and writes
//                       how its menus and dialogs are skinned (SampleMenusDialogsCheck.h)
//   --free-forms N      makes, shows and paints N skinned main forms one after another in place of the
//                       other runs, each freed by the program, released or closed to be freed in turn,
//                       and ends with 0 once the last has gone
//   --close-after MS    ends the program after that long
#include <cstdio>
#include <string>
#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinStartUp.h"
#include "skins/core/win32/StoredSkins.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/SampleDriver.h"
#include "tools/skins-sample/SampleAllControlsForm.h"
#include "tools/skins-sample/SampleHandlers.h"
#include "tools/skins-sample/SampleLookCheck.h"
#include "tools/skins-sample/SampleMainForm.h"
#include "tools/skins-sample/SampleMdiFrame.h"
#include "tools/skins-sample/SampleMenusDialogsCheck.h"
#include "tools/skins-sample/SampleNativeCheck.h"
#include "tools/skins-sample/SampleScrollCheck.h"
#include "tools/skins-sample/SampleSurvivalCheck.h"
#include "tools/skins-sample/SampleTextPlaces.h"
#include "tools/skins-sample/SampleTitleReport.h"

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

// The other kinds of form the same manager skins: a dialog and a tool window, beside the main form.
struct TSideForm {
  std::string Name;
  TForm* Form = nullptr;               // owned by the application
  TsSkinProvider* Provider = nullptr;  // owned by the form
};
std::vector<TSideForm> ShowSideForms() {
  struct TRow {
    const char* name;
    const char16_t* caption;
    TFormBorderStyle style;
    TRect bounds;
  };
  const TRow rows[] = {
      {"dialog", u"A dialog", bsDialog, TRect{720, 40, 300, 180}},
      {"tool", u"A tool window", bsSizeToolWin, TRect{720, 260, 300, 180}},
  };
  std::vector<TSideForm> sides;
  for (const TRow& row : rows) {
    auto* side = Create<TForm>(Application, CreateNew);
    side->SetCaption(row.caption);
    side->SetBorderStyle(row.style);
    side->SetBounds(row.bounds.Left, row.bounds.Top, row.bounds.Right, row.bounds.Bottom);
    sides.push_back({row.name, side, Create<TsSkinProvider>(side)});
    side->Show();
  }
  return sides;
}

// What the test checks: the skin loaded from where it was asked to, the library serving the windows, and
// where the forms' title elements are on the screen.
std::string Report(TSampleMainForm* form, TSampleAllControlsForm* all, const TSkinChoice& choice,
                   const std::vector<TSideForm>& sides) {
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
  // The other form's handlers answer the skin's commands only for sections the skin has: that each window
  // has its handler hooked is what is asked of the form, and that its provider's control adapter made those
  // of the toolkit and Unicode controls.
  for (const TSampleWindow& w : all->Windows()) {
    const TskMainWnd* handler = GetWndHandler(w.Wnd);
    text += "hooked " + std::string(handler && !handler->Detached ? "1 " : "0 ") + w.Name + "\n";
    if (handler && AdapterHolds(all->Provider(), handler)) text += "adapter " + w.Name + "\n";
  }
  text += TextPlacesReport(form->Windows());
  text += TitleReport("main", form->Provider());
  for (const TSideForm& side : sides) text += TitleReport(side.Name, side.Provider);
  return text;
}

// Removes the skin, then prints each form and its controls beside a twin of the form that was never skinned;
// the all-controls form's windows are printed under the skin first, to be compared with the twin's.
// The all-controls form's windows whose scroll arrows the scroll check clicks: a toolkit list and memo, and
// a system list.
std::vector<TSampleWindow> ClickedScrollers(const std::vector<TSampleWindow>& windows) {
  std::vector<TSampleWindow> clicked;
  for (const TSampleWindow& w : windows)
    if (w.Name == "memo" || w.Name == "list box" || w.Name == "system list box") clicked.push_back(w);
  return clicked;
}

std::string NativeCheck(TSampleMainForm* form, TSampleAllControlsForm* all) {
  const auto allSkinned = PrintParts(all->Windows());
  form->Manager()->SetActive(false);
  Application->ProcessMessages();
  const auto unskinned = PrintWindows("form", form->Handle(), form->Windows());
  const auto allUnskinned = PrintWindows("all-controls form", all->Handle(), all->Windows());
  // The twins in the same places, shown and active as the forms were when they were printed.
  TOwned<TSampleMainForm> twin(Create<TSampleMainForm>(nullptr, TSampleMainForm::NeverSkinned));
  TOwned<TSampleAllControlsForm> allTwin(Create<TSampleAllControlsForm>(nullptr, nullptr));
  allTwin->Show();
  twin->Show();
  SetForegroundWindow(twin->Handle());
  Application->ProcessMessages();
  return NativeLookReport(unskinned, PrintWindows("form", twin->Handle(), twin->Windows()), form->Handle()) +
         NativeLookReport(allUnskinned,
                          PrintWindows("all-controls form", allTwin->Handle(), allTwin->Windows()),
                          all->Handle()) +
         LookReport(all->Windows(), allSkinned, PrintParts(allTwin->Windows()));
}

void WriteFile(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// The menus-and-dialogs run: the MDI frame is the main form, as its children need.
int RunMenusAndDialogs(const TSkinChoice& choice) {
  TSampleMdiFrame* frame = nullptr;
  Application->CreateForm(frame);
  LoadSkin(frame->Manager(), choice);
  frame->MakeChildren();
  const std::string resultFile = Option("--result");
  TSampleDriver driver(frame, StrToIntDef(Option("--close-after"), 0), [&] {
    const std::string text = MenusAndDialogsReport(frame);
    if (!resultFile.empty()) WriteFile(resultFile, text);
  });
  Application->Run();
  return 0;
}

// The ways a form goes in the freeing run: freed by its owner's code, released (the form frees itself at a
// message of its own), and closed with an answer that frees it, which releases it.
enum class TFormEnd { Freed, Released, ClosedToFree };

void CloseToFree(TObject*, TCloseAction& action) { action = caFree; }

// Pumps messages until the form's window is gone with the form, or a second has passed.
bool WaitForWindowGone(HWND wnd) {
  for (int i = 0; i < 100 && IsWindow(wnd); ++i) {
    Application->ProcessMessages();
    if (IsWindow(wnd)) Sleep(10);
  }
  return !IsWindow(wnd);
}

// Skinned main forms made and freed one at a time, each of the three ways in turn: each frees its manager,
// provider and handlers with it, and what one leaves behind, or reads of itself once freed, would show as
// a broken heap in one of the next. Ends with 1 when a released form never went.
int RunFormFreeing(const TSkinChoice& choice, int count) {
  const TFormEnd ends[] = {TFormEnd::Released, TFormEnd::ClosedToFree, TFormEnd::Freed};
  for (int i = 0; i < count; ++i) {
    TOwned<TSampleMainForm> form(Create<TSampleMainForm>(nullptr));
    LoadSkin(form->Manager(), choice);
    form->Show();
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application->ProcessMessages();
    const HWND wnd = form->Handle();
    switch (ends[i % 3]) {
      case TFormEnd::Released:
        form.release()->Release();
        break;
      case TFormEnd::ClosedToFree:
        form->OnClose = TCloseEvent(&CloseToFree);
        form.release()->Close();
        break;
      case TFormEnd::Freed:
        form->Hide();
        Application->ProcessMessages();
        continue;
    }
    if (!WaitForWindowGone(wnd)) return 1;
  }
  return 0;
}

int Run() {
  Application->Initialize();
  Application->SetTitle("Zelmo skins");
  const TSkinChoice choice = ChosenSkin();
  if (choice.path.empty()) {
    ShowMessageBox("Usage: SkinsSample --folder DIR | --packed FILE | --stored FILE [--native-check]",
                   "Zelmo skins", MB_OK);
    return 2;
  }
  if (HasOption("--menus-dialogs-check")) return RunMenusAndDialogs(choice);
  if (const int forms = StrToIntDef(Option("--free-forms"), 0); forms > 0)
    return RunFormFreeing(choice, forms);
  TSampleMainForm* form = nullptr;
  Application->CreateForm(form);
  // Shown before the main form, which then is the active one.
  const std::vector<TSideForm> sides = ShowSideForms();
  auto* all = Create<TSampleAllControlsForm>(Application, form->Manager());
  all->Show();
  LoadSkin(form->Manager(), choice);
  for (TSampleHandlers* handlers : {&form->Handlers(), &all->Handlers()}) handlers->RefreshFrames();
  const std::string resultFile = Option("--result");
  const bool nativeCheck = HasOption("--native-check"), survivalCheck = HasOption("--survival-check"),
             scrollCheck = HasOption("--scroll-check");
  TSampleDriver driver(form, StrToIntDef(Option("--close-after"), 0), [&] {
    // The main form active, whatever showed last, so that the report gives each title the state it shows.
    SetForegroundWindow(form->Handle());
    Application->ProcessMessages();
    // Painted before the report says they are there to be looked at.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(all->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (const TSideForm& side : sides)
      RedrawWindow(side.Form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::string text =
        nativeCheck     ? NativeCheck(form, all)
        : survivalCheck ? SurvivalReport(form->Handlers(), form->Provider(), form->Windows()) +
                              SurvivalReport(all->Handlers(), all->Provider(), all->Windows())
        : scrollCheck ? ScrollClicksReport(form->Manager()->Model(), ClickedScrollers(all->Windows()))
                      : Report(form, all, choice, sides);
    if (!resultFile.empty()) WriteFile(resultFile, text);
  });
  Application->Run();
  return 0;
}

}  // namespace sample

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  tk::TUnitScope units;
  return sample::Run();
}
