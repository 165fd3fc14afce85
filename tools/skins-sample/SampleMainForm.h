// TSampleMainForm: the skins sample's main form, a sizeable form with icon, caption, title buttons and a
// main menu, holding thirty button-family controls (toolkit and foreign "BUTTON" and "STATIC" windows).
// Skinned, it holds a skin manager and a provider, and gives each control its skin handler itself; the
// never-skinned twin is the same form with the same windows in the same places and none of these, so that
// the skinned form can be measured and compared against it.
//   TSampleMainForm* form = nullptr;
//   Application->CreateForm(form);                        // skinned; no skin until the manager loads one
//   form->Manager()->SetSkinName(u"TestSkin");
//   auto* twin = Create<TSampleMainForm>(nullptr, TSampleMainForm::NeverSkinned);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/Form.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "tools/skins-sample/SampleWindow.h"

namespace tk {
class TsSkinManager;
class TsSkinProvider;
}  // namespace tk

namespace sample {

class TSampleHandlers;

class TSampleMainForm : public tk::TForm {
 public:
  enum TSkinning { Skinned, NeverSkinned };
  static constexpr int kControlCount = 30;
  // The colour of the form's icon, one colour all over but for its edge.
  static constexpr COLORREF kIconColor = RGB(32, 160, 96);

  explicit TSampleMainForm(tk::TComponent* owner, TSkinning skinning = Skinned);
  ~TSampleMainForm() override;

  bool IsSkinned() const { return FSkinning == Skinned; }
  // Owned by the form; nil for the never-skinned twin.
  tk::TsSkinManager* Manager() const { return FManager; }
  tk::TsSkinProvider* Provider() const { return FProvider; }
  // The controls in the order they were made: the same names and places in both kinds of form.
  const std::vector<TSampleWindow>& Windows() const { return FWindows; }
  std::vector<TSampleWindow>& Windows() { return FWindows; }
  TSampleHandlers& Handlers() { return *FHandlers; }

 private:
  void BuildMenu();
  void BuildToolkitControls();
  void BuildForeignControls();
  void Add(const char* name, HWND wnd) { FWindows.push_back({name, wnd, {}}); }

  TSkinning FSkinning;
  tk::TsSkinManager* FManager = nullptr;    // owned by the form
  tk::TsSkinProvider* FProvider = nullptr;  // owned by the form
  HICON FIcon = nullptr;                    // the form's and the icon static's
  HBITMAP FBitmap = nullptr;                // the foreign bitmap button's
  std::vector<TSampleWindow> FWindows;
  std::unique_ptr<TSampleHandlers> FHandlers;  // given back before the windows go
};

}  // namespace sample
