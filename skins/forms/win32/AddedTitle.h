// TskAddedTitle: a second text the provider draws after the form's caption, with a font of its own.
//   provider->AddedTitle()->SetText(u"- draft");
//   provider->AddedTitle()->Font()->SetColor(clRed);   // clNone: the skin's caption colour
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TFont;
class TsSkinProvider;

class TskAddedTitle : public TPersistent {
  TK_CLASS(TskAddedTitle)
  TK_PUBLISHED_PROPERTIES

  explicit TskAddedTitle(TsSkinProvider* owner);
  ~TskAddedTitle() override;

  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() override;

  // Each change repaints the provider's frame (not while it loads).
  // The form's caption shows before the text.
  bool ShowMainCaption() const { return FShowMainCaption; }
  void SetShowMainCaption(bool value);
  const WideString& Text() const { return FText; }
  void SetText(const WideString& value);
  // Its Color is clNone at first: the skin's caption colour.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);

  TsSkinProvider* Owner = nullptr;  // borrowed

 private:
  void RepaintOwner();

  bool FShowMainCaption = true;
  WideString FText;
  TOwned<TFont> FFont;
};

}  // namespace tk
