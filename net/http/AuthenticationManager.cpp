// TNetAuthenticationManager: completed authentications kept with their URIs.
#include "net/http/AuthenticationManager.h"

#include "net/http/Authentication.h"
#include "net/http/HeaderList.h"
#include "net/http/URI.h"

namespace tk {

// Keeps a snapshot of an authentication's parameters for each remembered URI, in a collection that
// belongs to the manager. RememberAuthentication appends entries and Entry reads them back by
// position.
TK_IMPLEMENT_CLASS(TNetAuthenticationEntry, TCollectionItem)
TK_IMPLEMENT_CLASS(TNetAuthenticationManager, TNetBaseComponent)

TNetAuthenticationEntry::TNetAuthenticationEntry(TCollection* collection)
    : TCollectionItem(collection),
      FURI(std::make_unique<TNetURI>()),
      FParams(std::make_unique<TNetHeaderList>(hqHTTP)) {
  // Credentials are kept as given, never folded.
  FParams->FoldOnWrite = false;
}

TNetAuthenticationEntry::~TNetAuthenticationEntry() = default;

void TNetAuthenticationEntry::Assign(TPersistent* source) {
  // Only another entry has a URI and parameters to copy; any other source is left to the base
  // class.
  if (!Is<TNetAuthenticationEntry>(source)) {
    TCollectionItem::Assign(source);
    return;
  }
  const auto* other = static_cast<const TNetAuthenticationEntry*>(source);
  FURI->SetURI(other->FURI->StoredURI());
  FParams->Assign(other->FParams.get());
}

TNetAuthenticationManager::TNetAuthenticationManager(TComponent* owner)
    : TNetBaseComponent(owner),
      FAuthentications(std::make_unique<TOwnedCollection>(this, &TNetAuthenticationEntry::ClassInfo)) {}

TNetAuthenticationManager::~TNetAuthenticationManager() = default;

TNetAuthenticationEntry* TNetAuthenticationManager::Entry(int index) const {
  // The cast holds because the collection was created with the entry class as its item class. The
  // index is passed on as given.
  return static_cast<TNetAuthenticationEntry*>(FAuthentications->Items(index));
}

void TNetAuthenticationManager::RememberAuthentication(const TNetAuthentication& auth, const TNetURI& uri) {
  // The text is built before the entry is added, so a failure here leaves no blank entry behind.
  // Each call appends, so remembering one URI twice gives two entries.
  const AnsiString text = uri.BuildURI();
  auto* entry = static_cast<TNetAuthenticationEntry*>(FAuthentications->Add());
  entry->URI()->SetURI(text);
  entry->Params()->Assign(auth.ParamList());
}

}  // namespace tk
