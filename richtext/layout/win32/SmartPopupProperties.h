// The settings of a smart popup button, the small button a control can show at the right end of an item
// to offer a menu or a dialog for it: images, colours, hint, menu, shortcut and kind. The editor publishes
// them; the control keeps one settings object. This system makes no button itself: the settings are held,
// copied and stored, and what acts on a button does nothing while there is none.
#pragma once

#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TControl;
class TCustomImageList;
class TPopupMenu;

TK_ENUM(TRPSmartPopupType, rpsptDropDown, rpsptShowDialog, rpsptSimple)

class TRPSmartPopupProperties : public TPersistent {
  TK_CLASS(TRPSmartPopupProperties)
  TK_PUBLISHED_PROPERTIES

  TRPSmartPopupProperties() = default;
  explicit TRPSmartPopupProperties(TControl* owner) : FOwner(owner) {}

  // From other settings: every published value, without touching a button.
  void Assign(TPersistent* source) override;

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(TColor value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor value);
  TColor HoverLineColor() const { return FHoverLineColor; }
  void SetHoverLineColor(TColor value);
  TPopupMenu* Menu() const { return FMenu; }
  void SetMenu(TPopupMenu* value) { FMenu = value; }
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }
  TRPSmartPopupType ButtonType() const { return FButtonType; }
  void SetButtonType(TRPSmartPopupType value) { FButtonType = value; }

  // The button shown with these settings, nil when none; and the control that owns them.
  TControl* Button() const { return FButton; }
  void SetButton(TControl* value) { FButton = value; }
  TControl* Owner() const { return FOwner; }

 private:
  bool IsHintStored() const { return !FHint.empty(); }
  void InvalidateButton();

  int FImageIndex = 0;
  TCustomImageList* FImageList = nullptr;  // borrowed: a component of the form
  TColor FColor = clWindow;
  TColor FHoverLineColor = clInfoText;
  TColor FLineColor = clHighlight;
  TColor FHoverColor = clInfoBk;
  TPopupMenu* FMenu = nullptr;  // borrowed
  AnsiString FHint;
  TShortCut FShortCut = 24616;  // Ctrl+Shift+Down
  TRPSmartPopupType FButtonType = rpsptDropDown;
  TControl* FButton = nullptr;
  TControl* FOwner = nullptr;
};

}  // namespace tk
