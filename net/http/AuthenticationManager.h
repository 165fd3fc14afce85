// TNetAuthenticationManager: the completed authentications a client keeps, each with the URI it was for.
#pragma once

#include <memory>

#include "net/core/Component.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class TNetAuthentication;
class TNetHeaderList;
class TNetURI;

class TNetAuthenticationEntry : public TCollectionItem {
  TK_CLASS(TNetAuthenticationEntry)
  explicit TNetAuthenticationEntry(TCollection* collection = nullptr);
  ~TNetAuthenticationEntry() override;

  void Assign(TPersistent* source) override;

  TNetURI* URI() const { return FURI.get(); }
  // The authentication's parameters: credentials and what the scheme read from the challenge.
  TNetHeaderList* Params() const { return FParams.get(); }

 private:
  std::unique_ptr<TNetURI> FURI;
  std::unique_ptr<TNetHeaderList> FParams;
};

class TNetAuthenticationManager : public TNetBaseComponent {
  TK_CLASS(TNetAuthenticationManager)
  explicit TNetAuthenticationManager(TComponent* owner = nullptr);
  ~TNetAuthenticationManager() override;

  // Keeps a copy of the parameters of `auth` under the request URI without user info and fragment.
  void RememberAuthentication(const TNetAuthentication& auth, const TNetURI& uri);

  TCollection* Authentications() const { return FAuthentications.get(); }
  TNetAuthenticationEntry* Entry(int index) const;

 private:
  std::unique_ptr<TOwnedCollection> FAuthentications;
};

}  // namespace tk
