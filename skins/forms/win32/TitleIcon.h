// TsTitleIcon: the picture the provider shows in place of the form's icon, and the icon's size.
//   provider->TitleIcon()->Glyph()->LoadFromFile(u"doc.bmp");
//   provider->TitleIcon()->SetWidth(20);          // 0: sized from the caption's height
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TBitmap;
class TsSkinProvider;

class TsTitleIcon : public TPersistent {
  TK_CLASS(TsTitleIcon)
  TK_PUBLISHED_PROPERTIES

  explicit TsTitleIcon(TsSkinProvider* owner);
  ~TsTitleIcon() override;

  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  // Height and Width are stored only: the frame's next repaint sizes the icon by them.
  Longint Height() const { return FHeight; }
  void SetHeight(Longint value) { FHeight = value; }
  Longint Width() const { return FWidth; }
  void SetWidth(Longint value) { FWidth = value; }
  bool Visible() const { return FVisible; }
  // Shows or hides the icon at once.
  void SetVisible(bool value);

  TsSkinProvider* Owner = nullptr;  // borrowed

 private:
  TOwned<TBitmap> FGlyph;
  Longint FHeight = 0;
  Longint FWidth = 0;
  bool FVisible = true;
};

}  // namespace tk
