// TskGridWnd and TskGridEhWnd: the skin handlers of grids of other component libraries. They know no
// grid class: the skin's colours go into whatever colour properties the grid publishes (found by name
// and path, SavedProps.h), which are put back exactly when the skin goes. TskGridEhWnd serves the grid
// family with "OptionsEh", which also has row and line colours of its own.
//   Create<TskGridWnd>(grid->Handle(), skinData, nullptr, AnsiString("EDIT"), false);
#pragma once

#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/SavedProps.h"

namespace tk {

class TskGridWnd : public TskEditWnd {
 public:
  TK_CLASS(TskGridWnd)
  using TskEditWnd::TskEditWnd;

  void SaveNativeLook() override;
  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  void WndProc(TMessage& Message) override;
  // The grid draws its own themed fixed cells and keeps its visual style for them.
  bool KeepsVisualStyle() const override { return true; }

 protected:
  TskSavedProps SavedProps;

 private:
  // The vertical thumb of a grid bound to data: the row it shows is the track position.
  void DataThumbScroll(TMessage& Message);
  void PrintClient(HDC DC);
  // The grid's window made again in its native look, when its class has the recreate flag set.
  void RebuildFlaggedWindow();

  int FTrackPos = -1;          // the last thumb position of a drag...
  bool FTrackPending = false;  // ...that no SB_THUMBPOSITION has ended yet
};

class TskGridEhWnd : public TskGridWnd {
 public:
  TK_CLASS(TskGridEhWnd)
  using TskGridWnd::TskGridWnd;

  void SaveNativeLook() override;
  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  void WndProc(TMessage& Message) override;
};

}  // namespace tk
