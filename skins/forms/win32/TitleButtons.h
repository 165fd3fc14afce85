// TsTitleButtons: the user's buttons the provider draws in the title after the system buttons; each
// TsTitleButton carries the title-button record the provider lays out and paints.
//   auto* button = static_cast<TsTitleButton*>(provider->TitleButtons()->Add());
//   button->OnMouseUp = TMouseEvent(this, &TMyForm::PinClicked);
#pragma once

#include "skins/forms/win32/TitleElements.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class THintWindow;
class TsSkinProvider;

class TsTitleButton : public TCollectionItem {
  TK_CLASS(TsTitleButton)
  TK_PUBLISHED_PROPERTIES

  explicit TsTitleButton(TCollection* collection);
  ~TsTitleButton() override;

  // Copies everything but Visible: a copied button shows where this one did.
  void Assign(TPersistent* source) override;
  // Called by the provider when the button is pressed or released over it.
  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);

  // A disabled button is never hit.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  // Any change of the glyph ends the button's fade, which would go on showing the old one.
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
  // A change repaints the provider's frame.
  void SetVisible(bool value);

  TMouseEvent OnMouseDown, OnMouseUp;
  CaptionBtnRec BtnData;           // laid out and painted by the provider
  TOwned<THintWindow> HintWindow;  // while the button's hint shows

 protected:
  AnsiString GetDisplayName() override { return FName; }

 private:
  void GlyphChanged(TObject* sender);
  TsSkinProvider* Provider() const;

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

  TsTitleButton* GetItem(int index) const { return Items(index); }
  TsTitleButton* Items(int index) const { return static_cast<TsTitleButton*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

  TsSkinProvider* Owner = nullptr;  // borrowed
};

}  // namespace tk
