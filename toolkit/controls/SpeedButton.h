// TSpeedButton: a button without a window, drawn on its parent with a glyph and a caption; flat or
// framed, alone or one of a group of which one stays down.
#pragma once

#include <memory>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/ButtonGlyph.h"
#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TSpeedButton : public TGraphicControl, public TGlyphButtonProperties {
  TK_CLASS(TSpeedButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TSpeedButton(TComponent* owner);

  // The up button of a group may be pushed up again by itself.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  // Buttons of the same GroupIndex (not 0) in one parent: pushing one down lets the others up.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  // No frame until the mouse is over it.
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  // The state the button is drawn in: up, disabled, down or exclusive (down in a group).
  TButtonState State() const { return FState; }
  // The mouse is pressed on the button and has not been let go.
  bool IsDragging() const { return FDragging; }
  void Click() override;

 protected:
  void Paint() override;
  void Loaded() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;
  // Tells the buttons of the group that this one went down.
  void UpdateExclusive();
  void GlyphChanged(TObject* sender);
  void CMButtonPressed(TMessage& message);
  void CMDialogChar(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMFontChanged(TMessage& message);

 private:
  bool FAllowAllUp = false;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FFlat = false;
  bool FTransparent = true;
  TButtonState FState = bsUp;
  bool FDragging = false;
};

// A speed button's link: it also takes the action's Checked (as Down) and GroupIndex while they match.
class TSpeedButtonActionLink : public TControlActionLink {
  TK_CLASS(TSpeedButtonActionLink)

  // `client` is a TSpeedButton.
  explicit TSpeedButtonActionLink(TObject* client) : TControlActionLink(As<TSpeedButton>(client)) {}

  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetChecked(bool value) override;
  void SetGroupIndex(int value) override;

 private:
  TSpeedButton* Button() const { return static_cast<TSpeedButton*>(FClient); }
};

}  // namespace tk
