// A manager's animation settings (its AnimEffects): how forms and dialogs show and hide, how minimising,
// page changes and skin changes animate, the alpha of a form being dragged, and the button events that
// animate. Plain published settings; the forms' animations read them.
#pragma once

#include <memory>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TsSkinManager;

TK_ENUM(TskAnimType, atFading, atAero)
TK_ENUM(TskBtnEvent, beMouseEnter, beMouseLeave, beMouseDown, beMouseUp)
using TskBtnEvents = TSet<TskBtnEvent>;

// The common part of every animation: on or off, how long (ms), how it looks.
class TskFormAnimation : public TPersistent {
  TK_CLASS(TskFormAnimation)
  TK_PUBLISHED_PROPERTIES

  TskFormAnimation() = default;
  void Assign(TPersistent* source) override;

  Word Time = 0;
  bool Active = true;
  TskAnimType Mode = atAero;
};

// A form shown: animated for Time ms in Mode.
class TskFormShow : public TskFormAnimation {
  TK_CLASS(TskFormShow)
  TK_PUBLISHED_PROPERTIES
};

// A form (or a skinned dialog) hidden.
class TskFormHide : public TskFormAnimation {
  TK_CLASS(TskFormHide)
  TK_PUBLISHED_PROPERTIES
};

// A skinned dialog shown; nothing animates while Time is 0.
class TskDialogShow : public TskFormAnimation {
  TK_CLASS(TskDialogShow)
  TK_PUBLISHED_PROPERTIES
};

class TskMinimizing : public TskFormAnimation {
  TK_CLASS(TskMinimizing)
  TK_PUBLISHED_PROPERTIES

  TskMinimizing() { Time = 200; }
};

// Carried and streamed; no page animation reads it.
class TskPageChange : public TskFormAnimation {
  TK_CLASS(TskPageChange)
  TK_PUBLISHED_PROPERTIES
};

class TskSkinChanging : public TskFormAnimation {
  TK_CLASS(TskSkinChanging)
  TK_PUBLISHED_PROPERTIES

  TskSkinChanging() { Time = 100, Mode = atFading; }
};

// A dragged form shown with alpha BlendValue, fading in steps derived from Time.
class TskBlendOnMoving : public TskFormAnimation {
  TK_CLASS(TskBlendOnMoving)
  TK_PUBLISHED_PROPERTIES

  TskBlendOnMoving() { Active = false, Time = 1000; }
  void Assign(TPersistent* source) override;

  Byte BlendValue = 170;
};

// The button events that animate; carried and streamed, read by no button.
class TskBtnEffects : public TPersistent {
  TK_CLASS(TskBtnEffects)
  TK_PUBLISHED_PROPERTIES

  void Assign(TPersistent* source) override;

  TsSkinManager* Manager = nullptr;  // borrowed: set by the manager
  TskBtnEvents Events{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp};
};

class TskAnimEffects : public TPersistent {
  TK_CLASS(TskAnimEffects)
  TK_PUBLISHED_PROPERTIES

  TskAnimEffects();
  ~TskAnimEffects() override;
  void Assign(TPersistent* source) override;

  TskBlendOnMoving* BlendOnMoving() const { return FBlendOnMoving.get(); }
  TskBtnEffects* Buttons() const { return FButtons.get(); }
  TskDialogShow* DialogShow() const { return FDialogShow.get(); }
  TskFormShow* FormShow() const { return FFormShow.get(); }
  TskFormHide* FormHide() const { return FFormHide.get(); }
  TskFormHide* DialogHide() const { return FDialogHide.get(); }
  TskMinimizing* Minimizing() const { return FMinimizing.get(); }
  TskPageChange* PageChange() const { return FPageChange.get(); }
  TskSkinChanging* SkinChanging() const { return FSkinChanging.get(); }
  // Setters of the published objects copy the given settings.
  void SetBlendOnMoving(TskBlendOnMoving* value) { FBlendOnMoving->Assign(value); }
  void SetButtons(TskBtnEffects* value) { FButtons->Assign(value); }
  void SetDialogShow(TskDialogShow* value) { FDialogShow->Assign(value); }
  void SetFormShow(TskFormShow* value) { FFormShow->Assign(value); }
  void SetFormHide(TskFormHide* value) { FFormHide->Assign(value); }
  void SetDialogHide(TskFormHide* value) { FDialogHide->Assign(value); }
  void SetMinimizing(TskMinimizing* value) { FMinimizing->Assign(value); }
  void SetPageChange(TskPageChange* value) { FPageChange->Assign(value); }
  void SetSkinChanging(TskSkinChanging* value) { FSkinChanging->Assign(value); }

  TsSkinManager* Manager = nullptr;  // borrowed: set by the manager

 private:
  std::unique_ptr<TskBlendOnMoving> FBlendOnMoving;
  std::unique_ptr<TskBtnEffects> FButtons;
  std::unique_ptr<TskDialogShow> FDialogShow;
  std::unique_ptr<TskFormShow> FFormShow;
  std::unique_ptr<TskFormHide> FFormHide;
  std::unique_ptr<TskFormHide> FDialogHide;
  std::unique_ptr<TskMinimizing> FMinimizing;
  std::unique_ptr<TskPageChange> FPageChange;
  std::unique_ptr<TskSkinChanging> FSkinChanging;
};

}  // namespace tk
