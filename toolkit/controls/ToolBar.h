// TToolBar and TToolButton: the system's tool bar ("ToolbarWindow32") whose buttons stand for the
// TToolButton controls placed on it, with image lists for the normal, hot and disabled looks, custom
// drawing events, check buttons in groups and drop-down buttons.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

class TToolBar;

TK_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)
// The state of a button being drawn: bit n is the system's CDIS_ flag 1 << n.
TK_ENUM(TCustomDrawStateFlag, cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
        cdsMarked, cdsIndeterminate)
using TCustomDrawState = TSet<TCustomDrawStateFlag>;

class TToolButton : public TGraphicControl {
  TK_CLASS(TToolButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TToolButton(TComponent* owner);
  ~TToolButton() override;

  TToolBar* ToolBar() const { return FToolBar; }
  // The button's place among its tool bar's buttons; -1 off a tool bar.
  int Index() const;
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // A check button that is pressed; a grouped one lets the others of its group up.
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value) { FAllowAllUp = value; }
  bool Marked() const { return FMarked; }
  void SetMarked(bool value);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool value);
  // The next button starts a new row.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool value);
  // A component implementing IControlPopupMenu shown below a drop-down button's arrow.
  TComponent* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TComponent* value);
  void Click() override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  friend class TToolBar;
  // The tool bar's window draws the button and hears the mouse.
  void CMHitTest(TMessage& message) { message.Result = HTNOWHERE; }
  void CMStateChanged(TMessage& message);
  void UpdateButton();
  // A linked action brings its image and, for a check button, its Checked as Down.
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;

 private:
  TToolBar* FToolBar = nullptr;  // borrowed: its parent
  TToolButtonStyle FStyle = tbsButton;
  int FImageIndex = -1;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  bool FMarked = false;
  bool FIndeterminate = false;
  bool FWrap = false;
  TComponent* FDropdownMenu = nullptr;  // borrowed, free notification
};

// A tool button's link: it also takes the action's Checked (as Down) and ImageIndex while they match.
class TToolButtonActionLink : public TControlActionLink {
  TK_CLASS(TToolButtonActionLink)

  // `client` is a TToolButton.
  explicit TToolButtonActionLink(TObject* client) : TControlActionLink(As<TToolButton>(client)) {}

  bool IsCheckedLinked() override;
  bool IsImageIndexLinked() override;
  void SetChecked(bool value) override;
  void SetImageIndex(int value) override;

 private:
  TToolButton* Button() const { return static_cast<TToolButton*>(FClient); }
};

using TToolBarCustomDrawEvent = TMethodPtr<void(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TToolBarCustomDrawButtonEvent =
    TMethodPtr<void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, bool& DefaultDraw)>;

class TToolBar : public TWinControl {
  TK_CLASS(TToolBar)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TToolBar(TComponent* owner);
  ~TToolBar() override;
  void Notification(TComponent* component, TOperation operation) override;

  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int index) const;
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int value);
  // Borrowed image lists (they must outlive the bar): the normal, the hot (under the mouse) and the
  // disabled look.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  // Captions beside the images instead of below them.
  bool List() const { return FList; }
  void SetList(bool value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool value);
  TCanvas* Canvas() const { return FCanvas.get(); }

  TToolBarCustomDrawEvent OnCustomDraw;
  TToolBarCustomDrawButtonEvent OnCustomDrawButton;

 protected:
  friend class TToolButton;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  // The system's buttons again from the tool buttons, and the tool buttons' bounds from the system's.
  void RecreateButtons();
  void UpdateButton(TToolButton* button);
  void UpdateButtonBounds();
  void UpdateImages();
  void InsertButton(TToolButton* button);
  void RemoveButton(TToolButton* button);
  TToolButton* ButtonOfCommand(WPARAM command) const;
  void ImageListChange(TObject* sender);
  void CNCommand(TMessage& message);
  void CNNotify(TMessage& message);
  void CMControlListChange(TMessage& message);
  void WMSize(TMessage& message);

 private:
  void SetImageList(TCustomImageList*& field, TCustomImageList* value);

  std::vector<TToolButton*> FButtons;  // borrowed: the buttons are children
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  bool FFlat = false;
  bool FList = false;
  bool FShowCaptions = false;
  bool FUpdatingBounds = false;
};

}  // namespace tk
