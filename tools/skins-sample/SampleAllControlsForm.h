// TSampleAllControlsForm: the skins sample's second form, one of each control the scrolling, edit, MDI, list,
// container, bar and tab handlers skin: toolkit controls, the Unicode controls and system windows
// (SampleForeignWindows.h). Given a manager, it has a provider, whose control adapter gives the toolkit and
// Unicode controls their handlers: the form names their classes in the manager's ThirdParty lists. The
// windows out of the adapter's reach (the system windows, the MDI client and the track bar, for which no
// list stands) get theirs from the form itself. Given none, it is the never-skinned twin: the same windows
// in the same places and no handlers.
//   auto* form = Create<TSampleAllControlsForm>(Application, mainForm->Manager());
//   auto* twin = Create<TSampleAllControlsForm>(nullptr, nullptr);
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/Form.h"
#include "tools/skins-sample/SampleWindow.h"

namespace tk {
class TMemo;
class TsSkinManager;
class TsSkinProvider;
}  // namespace tk

namespace sample {

class TSampleHandlers;

class TSampleAllControlsForm : public tk::TForm {
 public:
  // Lines of the memo a thumb drag runs over.
  static constexpr int kMemoLines = 1000;

  TSampleAllControlsForm(tk::TComponent* owner, tk::TsSkinManager* manager);
  ~TSampleAllControlsForm() override;

  bool IsSkinned() const { return FManager != nullptr; }
  tk::TsSkinProvider* Provider() const { return FProvider; }
  TSampleHandlers& Handlers() { return *FHandlers; }
  // The windows in the order they were made: the same names and places in both kinds of form.
  std::vector<TSampleWindow>& Windows() { return FWindows; }
  tk::TMemo* Memo() const { return FMemo; }

 private:
  void BuildEditsAndLists();
  void BuildBarsAndContainers();
  void BuildUnicodeControls();
  // A system MDI client with children: the form itself is no MDI parent, which the toolkit allows only
  // its main form to be.
  void BuildMdiClient();
  void Place(tk::TWinControl* control, const char* name, int left, int top, int width, int height);

  tk::TsSkinManager* FManager;              // borrowed
  tk::TsSkinProvider* FProvider = nullptr;  // owned by the form
  tk::TMemo* FMemo = nullptr;               // owned by the form
  std::vector<TSampleWindow> FWindows;
  std::unique_ptr<TSampleHandlers> FHandlers;  // given back before the windows go
};

}  // namespace sample
