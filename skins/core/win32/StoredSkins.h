// The skins a manager carries inside itself (its InternalSkins): each a packed skin's bytes, streamed
// with the window definition as the binary "Data", beside descriptive copies of the skin's values.
// Adding, removing or renaming one tells the manager that its list of skins changed.
#pragma once

#include <memory>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TsSkinManager;

class TsStoredSkin : public TCollectionItem {
  TK_CLASS(TsStoredSkin)
  TK_PUBLISHED_PROPERTIES

  explicit TsStoredSkin(TCollection* collection);
  ~TsStoredSkin() override;
  // From another stored skin: its bytes and every value; nil or another class is the toolkit's error.
  void Assign(TPersistent* source) override;
  // "Data", always written, empty or not.
  void DefineProperties(TFiler* filer) override;

  // Matched exactly against the manager's SkinName.
  const WideString& Name() const { return FName; }
  void SetName(const WideString& value);
  // The packed skin's bytes, owned by the item.
  TMemoryStream* PackStream() const { return FPackStream.get(); }
  TBitmap* MasterBitmap() const { return FMasterBitmap.get(); }
  void SetMasterBitmap(TBitmap* value) { FMasterBitmap->Assign(value); }

  TColor Shadow1Color = 0;
  Longint Shadow1Offset = 0, Shadow1Blur = -1, Shadow1Transparency = 0;
  TColor BorderColor = 0xFF00FF;
  double Version = 0;
  AnsiString Author, Description;

 private:
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);

  WideString FName;
  TOwned<TBitmap> FMasterBitmap;
  std::unique_ptr<TMemoryStream> FPackStream;
};

class TsStoredSkins : public TCollection {
  TK_CLASS(TsStoredSkins)

  // `owner` is borrowed: the manager owns the collection.
  explicit TsStoredSkins(TsSkinManager* owner);
  ~TsStoredSkins() override;

  TsStoredSkin* Add() { return static_cast<TsStoredSkin*>(TCollection::Add()); }
  TsStoredSkin* Items(int index) const { return static_cast<TsStoredSkin*>(TCollection::Items(index)); }
  // The first skin named exactly `name`, or -1.
  int IndexOf(const WideString& name) const;
  TPersistent* GetOwner() override;
  // Copies nothing: a manager's stored skins come from its definition.
  void Assign(TPersistent*) override {}

 protected:
  // Every change of the list (an item added, removed or renamed) reaches the manager.
  void Update(TCollectionItem* item) override;

 private:
  TsSkinManager* FOwner;  // borrowed: the manager that owns the collection
};

}  // namespace tk
