// The grid handlers: the skin's colours in the grid's published colour properties, and the thumb of a
// grid bound to data.
#include "skins/controls/win32/GridWnd.h"

#include "skins/controls/win32/ControlProps.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/core/PublishedProps.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/RecreateFlag.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Carries the skin's colours into a grid and out again: native values are saved by property path,
// the skin's are written over them, and the saved ones return when the skin goes. Saving has to
// come before applying, since applying overwrites the grid's own values and the choice of row
// colours reads the saved ones. Both handlers share one SavedProps, to which the derived handler
// adds its paths after the base has cleared and filled it. The window procedures also finish thumb
// drags of data-bound grids, print the client area, and react to a removed skin or a new child
// window.
TK_IMPLEMENT_CLASS(TskGridWnd, TskEditWnd)
TK_IMPLEMENT_CLASS(TskGridEhWnd, TskGridWnd)

namespace {

// Every colour the grid handler may change.
constexpr std::string_view kGridColorPaths[] = {
    "FixedColor",
    "TitleFont.Color",
    "FixedFont.Color",
    "GridFixedLineColor",
    "GridLineColor",
    "SelectionColor",
    "SelectionTextColor",
    "ControlLook.FixedGradientFrom",
    "ControlLook.FixedGradientTo",
    "ControlLook.FixedGradientMirrorFrom",
    "ControlLook.FixedGradientMirrorTo",
    "GridStyle.Title.StartColor",
    "GridStyle.Title.EndColor",
    "LineColors.FixedColor",
    "LineColors.DataColor",
    "LineColors.ShadowColor",
    "FooterColor",
    "FooterCellColor",
    "TitleColor",
    "IndicatorIconColor",
};

// A path written in TskGridEhWnd::ApplySkinLook has to stand here or in kGridColorPaths; otherwise
// its native value is not saved and cannot be put back.
constexpr std::string_view kGridEhColorPaths[] = {
    "EvenRowColor",
    "OddRowColor",
    "GridLineParams.BrightColor",
    "GridLineParams.DataHorzColor",
    "GridLineParams.DataVertColor",
    "GridLineParams.DarkColor",
    "RowDetailPanel.Color",
};

// The skin's colours the grids take, of one manager.
struct TGridSkinColors {
  // GridSkinColors fills these by position. They share one type, so a changed order here would
  // swap colours without a compile error.
  TColor Global, GlobalFont, Hot, EditFont, Border;
};

TGridSkinColors GridSkinColors(const TsSkinManager& manager) {
  const TsSkinModel& model = manager.Model();
  return {model.GetGlobalColor(), model.GetGlobalFontColor(), model.GetGlobalHotColor(),
          model.GetEditFontColor(), TColor(const_cast<TsSkinManager&>(manager).CommonSkinData().BorderColor)};
}

// The saved colour as RGB, clNone counted as `none`.
TColor SavedRGB(const TskSavedProps& saved, std::string_view path, TColor none) {
  // A path with nothing saved and a saved clNone both end up as `none`, so "not set" compares
  // equal to the default colour. ColorToRGB then resolves system colours: clWindow equals an
  // explicit white wherever the system's window colour is white.
  const TColor color = TColor(saved.Saved(path).value_or(none));
  return ColorToRGB(color == clNone ? none : color);
}

}  // namespace

void TskGridWnd::SaveNativeLook() {
  TskEditWnd::SaveNativeLook();
  // Clearing first leaves only this save's values to restore. It also means that a derived class
  // can add its own paths only after this method has run.
  SavedProps.Clear();
  SavedProps.Save(SkinData->OwnerControl, kGridColorPaths);
}

void TskGridWnd::RestoreNativeLook() {
  TskEditWnd::RestoreNativeLook();
  // An owner in destruction is left alone, as its properties may already be half torn down.
  if (SkinData->OwnerControl && !SkinData->OwnerIsDestroying()) SavedProps.Restore(SkinData->OwnerControl);
}

void TskGridWnd::ApplySkinLook() {
  TskEditWnd::ApplySkinLook();
  TControl* grid = SkinData->OwnerControl;
  TsSkinManager* manager = SkinData->GetSkinManager();
  // Without an owner control there are no properties to write, and without a manager no colours to
  // take; the edit handler's look above is applied in either case.
  if (!grid || !manager) return;
  const TGridSkinColors c = GridSkinColors(*manager);
  const TsSkinModel& model = manager->Model();
  SetOrdPropAtPath(grid, "FixedColor", c.Global);
  SetOrdPropAtPath(grid, "TitleFont.Color", c.GlobalFont);
  // The names in this block are general ones, so they are written only to a grid that also
  // publishes ControlLook. A grid with a SelectionColor but no ControlLook keeps its own selection
  // colours.
  if (GetObjectPropByName(grid, "ControlLook")) {
    SetOrdPropAtPath(grid, "FixedFont.Color", c.GlobalFont);
    SetOrdPropAtPath(grid, "GridFixedLineColor", c.Border);
    SetOrdPropAtPath(grid, "GridLineColor", MixColors(c.Hot, c.EditFont, 0.7));
    SetOrdPropAtPath(grid, "ControlLook.FixedGradientFrom", MixColors(c.Global, c.Hot, 0.5));
    SetOrdPropAtPath(grid, "ControlLook.FixedGradientTo", c.Global);
    SetOrdPropAtPath(grid, "ControlLook.FixedGradientMirrorFrom", MixColors(c.Global, clBlack, 0.95));
    SetOrdPropAtPath(grid, "ControlLook.FixedGradientMirrorTo", MixColors(c.Global, clWhite, 0.9));
    SetOrdPropAtPath(grid, "SelectionColor", model.GetHighlightColor(true));
    SetOrdPropAtPath(grid, "SelectionTextColor", model.GetHighlightFontColor(true));
  }
  SetOrdPropAtPath(grid, "GridStyle.Title.StartColor", MixColors(c.Global, c.Hot, 0.5));
  SetOrdPropAtPath(grid, "GridStyle.Title.EndColor", c.Global);
  SetOrdPropAtPath(grid, "LineColors.FixedColor", c.Border);
  SetOrdPropAtPath(grid, "LineColors.DataColor", MixColors(c.Hot, c.EditFont, 0.8));
  SetOrdPropAtPath(grid, "LineColors.ShadowColor", MixColors(c.Hot, c.EditFont, 0.8));
  const int info = model.GetSectionIndex("GLOBALINFO");
  // The index is checked before it is used on GeneralData, so a skin without this section leaves
  // the footer and title colours as they are.
  if (model.IsValidSectionIndex(info)) {
    const TColor infoColor = model.GeneralData()[size_t(info)].Props[0].Color;
    for (const char* path : {"FooterColor", "FooterCellColor", "TitleColor"})
      SetOrdPropAtPath(grid, path, infoColor);
  }
  if (model.IsValidSectionIndex(SkinData->SectionIndex))
    SetOrdPropAtPath(grid, "IndicatorIconColor",
                     model.GeneralData()[size_t(SkinData->SectionIndex)].Props[0].FontColor[0]);
}

void TskGridWnd::WndProc(TMessage& Message) {
  // A detached or unskinned grid gets the edit handler's treatment alone: no swallowed erase, no
  // thumb tracking, no extra print.
  if (Detached || !SkinData->IsSkinned()) {
    TskEditWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // The erase is swallowed, but the updating state is still refreshed here because the base
      // handler, which would see the message next, is not called. Result 0 tells the system that
      // the background was not erased.
      SkinData->IsUpdating = SkinData->CheckUpdating();
      Message.Result = 0;
      return;
    case WM_VSCROLL:
      // This runs before the grid sees the message, so the stored scroll position is already the
      // dragged one when the grid handles it. The message then goes on to the grid as usual.
      DataThumbScroll(Message);
      break;
    case WM_PRINT:
      TskEditWnd::WndProc(Message);
      // The base prints the frame and the bars, and its erase request ends in the case above; the
      // grid's cells are then painted into the same DC by a WM_PAINT of their own.
      PrintClient(HDC(Message.WParam));
      return;
  }
  // Worked out before the base call, because handling the command may change both the message and
  // the handler's tie to its manager.
  const bool removeSkin = Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdRemoveSkin &&
                          Message.LParam == LPARAM(SkinData->GetSkinManager());
  TskEditWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      RefreshScrollInfo(true);
      break;
    case WM_WINDOWPOSCHANGED:
      // A wParam of 1 asks for the whole frame, so the border and the bars are drawn again at the
      // new size. A hidden window is skipped.
      if (IsWindowVisible(HandledWnd)) SendMessageW(HandledWnd, WM_NCPAINT, 1, 0);
      break;
  }
  if (removeSkin) RebuildFlaggedWindow();
}

void TskGridWnd::DataThumbScroll(TMessage& Message) {
  TControl* grid = SkinData->OwnerControl;
  if (!GetObjectPropByName(grid, "DataSource")) return;
  const int code = LOWORD(Message.WParam);
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
    FTrackPos = ScrollMessagePosition(Message.WParam, Message.LParam);
    // The drag's end already tells the grid where to go; only a drag ended without it is finished below.
    FTrackPending = code == SB_THUMBTRACK;
    // Puts the drag position into the window's scroll data, so that a grid reading it from there
    // finds the row under the thumb.
    StoreScrollPosition(HandledWnd, SB_VERT, FTrackPos);
    return;
  }
  if (code != SB_ENDSCROLL || !FTrackPending) return;
  // Cleared before the message goes out, so one drag is finished once. Example: SB_THUMBTRACK at
  // 40 and then SB_ENDSCROLL sends SB_THUMBPOSITION 40; had the grid received its own
  // SB_THUMBPOSITION, the flag would be false and nothing would be sent. The class excluded below
  // has its flag cleared too, but gets no message.
  FTrackPending = false;
  if (grid->ClassName() != "TwwDBGrid")
    SendScrollMessage(HandledWnd, WM_VSCROLL, SB_THUMBPOSITION, FTrackPos);
}

void TskGridWnd::PrintClient(HDC DC) {
  if (!DC) return;
  TClientPrintScope client(DC, HandledWnd, EdgeLeft);
  SendMessageW(HandledWnd, WM_PAINT, WPARAM(DC), 0);
}

void TskGridWnd::RebuildFlaggedWindow() {
  // SkinData is tested for null because this runs after the command that removes the skin.
  TControl* grid = SkinData ? SkinData->OwnerControl : nullptr;
  if (!HasRecreateFlag(grid)) return;
  const bool flag = GetRecreateFlag(grid);
  // The value is read first and written back last, so the flag ends as it began. A true flag goes
  // through false, which gives its setter a real change instead of the same value again.
  SetRecreateFlag(grid, false);
  SetRecreateFlag(grid, flag);
}

void TskGridEhWnd::SaveNativeLook() {
  TskGridWnd::SaveNativeLook();
  // These have to follow the base call, whose Clear would throw them away.
  SavedProps.Save(SkinData->OwnerControl, kGridEhColorPaths);
  SavedProps.SaveElement(SkinData->OwnerControl, "OptionsEh", "dghFixed3D");
}

void TskGridEhWnd::RestoreNativeLook() { TskGridWnd::RestoreNativeLook(); }

void TskGridEhWnd::ApplySkinLook() {
  TskGridWnd::ApplySkinLook();
  TControl* grid = SkinData->OwnerControl;
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!grid || !manager) return;
  // Before Windows 6 a themed grid draws its fixed cells three-dimensional over the skin's colours.
  if (!IsWinVistaOrLater() && ThemeServices().ThemesEnabled())
    ChangeSetPropElement(grid, "OptionsEh", "dghFixed3D", false);
  const TGridSkinColors c = GridSkinColors(*manager);
  // A grid whose rows all look alike stays so.
  if (SavedRGB(SavedProps, "EvenRowColor", clWindow) != SavedRGB(SavedProps, "OddRowColor", clWindow)) {
    // The test above reads the saved native colours, not the grid's current ones: after a first
    // pass the grid holds the two skin colours written here, which would say nothing about its
    // native look. Two unset rows both count as clWindow and stay unstriped.
    SetOrdPropAtPath(grid, "EvenRowColor", MixColors(c.EditFont, c.Hot, 0.1));
    SetOrdPropAtPath(grid, "OddRowColor", c.Hot);
  }
  SetOrdPropAtPath(grid, "GridLineParams.BrightColor", MixColors(clWhite, c.Hot, 0.2));
  SetOrdPropAtPath(grid, "GridLineParams.DataHorzColor", MixColors(c.EditFont, c.Hot, 0.2));
  SetOrdPropAtPath(grid, "GridLineParams.DataVertColor", MixColors(c.EditFont, c.Hot, 0.2));
  SetOrdPropAtPath(grid, "GridLineParams.DarkColor", MixColors(clBlack, c.Global, 0.3));
  SetOrdPropAtPath(grid, "RowDetailPanel.Color", c.Global);
}

void TskGridEhWnd::WndProc(TMessage& Message) {
  TskGridWnd::WndProc(Message);
  // Detached is read after the base call, since the message just handled may have ended the
  // skinning. A new child window makes the handler request go out again for the grid, provided the
  // manager's rules include third-party controls.
  if (Message.Msg != WM_PARENTNOTIFY || LOWORD(Message.WParam) != WM_CREATE || Detached) return;
  const TsSkinManager* manager = SkinData->GetSkinManager();
  if (manager && manager->SkinningRules().Contains(srThirdParty)) RequestSkinHandler(SkinData->OwnerControl);
}

}  // namespace tk
