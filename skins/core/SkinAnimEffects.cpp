// A manager's animation settings.
#include "skins/core/SkinAnimEffects.h"

#include "toolkit/classes/PropInfo.h"

namespace tk {

// Publishes the animation settings with their defaults and copies them between objects.
// TskAnimEffects creates one settings object for each kind of animation and keeps it for life: its
// setters and Assign copy values into these objects and do not replace them, so pointers from its
// getters stay good as long as it lives. Each default stands twice, in a property list here and in
// the class's initialisers or constructor, and the two must be changed together.
TK_IMPLEMENT_CLASS(TskFormAnimation, TPersistent)
TK_PROPERTIES(TskFormAnimation, TK_PROPERTY(Active, Active, Active, TK_DEFAULT(true)),
              TK_PROPERTY(Time, Time, Time, TK_DEFAULT(0)))

void TskFormAnimation::Assign(TPersistent* source) {
  // Any animation class is accepted as a source, so a TskFormShow can take its settings from a
  // TskMinimizing. A null or unrelated source gives null here and is left to TPersistent.
  auto* other = dynamic_cast<TskFormAnimation*>(source);
  if (!other) return TPersistent::Assign(source);
  // Mode is copied even between classes that do not publish it.
  Time = other->Time, Active = other->Active, Mode = other->Mode;
}

// The base list leaves Mode out, so a class that publishes it names it in its own list. Active and
// Time are named again only where their default differs from the base's.
TK_IMPLEMENT_CLASS(TskFormShow, TskFormAnimation)
TK_PROPERTIES(TskFormShow, TK_PROPERTY(Mode, Mode, Mode, TK_DEFAULT(atAero)))
TK_IMPLEMENT_CLASS(TskFormHide, TskFormAnimation)
TK_PROPERTIES(TskFormHide, TK_PROPERTY(Mode, Mode, Mode, TK_DEFAULT(atAero)))
TK_IMPLEMENT_CLASS(TskDialogShow, TskFormAnimation)
TK_PROPERTIES(TskDialogShow, TK_PROPERTY(Mode, Mode, Mode, TK_DEFAULT(atAero)))
TK_IMPLEMENT_CLASS(TskMinimizing, TskFormAnimation)
TK_PROPERTIES(TskMinimizing, TK_PROPERTY(Time, Time, Time, TK_DEFAULT(200)))
TK_IMPLEMENT_CLASS(TskPageChange, TskFormAnimation)
TK_PROPERTIES(TskPageChange)
TK_IMPLEMENT_CLASS(TskSkinChanging, TskFormAnimation)
TK_PROPERTIES(TskSkinChanging, TK_PROPERTY(Time, Time, Time, TK_DEFAULT(100)),
              TK_PROPERTY(Mode, Mode, Mode, TK_DEFAULT(atFading)))
TK_IMPLEMENT_CLASS(TskBlendOnMoving, TskFormAnimation)
TK_PROPERTIES(TskBlendOnMoving, TK_PROPERTY(Active, Active, Active, TK_DEFAULT(false)),
              TK_PROPERTY(BlendValue, BlendValue, BlendValue, TK_DEFAULT(170)),
              TK_PROPERTY(Time, Time, Time, TK_DEFAULT(1000)))

void TskBlendOnMoving::Assign(TPersistent* source) {
  // The common part comes first and works with any animation as source; BlendValue changes only
  // when the source has one too.
  TskFormAnimation::Assign(source);
  if (auto* other = dynamic_cast<TskBlendOnMoving*>(source)) BlendValue = other->BlendValue;
}

TK_IMPLEMENT_CLASS(TskBtnEffects, TPersistent)
TK_PROPERTIES(TskBtnEffects,
              TK_PROPERTY(Events, Events, Events,
                          TK_DEFAULT((TskBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp}))))

void TskBtnEffects::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TskBtnEffects*>(source);
  if (!other) return TPersistent::Assign(source);
  // Manager is not copied: it belongs to the place this object sits in, not to its settings.
  Events = other->Events;
}

TK_IMPLEMENT_CLASS(TskAnimEffects, TPersistent)
TK_PROPERTIES(TskAnimEffects, TK_PROPERTY(BlendOnMoving, BlendOnMoving, SetBlendOnMoving),
              TK_PROPERTY(Buttons, Buttons, SetButtons), TK_PROPERTY(DialogShow, DialogShow, SetDialogShow),
              TK_PROPERTY(FormShow, FormShow, SetFormShow), TK_PROPERTY(FormHide, FormHide, SetFormHide),
              TK_PROPERTY(DialogHide, DialogHide, SetDialogHide),
              TK_PROPERTY(Minimizing, Minimizing, SetMinimizing),
              TK_PROPERTY(PageChange, PageChange, SetPageChange),
              TK_PROPERTY(SkinChanging, SkinChanging, SetSkinChanging))

TskAnimEffects::TskAnimEffects()
    : FBlendOnMoving(std::make_unique<TskBlendOnMoving>()),
      FButtons(std::make_unique<TskBtnEffects>()),
      FDialogShow(std::make_unique<TskDialogShow>()),
      FFormShow(std::make_unique<TskFormShow>()),
      FFormHide(std::make_unique<TskFormHide>()),
      FDialogHide(std::make_unique<TskFormHide>()),
      FMinimizing(std::make_unique<TskMinimizing>()),
      FPageChange(std::make_unique<TskPageChange>()),
      FSkinChanging(std::make_unique<TskSkinChanging>()) {}

TskAnimEffects::~TskAnimEffects() = default;

void TskAnimEffects::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TskAnimEffects*>(source);
  if (!other) return TPersistent::Assign(source);
  // Each part copies itself through its own Assign, so the two objects share nothing afterwards.
  // The parts exist from construction on and need no null test. A part added to the class needs
  // its line here too, or copies will lack it.
  FBlendOnMoving->Assign(other->BlendOnMoving());
  FButtons->Assign(other->Buttons());
  FDialogShow->Assign(other->DialogShow());
  FFormShow->Assign(other->FormShow());
  FFormHide->Assign(other->FormHide());
  // DialogHide has the same class as FormHide but is a separate object, so the two can hold
  // different settings.
  FDialogHide->Assign(other->DialogHide());
  FMinimizing->Assign(other->Minimizing());
  FPageChange->Assign(other->PageChange());
  FSkinChanging->Assign(other->SkinChanging());
}

}  // namespace tk
