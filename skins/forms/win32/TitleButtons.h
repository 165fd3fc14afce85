// TsTitleButtons: the user's buttons the provider draws in the title after the system buttons; each
// TsTitleButton carries the title-button record the provider lays out and paints.
//   auto* button = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
//   button->OnMouseUp = TMouseEvent(this, &TMyForm::PinClicked);
#pragma once

#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class THintWindow;

class TsTitleButton : public TCollectionItem {
  TK_CLASS(TsTitleButton)
  TK_PUBLISHED_PROPERTIES

  explicit TsTitleButton(TCollection* collection);
  ~TsTitleButton() override;

  void Assign(TPersistent* source) override;

  // A disabled button is never hit.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  const WideString& Hint() const { return FHint; }
  void SetHint(const WideString& value) { FHint = value; }
  // "TsTitleButton" until named.
  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& value) { FName = value; }
  // The glyph is drawn over GLOBALINFO's "TITLEBUTTON" background.
  bool UseSkinData() const { return FUseSkinData; }
  void SetUseSkinData(bool value) { FUseSkinData = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }

  TMouseEvent OnMouseDown, OnMouseUp;
  CaptionBtnRec BtnData;           // laid out and painted by the provider
  THintWindow* HintWnd = nullptr;  // owned: the hint while the button is hot

 protected:
  AnsiString GetDisplayName() override { return FName; }

 private:
  bool FEnabled = true;
  TOwned<TBitmap> FGlyph;
  WideString FHint;
  AnsiString FName;
  bool FUseSkinData = true;
  bool FVisible = true;
};

class TsTitleButtons : public TCollection {
  TK_CLASS(TsTitleButtons)

  explicit TsTitleButtons(TsSkinProvider* owner);

  TsTitleButton* Items(int index) const { return static_cast<TsTitleButton*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

  TsSkinProvider* Owner = nullptr;  // borrowed
};

}  // namespace tk
