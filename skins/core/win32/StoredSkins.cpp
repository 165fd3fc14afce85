// The skins a manager carries inside itself.
#include "skins/core/win32/StoredSkins.h"

#include "skins/core/win32/SkinManager.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/GraphicsTypeInfo.h"

namespace tk {

// Stores skins inside a manager as collection items, each holding packed bytes, a master bitmap
// and descriptive values. The values are streamed as published properties, while the bytes travel
// separately as a binary block set up in DefineProperties. Renaming an item calls Changed, which
// reaches the collection's Update, and that calls the manager's OnSkinListChanged.
TK_IMPLEMENT_CLASS(TsStoredSkin, TCollectionItem)
TK_PROPERTIES(TsStoredSkin, TK_PROPERTY(Name, Name, SetName),
              TK_PROPERTY(MasterBitmap, MasterBitmap, SetMasterBitmap),
              TK_PROPERTY(Shadow1Color, Shadow1Color, Shadow1Color, TK_DEFAULT(0), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Shadow1Offset, Shadow1Offset, Shadow1Offset, TK_DEFAULT(0)),
              TK_PROPERTY(Shadow1Blur, Shadow1Blur, Shadow1Blur, TK_DEFAULT(-1)),
              TK_PROPERTY(Shadow1Transparency, Shadow1Transparency, Shadow1Transparency, TK_DEFAULT(0)),
              TK_PROPERTY(BorderColor, BorderColor, BorderColor, TK_DEFAULT(0xFF00FF),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Version, Version, Version), TK_PROPERTY(Author, Author, Author),
              TK_PROPERTY(Description, Description, Description))

TsStoredSkin::TsStoredSkin(TCollection* collection)
    : TCollectionItem(collection),
      FMasterBitmap(Own(Create<TBitmap>())),
      FPackStream(std::make_unique<TMemoryStream>()) {}

TsStoredSkin::~TsStoredSkin() = default;

void TsStoredSkin::SetName(const WideString& value) {
  // Setting the same name again is no change and tells nobody.
  if (value == FName) return;
  FName = value;
  Changed(false);
}

void TsStoredSkin::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TsStoredSkin*>(source);
  if (!other) return TCollectionItem::Assign(source);
  // Assigning to itself would load the stream from itself.
  if (other == this) return;
  // Rewound first, so a position left by an earlier reader cannot cut the copy short.
  other->FPackStream->SetPosition(0);
  FPackStream->LoadFromStream(other->FPackStream.get());
  FMasterBitmap->Assign(other->FMasterBitmap.get());
  Shadow1Color = other->Shadow1Color;
  Shadow1Offset = other->Shadow1Offset;
  Shadow1Blur = other->Shadow1Blur;
  Shadow1Transparency = other->Shadow1Transparency;
  BorderColor = other->BorderColor;
  Version = other->Version;
  Author = other->Author;
  Description = other->Description;
  // The name goes last because SetName announces the change: whoever listens then finds the new
  // bytes and values in place. If both names are equal already, SetName announces nothing.
  SetName(other->FName);
}

// The packed bytes are no published property, so they are declared here, after the base class's
// own entries.
void TsStoredSkin::DefineProperties(TFiler* filer) {
  TCollectionItem::DefineProperties(filer);
  filer->DefineBinaryProperty("Data", TStreamProc(this, &TsStoredSkin::ReadData),
                              TStreamProc(this, &TsStoredSkin::WriteData), true);
}

void TsStoredSkin::ReadData(TStream* stream) { FPackStream->LoadFromStream(stream); }

void TsStoredSkin::WriteData(TStream* stream) { FPackStream->SaveToStream(stream); }

TK_IMPLEMENT_CLASS(TsStoredSkins, TCollection)

TsStoredSkins::TsStoredSkins(TsSkinManager* owner) : TCollection(&TsStoredSkin::ClassInfo), FOwner(owner) {}

TsStoredSkins::~TsStoredSkins() { FOwner = nullptr; }

int TsStoredSkins::IndexOf(const WideString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name() == name) return i;
  return -1;
}

TPersistent* TsStoredSkins::GetOwner() { return FOwner; }

// The handler gets the manager as its sender, not the item that changed, so it has to look through
// the list again. Without an owner or a handler only the base class's work is done.
void TsStoredSkins::Update(TCollectionItem* item) {
  TCollection::Update(item);
  if (FOwner && FOwner->OnSkinListChanged) FOwner->OnSkinListChanged(FOwner);
}

}  // namespace tk
