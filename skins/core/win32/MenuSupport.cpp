// A manager's options for the skinned menus.
#include "skins/core/win32/MenuSupport.h"

#include "toolkit/graphics/Font.h"

namespace tk {

// Holds the menu options as published properties and copies them from one instance to another. The
// font object is created with the options and stays theirs: setting the font, directly or through
// Assign, assigns to that one object, so a pointer got from ExtraLineFont() is not replaced.
TK_IMPLEMENT_CLASS(TskMenuSupport, TPersistent)
TK_PROPERTIES(TskMenuSupport, TK_PROPERTY(IcoLineSkin, IcoLineSkin, IcoLineSkin),
              TK_PROPERTY(UseExtraLine, UseExtraLine, UseExtraLine, TK_DEFAULT(false)),
              TK_PROPERTY(ExtraLineWidth, ExtraLineWidth, ExtraLineWidth, TK_DEFAULT(32)),
              TK_PROPERTY(ExtraLineFont, ExtraLineFont, SetExtraLineFont),
              TK_PROPERTY(AlphaBlend, AlphaBlend, SetAlphaBlend, TK_DEFAULT(Byte(255))))

TskMenuSupport::TskMenuSupport() : FExtraLineFont(Create<TFont>()) {}

TskMenuSupport::~TskMenuSupport() = default;

void TskMenuSupport::SetExtraLineFont(TFont* value) { FExtraLineFont->Assign(value); }

void TskMenuSupport::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TskMenuSupport*>(source);
  // A null source or one of another class goes to the base class before any option has changed.
  if (!other) return TPersistent::Assign(source);
  IcoLineSkin = other->IcoLineSkin;
  UseExtraLine = other->UseExtraLine;
  ExtraLineWidth = other->ExtraLineWidth;
  SetExtraLineFont(other->ExtraLineFont());
  FAlphaBlend = other->FAlphaBlend;
}

}  // namespace tk
