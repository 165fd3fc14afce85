// The skins sample's MDI frame, the main form of its menus-and-dialogs run: a menu bar and a popup menu
// with every kind of item the skinned menus draw (pictures, checks, radio items, shortcuts, a caption item,
// a tab in a caption, columns, the extra line), two child forms and the window menu that lists them, a
// frame with its adapter holding the buttons that open a message box, an open dialog and a toolkit message
// dialog, and a title bar with an item of every style.
//   TSampleMdiFrame* frame = nullptr;
//   Application->CreateForm(frame);            // the main form: MDI children need it
//   load the skin into frame->Manager();
#pragma once

#include <vector>

#include "toolkit/controls/Form.h"

namespace tk {
class TButton;
class TFrame;
class TImageList;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TsSkinManager;
class TsSkinProvider;
class TsTitleBar;
}  // namespace tk

namespace sample {

class TSampleMdiFrame : public tk::TForm {
 public:
  explicit TSampleMdiFrame(tk::TComponent* owner);

  tk::TsSkinManager* Manager() const { return FManager; }
  // Each child form's window is made once the frame's client window exists.
  void MakeChildren();

  tk::TMainMenu* MenuBar = nullptr;
  tk::TMenuItem* WindowItem = nullptr;  // the window menu
  tk::TPopupMenu* Popup = nullptr;
  tk::TImageList* Pictures = nullptr;
  tk::TFrame* ButtonFrame = nullptr;
  tk::TButton* MessageBoxButton = nullptr;
  tk::TButton* OpenDialogButton = nullptr;
  tk::TButton* MessageDialogButton = nullptr;
  tk::TsTitleBar* TitleBar = nullptr;
  tk::TsSkinProvider* Provider = nullptr;  // owned by the form
  std::vector<tk::TForm*> Children;        // owned by the application
  // What the buttons' dialogs answered.
  int MessageBoxAnswer = 0;
  bool OpenDialogAnswer = true;
  int MessageDialogAnswer = 0;

 private:
  void MakeMenus();
  void MakeButtons();
  void MakeTitleBar();
  void OpenMessageBox(tk::TObject* sender);
  void OpenOpenDialog(tk::TObject* sender);
  void OpenMessageDialog(tk::TObject* sender);

  tk::TsSkinManager* FManager = nullptr;  // owned by the form
};

}  // namespace sample
